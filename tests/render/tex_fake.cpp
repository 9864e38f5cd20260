// The texture, glyph-list and direct-send services the packet layer calls,
// as a small fake (see tex_fake.h).
#include "tests/render/tex_fake.h"

#include "render/gs_pkt.h"   // gs_set_reg, gs_pkt_close, gs_pkt_ref
#include "render/render.h"   // the services faked here
#include "render/gs_state.h" // gs_reg_send_now

#include "platform/gs/gs.h" // register numbers

FakeTex g_fake_tex;

// Every slot starts resident and able to take palettes, so a test clears only the flags it needs.
// With -1 as the current slot and palette, the first selection of a slot always writes.
void fake_tex_reset() {
  g_fake_tex = FakeTex{};
  for (FakeTexSlot& s : g_fake_tex.slots) s = {true, true};
  g_fake_tex.cur = -1;
  g_fake_tex.cur_pal = -1;
  g_fake_tex.last_palette_target = -1;
}

int tex_cur_slot() { return g_fake_tex.cur; }
int tex_cur_palette() { return g_fake_tex.cur_pal; }
int tex_resident(int slot) { return g_fake_tex.slots[slot & 15].resident; }

int tex_reupload(int slot, int target) {
  gs_set_reg(FAKE_BITBLT + static_cast<u64>(slot), GS_BITBLTBUF, target);
  // The register write has to be closed off before the image data is referenced, so the two follow
  // each other in the channel.
  gs_pkt_close(target);
  gs_pkt_ref(FAKE_IMAGE_ADDR + static_cast<u32>(slot) * 0x1000, 4, target);
  g_fake_tex.slots[slot & 15].resident = true;
  return 4;
}

void tex_select_on(int slot, int target) {
  // A negative slot becomes the current one without a register write.
  if (slot < 0) {
    g_fake_tex.cur = slot;
    return;
  }
  if (slot == g_fake_tex.cur) return;
  gs_set_reg(FAKE_TEX0_SELECT + static_cast<u64>(slot), GS_TEX0_1, target);
  g_fake_tex.cur = slot;
  // A newly selected slot has no palette yet, so the next palette selection writes even if its
  // number is the same as before.
  g_fake_tex.cur_pal = -1;
}

int tex_select_palette(int slot, int target, int palette) {
  // Recorded before the early returns, so a test sees the target even when nothing is written.
  g_fake_tex.last_palette_target = target;
  if (slot < 0 || !g_fake_tex.slots[slot & 15].pal256) return 0;
  if (slot == g_fake_tex.cur && palette == g_fake_tex.cur_pal) return 0;
  gs_set_reg(FAKE_TEX0_CLUT_LOAD + static_cast<u64>(slot), GS_TEX0_1, target);
  // Slot 2 with palette 3 writes 0x3000 + 35 = 0x3023, from which both numbers can be read back.
  gs_set_reg(FAKE_TEX0_PALETTE + static_cast<u64>(slot * 16 + palette), GS_TEX0_1, target);
  g_fake_tex.cur = slot;
  g_fake_tex.cur_pal = palette;
  return 1;
}

u32 font_kanji_list(int n) { return FAKE_GLYPH_LIST_ADDR + static_cast<u32>(n) * 0x100; }

void gs_reg_send_now(u64, int) {}
