// The pieces every sysfont picture shares: the text palettes, the sheet of
// glyph and shadow coverage, its indices, the file writer and the preview.
#include "tools/sysfont/sysfont.h"

namespace {

// The sixteen text colours, palette 0 first.
const u32 k_text[16] = {
    pic_rgba(255, 255, 255), pic_rgba(255, 230, 60),  pic_rgba(255, 80, 70),   pic_rgba(90, 230, 90),
    pic_rgba(110, 190, 255), pic_rgba(255, 160, 40),  pic_rgba(255, 140, 200), pic_rgba(190, 130, 255),
    pic_rgba(160, 160, 170), pic_rgba(80, 240, 240),  pic_rgba(190, 255, 60),  pic_rgba(240, 200, 100),
    pic_rgba(255, 70, 230),  pic_rgba(150, 220, 255), pic_rgba(24, 24, 32),    pic_rgba(210, 210, 220),
};

// Dark text (palette 14) casts a light shadow.
u32 shadow_of(int palette) { return palette == 14 ? pic_rgba(230, 230, 240) : pic_rgba(0, 0, 16); }

} // namespace

std::vector<u32> sysfont_palettes() {
  std::vector<u32> c(256, 0);
  for (int p = 0; p < 16; p++) {
    u32 sh = shadow_of(p);
    // Index 0 keeps the zero from the fill above, so it stays clear; the shadow shades take
    // strengths 60, 120 and 180.
    for (int k = 1; k <= 3; k++) c[16 * p + k] = pic_fade(sh, 60 * k);
    // The integer division runs from 57 at k = 0 (40 + 215 / 12) to exactly 255 at k = 11, so full
    // coverage shows the text colour at full strength.
    for (int k = 0; k < 12; k++) c[16 * p + 4 + k] = pic_fade(k_text[p], 40 + 215 * (k + 1) / 12);
  }
  return c;
}

Sheet sheet_new(int w, int h) {
  return {w, h, std::vector<u8>(static_cast<size_t>(w) * h, 0), std::vector<u8>(static_cast<size_t>(w) * h, 0)};
}

std::vector<u8> sheet_glyph(PicFace face, int size, u32 code, int cw, int ch, int baseline, bool crisp,
                            float x_scale) {
  int room = cw - 1;
  // Drawn one column narrower than the cell, so the rows have a different stride from the result
  // and are copied one by one; the last column keeps its zeros.
  std::vector<u8> glyph = pic_glyph(face, size, code, room, ch, baseline, crisp, -1, x_scale);
  std::vector<u8> cov(static_cast<size_t>(cw) * ch, 0);
  for (int y = 0; y < ch; y++)
    for (int x = 0; x < room; x++) cov[static_cast<size_t>(y) * cw + x] = glyph[static_cast<size_t>(y) * room + x];
  return cov;
}

// Nothing here checks the sheet's bounds: the caller must keep the whole cell inside it.
void sheet_put_cell(Sheet* s, int x, int y, int cw, int ch, const std::vector<u8>& cov) {
  for (int j = 0; j < ch; j++)
    for (int i = 0; i < cw; i++) {
      u8 v = cov[static_cast<size_t>(j) * cw + i];
      if (!v) continue;
      s->glyph[static_cast<size_t>(y + j) * s->w + x + i] = v;
      if (i + 1 < cw && j + 1 < ch) {
        u8& sh = s->shadow[static_cast<size_t>(y + j + 1) * s->w + x + i + 1];
        // Within one cell each shadow pixel has a single source; the larger value matters only
        // where cells overlap.
        if (v > sh) sh = v;
      }
    }
}

PicIndexed sheet_indexed(const Sheet& s, int levels, int shadows) {
  PicIndexed p;
  p.w = s.w;
  p.h = s.h;
  p.palette = sysfont_palettes();
  p.index.resize(s.glyph.size());
  for (size_t i = 0; i < s.glyph.size(); i++) {
    int g = s.glyph[i], sh = s.shadow[i];
    // Rounded to the nearest step, and `levels` must be at least 2 for the division below. With 12
    // levels, coverage 128 gives level 6 and index 10; with 6 levels it gives level 3 and again
    // index 10. Level 0 falls through to the shadow test, so index 4 is never written.
    int level = (g * (levels - 1) + 127) / 255; // 0 .. levels - 1
    if (g >= 16 && level > 0)
      p.index[i] = static_cast<u8>(4 + 11 * level / (levels - 1));
    else if (sh >= 40)
      p.index[i] = static_cast<u8>(shadows == 1 ? 2 : 1 + (sh * (shadows - 1) + 127) / 255);
    else
      p.index[i] = 0;
  }
  return p;
}

bool sysfont_write(const std::string& path, const std::vector<u8>& data) {
  std::vector<u8> old;
  // A file that cannot be read counts as different and is written.
  if (pic_file_read(path, &old) && old == data) return true;
  return pic_file_write(path, data);
}

bool sysfont_preview(const std::string& path, const PicIndexed& p, int palette, int scale) {
  Pic v = pic_new(p.w * scale, p.h * scale);
  for (int y = 0; y < v.h; y++)
    for (int x = 0; x < v.w; x++) {
      // The checker squares are 16 output pixels whatever the scale.
      v.px[static_cast<size_t>(y) * v.w + x] = ((x / 16 + y / 16) & 1) ? pic_rgba(52, 56, 72) : pic_rgba(40, 44, 58);
      pic_plot(&v, x, y, p.palette[16 * palette + p.index[static_cast<size_t>(y / scale) * p.w + x / scale]]);
    }
  std::string error;
  return pic_png_write(path, v, &error);
}
