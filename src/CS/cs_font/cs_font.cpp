// The caller-texture fonts: one sprite per character, cut from a picture in
// the texture slot the caller names, drawn on target 0 (the sorted layers
// when semi-transparent). The 20-dot font advances one pixel past each
// glyph; the 24-dot font breaks lines at a line feed.
//
// Needs: the texture slots (tex_use), the sprite submitter, the metrics
// tables (cs_font_table.h).
// Leaves out: the pictures themselves, which the callers register.
#include "src/CS/cs_font/cs_font.h"

#include "render/gs_prim.h" // gs_sprite
#include "render/render.h"  // tex_use

#include <cstdarg> // va_list
#include <cstdio>  // vsnprintf
#include <cstring> // strlen

// Each Puts function binds the caller's texture slot, fills one sprite record and walks the string
// byte by byte, taking x and width from its font's metrics table and the picture row from
// csxx20_row. The length functions sum the same widths, and centring relies on that. CsFontPrintf
// and CsGetFontLength share cs_str_font, so each call overwrites the text of the one before.
char cs_str_font[CS_STR_FONT];

namespace {

constexpr s32 FLG_SEMI = 0x100;

// The metrics tables are indexed by byte value; through a signed char, 0xD6 would become a
// negative index.
const u8* bytes(const char* s) { return reinterpret_cast<const u8*>(s); }

// The sprite record every character of a string shares.
gs_sprite_rec glyph_rec(s32 brightness, s32 priority, s32 palette, s32 alpha, s32 mode, s32 h) {
  gs_sprite_rec r = {};
  r.z0 = static_cast<u32>(priority);
  r.h = static_cast<f32>(h);
  r.r0 = r.g0 = r.b0 = static_cast<u8>(brightness);
  r.a0 = static_cast<u8>(alpha);
  // Only the low four palette bits count, placed in bits 4 to 7: palette 3 with CS_FONT_SEMI gives
  // 0x130.
  r.flg = (palette & 15) << 4 | ((mode & CS_FONT_SEMI) ? FLG_SEMI : 0);
  return r;
}

// Sets only what differs between characters; height, depth, colour and flags stay as glyph_rec
// left them.
void glyph_draw(gs_sprite_rec* r, s32 x, s32 y, s32 u, s32 v, s32 w) {
  r->x0.fd = static_cast<f32>(x);
  r->y0.fd = static_cast<f32>(y);
  r->u = static_cast<f32>(u);
  r->v = static_cast<f32>(v);
  r->w = static_cast<f32>(w);
  gs_sprite(r);
}

// Taking the table as an array of exactly 256 entries means that every byte value has an entry and
// needs no range check.
template <typename Pos> s32 width_sum(const Pos (&table)[256], const char* s) {
  s32 sum = 0;
  for (const u8* p = bytes(s); *p; p++) sum += table[*p].w;
  return sum;
}

} // namespace

// For 'A' (65) the row is (65 - 32) / 16 = 2, so v is 40, and u is 13, the width of '@' before it.
void csxx20_glyph(u32 c, s32* w, s32* h, s32* u, s32* v) {
  const csxx20_pos& g = csxx20_pos_table[c & 0xFF];
  *w = g.w;
  *h = CSXX20_CELL_H;
  *u = g.x;
  *v = csxx20_row(c & 0xFF) * CSXX20_CELL_H;
}

s32 csxx20_len(const char* s) {
  s32 sum = 0;
  // The extra pixel matches the advance in CSXX20Puts and is counted after the last character too:
  // "OK" is 12 + 12 = 24.
  for (const u8* p = bytes(s); *p; p++) sum += csxx20_pos_table[*p].w + 1;
  return sum;
}

s32 GetCSXX20Len(const char* s) { return csxx20_len(s); }

s32 str_count_spaces(const char* s) {
  s32 n = 0;
  for (const u8* p = bytes(s); *p; p++) n += *p == ' ';
  return n;
}

