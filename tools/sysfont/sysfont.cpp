// sysfont: the pictures of the system fonts.
//
//   sysfont --source OUT.cpp      the four built-in glyph sheets (fonts 0-3)
//                                 as generated source for the game
//   sysfont --font20 OUT.tcb      the 20-dot proportional font (font 4, the
//                                 resident system picture of slot 252)
//   sysfont --symbols OUT.tcb     the three 11 by 22 symbols (slot 253)
//   sysfont --preview DIR         PNG views of all of them (palette 0, and a
//                                 strip of every palette of font 3)
//
// Every picture is 4-bit with a 256-colour CLUT: sixteen palettes of one
// layout, so a text's palette (its flags' low four bits) picks its colour.
// Index 0 is clear, 1-3 a soft drop shadow, 4-15 the glyph's coverage.
#include "render/tcb/tcb.h" // TCB_T4
#include "tools/pic/pic.h"   // glyphs, pictures, PNG views

#include <cstdio>  // fprintf, FILE
#include <cstring> // strcmp
#include <string>
#include <vector>

namespace {

// The sixteen text colours, palette 0 first.
const u32 k_text[16] = {
    pic_rgba(255, 255, 255), pic_rgba(255, 230, 60),  pic_rgba(255, 80, 70),   pic_rgba(90, 230, 90),
    pic_rgba(110, 190, 255), pic_rgba(255, 160, 40),  pic_rgba(255, 140, 200), pic_rgba(190, 130, 255),
    pic_rgba(160, 160, 170), pic_rgba(80, 240, 240),  pic_rgba(190, 255, 60),  pic_rgba(240, 200, 100),
    pic_rgba(255, 70, 230),  pic_rgba(150, 220, 255), pic_rgba(24, 24, 32),    pic_rgba(210, 210, 220),
};

u32 shadow_of(int palette) { return palette == 14 ? pic_rgba(230, 230, 240) : pic_rgba(0, 0, 16); }

// The 256 colours: palette p at 16 p.
std::vector<u32> palettes() {
  std::vector<u32> c(256, 0);
  for (int p = 0; p < 16; p++) {
    u32 sh = shadow_of(p);
    for (int k = 1; k <= 3; k++) c[16 * p + k] = pic_fade(sh, 60 * k);
    for (int k = 0; k < 12; k++) c[16 * p + 4 + k] = pic_fade(k_text[p], 40 + 215 * (k + 1) / 12);
  }
  return c;
}

// A sheet being built: one 4-bit index per pixel.
struct Sheet {
  int w, h;
  std::vector<u8> glyph;  // coverage 0-255
  std::vector<u8> shadow; // coverage 0-255
};

Sheet sheet_new(int w, int h) {
  return {w, h, std::vector<u8>(static_cast<size_t>(w) * h, 0), std::vector<u8>(static_cast<size_t>(w) * h, 0)};
}

// Puts a cell's glyph coverage at (x, y), with its shadow one pixel right
// and down (clipped to the cell).
void put_cell(Sheet* s, int x, int y, int cw, int ch, const std::vector<u8>& cov) {
  for (int j = 0; j < ch; j++)
    for (int i = 0; i < cw; i++) {
      u8 v = cov[static_cast<size_t>(j) * cw + i];
      if (!v) continue;
      s->glyph[static_cast<size_t>(y + j) * s->w + x + i] = v;
      if (i + 1 < cw && j + 1 < ch) {
        u8& sh = s->shadow[static_cast<size_t>(y + j + 1) * s->w + x + i + 1];
        if (v > sh) sh = v;
      }
    }
}

PicIndexed sheet_indexed(const Sheet& s) {
  PicIndexed p;
  p.w = s.w;
  p.h = s.h;
  p.palette = palettes();
  p.index.resize(s.glyph.size());
  for (size_t i = 0; i < s.glyph.size(); i++) {
    int g = s.glyph[i], sh = s.shadow[i];
    if (g >= 16)
      p.index[i] = static_cast<u8>(4 + (g * 11 + 127) / 255);
    else if (sh >= 40)
      p.index[i] = static_cast<u8>(1 + (sh * 2 + 127) / 255);
    else
      p.index[i] = 0;
  }
  return p;
}

struct SheetSpec {
  int w, h;   // picture
  int cw, ch; // cell
  PicFace face;
  int size, baseline;
  bool crisp;
};

// Fonts 0-3: characters 32-127, sixteen to a column, columns left to right.
const SheetSpec k_sheets[4] = {
    {64, 128, 8, 8, PIC_MONO_BOLD, 8, 6, true},
    {64, 256, 8, 12, PIC_MONO_BOLD, 11, 9, true},
    {128, 256, 12, 12, PIC_SANS_BOLD, 10, 9, false},
    {128, 256, 16, 16, PIC_SANS_BOLD, 13, 12, false},
};

PicIndexed grid_sheet(const SheetSpec& spec) {
  Sheet s = sheet_new(spec.w, spec.h);
  for (u32 c = 33; c < 127; c++) {
    int k = static_cast<int>(c) - 32;
    int x = (k >> 4) * spec.cw, y = (k & 15) * spec.ch;
    // The glyph keeps one column free for its shadow.
    std::vector<u8> cov = pic_glyph(spec.face, spec.size, c, spec.cw - 1, spec.ch, spec.baseline, spec.crisp, -1);
    std::vector<u8> cell(static_cast<size_t>(spec.cw) * spec.ch, 0);
    for (int j = 0; j < spec.ch; j++)
      for (int i = 0; i < spec.cw - 1; i++) cell[static_cast<size_t>(j) * spec.cw + i] = cov[static_cast<size_t>(j) * (spec.cw - 1) + i];
    put_cell(&s, x, y, spec.cw, spec.ch, cell);
  }
  return sheet_indexed(s);
}

// The widths of the 20-dot font's characters 32-255, sixteen to a row; a
// glyph's x is the sum of the widths before it in its row.
const u8 k_width20[224] = {
    8,  6,  8,  11, 12, 15, 12, 5,  7,  6,  9,  10, 5,  7,  5,  12, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 5,  5,
    11, 10, 11, 9,  13, 12, 11, 12, 12, 10, 9,  11, 12, 4,  9,  11, 10, 15, 13, 11, 12, 12, 12, 12, 9,  12, 13, 18,
    12, 12, 10, 7,  8,  7,  8,  10, 5,  10, 10, 10, 10, 8,  7,  10, 10, 5,  5,  9,  5,  15, 11, 9,  9,  9,  8,  9,
    7,  10, 9,  12, 9,  9,  7,  7,  5,  8,  11, 8,  8,  8,  6,  10, 8,  10, 8,  8,  9,  8,  8,  8,  8,  8,  8,  10,
    8,  5,  5,  8,  8,  5,  8,  9,  8,  16, 8,  8,  14, 8,  8,  11, 8,  5,  9,  11, 8,  12, 8,  9,  8,  14, 8,  8,
    8,  7,  14, 8,  7,  8,  8,  8,  8,  9,  11, 5,  8,  8,  8,  9,  8,  8,  8,  10, 12, 12, 12, 12, 12, 12, 17, 11,
    10, 10, 10, 10, 6,  6,  7,  6,  11, 13, 11, 11, 11, 11, 11, 9,  12, 12, 12, 12, 12, 12, 8,  9,  10, 10, 10, 10,
    10, 10, 15, 9,  10, 10, 10, 10, 6,  6,  7,  6,  8,  9,  10, 10, 10, 10, 10, 11, 10, 10, 10, 10, 10, 8,  8,  8,
};

constexpr int FONT20_W = 178, FONT20_H = 280;

// Characters 128-159 show the glyphs of the Windows Western code page.
const u16 k_cp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                          0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

PicIndexed font20() {
  Sheet s = sheet_new(FONT20_W, FONT20_H);
  for (int row = 0; row < 14; row++) {
    int x = 0;
    for (int k = 0; k < 16; k++) {
      int c = 32 + 16 * row + k;
      int w = k_width20[16 * row + k];
      u32 code = c >= 128 && c < 160 ? k_cp1252[c - 128] : static_cast<u32>(c);
      if (c != 32 && c != 127 && c != 160 && code >= 0x20 && !(code >= 0x80 && code < 0xA0)) {
        // The glyph takes the cell's width less a column for its shadow;
        // a glyph too wide for its cell is drawn a size smaller.
        std::vector<u8> cov;
        for (int size = 17; size >= 11; size--) {
          std::string one;
          if (code < 0x80) one = static_cast<char>(code);
          else if (code < 0x800) one = {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 63))};
          else one = {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | ((code >> 6) & 63)), static_cast<char>(0x80 | (code & 63))};
          if (pic_text_width(PIC_SANS_BOLD, size, one) <= w + 1 || size == 11) {
            cov = pic_glyph(PIC_SANS_BOLD, size, code, w, 20, 15, false, -1);
            break;
          }
        }
        put_cell(&s, x, 20 * row, w, 20, cov);
      }
      x += w;
    }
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

