// Texture slots: the 254-slot table, registration of picture files, raw
// images and images placed in VRAM by their owner, the upload into a packet
// channel, TEX0 selection with the palettes of 4-bit pictures, the frame's
// residency and the system textures sent again every frame.
//
// Needs: main memory (pictures are read where they lie and uploaded by
// DMA reference, never copied), the packet channels for every GS write,
// the picture file's reader (render/tcb), the VRAM allocator (vram.cpp).
// Leaves out: drawing; the fonts and sprites that use the slots.
//
// A picture comes from the disc: its header is checked before anything of
// it reaches the GS, and a picture that does not check out leaves its slot
// free.
#include "render/tex.h"

#include "render/gs_pkt.h"       // gs_set_reg, gs_pkt_close, gs_pkt_ref, gs_pkt_ref_image
#include "render/render_mem.h"   // TEX_SYS_PICT_ADDR
#include "render/tcb/tcb.h"      // tcb_read, tcb_format
#include "render/tex_sys_pict.h" // k_tex_sys_pict

#include "platform/ee/ee.h" // ee_ptr, ee_range_ok
#include "platform/gs/gs.h" // register numbers and TEX0 fields

#include <cstdio>  // fprintf
#include <cstring> // memcpy

namespace {

struct TexWork {
  tex_slot slot[TEX_SLOTS];
  int cur_slot;    // the slot whose TEX0 was written last; -1 none, -2 after a glyph list
  int cur_palette; // -1 none
};

TexWork g_tex = {{}, -1, -1};
TexWork* const g_tex_w = &g_tex;

bool valid(int slot) { return slot >= 0 && slot < TEX_SLOTS; }
bool registered(int slot) { return valid(slot) && (g_tex_w->slot[slot].flg & TEX_FLG_REGISTERED); }

// Buffer width, power-of-two sizes and VRAM blocks of a picture of the
// slot's w, h and psm, whose pixels pack per_word to a 32-bit word and whose
// pages are page_h rows high.
void set_sizes(tex_slot* t, u32 per_word, u32 page_h) {
  t->tbw = static_cast<u16>((t->w + 63) / 64);
  u32 rw = 1, tw = 0;
  while (rw < t->w) rw <<= 1, tw++;
  u32 rh = 1, th = 0;
  while (rh < t->h) rh <<= 1, th++;
  t->rw = static_cast<f32>(rw);
  t->rh = static_cast<f32>(rh);
  t->tw = static_cast<u16>(tw);
  t->th = static_cast<u16>(th);
  if ((t->psm == GS_PSMT4 || t->psm == GS_PSMT8) && (t->tbw & 1)) t->tbw++;
  u32 rows = (t->h + page_h - 1) / page_h * page_h;
  t->size = (static_cast<u64>(t->tbw) * 64 * rows / per_word) / 64;
}

bool format_of_psm(u32 psm, TcbFormat* f) {
  for (u32 type = TCB_CT16; type <= TCB_T8; type++)
    if (tcb_format(type, f) && f->psm == psm) return true;
  return false;
}

u64 tex0_of(const tex_slot& t, u32 image_block, u32 clut_block) {
  return gs_val(TEX0_TBP0, image_block) | gs_val(TEX0_TBW, t.tbw) | gs_val(TEX0_PSM, t.psm) |
         gs_val(TEX0_TW, t.tw) | gs_val(TEX0_TH, t.th) | gs_val(TEX0_TCC, 1) | gs_val(TEX0_TFX, GS_TFX_MODULATE) |
         gs_val(TEX0_CBP, clut_block) | gs_val(TEX0_CPSM, t.cpsm) | gs_val(TEX0_CLD, 1);
}

void transfer_regs(u32 block, u32 bw, u32 psm, u32 w, u32 h, int target) {
  gs_set_reg(gs_val(BITBLTBUF_DBP, block) | gs_val(BITBLTBUF_DBW, bw) | gs_val(BITBLTBUF_DPSM, psm), GS_BITBLTBUF,
             target);
  gs_set_reg(0, GS_TRXPOS, target);
  gs_set_reg(gs_val(TRXREG_RRW, w) | gs_val(TRXREG_RRH, h), GS_TRXREG, target);
  gs_set_reg(0, GS_TRXDIR, target);
  gs_pkt_close(target);
}

// The upload of tex_upload and of the system textures; `clut16x16` sends
// the CLUT as a 16 by 16 transfer whatever its colours.
int upload(int slot, int target, u32 image_block, u32 clut_block, bool clut16x16) {
  tex_slot& t = g_tex_w->slot[slot];
  gs_set_reg(0, GS_TEXFLUSH, target);
  transfer_regs(image_block, t.tbw, t.psm, t.w, t.h, target);
  if (t.flg & TEX_FLG_RAW)
    gs_pkt_ref_image(t.pict_addr, t.pict_size, target);
  else
    gs_pkt_ref(t.pict_addr, t.pict_size, target);
  if (t.flg & TEX_FLG_CLUT) {
    bool big = clut16x16 || t.colors != 16;
    transfer_regs(clut_block, 1, t.cpsm, big ? 16 : 8, big ? 16 : 2, target);
    gs_pkt_ref(t.clut_addr, t.clut_size, target);
  }
  t.regTex0 = tex0_of(t, image_block, clut_block);
  t.flg |= TEX_FLG_RESIDENT;
  if (target != GS_TARGET_CH2) vram_evict_overlaps(slot);
  gs_set_reg(0, GS_TEXFLUSH, target);
  return static_cast<int>(t.size);
}

void refuse(u32 addr, int slot, const char* why) {
  std::fprintf(stderr, "tex: picture at 0x%X refused for slot %d: %s\n", addr, slot, why);
  g_tex_w->slot[slot] = tex_slot{};
}

} // namespace

