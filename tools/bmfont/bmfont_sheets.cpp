// The bitmap font sheets: grid regions and proportional packings (see
// bmfont_sheets.h). The proportional sheets are packed glyph by glyph and
// their tables record where each glyph landed. A few entries are fixed, and
// the build stops if a sheet does not keep them: table 0 has '0' at (4, 0)
// 10 wide and a '1' 6 wide, table 1 has '0' at (23, 0) 21 wide and no
// lower-case z, table 2 holds the space, the digits and the colon in 32 by
// 32 cells, two to a row.
#include "tools/bmfont/bmfont_sheets.h"

#include <algorithm> // max, min
#include <cstdio>    // fprintf
#include <cstdlib>   // exit
#include <cstring>   // strlen
#include <string>

namespace {

// A grid region: the place of a grid's first column (clear for grids that
// start at the digits), the fonts that read it and how its glyphs look.
struct GridRegion {
  int sprite;
  int x, y;
  int fonts[3]; // -1: unused
  GlyphStyle style;
};

// The grid regions. Sheet 0: font 1 at the origin, fonts 0 and 6 below it,
// then fonts 2, 12 and 14 side by side. Sheet 2: fonts 3 and 5, then 10, 11
// and 15. Sheets 1 and 8: one grid each.
const GridRegion k_regions[] = {
    {0, 0, 0, {1, -1, -1}, {PIC_MONO_BOLD, 11, 9.0f, 1.0f, 0.0f, 1, 0, 0}},
    {0, 0, 192, {0, 6, -1}, {PIC_SANS_BOLD, 9, 7.0f, 1.0f, 0.0f, 0, 1, 0, true}},
    {0, 48, 0, {2, -1, -1}, {PIC_SANS_BOLD, 13, 11.5f, 1.0f, 0.0f, 1, 1, 0}},
    {0, 120, 0, {12, -1, -1}, {PIC_MONO_BOLD, 14, 12.0f, 1.0f, 0.0f, 1, 1, 0}},
    {0, 192, 0, {14, -1, -1}, {PIC_SANS_BOLD, 20, 16.5f, 0.85f, 0.12f, 1, 1, 0}},
    {1, 0, 0, {4, -1, -1}, {PIC_SANS_BOLD, 10, 8.5f, 1.0f, 0.0f, 1, 1, 0}},
    {2, 0, 0, {3, 5, -1}, {PIC_SANS_BOLD, 13, 11.5f, 1.0f, 0.0f, 1, 1, 0}},
    {2, 96, 0, {10, 11, 15}, {PIC_SANS_BOLD, 12, 11.0f, 0.9f, 0.0f, 1, 1, 0}},
    {8, 0, 0, {13, -1, -1}, {PIC_SANS_BOLD, 18, 15.5f, 0.72f, 0.0f, 1, 1, 1}},
};

// A proportional glyph whose place or width the tables fix.
struct Pin {
  char c;
  int u; // -1: wherever it lands
  int w;
};

struct PropSheet {
  int sprite;
  int table; // its metrics table
  GlyphStyle style;
  int pic_w;         // picture width
  int spacing;       // columns right of the shadow
  int space_w;       // the space's advance
  const char* order; // the characters in the order they are packed
  Pin pins[2];
};

const char k_all[] = " 0123456789!\"#$%&'()*+,-./:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
// Table 1 opens with a dot before its digits and has no lower-case z.
const char k_table1[] = " .0123456789!\"#$%&'()*+,-/:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxy{|}~";
const char k_digits[] = " 0123456789:";

const PropSheet k_prop_sheets[] = {
    {4, 0, {PIC_SANS_BOLD, 12, 12.0f, 0.9f, 0.0f, 1, 0, 0}, 256, 0, 4, k_all, {{'0', 4, 10}, {'1', -1, 6}}},
    {6, 1, {PIC_SANS_BOLD, 16, 15.0f, 1.3f, 0.0f, 2, 1, 0}, 256, 0, 8, k_table1, {{'0', 23, 21}, {0, 0, 0}}},
    {10, 2, {PIC_SANS_BOLD, 34, 28.5f, 0.92f, 0.2f, 2, 2, 1}, 64, 0, 16, k_digits, {}},
    {3, 3, {PIC_SANS_BOLD, 9, 9.0f, 1.0f, 0.0f, 1, 0, 0}, 256, 0, 3, k_all, {}},
    {13, 4, {PIC_SANS_BOLD, 11, 11.5f, 1.0f, 0.0f, 2, 2, 0}, 256, 0, 9, k_all, {}},
    {5, 5, {PIC_SERIF_BOLD, 14, 13.5f, 1.0f, 0.0f, 1, 1, 0}, 256, 0, 5, k_all, {}},
    {7, 6, {PIC_SANS_BOLD, 22, 21.0f, 1.0f, 0.14f, 2, 2, 1}, 256, 0, 9, k_all, {}},
};

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "bmfont: %s\n", why.c_str());
  std::exit(1);
}

