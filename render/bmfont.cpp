// The bitmap number and text printers, and the text overlay on primitive
// object 9. A printer turns a string into one flat textured quad per
// visible character in a primitive object, from a fixed-pitch grid sheet
// or from a proportional font's metrics, optionally scaled and clipped to a
// band of rows.
//
// Needs: the primitive objects' record setters (prim_obj.cpp), the sprite
// registry's entries of the font sheets, the fonts and metrics tables
// (bmfont_table.h and the generated tables).
// Leaves out: the kanji and message text of menus (the system fonts).
//
// Strings and their characters come from screens and, for names, from the
// memory card, so every printer stops at the end of the object's records
// and looks metrics up only for the characters 32 to 127 the tables hold;
// other codes advance the pen like a missing glyph and write nothing.
#include "render/prim.h"

#include "render/bmfont_table.h" // fonts, metrics
#include "render/spr.h"          // tex_bind, spr_get

#include <cstring> // memcpy

namespace {

constexpr int OVERLAY_OBJ = 9;
constexpr int BAND_FULL = 256; // scale 1.0 of the proportional path

struct BmfontWork {
  int overlay_count; // records of object 9 written this frame
};

BmfontWork g_bmfont;

// The fields of a flags word.
struct Style {
  const bmfont_font* font;
  int semi;    // -1 opaque, else the semi-transparency mode
  int pitch;   // fixed pitch in pixels
  int height;  // glyph height in pixels
  int palette;
  bool dbl;
};

Style style_of(u64 flags) {
  Style st;
  st.font = &k_bmfont_fonts[flags & 15];
  st.semi = static_cast<int>((flags >> 4) & 3) - 1;
  st.pitch = static_cast<int>((flags >> 8) & 255);
  st.height = static_cast<int>((flags >> 16) & 255);
  st.palette = static_cast<int>((flags >> 24) & 15);
  st.dbl = (flags & BMFONT_DOUBLE) != 0;
  return st;
}

bool has_glyph(unsigned c) { return c > ' ' && c < BMFONT_FIRST + BMFONT_CHARS; }

const bmfont_glyph& glyph(const bmfont_font* f, unsigned c) {
  static const bmfont_glyph none = {0, 0, 0, 0};
  if (c < BMFONT_FIRST || c >= BMFONT_FIRST + BMFONT_CHARS) return none;
  return bmfont_metrics[f->metrics][c - BMFONT_FIRST];
}

bool room(int n) { return n >= 0 && n < POBJ_RECORDS; }

void put_glyph(int obj, int n, const tex_bind* e, int x, int y, int qw, int qh, int u, int v, int w, int h,
               int semi) {
  pobj_prim_set_xywh(obj, n, x, y, qw, qh);
  pobj_prim_set_tex(obj, n, e->id);
  pobj_prim_set_uvwh(obj, n, u, v, w, h, e->clut, semi);
}

// Colour and palette of the records a printer wrote.
int finish(int obj, int first, int end, int grey, int palette) {
  for (int i = first < 0 ? 0 : first; i < end; i++) {
    pobj_prim_set_rgb(obj, i, grey, grey, grey);
    pobj_prim_set_pal(obj, i, palette);
  }
  return end;
}

int scale8(int v, int s) { return v * s >> 8; }

int puts_fixed(int obj, int index, int x, int y, const char* s, u64 flags, int grey) {
  Style st = style_of(flags);
  const bmfont_font* f = st.font;
  const tex_bind* e = spr_get(f->grid_id);
  if (!e) return index;
  int adv = st.pitch + f->pitch_adj;
  int qw = st.pitch;
  int qh = st.height - 1;
  if (st.dbl) {
    adv *= 2;
    qw *= 2;
    qh = 2 * st.height - 1;
  }
  int n = index;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(s); *c; c++) {
    if (has_glyph(*c)) {
      if (!room(n)) break;
      bmfont_cell g = bmfont_grid_cell(*f, *c);
      put_glyph(obj, n, e, x, y, qw, qh, e->px + g.u, e->py + g.v, g.w, g.h, st.semi);
      n++;
    }
    x += adv;
  }
  return finish(obj, index, n, grey, st.palette);
}

