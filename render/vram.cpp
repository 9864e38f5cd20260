// The VRAM allocator: two bump areas, one for images and one for CLUTs,
// restarted at every frame begin. Slots are placed one after the other in
// the order of their first use in the frame; when the next one does not fit
// the area wraps to its start and the old chain is forgotten. Whatever an
// upload overwrites loses its residency and is uploaded again on its next
// use.
//
// Needs: the slot table (tex.cpp). Leaves out: the system textures, which
// tex_sys_resend places itself at the start of both areas.
//
// A wrap of the CLUT area hands out the CLUT blocks of every slot of the
// old chain again, one after the other; each such slot loses its residency
// when its blocks are given to another slot, so its next use reloads its
// own colours.
#include "render/tex.h"

#include "platform/gs/gs.h" // TEX0 fields

namespace {

struct VramWork {
  vram_area image;
  vram_area clut;
};

VramWork g_vram = {{0, 0, -1, -1, 0, {}, {}}, {0, 0, -1, -1, 0, {}, {}}};
VramWork* const g_vram_w = &g_vram;

void area_reset(vram_area* a, s32 start, s32 free) {
  a->start = start;
  a->free = free;
  a->head = -1;
  a->tail = -1;
  for (int s = 0; s < TEX_ALLOC_SLOTS; s++) {
    a->remaining[s] = 0;
    a->next[s] = -1;
  }
}

// Places `size` blocks for the slot and returns the first block. The place
// after the chain is start + free - remaining[tail], which is the sum of the
// chain's sizes without walking it (a slot used again after losing its
// residency is appended once more).
s32 area_take(vram_area* a, int slot, s32 size) {
  s32 at = a->start;
  if (a->head < 0) {
    a->head = slot;
    a->remaining[slot] = a->free - size;
  } else if (a->remaining[a->tail] - size >= 0) {
    at = a->start + a->free - a->remaining[a->tail];
    a->remaining[slot] = a->remaining[a->tail] - size;
    a->next[a->tail] = slot;
  } else {
    a->head = slot;
    a->remaining[slot] = a->free - size;
  }
  a->tail = slot;
  a->next[slot] = -1;
  return at;
}

// Every other resident slot whose CLUT lies at `block` loses its residency.
void evict_clut(int slot, u32 block) {
  for (int s = 0; s < TEX_ALLOC_SLOTS; s++) {
    tex_slot* t = tex_slot_get(s);
    if (s == slot || (t->flg & (TEX_FLG_RESIDENT | TEX_FLG_CLUT | TEX_FLG_VRAM)) != (TEX_FLG_RESIDENT | TEX_FLG_CLUT))
      continue;
    if (gs_get(t->regTex0, TEX0_CBP) == block) t->flg &= ~TEX_FLG_RESIDENT;
  }
}

} // namespace

void vram_reset() {
  vram_area& i = g_vram_w->image;
  vram_area& c = g_vram_w->clut;
  area_reset(&i, static_cast<s32>(VRAM_IMAGE_AREA) + i.base, static_cast<s32>(VRAM_END - VRAM_IMAGE_AREA) - i.base);
  area_reset(&c, static_cast<s32>(VRAM_CLUT_AREA) + c.base, static_cast<s32>(VRAM_CLUT_BLOCKS) - c.base);
  tex_cur_reset();
}

void vram_set_bases(int image_base, int clut_base) {
  if (image_base >= 0) g_vram_w->image.base = image_base;
  if (clut_base >= 0) g_vram_w->clut.base = clut_base;
}

u32 vram_image_start() { return VRAM_IMAGE_AREA + static_cast<u32>(g_vram_w->image.base); }
u32 vram_clut_start() { return VRAM_CLUT_AREA + static_cast<u32>(g_vram_w->clut.base); }

void vram_alloc(int slot, u32* image_block, u32* clut_block) {
  tex_slot* t = tex_slot_get(slot);
  if (!t || slot >= TEX_ALLOC_SLOTS) {
    *image_block = vram_image_start();
    *clut_block = 0;
    return;
  }
  *image_block = static_cast<u32>(area_take(&g_vram_w->image, slot, static_cast<s32>(t->size)));
  *clut_block = 0;
  if (t->flg & TEX_FLG_CLUT) {
    *clut_block = static_cast<u32>(area_take(&g_vram_w->clut, slot, VRAM_CLUT_SIZE));
    evict_clut(slot, *clut_block);
  }
}

void vram_evict_overlaps(int slot) {
  const tex_slot* me = tex_slot_get(slot);
  if (!me) return;
  u64 lo = gs_get(me->regTex0, TEX0_TBP0), hi = lo + me->size;
  for (int s = 0; s < TEX_ALLOC_SLOTS; s++) {
    tex_slot* t = tex_slot_get(s);
    if (s == slot || !(t->flg & TEX_FLG_RESIDENT)) continue;
    u64 tlo = gs_get(t->regTex0, TEX0_TBP0), thi = tlo + t->size;
    if (tlo < hi && lo < thi) t->flg &= ~TEX_FLG_RESIDENT;
  }
}

const vram_area* vram_image_area() { return &g_vram_w->image; }
const vram_area* vram_clut_area() { return &g_vram_w->clut; }