// Writes only when the bytes differ, so the game does not rebuild for nothing.
bool write_if_changed(const std::string& path, const std::vector<u8>& data) {
  std::vector<u8> old;
  if (pic_file_read(path, &old) && old == data) return true;
  return pic_file_write(path, data);
}

// A view of a picture on a dark checker, palette `palette`, scaled by 2.
bool preview(const std::string& path, const std::vector<u8>& tcb, int palette) {
  Pic p;
  std::string error;
  if (!pic_tcb_decode(tcb.data(), static_cast<u32>(tcb.size()), palette, &p, &error)) return false;
  Pic v = pic_new(p.w * 2, p.h * 2);
  for (int y = 0; y < v.h; y++)
    for (int x = 0; x < v.w; x++) {
      v.px[static_cast<size_t>(y) * v.w + x] = ((x / 16 + y / 16) & 1) ? pic_rgba(52, 56, 72) : pic_rgba(40, 44, 58);
      pic_plot(&v, x, y, p.px[static_cast<size_t>(y / 2) * p.w + x / 2]);
    }
  return pic_png_write(path, v, &error);
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: sysfont [--source OUT.cpp] [--font20 OUT.tcb] [--symbols OUT.tcb] [--preview DIR]\n");
    return 2;
  }
  std::vector<std::vector<u8>> sheets;
  for (const SheetSpec& spec : k_sheets) sheets.push_back(pic_tcb_indexed(grid_sheet(spec), TCB_T4));
  std::vector<u8> f20 = pic_tcb_indexed(font20(), TCB_T4);
  std::vector<u8> sym = pic_tcb_indexed(symbols(), TCB_T4);
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string opt = argv[i], out = argv[i + 1];
    bool ok = true;
    if (opt == "--source") {
      std::string src = source_of(sheets);
      ok = write_if_changed(out, std::vector<u8>(src.begin(), src.end()));
    } else if (opt == "--font20") {
      ok = write_if_changed(out, f20);
    } else if (opt == "--symbols") {
      ok = write_if_changed(out, sym);
    } else if (opt == "--preview") {
      for (size_t n = 0; n < sheets.size(); n++) ok = ok && preview(out + "/font" + std::to_string(n) + ".png", sheets[n], 0);
      ok = ok && preview(out + "/font20.png", f20, 0) && preview(out + "/symbols.png", sym, 0);
      for (int pal = 1; pal < 16 && ok; pal++) ok = preview(out + "/font3_p" + std::to_string(pal) + ".png", sheets[3], pal);
    } else {
      std::fprintf(stderr, "sysfont: unknown option %s\n", opt.c_str());
      return 2;
    }
    if (!ok) {
      std::fprintf(stderr, "sysfont: cannot write %s\n", out.c_str());
      return 1;
    }
  }
  return 0;
}
