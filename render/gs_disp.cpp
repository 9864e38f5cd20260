// The GS start-up and the display step: the environments, the per-frame
// display position and circuit-2 count, the field copy (or the zoomed copy)
// of the drawing buffer into the displayed field, the clear, and the direct
// sends on DMA channel 2 that these use.
//
// Needs: libgraph (environments, vertical blank, GS path), libdma (channel
// handles and the chain start), the frame wait, the register shadows.
// Leaves out: the packet channels (gs_pkt.cpp); the direct sends run only
// while no channel is being sent.
#include "render/gs_state.h"

#include "core/vsync.h"         // vsync_wait
#include "render/gs_pkt.h"      // gs_qword, gs_gif_tag
#include "render/gs_regs.h"     // TEST values, gs_gif_regs
#include "render/render.h"      // gsInit3d
#include "render/render_mem.h"  // GS_DIRECT_ADDR

#include "platform/dma/dma.h"     // dma_tag, dma_reg_write, sceDmaGetChan
#include "platform/ee/ee.h"       // ee_ptr, FlushCache
#include "platform/graph/graph.h" // environments, sceGsSyncV, sceGsSyncPath
#include "platform/gs/gs.h"       // registers, fields, privileged registers

namespace {

struct DispWork {
  gs_disp_state disp;
  gs_zoom_rec zoom;
  sceGsDBuff db;
};

DispWork g_disp;
DispWork* g_disp_w = &g_disp;

// Builds a direct send in the fixed buffer: a DMA end tag, then the packet.
struct Direct {
  gs_qword* q;
  u32 n;
};

Direct direct_begin() {
  Direct d = {reinterpret_cast<gs_qword*>(ee_ptr(GS_DIRECT_ADDR, GS_DIRECT_SIZE)), 1};
  return d;
}

void put(Direct* d, u64 lo, u64 hi) { d->q[d->n++] = {lo, hi}; }
void put_ad(Direct* d, u64 value, u32 reg) { put(d, value, reg); }
void put_ints(Direct* d, u32 a, u32 b, u32 c, u32 e) { put(d, a | u64{b} << 32, c | u64{e} << 32); }

// Closes the end tag over what was written, starts DMA channel 2 on it and
// waits for the GS path.
void direct_send(Direct* d) {
  d->q[0] = {dma_tag(DMA_TAG_END, d->n - 1, 0), 0};
  FlushCache(0);
  dma_reg_write(SCE_DMA_GIF, DMA_TADR, GS_DIRECT_ADDR);
  dma_reg_write(SCE_DMA_GIF, DMA_QWC, 0);
  dma_reg_write(SCE_DMA_GIF, DMA_CHCR, DMA_CHCR_DIR | 1u << DMA_CHCR_MOD_SHIFT | DMA_CHCR_STR);
  sceGsSyncPath(0, 0);
}

u32 xy16(s32 v) { return static_cast<u32>((v + 2048) * 16); }

// A textured sprite with UV coordinates, and a textured fan with them.
constexpr u32 PRIM_COPY = GS_PRIM_SPRITE | 1u << PRIM_TME.pos | 1u << PRIM_FST.pos;
constexpr u32 PRIM_ZOOM = GS_PRIM_TRIFAN | 1u << PRIM_TME.pos | 1u << PRIM_FST.pos;

// The drawing buffer's 448 rows from row s, squeezed onto the field's 224:
// each field shows every other line of the frame, starting at its own.
void copy_field(Direct* d, s32 x, s32 y, s32 w, s32 h, int filter) {
  sceGsTexEnv tex;
  sceGsSetDefTexEnv(&tex, 1, GS_DRAW_TBP, 10, GS_PSMCT32, 10, 9, GS_TFX_MODULATE, 0, 0, 0, filter ? 1 : 0);
  s32 s = ((g_disp_w->disp.field + g_disp_w->disp.disp_y) & 1) ? 0 : 1;
  put(d, gs_gif_tag(1, 1, 0, 0, GIF_FLG_PACKED, 6),
      gs_gif_regs({GIF_REG_AD, GIF_REG_AD, GIF_REG_AD, GIF_REG_AD, GIF_REG_AD, GS_RGBAQ}));
  put(d, tex.texflush.data, tex.texflush.addr);
  put(d, tex.tex01.data, tex.tex01.addr);
  put(d, tex.tex11.data, tex.tex11.addr);
  put(d, tex.clamp1.data, tex.clamp1.addr);
  put_ad(d, GS_TEST_ALWAYS, GS_TEST_1);
  put_ints(d, 128, 128, 128, 128);
  put(d, gs_gif_tag(2, 1, 1, PRIM_COPY, GIF_FLG_PACKED, 2), gs_gif_regs({GS_UV, GS_XYZ2}));
  put_ints(d, 0, static_cast<u32>(s * 16), 0, 0);
  put_ints(d, xy16(x), xy16(y), 0, 0);
  put_ints(d, 640 * 16, static_cast<u32>((s + 448) * 16), 0, 0);
  put_ints(d, xy16(x + w), xy16(y + h), 0, 0);
}

void copy_zoomed(Direct* d) {
  const gs_zoom_rec& z = g_disp_w->zoom;
  copy_field(d, -320, -224, 640, 224, 1);
  u32 b = z.bright > 128 ? 128 : z.bright;
  put(d, gs_gif_tag(1, 1, 0, 0, GIF_FLG_PACKED, 1), GS_RGBAQ);
  put_ints(d, b, b, b, z.alpha);
  u32 prim = PRIM_ZOOM | (z.alpha < 128 ? 1u << PRIM_ABE.pos : 0);
  put(d, gs_gif_tag(4, 1, 1, prim, GIF_FLG_PACKED, 2), gs_gif_regs({GS_UV, GS_XYZ2}));
  static const int k_fan[4] = {0, 1, 3, 2};
  for (int i : k_fan) {
    put_ints(d, static_cast<u32>(z.su[i] * 16), static_cast<u32>(z.sv[i] * 16), 0, 0);
    put_ints(d, xy16(z.dx[i]), xy16(z.dy[i]), 0, 0);
  }
}

// Clears the drawing buffer: colour and depth, or with `on` 0 the depth
// only (the alpha test fails every pixel and failing pixels write depth).
void gs_clear(int on) {
  const gs_disp_state& s = g_disp_w->disp;
  Direct d = direct_begin();
  put(&d, gs_gif_tag(1, 1, 0, 0, GIF_FLG_PACKED, 2), gs_gif_regs({GIF_REG_AD, GS_RGBAQ}));
  if (on) {
    put_ad(&d, GS_TEST_ALWAYS, GS_TEST_1);
    put_ints(&d, s.clr_r, s.clr_g, s.clr_b, s.clr_a);
  } else {
    put_ad(&d, GS_TEST_DEPTH_ONLY, GS_TEST_1);
    put_ints(&d, 0, 0, 0, 128);
  }
  // The whole 640 by 448 screen at depth 0.
  put(&d, gs_gif_tag(1, 1, 1, GS_PRIM_SPRITE, GIF_FLG_PACKED, 2), gs_gif_regs({GS_XYZ2, GS_XYZ2}));
  put_ints(&d, xy16(-320), xy16(-224), 0, 0);
  put_ints(&d, xy16(320), xy16(224), 0, 0);
  direct_send(&d);
}

void set_en2(u32 on) {
  for (sceGsDispEnv& e : g_disp_w->db.disp) e.pmode = gs_set(e.pmode, PMODE_EN2, on);
}

} // namespace