int tex_register(u32 addr, int slot, u32 avail) {
  if (!valid(slot)) return 0;
  tex_slot& t = g_tex_w->slot[slot];
  t.addr = addr;
  t.flg = TEX_FLG_REGISTERED;
  if (addr >= EE_RAM_SIZE) {
    refuse(addr, slot, "outside main memory");
    return 0;
  }
  u32 len = EE_RAM_SIZE - addr < avail ? EE_RAM_SIZE - addr : avail;
  TcbInfo info;
  TcbStatus status = tcb_read(ee_ptr(addr, len), len, &info);
  if (status != TCB_OK) {
    refuse(addr, slot, tcb_status_name(status));
    return 0;
  }
  TcbFormat f;
  tcb_format(info.type, &f);
  t.pict_addr = addr + TCB_HEADER_BYTES;
  t.clut_addr = t.pict_addr + info.image_bytes;
  t.pict_size = static_cast<u16>(info.image_bytes / 16);
  t.clut_size = static_cast<u16>(info.clut_bytes / 16);
  t.colors = static_cast<u16>(info.colors);
  t.cpsm = GS_PSMCT32;
  t.psm = static_cast<u16>(f.psm);
  t.w = static_cast<u16>(info.w);
  t.h = static_cast<u16>(info.h);
  set_sizes(&t, f.per_word, f.page_h);
  if (tcb_indexed(info.type)) t.flg |= TEX_FLG_CLUT;
  return 1;
}

int tex_register_user(u32 addr, int n, int width, int height, int format) {
  static const u32 k_psm[3] = {GS_PSMCT32, GS_PSMCT24, GS_PSMCT16};
  static const u32 k_bytes[3] = {4, 3, 2};
  if (n < 0 || n >= TEX_USERS || format < 0 || format > 2) return 0;
  if (width < 1 || height < 1 || width > static_cast<int>(TCB_MAX_SIDE) || height > static_cast<int>(TCB_MAX_SIDE))
    return 0;
  u64 bytes = static_cast<u64>(width) * height * k_bytes[format];
  u64 qwords = (bytes + 15) / 16;
  if (qwords > TCB_MAX_PIXEL_QWORDS) return 0;
  tex_slot& t = g_tex_w->slot[TEX_USER_BASE + n];
  t = tex_slot{};
  t.addr = addr;
  t.pict_addr = addr;
  t.pict_size = static_cast<u16>(qwords);
  t.flg = TEX_FLG_REGISTERED | TEX_FLG_RAW;
  t.psm = static_cast<u16>(k_psm[format]);
  t.w = static_cast<u16>(width);
  t.h = static_cast<u16>(height);
  TcbFormat f;
  format_of_psm(t.psm, &f);
  set_sizes(&t, f.per_word, f.page_h);
  return 1;
}

