// sysfont: the pictures of the system fonts.
//
//   sysfont --source OUT.cpp      the four built-in glyph sheets (fonts 0-3)
//                                 as generated source for the game
//   sysfont --font20 OUT.tcb      the 20-dot proportional font (font 4, the
//                                 resident system picture of slot 252)
//   sysfont --font24 OUT.tcb      the 24-dot and 28-dot proportional fonts
//   sysfont --font28 OUT.tcb      of the caller-texture text, for the
//                                 picture packs that carry them
//   sysfont --symbols OUT.tcb     the three 11 by 22 symbols (slot 253)
//   sysfont --bank0 OUT.lza       Shift-JIS glyph bank 0, LZ-A packed
//   sysfont --kanji-palette OUT   the kanji palette file (its CLUT colours)
//   sysfont --preview DIR         PNG views of all of them (palette 0, every
//                                 palette of font 3, pages of the bank)
//
// Every picture is 4-bit with a 256-colour CLUT: sixteen palettes of one
// layout (sysfont.h), so a text's palette (its flags' low four bits) picks
// its colour, and the kanji CLUT is the first eight of them.
#include "tools/sysfont/sysfont.h"

#include "host/cli.h"                     // the command line
#include "render/tcb/tcb.h"                // TCB_T4
#include "src/CS/cs_font/cs_font_table.h" // csxx20_pos_table
#include "tools/lz/lz_encode.h"           // lza_encode

#include <cstdio>  // fprintf
#include <string>
#include <vector>

