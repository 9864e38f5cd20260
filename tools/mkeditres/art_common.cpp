// The helpers of the edit pictures' look and the dispatch by picture number.
#include "tools/mkeditres/art.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace edart {

// The view is the drawing as it was before encoding, unlike font_picture's, which is decoded from
// the file.
EditPicture direct(const Pic& p, u32 type) { return {pic_tcb_from(p, type), p}; }

// The corner radius is half the height up to 8 pixels: 5 for a bar 10 high, 8 for one 24 high. The
// gloss on the upper 40% starts and ends one radius in, which keeps it off the rounded corners,
// and the rim goes on last, over both.
void bar(Pic* p, float x, float y, float w, float h, u32 rim) {
  float r = std::min(h / 2.0f, 8.0f);
  pic_round_rect(p, x, y, w, h, r, BAR);
  pic_gradient(p, static_cast<int>(x + r), static_cast<int>(y + 1), static_cast<int>(w - 2 * r),
               static_cast<int>(h * 0.4f), pic_rgba(120, 170, 255, 60), pic_rgba(120, 170, 255, 0));
  pic_round_frame(p, x, y, w, h, r, 1.2f, pic_fade(rim, 220));
}

// The baseline centres capitals, taken as 0.72 of the font size, in the height h. With h 24 and
// size 19 it lies (24 + 13.68) / 2 = 18.84 below y.
void words(Pic* p, float x, float y, float w, float h, const std::string& s, PicAlign align, u32 c, int max_size) {
  int size = pic_fit_size(PIC_SANS_BOLD, s, static_cast<int>(w), static_cast<int>(h), max_size);
  float base = y + (h + size * 0.72f) / 2.0f;
  pic_text_outlined(p, PIC_SANS_BOLD, size, x, base, s, c, INK, 1, align);
}

void word_bar(Pic* p, int x, int y, int w, int h, const std::string& s, u32 rim) {
  bar(p, x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f, rim);
  words(p, x + w / 2.0f, static_cast<float>(y), w - 12.0f, static_cast<float>(h), s);
}

// Works as words does, but with a size limit of 22 and a glyph height of 0.78 of the size, as
// these characters stand taller than Latin capitals.
void kana(Pic* p, float x, float y, float w, float h, const std::string& s, PicAlign align, u32 c) {
  int size = pic_fit_size(PIC_GOTHIC, s, static_cast<int>(w), static_cast<int>(h), 22);
  float base = y + (h + size * 0.78f) / 2.0f;
  pic_text_outlined(p, PIC_GOTHIC, size, x, base, s, c, INK, 1, align);
}

// bright scales the whole look: it mixes the blue gradient up from black and multiplies the alpha
// of the diagonals and arrows, so at 0 the ground is plain black.
void ground(Pic* p, int x, int y, int w, int h, float bright) {
  for (int row = 0; row < h; row++) {
    float t = static_cast<float>(row) / h;
    u32 c = pic_mix(pic_rgba(18, 46, 130), pic_rgba(4, 10, 44), t);
    c = pic_mix(pic_rgba(0, 0, 0), c, bright);
    pic_fill_rect(p, x, y + row, w, 1, c);
  }
  // Fine light diagonals in bands, as from a stage light.
  for (int k = -h; k < w; k += 24)
    pic_line(p, static_cast<float>(x + k), static_cast<float>(y + h), static_cast<float>(x + k + h),
             static_cast<float>(y), 1, pic_rgba(110, 160, 255, static_cast<u32>(18 * bright)));
  // Faint step arrows scattered over the ground.
  for (int i = 0; i < 18; i++) {
    // Fixed multipliers scatter the arrows the same way in every build: for w 320, arrow 2 lies at
    // 346 % 272 = 74. Taking 48 off leaves room for the 40-pixel arrow, and the max keeps the
    // divisor above zero in a small area.
    float ax = static_cast<float>(x + (i * 173) % std::max(1, w - 48));
    float ay = static_cast<float>(y + (i * 97 + 31) % std::max(1, h - 48));
    pic_arrow(p, ax, ay, 40, i % 4, pic_rgba(120, 170, 255, static_cast<u32>(22 * bright)), 0);
  }
}

void window(Pic* p, float x, float y, float w, float h, float r, float thick, u32 inside) {
  pic_round_rect(p, x, y, w, h, r, inside);
  pic_round_frame(p, x, y, w, h, r, thick, LIGHT);
}

} // namespace edart

namespace {

// The file's bytes go through unchanged; decoding them supplies the view and proves that the file
// can be read. An EditPicture has no place for an error, so a bad file ends the program here.
EditPicture font_picture(const std::vector<u8>& file) {
  Pic view;
  std::string error;
  if (!pic_tcb_decode(file.data(), static_cast<u32>(file.size()), 0, &view, &error)) {
    std::fprintf(stderr, "mkeditres: the 20-dot font picture: %s\n", error.c_str());
    std::exit(1);
  }
  return {file, view};
}

} // namespace

// n must be 0-51. What the tests do not claim goes to art_help, whose default is picture 51, so a
// wrong number would yield that picture and no error.
EditPicture edit_picture(int n, const std::vector<u8>& font20) {
  if (n == 34) return font_picture(font20);
  if ((n >= 0 && n <= 5) || n == 12 || (n >= 16 && n <= 20) || n == 22 || n == 23) return art_screen(n);
  if (n >= 6 && n <= 11) return art_sheet(n);
  if ((n >= 13 && n <= 15) || n == 21) return art_library(n);
  if (n >= 24 && n <= 26) return art_steps(n);
  return art_help(n);
}
