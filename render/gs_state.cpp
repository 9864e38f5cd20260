// The register shadows that drawing code restores, the scissor, the text
// state and two empty hooks.
//
// Needs: the packet writers (scissor), the direct register send (reset).
// Leaves out: the display step (gs_disp.cpp) and the fade (gs_fade.cpp).
#include "render/gs_state.h"

#include "render/gs_pkt.h"  // gs_set_reg
#include "render/gs_regs.h" // register values

#include "platform/gs/gs.h" // register numbers, SCISSOR fields

namespace {

struct StateWork {
  u64 shadow[GS_REG_COUNT]; // by register number; only the defaults below are kept
  gs_font_state font;
};

StateWork g_state;
StateWork* g_state_w = &g_state;

// The registers drawing code may change, and their values after every
// frame begin.
struct RegDefault {
  int reg;
  u64 value;
};
const RegDefault k_defaults[] = {
    {GS_TEST_1, GS_TEST_DRAW},
    {GS_TEST_2, GS_TEST_DRAW},
    {GS_ALPHA_1, GS_ALPHA_SOURCE},
    {GS_ALPHA_2, GS_ALPHA_SOURCE},
    {GS_CLAMP_1, 0}, // repeat
    {GS_CLAMP_2, 0},
    {GS_TEX1_1, 0}, // nearest, no mipmaps
    {GS_TEX1_2, 0},
    {GS_TEXA, gs_val(TEXA_TA1, 0x80)}, // TA0 0, AEM off
};

s32 clamp_coord(s32 v) { return v < 0 ? 0 : (v > 2047 ? 2047 : v); }

} // namespace

u64 gs_reg_get(int reg) { return reg >= 0 && reg < static_cast<int>(GS_REG_COUNT) ? g_state_w->shadow[reg] : 0; }

void gs_reg_set(u64 value, int reg) {
  if (reg >= 0 && reg < static_cast<int>(GS_REG_COUNT)) g_state_w->shadow[reg] = value;
}

void gs_regs_reset() {
  for (const RegDefault& d : k_defaults) {
    g_state_w->shadow[d.reg] = d.value;
    gs_reg_send_now(d.value, d.reg);
  }
}

void gs_scissor_full(int target) {
  gs_set_reg(0, GS_TEXFLUSH, target);
  gs_set_reg(gs_val(SCISSOR_SCAX1, 639) | gs_val(SCISSOR_SCAY1, 447), GS_SCISSOR_1, target);
}

void gs_scissor_rect(const gs_rect16* rect, int target) {
  // Each edge is kept inside the GS's 0..2047 window, so a rectangle partly
  // off screen cannot spill a negative value into the other fields.
  s32 x0 = rect->x + 320;
  s32 y0 = rect->y + 224;
  u64 v = gs_val(SCISSOR_SCAX0, static_cast<u32>(clamp_coord(x0))) |
          gs_val(SCISSOR_SCAX1, static_cast<u32>(clamp_coord(x0 + rect->w - 1))) |
          gs_val(SCISSOR_SCAY0, static_cast<u32>(clamp_coord(y0))) |
          gs_val(SCISSOR_SCAY1, static_cast<u32>(clamp_coord(y0 + rect->h - 1)));
  gs_set_reg(0, GS_TEXFLUSH, target);
  gs_set_reg(v, GS_SCISSOR_1, target);
}

void font_state_reset() { g_state_w->font = {128, 128, 128, 128, 65535, 1.0f, 1.0f}; }

void font_set_rgba(u32 r, u32 g, u32 b, u32 a) {
  gs_font_state& f = g_state_w->font;
  f.r = r;
  f.g = g;
  f.b = b;
  f.a = a;
}

void font_set_grey(u32 v) {
  gs_font_state& f = g_state_w->font;
  f.r = v;
  f.g = v;
  f.b = v;
}

void font_set_alpha(u32 a) { g_state_w->font.a = a; }
void font_set_z(s32 z) { g_state_w->font.z = z; }

void font_set_scale(f32 x, f32 y) {
  g_state_w->font.scale_x = x;
  g_state_w->font.scale_y = y;
}

gs_font_state* font_state_get() { return &g_state_w->font; }

int gs_stub_true() { return 1; }
void gs_stub_nop(int, int) {}
