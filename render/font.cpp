// System-font text: single-byte strings drawn from the system textures
// into packet channel 2, decimal numbers, the three symbols, and the text
// style that every text call takes from its flags.
//
// Needs: the system slots' records (tex_get_sys), font_state, the packet
// writers, the 20-dot font's metrics (csxx20_pos_table).
// Leaves out: Shift-JIS text (font_kanji.cpp) and the caller-texture fonts
// (src/CS/cs_font).
#include "render/font.h"

#include "render/gs_pkt.h"           // packet writers, gs_coord_x
#include "render/gs_regs.h"          // gs_gif_regs
#include "render/gs_state.h"         // font_state_get
#include "render/render.h"           // tex_get_sys
#include "src/CS/cs_font/cs_font.h"  // csxx20_pos_table

#include "platform/gs/gs.h" // register numbers, TEX0 and GIF tag fields

#include <cstdarg> // va_list
#include <cstdio>  // vsnprintf

namespace {

struct FontWork {
  s32 tex_slot; // the slot font_tex_load filled
};

FontWork g_font = {14};
FontWork* g_font_w = &g_font;

constexpr int PRINTF_BUF = 128;
constexpr s32 Z_DEFAULT = 65535;
constexpr int SYMBOL_W = 11;
constexpr int SYMBOL_H = 22;

// PRIM of the proportional glyphs and the symbols: a textured, blended
// sprite with UV coordinates.
constexpr u32 PRIM_SPRITE_UV = GS_PRIM_SPRITE | 1u << PRIM_TME.pos | 1u << PRIM_ABE.pos | 1u << PRIM_FST.pos;
static_assert(PRIM_SPRITE_UV == 0x156);
constexpr u64 REGS_SPRITE = gs_gif_regs({GS_RGBAQ, GS_UV, GS_XYZ2, GS_UV, GS_XYZ2});
constexpr u32 SPRITE_QWC = 6;

int font_of(s32 flags) {
  int f = (flags & FONT_SELECT) >> 4;
  return f >= FONT_SYS_COUNT ? 3 : f;
}

// A 4-bit picture with a 256-colour CLUT: the first write loads all 256
// colours into the CLUT buffer, the second draws with one palette of them.
void tex0_palette(u64 tex0, int palette, int target) {
  u64 load = gs_set(gs_set(gs_set(tex0, TEX0_PSM, GS_PSMT8), TEX0_CSA, 0), TEX0_CLD, 1);
  u64 use = gs_set(gs_set(gs_set(tex0, TEX0_PSM, GS_PSMT4), TEX0_CSA, static_cast<u64>(palette)), TEX0_CLD, 0);
  gs_set_reg(load, GS_TEX0_1, target);
  gs_set_reg(use, GS_TEX0_1, target);
}

void put_sprite(const font_style& st, s32 u0, s32 v0, s32 u1, s32 v1, f32 x0, f32 y0, f32 x1, f32 y1) {
  constexpr int t = GS_TARGET_CH2;
  gs_put_qword(t, gs_gif_tag(1, 1, 1, PRIM_SPRITE_UV, GIF_FLG_PACKED, 5), REGS_SPRITE);
  gs_put_ints(t, static_cast<s32>(st.r), static_cast<s32>(st.g), static_cast<s32>(st.b), static_cast<s32>(st.a));
  gs_put_ints(t, u0, v0, 0, 0);
  gs_put_ints(t, gs_coord_x(x0), gs_coord_y(y0), static_cast<s32>(st.z), 0);
  gs_put_ints(t, u1, v1, 0, 0);
  gs_put_ints(t, gs_coord_x(x1), gs_coord_y(y1), static_cast<s32>(st.z), 0);
}

// Where the text starts after centring or right-alignment.
f32 aligned_x(const u8* s, int f, s32 flags, const font_style& st, f32 x) {
  if (!(flags & (FONT_CENTRE | FONT_RIGHT))) return x;
  bool tight = (flags & FONT_TIGHT) != 0;
  f32 w_centre, w_right;
  if (f == FONT_PROP) {
    // Each glyph's width at the text's scale, and its one-pixel gap.
    f32 sum = 0;
    s32 spaces = 0;
    for (const u8* p = s; *p; p++) {
      sum += static_cast<f32>(csxx20_pos_table[*p].w) * st.sx + 1.0f;
      spaces += *p == ' ';
    }
    w_right = sum;
    w_centre = tight ? sum - 4.0f * static_cast<f32>(spaces) : sum;
  } else {
    s32 glyphs = 0, spaces = 0;
    for (const u8* p = s; *p; p++) (*p == ' ' ? spaces : glyphs)++;
    f32 cw = static_cast<f32>(font_cell_table[f].w) * st.sx;
    w_right = w_centre = static_cast<f32>(glyphs) * cw + static_cast<f32>(spaces) * cw * (tight ? 0.5f : 1.0f);
  }
  if (flags & FONT_CENTRE) x -= w_centre / 2.0f;
  if (flags & FONT_RIGHT) x -= w_right;
  return x;
}

} // namespace