int tex_register_vram(const u32* desc, int slot) {
  TcbFormat f;
  if (!valid(slot) || !format_of_psm(desc[1], &f)) return 0;
  if (desc[4] < 1 || desc[5] < 1 || desc[4] > TCB_MAX_SIDE || desc[5] > TCB_MAX_SIDE) return 0;
  tex_slot& t = g_tex_w->slot[slot];
  t = tex_slot{};
  t.flg = TEX_FLG_REGISTERED | TEX_FLG_RESIDENT | TEX_FLG_VRAM;
  t.psm = static_cast<u16>(desc[1]);
  t.cpsm = static_cast<u16>(desc[3]);
  t.w = static_cast<u16>(desc[4]);
  t.h = static_cast<u16>(desc[5]);
  t.colors = static_cast<u16>(desc[6]);
  set_sizes(&t, f.per_word, f.page_h);
  t.regTex0 = tex0_of(t, desc[0], desc[2]);
  return 1;
}

void tex_sys_init() {
  for (int n = 0; n < TEX_SYS_SLOTS; n++) g_tex_w->slot[TEX_SYS_BASE + n].flg = 0;
  // The pictures are part of the program; they are put where DMA reads them.
  u32 at = TEX_SYS_PICT_ADDR;
  for (int n = 0; n < TEX_SYS_PICTS; n++) {
    const tex_sys_pict& p = k_tex_sys_pict[n];
    if (at + p.size > TEX_SYS_PICT_ADDR + TEX_SYS_PICT_SIZE) break;
    std::memcpy(ee_ptr(at, p.size), p.data, p.size);
    tex_register(at, TEX_SYS_BASE + n, p.size);
    at += (p.size + 15) & ~15u;
  }
}

int tex_find_free() {
  for (int s = 0; s < TEX_GENERAL; s++)
    if (g_tex_w->slot[s].flg == 0) return s;
  return -1;
}

int tex_find_free_user() {
  for (int n = 0; n < TEX_USERS; n++)
    if (g_tex_w->slot[TEX_USER_BASE + n].flg == 0) return n;
  return -1;
}

void tex_clear(int slot) {
  if (slot >= 0 && slot <= TEX_SYS_BASE) g_tex_w->slot[slot] = tex_slot{};
}

void tex_clear_all() {
  for (int s = 0; s < TEX_ALLOC_SLOTS; s++) g_tex_w->slot[s] = tex_slot{};
  vram_set_bases(0, 0);
}

void tex_get(tex_slot* dst, int slot) { *dst = valid(slot) ? g_tex_w->slot[slot] : tex_slot{}; }

void tex_get_sys(tex_slot* dst, int n) { tex_get(dst, n >= 0 && n < TEX_SYS_SLOTS ? TEX_SYS_BASE + n : -1); }

tex_slot* tex_slot_get(int slot) { return valid(slot) ? &g_tex_w->slot[slot] : nullptr; }

int tex_use(tex_slot* dst, int slot) {
  int blocks = tex_use_now(slot);
  if (blocks >= 0 && dst) *dst = g_tex_w->slot[slot];
  return blocks;
}

int tex_use_now(int slot) {
  if (!registered(slot)) return -1;
  tex_slot& t = g_tex_w->slot[slot];
  int blocks = 0;
  // An image placed by its owner is never uploaded; system textures are
  // placed only by tex_sys_resend.
  if (!(t.flg & (TEX_FLG_RESIDENT | TEX_FLG_VRAM)) && slot < TEX_ALLOC_SLOTS) {
    u32 image_block, clut_block;
    vram_alloc(slot, &image_block, &clut_block);
    blocks = tex_upload(slot, GS_TARGET_CH0, image_block, clut_block);
    // The upload gave the slot a new TEX0: it is written even when the slot
    // is current, since a CLUT change can make a slot current before its
    // first upload of the frame.
    g_tex_w->cur_slot = -1;
  }
  tex_select(slot);
  return blocks;
}

