// bmfont: the bitmap font sheets of the number and text printers, and the
// metrics tables of their proportional fonts.
//
//   bmfont --sheets DIR        the sheets as picture files DIR/spriteNN.tcb,
//                              NN the sprite registry id
//   bmfont --metrics OUT.cpp   the seven metrics tables as source for the game
//   bmfont --preview DIR       PNG views of every sheet (palette 0, scaled by
//                              two), and of one sheet in all sixteen palettes
//
// The grid sheets follow the cell sizes of the font rows that read them
// (render/bmfont_table.h); the proportional sheets are packed glyph by
// glyph and their tables record where each glyph landed. A few entries are
// fixed, and the tool stops if a sheet does not keep them: table 0 has '0'
// at (4, 0) 10 wide and a '1' 6 wide, table 1 has '0' at (23, 0) 21 wide
// and no lower-case z, table 2 holds the space, the digits and the colon in
// 32 by 32 cells, two to a row.
#include "host/cli.h"            // the command line
#include "render/bmfont_table.h" // fonts, metrics layout
#include "render/tcb/tcb.h"      // TCB_T4
#include "tools/bmfont/bmfont_draw.h"
#include "tools/pic/pic.h" // pictures, PNG views

#include <cstdio>  // fprintf, snprintf
#include <cstdlib> // exit
#include <cstring> // strlen
#include <string>
#include <vector>

namespace {

// A proportional glyph whose place or width the tables fix.
struct Pin {
  char c;
  int u;  // -1: wherever it lands
  int w;
};

struct SheetSpec {
  int sprite;
  int grid_font; // a grid sheet: the font row whose cells it has; -1 proportional
  int table;     // a proportional sheet: its metrics table; -1 grid
  GlyphStyle style;
  int pic_w;       // proportional: picture width
  int spacing;     // proportional: columns right of the shadow
  int space_w;     // the space's advance
  const char* order; // proportional: the characters in the order they are packed
  Pin pins[2];
};

const char k_all[] = " 0123456789!\"#$%&'()*+,-./:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
// Table 1 opens with a dot before its digits and has no lower-case z.
const char k_table1[] = " .0123456789!\"#$%&'()*+,-/:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxy{|}~";
const char k_digits[] = " 0123456789:";

const SheetSpec k_sheets[] = {
    // Grid sheets.
    {0, 1, -1, {PIC_MONO_BOLD, 11, 9.0f, 1.0f, 0.0f, 1, 0, 0}, 0, 0, 0, nullptr, {}},
    {1, 4, -1, {PIC_SANS_BOLD, 10, 8.5f, 1.0f, 0.0f, 1, 1, 0}, 0, 0, 0, nullptr, {}},
    {2, 3, -1, {PIC_SANS_BOLD, 13, 11.5f, 1.0f, 0.0f, 1, 1, 0}, 0, 0, 0, nullptr, {}},
    {8, 13, -1, {PIC_SANS_BOLD, 18, 15.5f, 0.72f, 0.0f, 1, 1, 1}, 0, 0, 0, nullptr, {}},
    // Proportional sheets.
    {4, -1, 0, {PIC_SANS_BOLD, 12, 12.0f, 0.9f, 0.0f, 1, 0, 0}, 256, 0, 4, k_all, {{'0', 4, 10}, {'1', -1, 6}}},
    {6, -1, 1, {PIC_SANS_BOLD, 16, 15.0f, 1.3f, 0.0f, 2, 1, 0}, 256, 0, 8, k_table1, {{'0', 23, 21}, {0, 0, 0}}},
    {10, -1, 2, {PIC_SANS_BOLD, 34, 28.5f, 0.92f, 0.2f, 2, 2, 1}, 64, 0, 16, k_digits, {}},
    {3, -1, 3, {PIC_SANS_BOLD, 9, 9.0f, 1.0f, 0.0f, 1, 0, 0}, 256, 0, 3, k_all, {}},
    {13, -1, 4, {PIC_SANS_BOLD, 11, 11.5f, 1.0f, 0.0f, 2, 2, 0}, 256, 0, 9, k_all, {}},
    {5, -1, 5, {PIC_SERIF_BOLD, 14, 13.5f, 1.0f, 0.0f, 1, 1, 0}, 256, 0, 5, k_all, {}},
    {7, -1, 6, {PIC_SANS_BOLD, 22, 21.0f, 1.0f, 0.14f, 2, 2, 1}, 256, 0, 9, k_all, {}},
};

struct Built {
  int sprite;
  PicIndexed pic;
};

bmfont_glyph g_metrics[BMFONT_TABLES][BMFONT_CHARS];

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "bmfont: %s\n", why.c_str());
  std::exit(1);
}