void gs_init() {
  sceGsDBuff* db = &g_disp_w->db;
  sceGsResetGraph(0, SCE_GS_INTERLACE, SCE_GS_NTSC, SCE_GS_FRAME);
  sceGsSetDefDBuff(db, GS_PSMCT32, 640, 448, SCE_GS_ZGEQUAL, GS_PSMZ16S, SCE_GS_CLEAR);
  set_en2(0);
  FlushCache(0);
  sceGsSyncV(0);
  sceGsPutDrawEnv(&db->giftag0);
  sceGsSyncPath(0, 0);
  sceGsPutDrawEnv(&db->giftag1);
  sceGsSyncPath(0, 0);
  sceGsSetDefDBuff(db, GS_PSMCT32, 640, 448, SCE_GS_ZGEQUAL, GS_PSMZ16S, SCE_GS_NOCLEAR);
  set_en2(0);
  db->disp[0].display = gs_set(db->disp[0].display, DISPLAY_DH, 447);
  db->disp[0].dispfb = gs_set(db->disp[0].dispfb, DISPFB_FBP, GS_DISP_PAGE);
  db->disp[1].dispfb = gs_set(db->disp[1].dispfb, DISPFB_FBP, GS_DISP_PAGE);
  db->draw0.frame1.data = gs_set(db->draw0.frame1.data, FRAME_FBP, GS_DRAW_PAGE);
  db->draw1.frame1.data = gs_set(db->draw1.frame1.data, FRAME_FBP, GS_DISP_PAGE);
  db->draw0.zbuf1.data = gs_set(db->draw0.zbuf1.data, ZBUF_ZBP, GS_ZBUF_PAGE);
  db->draw1.zbuf1.data = gs_set(db->draw1.zbuf1.data, ZBUF_ZBP, GS_ZBUF_PAGE);
  gs_zoom_rec& z = g_disp_w->zoom;
  static const s32 k_dx[4] = {-320, 320, -320, 320};
  static const s32 k_dy[4] = {-224, -224, 0, 0};
  for (int i = 0; i < 4; i++) {
    z.dx[i] = k_dx[i];
    z.dy[i] = k_dy[i];
  }
  z.active = 0;
  g_disp_w->disp.disp_x = 0;
  g_disp_w->disp.disp_y = 0;
  g_disp_w->disp.flicker = 0;
  g_disp_w->disp.en2_count = 0;
}