const font_cell font_cell_table[FONT_SYS_COUNT] = {{8, 8}, {8, 12}, {12, 12}, {16, 16}, {10, 20}, {0, 0}};

font_style font_style_of(s32 flags) {
  const gs_font_state* fs = font_state_get();
  font_style st = {128, 128, 128, 128, Z_DEFAULT, 1.0f, 1.0f};
  if (flags & FONT_COLOUR) st.r = fs->r, st.g = fs->g, st.b = fs->b;
  if (flags & FONT_ALPHA) st.a = fs->a;
  if (flags & FONT_Z) st.z = static_cast<u32>(fs->z);
  if (flags & FONT_SCALE) st.sx = fs->scale_x, st.sy = fs->scale_y;
  return st;
}

void font_put_strip(int target, const font_style& st, u64 tag_bits, f32 s0, f32 t0, f32 s1, f32 t1, f32 x0, f32 y0,
                    f32 x1, f32 y1) {
  constexpr u32 prim = GS_PRIM_TRISTRIP | 1u << PRIM_TME.pos | 1u << PRIM_ABE.pos;
  static_assert(prim == 0x54);
  // The first ST comes before the colour: a PACKED RGBAQ takes the Q the
  // last ST left, and that of a 3D run drawn before the text is not 1.
  constexpr u64 regs = gs_gif_regs({GS_ST, GS_RGBAQ, GS_XYZ2, GS_ST, GS_XYZ2, GS_ST, GS_XYZ2, GS_ST, GS_XYZ2});
  s32 z = static_cast<s32>(st.z);
  gs_put_qword(target, gs_gif_tag(1, 1, 1, prim, GIF_FLG_PACKED, 9) | tag_bits, regs);
  gs_put_floats(target, s0, t0, 1.0f, 0.0f);
  gs_put_ints(target, static_cast<s32>(st.r), static_cast<s32>(st.g), static_cast<s32>(st.b), static_cast<s32>(st.a));
  gs_put_ints(target, gs_coord_x(x0), gs_coord_y(y0), z, 0);
  gs_put_floats(target, s1, t0, 1.0f, 0.0f);
  gs_put_ints(target, gs_coord_x(x1), gs_coord_y(y0), z, 0);
  gs_put_floats(target, s0, t1, 1.0f, 0.0f);
  gs_put_ints(target, gs_coord_x(x0), gs_coord_y(y1), z, 0);
  gs_put_floats(target, s1, t1, 1.0f, 0.0f);
  gs_put_ints(target, gs_coord_x(x1), gs_coord_y(y1), z, 0);
}