namespace {

struct SheetSpec {
  int w, h;   // picture
  int cw, ch; // cell
  PicFace face;
  int size, baseline;
  bool crisp;
  float widen; // glyphs are drawn this much wider, as far as the cell allows
};

// Fonts 0-3: characters 32-127, sixteen to a column, columns left to right.
const SheetSpec k_sheets[4] = {
    {64, 128, 8, 8, PIC_MONO_BOLD, 10, 7, true, 1.0f},
    {64, 256, 8, 12, PIC_MONO_BOLD, 11, 9, true, 1.0f},
    {128, 256, 12, 12, PIC_SANS_BOLD, 11, 10, false, 1.25f},
    {128, 256, 16, 16, PIC_SANS_BOLD, 14, 13, false, 1.3f},
};

int ink_width(const std::vector<u8>& cov, int w, int h) {
  int lo = w, hi = -1;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (cov[static_cast<size_t>(y) * w + x] >= 16) lo = x < lo ? x : lo, hi = x > hi ? x : hi;
  return hi < lo ? 0 : hi - lo + 1;
}

// The horizontal scale that draws a glyph `widen` times its width, or
// narrower when that would not fit in `room` columns.
float fit_scale(PicFace face, int size, u32 code, int h, int baseline, bool crisp, float widen, int room) {
  constexpr int probe = 48;
  int ink = ink_width(pic_glyph(face, size, code, probe, h, baseline, crisp, -1, widen), probe, h);
  return ink > room ? widen * static_cast<float>(room) / static_cast<float>(ink) : widen;
}

PicIndexed grid_sheet(const SheetSpec& spec) {
  Sheet s = sheet_new(spec.w, spec.h);
  for (u32 c = 33; c < 127; c++) {
    int k = static_cast<int>(c) - 32;
    int x = (k >> 4) * spec.cw, y = (k & 15) * spec.ch;
    float scale = fit_scale(spec.face, spec.size, c, spec.ch, spec.baseline, spec.crisp, spec.widen, spec.cw - 1);
    std::vector<u8> cell = sheet_glyph(spec.face, spec.size, c, spec.cw, spec.ch, spec.baseline, spec.crisp, scale);
    sheet_put_cell(&s, x, y, spec.cw, spec.ch, cell);
  }
  return sheet_indexed(s);
}

// The proportional fonts: rows of sixteen characters from 32, each glyph
// at the x and in the width of its metrics table, one size for every glyph.
// The picture is as wide as the widest row, rounded up so that its rows
// pack into whole quadwords.
struct PropSpec {
  int cell_h, size, baseline;
};
const PropSpec k_font20 = {CSXX20_CELL_H, 15, 15};
const PropSpec k_font24 = {CSXX24_CELL_H, 19, 19};
const PropSpec k_font28 = {MNXX28_CELL_H, 22, 22};

// Characters 128-159 show the glyphs of the Windows Western code page.
const u16 k_cp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                          0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

template <typename Pos> PicIndexed prop_font(const Pos (&table)[256], const PropSpec& spec) {
  int w = 0;
  for (int c = CS_FONT_FIRST; c < 256; c++) w = table[c].x + table[c].w > w ? table[c].x + table[c].w : w;
  Sheet s = sheet_new((w + 3) & ~3, CS_FONT_ROWS * spec.cell_h);
  for (int c = CS_FONT_FIRST; c < 256; c++) {
    const Pos& pos = table[c];
    u32 code = c >= 128 && c < 160 ? k_cp1252[c - 128] : static_cast<u32>(c);
    if (c == ' ' || c == 127 || c == 160 || (code >= 0x80 && code < 0xA0) || pos.w < 2) continue;
    // Drawn in its width less a column for its shadow; a glyph wider than
    // that is narrowed to fit.
    float scale = fit_scale(PIC_SANS_BOLD, spec.size, code, spec.cell_h, spec.baseline, false, 1.0f, pos.w - 1);
    std::vector<u8> cov = sheet_glyph(PIC_SANS_BOLD, spec.size, code, pos.w, spec.cell_h, spec.baseline, false, scale);
    sheet_put_cell(&s, pos.x, csxx20_row(static_cast<u32>(c)) * spec.cell_h, pos.w, spec.cell_h, cov);
  }
  return sheet_indexed(s);
}

// Symbols 0-2 at x 0, 11 and 22: a circle, a cross and a triangle, each in
// its own colour on palette 0 (the other palettes grey them).
PicIndexed symbols() {
  Pic p = pic_new(33, 22, 0);
  const u32 ink[3] = {pic_rgba(255, 90, 80), pic_rgba(110, 170, 255), pic_rgba(90, 220, 120)};
  for (int n = 0; n < 3; n++) {
    float x0 = 11.0f * n;
    pic_circle(&p, x0 + 5.5f, 11.5f, 5.4f, pic_rgba(0, 0, 16, 150));
    if (n == 0) pic_ring(&p, x0 + 5.5f, 11.0f, 4.6f, 2.0f, ink[0]);
    if (n == 1) {
      pic_line(&p, x0 + 2.2f, 7.7f, x0 + 8.8f, 14.3f, 2.0f, ink[1]);
      pic_line(&p, x0 + 8.8f, 7.7f, x0 + 2.2f, 14.3f, 2.0f, ink[1]);
    }
    if (n == 2) {
      const float tri[6] = {x0 + 5.5f, 6.2f, x0 + 10.0f, 14.6f, x0 + 1.0f, 14.6f};
      pic_polygon(&p, tri, 3, ink[2]);
      const float hole[6] = {x0 + 5.5f, 9.4f, x0 + 7.6f, 13.2f, x0 + 3.4f, 13.2f};
      pic_polygon(&p, hole, 3, pic_rgba(0, 0, 16, 150));
    }
  }
  PicIndexed first = pic_quantise(p, 16);
  PicIndexed out = first;
  out.palette.assign(256, 0);
  for (int pal = 0; pal < 16; pal++)
    for (size_t i = 0; i < first.palette.size(); i++) {
      u32 c = first.palette[i];
      if (pal) {
        u32 grey = (pic_r(c) * 3 + pic_g(c) * 6 + pic_b(c)) / 10;
        c = pic_mix(c, pic_rgba(grey, grey, grey, pic_a(c)), pal / 15.0f);
      }
      out.palette[16 * pal + i] = c;
    }
  return out;
}

std::string source_of(const std::vector<std::vector<u8>>& picts) {
  std::string s =
      "// Generated by tools/sysfont: the built-in pictures of system fonts 0-3.\n"
      "#include \"render/tex_sys_pict.h\"\n\nnamespace {\n";
  for (size_t n = 0; n < picts.size(); n++) {
    s += "alignas(16) const u8 k_font" + std::to_string(n) + "[] = {";
    for (size_t i = 0; i < picts[n].size(); i++) s += (i % 24 ? "" : "\n    ") + std::to_string(picts[n][i]) + ",";
    s += "\n};\n";
  }
  s += "} // namespace\n\nconst tex_sys_pict k_tex_sys_pict[TEX_SYS_PICTS] = {\n";
  for (size_t n = 0; n < picts.size(); n++) {
    std::string name = "k_font" + std::to_string(n);
    s += "    {" + name + ", sizeof " + name + "},\n";
  }
  return s + "};\n";
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the pictures of the system fonts, the system symbols, Shift-JIS glyph bank 0 and the "
               "kanji palette.",
               "sysfont"};
  cli_setup(app);
  // The outputs, each made when its option is given, in this order.
  struct Output {
    const char* option;
    const char* type;
    const char* help;
    std::string path;
  };
  Output outs[] = {
      {"--source", "OUT.cpp", "the four built-in glyph sheets (fonts 0-3) as source for the game", ""},
      {"--font20", "OUT.tcb", "the 20-dot proportional font (font 4, resident picture 252)", ""},
      {"--font24", "OUT.tcb", "the 24-dot proportional font of the caller-texture text", ""},
      {"--font28", "OUT.tcb", "the 28-dot proportional font of the caller-texture text", ""},
      {"--symbols", "OUT.tcb", "the three 11 by 22 symbols (resident picture 253)", ""},
      {"--bank0", "OUT.lza", "Shift-JIS glyph bank 0, LZ-A packed", ""},
      {"--kanji-palette", "OUT", "the kanji palette file (its CLUT colours)", ""},
      {"--preview", "DIR", "PNG views of all of them", ""},
  };
  for (Output& o : outs) app.add_option(o.option, o.path, o.help)->type_name(o.type);
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  bool any = false;
  for (const Output& o : outs) any = any || !o.path.empty();
  if (!any) return cli_refuse(app, "name at least one output");
  std::vector<PicIndexed> sheets;
  for (const SheetSpec& spec : k_sheets) sheets.push_back(grid_sheet(spec));
  PicIndexed f20 = prop_font(csxx20_pos_table, k_font20), sym = symbols();
  std::vector<u8> bank;
  for (const Output& o : outs) {
    const std::string opt = o.option, out = o.path;
    if (out.empty()) continue;
    bool ok = true;
    if ((opt == "--bank0" || opt == "--preview") && bank.empty()) bank = kanji_bank0();
    if (opt == "--source") {
      std::vector<std::vector<u8>> picts;
      for (const PicIndexed& p : sheets) picts.push_back(pic_tcb_indexed(p, TCB_T4));
      std::string src = source_of(picts);
      ok = sysfont_write(out, std::vector<u8>(src.begin(), src.end()));
    } else if (opt == "--font20") {
      ok = sysfont_write(out, pic_tcb_indexed(f20, TCB_T4));
    } else if (opt == "--font24") {
      ok = sysfont_write(out, pic_tcb_indexed(prop_font(csxx24_pos_table, k_font24), TCB_T4));
    } else if (opt == "--font28") {
      ok = sysfont_write(out, pic_tcb_indexed(prop_font(mnxx28_pos_table, k_font28), TCB_T4));
    } else if (opt == "--symbols") {
      ok = sysfont_write(out, pic_tcb_indexed(sym, TCB_T4));
    } else if (opt == "--bank0") {
      ok = sysfont_write(out, lza_encode(bank));
    } else if (opt == "--kanji-palette") {
      ok = sysfont_write(out, kanji_palette_file());
    } else {
      for (size_t n = 0; n < sheets.size(); n++)
        ok = ok && sysfont_preview(out + "/font" + std::to_string(n) + ".png", sheets[n], 0, 2);
      ok = ok && sysfont_preview(out + "/font20.png", f20, 0, 2) && sysfont_preview(out + "/symbols.png", sym, 0, 4) &&
           sysfont_preview(out + "/font24.png", prop_font(csxx24_pos_table, k_font24), 0, 2) &&
           sysfont_preview(out + "/font28.png", prop_font(mnxx28_pos_table, k_font28), 0, 2);
      for (int pal = 1; pal < 16 && ok; pal++)
        ok = sysfont_preview(out + "/font3_p" + std::to_string(pal) + ".png", sheets[3], pal, 2);
      // The bank: the symbols and kana, the first kanji, the single-byte characters.
      ok = ok && kanji_preview(out + "/bank0_kana.png", bank, 0, 64 * 12) &&
           kanji_preview(out + "/bank0_kanji.png", bank, 1409, 64 * 12) &&
           kanji_preview(out + "/bank0_single.png", bank, 7956 + 32, 64 * 3);
    }
    if (!ok) {
      std::fprintf(stderr, "sysfont: cannot write %s\n", out.c_str());
      return 1;
    }
  }
  return 0;
}