PicIndexed grid_sheet(const SheetSpec& s) {
  const bmfont_font& f = k_bmfont_fonts[s.grid_font];
  int step = bmfont_row_step(f.row_pitch), ch = bmfont_cell_h(f.row_pitch);
  int skip = f.u_ofs < 0 ? 1 : 0; // sheets that start at the digits
  int cols = BMFONT_CHARS / 16 - skip;
  SheetPix pix = sheet_pix_new(cols * f.cell_w, 16 * step);
  const GlyphStyle& st = s.style;
  for (int c = BMFONT_FIRST + 1; c < BMFONT_FIRST + BMFONT_CHARS - 1; c++) {
    int k = c - BMFONT_FIRST;
    int col = (k >> 4) - skip;
    if (col < 0) continue;
    GlyphCov g = glyph_render(st, static_cast<unsigned>(c), ch);
    int body = g.ink_r - g.ink_l + 1 + 2 * st.outline + st.shadow;
    int left = (f.cell_w - body) / 2 + st.outline;
    if (left < st.outline) left = st.outline - (body - f.cell_w + 1) / 2;
    sheet_put_glyph(&pix, st, g, col * f.cell_w, f.v_ofs + (k & 15) * step, f.cell_w, ch, left);
  }
  return sheet_indexed(pix, st.palettes);
}

const Pin* pin_of(const SheetSpec& s, char c) {
  for (const Pin& p : s.pins)
    if (p.c == c) return &p;
  return nullptr;
}

// Table 2: 32 by 32 cells, two to a row, in the order of k_digits.
PicIndexed digit_cells(const SheetSpec& s) {
  const int cell = k_bmfont_table_h[s.table];
  int n = static_cast<int>(std::strlen(s.order));
  SheetPix pix = sheet_pix_new(2 * cell, (n + 1) / 2 * cell);
  for (int i = 0; i < n; i++) {
    char c = s.order[i];
    int u = (i & 1) * cell, v = (i >> 1) * cell;
    bmfont_glyph& m = g_metrics[s.table][c - BMFONT_FIRST];
    m = {static_cast<u16>(u), static_cast<u16>(v), static_cast<u16>(c == ' ' ? s.space_w : cell), static_cast<u16>(cell)};
    if (c == ' ') continue;
    GlyphCov g = glyph_render(s.style, static_cast<unsigned char>(c), cell);
    int body = g.ink_r - g.ink_l + 1 + 2 * s.style.outline + s.style.shadow;
    sheet_put_glyph(&pix, s.style, g, u, v, cell, cell, (cell - body) / 2 + s.style.outline);
  }
  return sheet_indexed(pix, s.style.palettes);
}

// Packs the glyphs left to right in rows of the table's height.
PicIndexed prop_sheet(const SheetSpec& s) {
  if (s.table == 2) return digit_cells(s);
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
    g_metrics[s.table][pl.c - BMFONT_FIRST] = {static_cast<u16>(pl.u), static_cast<u16>(pl.v), static_cast<u16>(pl.w),
                                               static_cast<u16>(h)};
    if (pl.c != ' ') sheet_put_glyph(&pix, st, pl.g, pl.u, pl.v, pl.w, h, pl.left);
  }
  return sheet_indexed(pix, st.palettes);
}

// The entries the tables must keep.
void check_fixed() {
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
    const bmfont_glyph& m = g_metrics[f.table][f.c - BMFONT_FIRST];
    if (m.u != f.want.u || m.v != f.want.v || m.w != f.want.w || m.h != f.want.h)
      fail("table " + std::to_string(f.table) + " lost its fixed entry for '" + f.c + "'");
  }
  if (g_metrics[0]['1' - BMFONT_FIRST].w != 6) fail("table 0's '1' is not 6 wide");
  for (int t = 0; t < BMFONT_TABLES; t++)
    for (const bmfont_glyph& m : g_metrics[t])
      if (m.w && m.h != k_bmfont_table_h[t]) fail("table " + std::to_string(t) + " mixes heights");
}