// The proportional printers share one loop: sx and sy scale widths and
// heights (256 = 1.0); with clip set, rows outside top..bottom are cut off
// and a glyph wholly outside ends the string without the colour pass.
int puts_prop_band(int obj, int index, int x, int y, int sx, int sy, const char* s, u64 flags, int grey, bool clip,
                   int top, int bottom) {
  Style st = style_of(flags);
  const bmfont_font* f = st.font;
  const tex_bind* e = spr_get(f->prop_id);
  if (!e) return index;
  int n = index;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(s); *c; c++) {
    const bmfont_glyph& m = glyph(f, *c);
    int qw = scale8(m.w, sx);
    int qh = scale8(m.h, sy);
    int cut = 0;
    int rows = m.h;
    int qy = y;
    if (clip) {
      if (y + qh < top || y > bottom) return n;
      if (y < top) {
        cut = (top - y) * BAND_FULL / sy;
        rows = m.h - cut;
      }
      // The rows that reach the band's last row, counted below the cut.
      if (y + qh > bottom) rows = (bottom - y + 1) * BAND_FULL / sy - cut;
      if (rows < 0) rows = 0;
      qy = y + scale8(cut, sy);
      qh = scale8(rows, sy);
    }
    int dw = qw;
    if (st.dbl && !clip) {
      dw = 2 * qw;
      qh *= 2;
    }
    if (has_glyph(*c)) {
      if (!room(n)) break;
      put_glyph(obj, n, e, x, qy, dw, qh, e->px + m.u, e->py + m.v + cut, m.w, rows, st.semi);
      n++;
    }
    x += f->gap + dw;
  }
  return finish(obj, index, n, grey, st.palette);
}

int natural_scale(u64 flags) {
  const bmfont_font* f = &k_bmfont_fonts[flags & 15];
  return static_cast<int>((flags >> 16) & 255) * BAND_FULL / f->natural_h;
}

// Scale factors in 1/4096, truncated toward zero.
int apply_scale(int s, int scale) { return static_cast<int>(static_cast<s64>(s) * scale / 4096); }

} // namespace

int bmfont_puts(int obj, int index, int x, int y, const char* s, u64 flags, int grey) {
  if (flags & BMFONT_PROP) return bmfont_puts_prop(obj, index, x, y, s, flags, grey);
  return puts_fixed(obj, index, x, y, s, flags, grey);
}

int bmfont_puts_std(int obj, int index, int x, int y, const char* s, u64 flags) {
  return bmfont_puts(obj, index, x, y, s, flags, 128);
}

int bmfont_puts_prop(int obj, int index, int x, int y, const char* s, u64 flags, int grey) {
  int sc = natural_scale(flags);
  return puts_prop_band(obj, index, x, y, sc, sc, s, flags, grey, false, 0, 0);
}

int bmfont_puts_clip(int obj, int index, int x, int y, const char* s, u64 flags, int grey, int top, int bottom) {
  if (!(flags & BMFONT_PROP)) return index;
  int sc = natural_scale(flags);
  return puts_prop_band(obj, index, x, y, sc, sc, s, flags, grey, true, top, bottom);
}

int bmfont_puts_scaled_clip(int obj, int index, int x, int y, int x_scale, int y_scale, const char* s, u64 flags,
                            int grey, int top, int bottom) {
  if (!(flags & BMFONT_PROP)) return index;
  int sc = natural_scale(flags);
  return puts_prop_band(obj, index, x, y, apply_scale(sc, x_scale), apply_scale(sc, y_scale), s, flags, grey, true,
                        top, bottom);
}

int bmfont_width(const char* s, u64 flags) {
  Style st = style_of(flags);
  int w = 0;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(s); *c; c++)
    w += (flags & BMFONT_PROP) ? glyph(st.font, *c).w + st.font->gap : st.pitch + st.font->pitch_adj;
  return w;
}

int debug_print(int x, int y, const char* s, u64 flags) {
  g_bmfont.overlay_count = bmfont_puts(OVERLAY_OBJ, g_bmfont.overlay_count, x, y, s, flags, 128);
  return g_bmfont.overlay_count;
}

int debug_print_field(int x, int y, const u8* field, int size, u64 flags) {
  char text[POBJ_RECORDS + 1];
  int n = 0;
  while (n < size && n < POBJ_RECORDS && field[n]) {
    text[n] = static_cast<char>(field[n]);
    n++;
  }
  text[n] = 0;
  return debug_print(x, y, text, flags);
}

void debug_print_flush() {
  pobj_set_kind(OVERLAY_OBJ, POBJ_KIND_RAW);
  pobj_set_layer(OVERLAY_OBJ, 0);
  pobj_set_clut(OVERLAY_OBJ, 0, 0);
  pobj_set_color(OVERLAY_OBJ, 128, 128, 128);
  pobj_set_blend(OVERLAY_OBJ, -1);
  pobj_set_count(OVERLAY_OBJ, g_bmfont.overlay_count);
  pobj_disp(OVERLAY_OBJ);
  g_bmfont.overlay_count = 0;
}

void debug_print_clear() { g_bmfont.overlay_count = 0; }
int debug_print_count() { return g_bmfont.overlay_count; }