void gs_state_defaults() {
  gs_disp_state& s = g_disp_w->disp;
  for (int i = 0; i < 3; i++) s.dma[i] = sceDmaGetChan(i);
  font_state_reset();
  gs_fade_reset();
  s.clear_on = 1;
  s.clr_r = 0;
  s.clr_g = 0;
  s.clr_b = 0;
  s.clr_a = 128;
  s.noclear = 0;
  gs_regs_reset();
  gsInit3d();
}

void gs_flip() {
  gs_disp_state& s = g_disp_w->disp;
  sceGsDBuff* db = &g_disp_w->db;
  for (sceGsDispEnv& e : db->disp) {
    e.display = gs_set(e.display, DISPLAY_DX, static_cast<u32>(636 + 4 * s.disp_x));
    e.display = gs_set(e.display, DISPLAY_DY, static_cast<u32>(50 + s.disp_y));
  }
  if (s.en2_count < 4) {
    s.en2_count++;
    set_en2(0);
  } else {
    set_en2(1);
  }
  FlushCache(0);
  sceGsSwapDBuff(db, 1);
  sceGsSyncPath(0, 0);
  Direct d = direct_begin();
  if (g_disp_w->zoom.active) {
    copy_zoomed(&d);
    g_disp_w->zoom.active = 0;
  } else {
    copy_field(&d, -320, -224, 640, 224, s.flicker);
  }
  direct_send(&d);
  sceGsSwapDBuff(db, 0);
  gs_clear(s.noclear == 0 ? s.clear_on : 0);
  if (s.noclear > 0) s.noclear--;
  gs_regs_reset();
  sceGsSyncPath(0, 0);
}

void gs_frame_end() {
  sceGsSyncPath(0, 0);
  g_disp_w->disp.field = vsync_wait();
}

void gs_pmode_circuit2_off() { gs_priv_write(GS_PMODE, gs_set(gs_priv_read(GS_PMODE), PMODE_EN2, 0)); }

sceDmaChan* gs_dma_handle(int n) { return n >= 0 && n < 3 ? g_disp_w->disp.dma[n] : nullptr; }

void gs_reg_send_now(u64 value, int reg) {
  Direct d = direct_begin();
  put(&d, gs_gif_tag(1, 1, 0, 0, GIF_FLG_PACKED, 1), GIF_REG_AD);
  put_ad(&d, value, static_cast<u32>(reg));
  direct_send(&d);
}

void gs_set_clear_color(u8 r, u8 g, u8 b, u8 a) {
  gs_disp_state& s = g_disp_w->disp;
  s.clr_r = r;
  s.clr_g = g;
  s.clr_b = b;
  s.clr_a = a;
}

void gs_set_noclear_frames(int n) { g_disp_w->disp.noclear = n; }
void gs_set_field_mode(int v) { g_disp_w->disp.flicker = v > 0 ? 1 : 0; }
void gs_set_disp_x(int x) { g_disp_w->disp.disp_x = x; }
void gs_set_disp_y(int y) { g_disp_w->disp.disp_y = y; }

void gs_zoom_set(const s32* u, const s32* v, u8 bright, u8 alpha) {
  gs_zoom_rec& z = g_disp_w->zoom;
  for (int i = 0; i < 4; i++) {
    z.su[i] = u[i];
    z.sv[i] = v[i];
  }
  z.bright = bright;
  z.alpha = alpha;
  z.active = 1;
}

gs_disp_state* gs_disp_get() { return &g_disp_w->disp; }
gs_zoom_rec* gs_zoom_get() { return &g_disp_w->zoom; }