// ---- grids ---------------------------------------------------------------------

const bmfont_font& font_of(const GridRegion& r) { return k_bmfont_fonts[r.fonts[0]]; }
int region_step(const GridRegion& r) { return bmfont_row_step(font_of(r).row_pitch); }
int region_w(const GridRegion& r) { return BMFONT_CHARS / 16 * font_of(r).cell_w; }
int region_h(const GridRegion& r) { return 16 * region_step(r); }
// Grids with a u offset of minus one cell start at the digits.
bool from_digits(const GridRegion& r) { return font_of(r).u_ofs < 0; }

// Whether font f of the region has a glyph for c.
bool has_glyph(const GridRegion& r, unsigned c) {
  return c > ' ' && c < BMFONT_FIRST + BMFONT_CHARS - 1 && (!from_digits(r) || c >= '0');
}

// The rectangle every font of the region reads for c: where the glyph goes.
bmfont_cell glyph_rect(const GridRegion& r, unsigned c) {
  bmfont_cell a = bmfont_grid_cell(font_of(r), c);
  for (int f : r.fonts) {
    if (f < 0) continue;
    bmfont_cell b = bmfont_grid_cell(k_bmfont_fonts[f], c);
    int u0 = std::max(a.u, b.u), v0 = std::max(a.v, b.v);
    int u1 = std::min(a.u + a.w, b.u + b.w), v1 = std::min(a.v + a.h, b.v + b.h);
    a = {u0, v0, u1 - u0, v1 - v0};
  }
  return a;
}

// Draws glyph c of the region into `pix`, whose top-left is sheet texel
// (ox, oy).
void put_region_glyph(const GridRegion& r, unsigned c, SheetPix* pix, int ox, int oy) {
  if (!has_glyph(r, c)) return;
  const GlyphStyle& st = r.style;
  bmfont_cell g = glyph_rect(r, c);
  GlyphCov cov = glyph_render(st, c, g.h);
  int body = cov.ink_r - cov.ink_l + 1 + 2 * st.outline + st.shadow;
  int left = (g.w - body) / 2 + st.outline;
  if (left < st.outline) left = st.outline - (body - g.w + 1) / 2;
  sheet_put_glyph(pix, st, cov, g.u - ox, g.v - oy, g.w, g.h, left);
}

// Every font of the region reads its characters inside the region's cells,
// and its cells agree with the first font's in size and columns.
void check_region(const GridRegion& r) {
  const bmfont_font& first = font_of(r);
  int step = region_step(r);
  for (int f : r.fonts) {
    if (f < 0) continue;
    const bmfont_font& ft = k_bmfont_fonts[f];
    std::string who = "font " + std::to_string(f);
    if (ft.grid_id != r.sprite) fail(who + " reads another sheet than its region's");
    if (ft.cell_w != first.cell_w || bmfont_row_step(ft.row_pitch) != step || (ft.u_ofs < 0) != (first.u_ofs < 0))
      fail(who + " does not share its region's cells");
    for (unsigned c = BMFONT_FIRST + 1; c < BMFONT_FIRST + BMFONT_CHARS - 1; c++) {
      int k = static_cast<int>(c) - BMFONT_FIRST;
      int cu = r.x + (k >> 4) * first.cell_w, cv = r.y + (k & 15) * step;
      bmfont_cell g = bmfont_grid_cell(ft, c);
      if (g.u < cu || g.v < cv || g.u + g.w > cu + first.cell_w || g.v + g.h > cv + step || g.h < 1)
        fail(who + " reads '" + static_cast<char>(c) + "' outside its cell");
    }
  }
}