std::string metrics_source() {
  std::string s =
      "// Generated by tools/bmfont: where each glyph of the proportional font\n"
      "// sheets lies, {u, v, w, h} from the picture's origin, characters 32-127.\n"
      "#include \"render/bmfont_table.h\"\n\n"
      "const bmfont_glyph bmfont_metrics[BMFONT_TABLES][BMFONT_CHARS] = {\n";
  for (int t = 0; t < BMFONT_TABLES; t++) {
    s += "    {\n";
    for (int i = 0; i < BMFONT_CHARS; i++) {
      const bmfont_glyph& m = g_metrics[t][i];
      if (i % 4 == 0) s += "        ";
      s += "{" + std::to_string(m.u) + ", " + std::to_string(m.v) + ", " + std::to_string(m.w) + ", " +
           std::to_string(m.h) + "},";
      s += (i % 4 == 3) ? "\n" : " ";
    }
    s += "    },\n";
  }
  return s + "};\n";
}

// Writes only when the bytes differ, so nothing rebuilds for nothing.
bool write_if_changed(const std::string& path, const std::vector<u8>& data) {
  std::vector<u8> old;
  if (pic_file_read(path, &old) && old == data) return true;
  return pic_file_write(path, data);
}

std::string sprite_name(int sprite) {
  char name[16];
  std::snprintf(name, sizeof name, "sprite%02d", sprite);
  return name;
}

// A view of a sheet on a dark checker in one palette, scaled by two.
Pic view(const PicIndexed& p, int palette) {
  Pic v = pic_new(p.w * 2, p.h * 2);
  for (int y = 0; y < v.h; y++)
    for (int x = 0; x < v.w; x++) {
      v.px[static_cast<size_t>(y) * v.w + x] = ((x / 16 + y / 16) & 1) ? pic_rgba(52, 56, 72) : pic_rgba(40, 44, 58);
      u8 i = p.index[static_cast<size_t>(y / 2) * p.w + x / 2];
      if (i) pic_plot(&v, x, y, p.palette[16 * static_cast<size_t>(palette) + i]);
    }
  return v;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the bitmap font sheets of the number and text printers, and the metrics tables of their proportional fonts.",
               "bmfont"};
  cli_setup(app);
  std::string sheets, metrics, preview;
  app.add_option("--sheets", sheets, "write the sheets as DIR/spriteNN.tcb, NN the sprite id")->type_name("DIR");
  app.add_option("--metrics", metrics, "write the seven metrics tables as source for the game")->type_name("OUT.cpp");
  app.add_option("--preview", preview, "write PNG views of every sheet, and of one in all sixteen palettes")
      ->type_name("DIR");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  if (sheets.empty() && metrics.empty() && preview.empty()) return cli_refuse(app, "name at least one output");
  std::vector<Built> built;
  for (const SheetSpec& s : k_sheets) built.push_back({s.sprite, s.grid_font >= 0 ? grid_sheet(s) : prop_sheet(s)});
  check_fixed();
  bool ok = true;
  if (!sheets.empty()) {
    for (const Built& b : built)
      ok = ok && write_if_changed(sheets + "/" + sprite_name(b.sprite) + ".tcb", pic_tcb_indexed(b.pic, TCB_T4));
    if (!ok) fail("cannot write into " + sheets);
  }
  if (!metrics.empty()) {
    std::string src = metrics_source();
    if (!write_if_changed(metrics, std::vector<u8>(src.begin(), src.end()))) fail("cannot write " + metrics);
  }
  if (!preview.empty()) {
    std::string error;
    for (const Built& b : built)
      ok = ok && pic_png_write(preview + "/" + sprite_name(b.sprite) + ".png", view(b.pic, 0), &error);
    for (int pal = 1; pal < 16 && ok; pal++)
      ok = pic_png_write(preview + "/sprite10_p" + std::to_string(pal) + ".png", view(built[6].pic, pal), &error);
    if (!ok) fail("cannot write into " + preview);
  }
  return 0;
}