void CSXX20Puts(s16 x, s16 y, const char* s, s32 brightness, s32 priority, s32 palette, s32 alpha, s32 slot,
                s32 mode) {
  tex_slot t;
  // When the slot can't be used, nothing is drawn.
  if (tex_use(&t, slot) < 0) return;
  gs_sprite_rec r = glyph_rec(brightness, priority, palette, alpha, mode, CSXX20_CELL_H);
  s32 cx = x - ((mode & CS_FONT_CENTRE) ? csxx20_len(s) / 2 : 0);
  for (const u8* p = bytes(s); *p; p++) {
    s32 w, h, u, v;
    csxx20_glyph(*p, &w, &h, &u, &v);
    // A space needs no sprite but still moves the pen.
    if (*p != ' ') glyph_draw(&r, cx, y, u, v, w);
    cx += (mode & CS_FONT_TIGHT) ? w : w + 1;
  }
}

void MgFontPuts(s16 x, s16 y, const char* s, s32 brightness, s32 priority, s32 palette, s32 alpha, s32 slot,
                s32 mode) {
  tex_slot t;
  if (tex_use(&t, slot) < 0) return;
  gs_sprite_rec r = glyph_rec(brightness, priority, palette, alpha, mode, MNXX28_CELL_H);
  s32 cx = x - ((mode & CS_FONT_CENTRE) ? width_sum(mnxx28_pos_table, s) / 2 : 0);
  for (const u8* p = bytes(s); *p; p++) {
    const cs_font_pos& g = mnxx28_pos_table[*p];
    if (*p != ' ') glyph_draw(&r, cx, y, g.x, csxx20_row(*p) * MNXX28_CELL_H, g.w);
    // The advance is the bare width whatever CS_FONT_TIGHT says, so it agrees with the width_sum
    // used for centring.
    cx += g.w;
  }
}

void CsFontPuts(s16 x, s16 y, const char* s, s32 brightness, s32 priority, s32 palette, s32 alpha, s32 slot,
                s32 mode) {
  tex_slot t;
  if (tex_use(&t, slot) < 0) return;
  gs_sprite_rec r = glyph_rec(brightness, priority, palette, alpha, mode, CSXX24_CELL_H);
  bool tight = (mode & CS_FONT_TIGHT) != 0;
  s32 centre = 0;
  if (mode & CS_FONT_CENTRE) {
    s32 sum = width_sum(csxx24_pos_table, s);
    // Tight text advances two pixels less per character: "NO" is 17 + 16 - 4 = 29, so it starts 14
    // to the left of x.
    if (tight) sum -= 2 * static_cast<s32>(std::strlen(s));
    centre = sum / 2;
  }
  s32 start = x - centre, cx = start, cy = y;
  for (const u8* p = bytes(s); *p; p++) {
    if (*p == '\n') {
      // Lines after a line feed begin at the first line's x; centring is not worked out again for
      // them.
      cx = start;
      cy += CSXX24_CELL_H;
      continue;
    }
    const cs_font_pos& g = csxx24_pos_table[*p];
    if (*p != ' ') glyph_draw(&r, cx, cy, g.x, csxx20_row(*p) * CSXX24_CELL_H, g.w);
    // Character 127 has width 0 in this font, and the test keeps it from pulling the pen back.
    cx += (tight && g.w > 0) ? g.w - 2 : g.w;
  }
}

void CsFontPrintf(s16 x, s16 y, s32 brightness, s32 priority, s32 palette, s32 alpha, s32 slot, s32 mode, s32 type,
                  const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  // cs_str_font must not be among the arguments, as the text would be read while it is being
  // overwritten.
  std::vsnprintf(cs_str_font, sizeof cs_str_font, format, ap);
  va_end(ap);
  if (type == 0) CsFontPuts(x, y, cs_str_font, brightness, priority, palette, alpha, slot, mode);
  if (type == 1) MgFontPuts(x, y, cs_str_font, brightness, priority, palette, alpha, slot, mode);
}

s32 CsGetFontLength(s32 type, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(cs_str_font, sizeof cs_str_font, format, ap);
  va_end(ap);
  if (type == 0) return GetCsFontLen(cs_str_font);
  if (type == 1) return GetMgFontLen(cs_str_font);
  return 0;
}

// Gives the normal width; text drawn with CS_FONT_TIGHT comes out narrower than this.
s32 GetCsFontLen(const char* s) { return width_sum(csxx24_pos_table, s); }
s32 GetMgFontLen(const char* s) { return width_sum(mnxx28_pos_table, s); }