// The sheet of one sprite: all its regions, which must not overlap.
PicIndexed grid_sheet(int sprite) {
  int w = 0, h = 0, palettes = -1;
  std::vector<const GridRegion*> mine;
  for (const GridRegion& r : k_regions) {
    if (r.sprite != sprite) continue;
    check_region(r);
    for (const GridRegion* o : mine)
      if (r.x < o->x + region_w(*o) && o->x < r.x + region_w(r) && r.y < o->y + region_h(*o) &&
          o->y < r.y + region_h(r))
        fail("sheet " + std::to_string(sprite) + ": the grids of fonts " + std::to_string(r.fonts[0]) + " and " +
             std::to_string(o->fonts[0]) + " overlap");
    if (palettes >= 0 && r.style.palettes != palettes) fail("sheet " + std::to_string(sprite) + " mixes colour sets");
    palettes = r.style.palettes;
    w = std::max(w, r.x + region_w(r));
    h = std::max(h, r.y + region_h(r));
    mine.push_back(&r);
  }
  SheetPix pix = sheet_pix_new(w, h);
  for (const GridRegion* r : mine)
    for (unsigned c = BMFONT_FIRST; c < BMFONT_FIRST + BMFONT_CHARS; c++) put_region_glyph(*r, c, &pix, 0, 0);
  return sheet_indexed(pix, palettes);
}

// ---- proportional sheets ---------------------------------------------------------

const Pin* pin_of(const PropSheet& s, char c) {
  for (const Pin& p : s.pins)
    if (p.c == c) return &p;
  return nullptr;
}

// Table 2: 32 by 32 cells, two to a row, in the order of k_digits.
PicIndexed digit_cells(const PropSheet& s, bmfont_glyph* table) {
  const int cell = k_bmfont_table_h[s.table];
  int n = static_cast<int>(std::strlen(s.order));
  SheetPix pix = sheet_pix_new(2 * cell, (n + 1) / 2 * cell);
  for (int i = 0; i < n; i++) {
    char c = s.order[i];
    int u = (i & 1) * cell, v = (i >> 1) * cell;
    table[c - BMFONT_FIRST] = {static_cast<u16>(u), static_cast<u16>(v), static_cast<u16>(c == ' ' ? s.space_w : cell),
                               static_cast<u16>(cell)};
    if (c == ' ') continue;
    GlyphCov g = glyph_render(s.style, static_cast<unsigned char>(c), cell);
    int body = g.ink_r - g.ink_l + 1 + 2 * s.style.outline + s.style.shadow;
    sheet_put_glyph(&pix, s.style, g, u, v, cell, cell, (cell - body) / 2 + s.style.outline);
  }
  return sheet_indexed(pix, s.style.palettes);
}

