// The strokes the music select's pictures share: gradient text over an
// outline, fitted labels, glossy bars and cut-out windows.
#include "tools/mkselart/selart.h"

#include <algorithm>

void sel_text(Pic* p, PicFace face, int size, float x, float base, const std::string& text, u32 c0, u32 c1,
              int edge, PicAlign align) {
  if (edge > 0) pic_text_outlined(p, face, size, x, base, text, pic_rgba(0, 0, 0, 0), pic_rgba(8, 10, 24, 235),
                                  edge, align);
  Pic mask = pic_new(p->w, p->h, 0);
  pic_text(&mask, face, size, x, base, text, pic_rgba(255, 255, 255), align);
  float top = base - size * 0.78f, span = size * 0.9f;
  for (int y = 0; y < p->h; y++)
    for (int xx = 0; xx < p->w; xx++) {
      u32 m = mask.px[static_cast<size_t>(y) * p->w + xx];
      if (pic_a(m) == 0) continue;
      float t = std::clamp((y - top) / span, 0.0f, 1.0f);
      pic_plot(p, xx, y, pic_mix(c0, c1, t), pic_a(m) / 255.0f);
    }
}

void sel_text_box(Pic* p, PicFace face, const std::string& text, int x, int y, int w, int h, int max_size, u32 c0,
                  u32 c1, int edge, PicAlign align) {
  // The outline's width is taken off before fitting. Size 6 is the floor, so very long text may
  // run past the box. A box 38 high with size 36 puts the baseline 31.96 below y.
  int size = pic_fit_size(face, text, w - 2 * edge - 2, h - 2 * edge, std::min(max_size, h));
  if (size < 6) size = 6;
  float base = y + (h + size * 0.72f) / 2.0f;
  float tx = align == PIC_CENTRE ? x + w / 2.0f : align == PIC_LEFT ? x + edge + 1.0f : x + w - edge - 1.0f;
  sel_text(p, face, size, tx, base, text, c0, c1, edge, align);
}

void sel_gloss(Pic* p, float x, float y, float w, float h, float r, u32 top, u32 bottom, u32 frame) {
  pic_panel(p, x, y, w, h, r, top, bottom, frame);
  Pic shine = pic_new(p->w, p->h, 0);
  pic_round_rect(&shine, x + 2, y + 1.5f, w - 4, h * 0.45f, std::max(1.0f, r - 1), pic_rgba(255, 255, 255, 60));
  pic_blit(p, shine, 0, 0);
}

// Stores zero in the pixels directly, so what was drawn there is erased and not blended. The
// rectangle is clipped to the canvas.
void sel_clear(Pic* p, int x, int y, int w, int h) {
  for (int yy = std::max(0, y); yy < std::min(p->h, y + h); yy++)
    for (int xx = std::max(0, x); xx < std::min(p->w, x + w); xx++) p->px[static_cast<size_t>(yy) * p->w + xx] = 0;
}