void font_puts(const char* text, s32 flags, f32 x, f32 y) {
  int f = font_of(flags);
  tex_slot t;
  tex_get_sys(&t, f);
  if (!(t.flg & TEX_FLG_REGISTERED)) return;
  const u8* s = reinterpret_cast<const u8*>(text);
  font_style st = font_style_of(flags);
  bool tight = (flags & FONT_TIGHT) != 0;
  x = aligned_x(s, f, flags, st, x);
  tex0_palette(t.regTex0, flags & FONT_PALETTE, GS_TARGET_CH2);

  const font_cell cell = font_cell_table[f];
  for (; *s; s++) {
    u32 c = *s;
    if (f == FONT_PROP) {
      const csxx20_pos& g = csxx20_pos_table[c];
      if (c == ' ') {
        x += static_cast<f32>(g.w) * st.sx * (tight ? 0.5f : 1.0f);
        continue;
      }
      if (!gs_pkt_reserve(GS_TARGET_CH2, SPRITE_QWC)) return;
      s32 v = csxx20_row(c) * CSXX20_CELL_H;
      // The glyph is drawn at the size it advances by, so scaled text
      // neither overlaps nor spreads apart.
      put_sprite(st, 16 * g.x + 1, 16 * v + 1, 16 * (g.x + g.w), 16 * (v + CSXX20_CELL_H), x, y,
                 x + static_cast<f32>(g.w) * st.sx, y + static_cast<f32>(CSXX20_CELL_H) * st.sy);
      x += static_cast<f32>(g.w) * st.sx + (tight ? 0.0f : 1.0f);
      continue;
    }
    f32 cw = static_cast<f32>(cell.w) * st.sx;
    if (c == ' ') {
      x += cw * (tight ? 0.5f : 1.0f);
      continue;
    }
    if (!gs_pkt_reserve(GS_TARGET_CH2, FONT_STRIP_QWC)) return;
    s32 col = (static_cast<s32>(c) - 32) >> 4, row = (static_cast<s32>(c) - 32) & 15;
    f32 s0 = static_cast<f32>(col * cell.w) / t.rw, s1 = static_cast<f32>((col + 1) * cell.w) / t.rw;
    f32 t0 = static_cast<f32>(row * cell.h) / t.rh, t1 = static_cast<f32>((row + 1) * cell.h) / t.rh;
    font_put_strip(GS_TARGET_CH2, st, 0, s0, t0, s1, t1, x, y, x + cw, y + static_cast<f32>(cell.h) * st.sy);
    x += cw;
  }
}

void font_printf(s32 flags, f32 x, f32 y, const char* format, ...) {
  char buf[PRINTF_BUF];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  font_puts(buf, flags, x, y);
}

void font_put_num(s32 value, s32 digits, s32 flags, f32 x, f32 y) {
  constexpr int MAX_DIGITS = 10; // every digit an s32 can have
  char buf[MAX_DIGITS + 2];
  char* p = buf;
  s64 v = value;
  if (v < 0) {
    *p++ = '-';
    v = -v;
    x -= static_cast<f32>(font_cell_table[font_of(flags)].w);
  }
  int n = digits;
  if (n <= 0)
    for (s64 t = v; t > 0; t /= 10) n++;
  if (n > MAX_DIGITS) n = MAX_DIGITS;
  for (int i = n - 1; i >= 0; i--, v /= 10) p[i] = static_cast<char>('0' + v % 10);
  p[n] = '\0';
  font_puts(buf, flags, x, y);
}

void font_put_symbol(int n, s32 flags, f32 x, f32 y) {
  tex_slot t;
  tex_get_sys(&t, FONT_SYMBOLS);
  if (!(t.flg & TEX_FLG_REGISTERED) || n < 0 || n > 2) return;
  font_style st = font_style_of(flags);
  st.z = (flags & FONT_Z) ? static_cast<u32>(font_state_get()->z + 1) : Z_DEFAULT;
  tex0_palette(t.regTex0, flags & FONT_PALETTE, GS_TARGET_CH2);
  if (!gs_pkt_reserve(GS_TARGET_CH2, SPRITE_QWC)) return;
  s32 u = SYMBOL_W * n;
  put_sprite(st, 16 * u + 1, 1, 16 * (u + SYMBOL_W), 16 * SYMBOL_H, x, y, x + SYMBOL_W, y + SYMBOL_H);
}

void font_tex_slot_reset() { g_font_w->tex_slot = 14; }
void font_tex_slot_set(int slot) { g_font_w->tex_slot = slot; }
int font_tex_slot() { return g_font_w->tex_slot; }