// Packs the glyphs left to right in rows of the table's height.
PicIndexed prop_sheet(const PropSheet& s, bmfont_glyph* table) {
  if (s.table == 2) return digit_cells(s, table);
  const int h = k_bmfont_table_h[s.table];
  const GlyphStyle& st = s.style;
  struct Place {
    char c;
    int u, v, w, left;
    GlyphCov g;
  };
  std::vector<Place> placed;
  int u = 0, v = 0;
  for (const char* p = s.order; *p; p++) {
    char c = *p;
    Place pl = {c, 0, 0, s.space_w, 0, {}};
    if (c != ' ') {
      pl.g = glyph_render(st, static_cast<unsigned char>(c), h);
      int body = pl.g.ink_r - pl.g.ink_l + 1 + 2 * st.outline + st.shadow;
      pl.w = body + s.spacing;
      pl.left = st.outline;
    }
    const Pin* pin = pin_of(s, c);
    if (pin) {
      pl.left += (pin->w - pl.w) / 2;
      pl.w = pin->w;
    }
    if (u + pl.w > s.pic_w) {
      u = 0;
      v += h;
    }
    if (pin && pin->u >= 0) {
      if (v != 0 || u > pin->u) fail("sprite " + std::to_string(s.sprite) + ": '" + c + "' cannot reach its place");
      u = pin->u;
    }
    pl.u = u;
    pl.v = v;
    u += pl.w;
    placed.push_back(pl);
  }
  SheetPix pix = sheet_pix_new(s.pic_w, v + h);
  for (const Place& pl : placed) {
    table[pl.c - BMFONT_FIRST] = {static_cast<u16>(pl.u), static_cast<u16>(pl.v), static_cast<u16>(pl.w),
                                  static_cast<u16>(h)};
    if (pl.c != ' ') sheet_put_glyph(&pix, st, pl.g, pl.u, pl.v, pl.w, h, pl.left);
  }
  return sheet_indexed(pix, st.palettes);
}

// The entries the tables must keep.
void check_fixed(const bmfont_glyph metrics[BMFONT_TABLES][BMFONT_CHARS]) {
  struct Fixed {
    int table;
    char c;
    bmfont_glyph want;
  };
  const Fixed k_fixed[] = {
      {0, '0', {4, 0, 10, 16}},
      {1, '0', {23, 0, 21, 20}},
      {1, 'z', {0, 0, 0, 0}},
      {2, '0', {32, 0, 32, 32}},
      {2, '1', {0, 32, 32, 32}},
  };
  for (const Fixed& f : k_fixed) {
    const bmfont_glyph& m = metrics[f.table][f.c - BMFONT_FIRST];
    if (m.u != f.want.u || m.v != f.want.v || m.w != f.want.w || m.h != f.want.h)
      fail("table " + std::to_string(f.table) + " lost its fixed entry for '" + f.c + "'");
  }
  if (metrics[0]['1' - BMFONT_FIRST].w != 6) fail("table 0's '1' is not 6 wide");
  for (int t = 0; t < BMFONT_TABLES; t++)
    for (int i = 0; i < BMFONT_CHARS; i++)
      if (metrics[t][i].w && metrics[t][i].h != k_bmfont_table_h[t])
        fail("table " + std::to_string(t) + " mixes heights");
}

} // namespace

std::vector<BmfontSheet> bmfont_sheets_build(bmfont_glyph metrics[BMFONT_TABLES][BMFONT_CHARS]) {
  for (int t = 0; t < BMFONT_TABLES; t++)
    for (int i = 0; i < BMFONT_CHARS; i++) metrics[t][i] = {0, 0, 0, 0}; // missing until placed
  std::vector<BmfontSheet> out;
  for (int sprite : {0, 1, 2, 8}) out.push_back({sprite, grid_sheet(sprite)});
  for (const PropSheet& s : k_prop_sheets) out.push_back({s.sprite, prop_sheet(s, metrics[s.table])});
  check_fixed(metrics);
  return out;
}

SheetPix bmfont_grid_glyph(int font, unsigned c) {
  const bmfont_cell cell = bmfont_grid_cell(k_bmfont_fonts[font], c);
  SheetPix pix = sheet_pix_new(cell.w, cell.h);
  for (const GridRegion& r : k_regions)
    for (int f : r.fonts)
      if (f == font) {
        // Drawn into a region-sized picture alone, then the font's cell cut out.
        SheetPix whole = sheet_pix_new(r.x + region_w(r), r.y + region_h(r));
        put_region_glyph(r, c, &whole, 0, 0);
        for (int j = 0; j < cell.h; j++)
          for (int i = 0; i < cell.w; i++)
            pix.index[static_cast<size_t>(j) * cell.w + i] =
                whole.index[static_cast<size_t>(cell.v + j) * whole.w + cell.u + i];
        return pix;
      }
  return pix;
}