int tex_use_user(tex_slot* dst, int n) {
  if (n < 0 || n >= TEX_USERS) return -1;
  return tex_use(dst, TEX_USER_BASE + n);
}

void tex_select(int slot) { tex_select_on(slot, GS_TARGET_CH0); }

void tex_select_on(int slot, int target) {
  if (slot == -1 || slot == -2) {
    g_tex_w->cur_slot = slot;
    return;
  }
  if (!valid(slot) || slot == g_tex_w->cur_slot) return;
  gs_set_reg(g_tex_w->slot[slot].regTex0, GS_TEX0_1, target);
  g_tex_w->cur_slot = slot;
  g_tex_w->cur_palette = -1;
}

int tex_select_palette(int slot, int target, int palette) {
  if (!valid(slot)) return 0;
  const tex_slot& t = g_tex_w->slot[slot];
  if (t.psm != GS_PSMT4 || t.colors != 256) return 0;
  palette &= 15;
  if (slot == g_tex_w->cur_slot && palette == g_tex_w->cur_palette) return 0;
  u64 load = gs_set(gs_set(gs_set(t.regTex0, TEX0_PSM, GS_PSMT8), TEX0_CSA, 0), TEX0_CLD, 1);
  u64 use = gs_set(gs_set(t.regTex0, TEX0_CSA, static_cast<u64>(palette)), TEX0_CLD, 0);
  gs_set_reg(load, GS_TEX0_1, target);
  gs_set_reg(use, GS_TEX0_1, target);
  g_tex_w->cur_slot = slot;
  g_tex_w->cur_palette = palette;
  return 1;
}

void tex_set_clut(u32 clut_block, int is256, int slot) {
  if (!valid(slot)) return;
  tex_slot& t = g_tex_w->slot[slot];
  t.regTex0 = gs_set(t.regTex0, TEX0_CBP, clut_block);
  t.colors = is256 ? 256 : 16;
  gs_set_reg(t.regTex0, GS_TEX0_1, GS_TARGET_CH0);
  g_tex_w->cur_slot = slot;
  g_tex_w->cur_palette = -1;
}

int tex_resident(int slot) { return valid(slot) && (g_tex_w->slot[slot].flg & TEX_FLG_RESIDENT) ? 1 : 0; }
int tex_cur_slot() { return g_tex_w->cur_slot; }
int tex_cur_palette() { return g_tex_w->cur_palette; }

void tex_cur_reset() {
  g_tex_w->cur_slot = -1;
  g_tex_w->cur_palette = -1;
}

int tex_reupload(int slot, int target) {
  if (!registered(slot)) return 0;
  tex_slot& t = g_tex_w->slot[slot];
  if (t.flg & TEX_FLG_VRAM) {
    // Its owner keeps it in VRAM; there is nothing to send.
    t.flg |= TEX_FLG_RESIDENT;
    return 0;
  }
  return tex_upload(slot, target, gs_get(t.regTex0, TEX0_TBP0), gs_get(t.regTex0, TEX0_CBP));
}

int tex_upload(int slot, int target, u32 image_block, u32 clut_block) {
  if (!registered(slot)) return 0;
  return upload(slot, target, image_block, clut_block, false);
}

void tex_frame_reset() {
  for (int s = 0; s < TEX_ALLOC_SLOTS; s++)
    if (g_tex_w->slot[s].flg & TEX_FLG_REGISTERED) g_tex_w->slot[s].flg &= ~TEX_FLG_RESIDENT;
}

void tex_sys_resend() {
  u32 b = vram_image_start();
  u32 c = vram_clut_start();
  for (int n = 0; n < TEX_SYS_SLOTS; n++) {
    int slot = TEX_SYS_BASE + n;
    if (!registered(slot)) continue;
    upload(slot, GS_TARGET_CH2, b, c, true);
    b += static_cast<u32>(g_tex_w->slot[slot].size);
    c += VRAM_CLUT_SIZE;
  }
}
