// The finished pictures of the front-end screens, named by `art` lines of
// the catalogues: the stage backdrops behind the menus, the frames laid
// over them, the side panel, the highlight bar, the chrome titles and
// stage announcements, the plates and cards of the selection screens, and
// the dancer figures. Each draws its cells as the screens cut them, in the
// finished look: no sprite numbers, no working labels.
#include "tools/mksprites/sprite_art.h"

#include <algorithm> // min, max
#include <cmath>     // sin, cos

namespace {

const u32 k_outline = pic_rgba(8, 10, 30, 235);

// A deep backdrop: a diagonal gradient, soft light beams fanning from the
// top, a fine dot grid and a glow near the bottom.
void stage_backdrop(Pic* p, float hue) {
  pic_gradient(p, 0, 0, p->w, p->h, pic_hsv(hue, 0.75f, 0.30f), pic_hsv(hue + 30, 0.85f, 0.08f));
  float cx = p->w * 0.5f, cy = -p->h * 0.25f;
  for (int k = 0; k < 9; k++) {
    float a0 = 0.55f + k * 0.24f, a1 = a0 + 0.09f;
    float len = p->h * 2.2f;
    float xy[6] = {cx, cy, cx + std::cos(a0) * len, cy + std::sin(a0) * len, cx + std::cos(a1) * len,
                   cy + std::sin(a1) * len};
    pic_polygon(p, xy, 3, pic_hsv(hue + 10 * k, 0.5f, 1.0f, 20));
  }
  for (int y = 6; y < p->h; y += 16)
    for (int x = 6; x < p->w; x += 16) pic_plot(p, x, y, pic_rgba(255, 255, 255), 0.10f);
  for (int r = 0; r < 6; r++)
    pic_circle(p, p->w * 0.5f, p->h * 1.1f, p->h * (0.55f - r * 0.07f), pic_hsv(hue + 180, 0.6f, 1.0f, 10));
}

// Text filled from light to the hue, outlined dark, fitted to a box.
void chrome_text(Pic* p, const std::string& text, int x, int y, int w, int h, float hue, PicAlign align) {
  if (text.empty() || w < 8 || h < 8) return;
  int edge = std::max(1, h / 14);
  int size = pic_fit_size(PIC_SANS_BOLD, text, w - 2 * edge - 4, h - 2 * edge, h);
  if (size < 6) return;
  Pic t = pic_new(w, h, 0);
  float base = (h + size * 0.72f) / 2.0f;
  float tx = align == PIC_LEFT ? edge + 2.0f : align == PIC_RIGHT ? w - edge - 2.0f : w / 2.0f;
  pic_text_outlined(&t, PIC_SANS_BOLD, size, tx, base, text, pic_rgba(255, 255, 255), k_outline, edge, align);
  // Tint the white fill: bright at the top, the hue at the bottom.
  for (int yy = 0; yy < h; yy++) {
    float f = static_cast<float>(yy) / h;
    u32 tint = pic_mix(pic_rgba(255, 255, 255), pic_hsv(hue, 0.75f, 1.0f), std::min(1.0f, f * 1.4f));
    for (int xx = 0; xx < w; xx++) {
      u32& c = t.px[yy * w + xx];
      if (pic_r(c) > 200 && pic_g(c) > 200) c = pic_rgba(pic_r(tint), pic_g(tint), pic_b(tint), pic_a(c));
    }
  }
  pic_blit(p, t, x, y);
}

void plate(Pic* p, const SpriteCell& c, float hue, bool lit) {
  float r = std::min(10.0f, std::min(c.w, c.h) / 4.0f);
  u32 top = lit ? pic_hsv(hue, 0.45f, 1.0f) : pic_hsv(hue, 0.55f, 0.55f);
  u32 bottom = lit ? pic_hsv(hue + 15, 0.8f, 0.7f) : pic_hsv(hue + 15, 0.8f, 0.25f);
  u32 frame = lit ? pic_rgba(255, 250, 200) : pic_hsv(hue, 0.3f, 0.9f);
  pic_panel(p, c.x + 1.0f, c.y + 1.0f, c.w - 2.0f, c.h - 2.0f, r, top, bottom, frame);
  pic_fill_rect(p, c.x + 4, c.y + 3, c.w - 8, std::max(1, c.h / 6), pic_rgba(255, 255, 255, 40));
}

void glow_frame(Pic* p, const SpriteCell& c, float hue) {
  float r = std::min(12.0f, std::min(c.w, c.h) / 5.0f);
  float t = std::max(2.0f, std::min(c.w, c.h) / 14.0f);
  if (c.w > 100 && c.h > 60) pic_round_rect(p, c.x + 2.0f, c.y + 2.0f, c.w - 4.0f, c.h - 4.0f, r, pic_rgba(6, 10, 40, 170));
  pic_round_frame(p, c.x + 0.5f, c.y + 0.5f, c.w - 1.0f, c.h - 1.0f, r, t + 2, pic_hsv(hue, 0.6f, 1.0f, 90));
  pic_round_frame(p, c.x + 1.5f, c.y + 1.5f, c.w - 3.0f, c.h - 3.0f, r, t, pic_rgba(255, 245, 170));
}

bool is_shape(const SpriteCell& c) { return !c.label.empty() && c.label[0] == '@'; }

// The cells of a user-interface sheet: panels as plates with their words,
// frames as glowing cursor frames, plain and left cells as chrome words.
void ui_cells(Pic* p, const SpriteDef& d, float hue) {
  int n = 0;
  for (const SpriteCell& c : d.cells) {
    float h = hue + 40.0f * (n++ % 4);
    switch (c.style) {
    case CELL_PANEL:
      plate(p, c, h, c.x >= d.w / 2 && d.w >= 2 * c.w && c.w > 100);
      chrome_text(p, c.label, c.x + 4, c.y + 2, c.w - 8, std::min(c.h - 4, 40), h + 180, PIC_CENTRE);
      break;
    case CELL_FRAME: glow_frame(p, c, h); break;
    case CELL_PLAIN:
      if (!is_shape(c)) chrome_text(p, c.label, c.x, c.y, c.w, c.h, h, PIC_CENTRE);
      break;
    case CELL_LEFT: chrome_text(p, c.label, c.x, c.y, c.w, c.h, hue, PIC_LEFT); break;
    }
  }
}

// A frame over the backdrop: glossy bands where the cells lie, clear
// between them. The bands carry no words: the screens write their titles
// over them.
void frame_bands(Pic* p, const SpriteDef& d, float hue) {
  for (const SpriteCell& c : d.cells) {
    bool top = c.y == 0;
    int band = std::min(c.h, top ? 64 : 56);
    int y = top ? 0 : d.h - band;
    pic_gradient(p, c.x, y, c.w, band, pic_hsv(hue, 0.7f, top ? 0.55f : 0.22f, 235),
                 pic_hsv(hue + 20, 0.8f, top ? 0.22f : 0.5f, 235));
    int edge = top ? y + band - 3 : y;
    pic_fill_rect(p, c.x, edge, c.w, 3, pic_hsv(hue + 180, 0.6f, 1.0f));
    pic_fill_rect(p, c.x, top ? edge - 2 : edge + 3, c.w, 1, pic_rgba(255, 255, 255, 120));
    for (int k = 0; k < 6; k++) {
      float x0 = c.x + c.w - 40.0f - 26.0f * k;
      float xy[8] = {x0, static_cast<float>(y + 6), x0 + 14, static_cast<float>(y + 6), x0 - 6,
                     static_cast<float>(y + band - 8), x0 - 20, static_cast<float>(y + band - 8)};
      pic_polygon(p, xy, 4, pic_hsv(hue + 180, 0.4f, 1.0f, 60 - 8 * k));
    }
  }
}

// A dancer's figure in its cell: head, body, arms and legs in a pose that
// changes with the cell, coloured by the player's side.
void figure(Pic* p, const SpriteCell& c, int k) {
  bool second = c.label.find("2P") != std::string::npos;
  u32 body = second ? pic_rgba(90, 170, 255) : pic_rgba(255, 110, 140);
  u32 shade = pic_mix(body, pic_rgba(20, 20, 40), 0.45f);
  float cx = c.x + c.w / 2.0f, top = c.y + 14.0f;
  float s = c.h / 188.0f;
  float lean = (k % 3 - 1) * 6.0f;
  pic_circle(p, cx + lean, top + 16 * s, 14 * s, k_outline);
  pic_circle(p, cx + lean, top + 16 * s, 12 * s, pic_rgba(250, 220, 190));
  float torso[8] = {cx - 18 * s + lean, top + 34 * s, cx + 18 * s + lean, top + 34 * s, cx + 14 * s, top + 100 * s,
                    cx - 14 * s, top + 100 * s};
  pic_polygon(p, torso, 4, body);
  float arm = (k % 2 ? -1.0f : 1.0f) * 24 * s;
  pic_line(p, cx - 16 * s + lean, top + 40 * s, cx - 40 * s, top + 40 * s - arm, 8 * s, shade);
  pic_line(p, cx + 16 * s + lean, top + 40 * s, cx + 40 * s, top + 40 * s + arm, 8 * s, shade);
  pic_line(p, cx - 8 * s, top + 100 * s, cx - 26 * s, top + 164 * s, 10 * s, shade);
  pic_line(p, cx + 8 * s, top + 100 * s, cx + 22 * s + lean, top + 166 * s, 10 * s, shade);
  pic_ring(p, cx, top + 170 * s, 28 * s, 2.0f, pic_rgba(255, 255, 255, 90));
}

} // namespace

bool sprite_finish_known(const std::string& name) {
  return name == "stage" || name == "frame" || name == "side" || name == "bar" || name == "title" || name == "ui" ||
         name == "figures" || name == "menu" || name == "pads" || name == "plates" || name == "poster";
}

bool sprite_finish_draw(const SpriteDef& d, Pic* p, float) {
  const std::string& a = d.art;
  if (!sprite_finish_known(a)) return false;
  // One colour family for the whole front end.
  const float hue = 228.0f;
  if (a == "stage") {
    stage_backdrop(p, hue);
    // Words other screens cut from the backdrop stand faintly in it.
    Pic words = pic_new(p->w, p->h, 0);
    for (const SpriteCell& c : d.cells) chrome_text(&words, c.label, c.x, c.y, c.w, c.h, hue + 180, PIC_CENTRE);
    for (u32& c : words.px) c = pic_fade(c, 40);
    pic_blit(p, words, 0, 0);
  } else if (a == "poster") {
    // A backdrop with its words large.
    stage_backdrop(p, hue);
    for (const SpriteCell& c : d.cells) chrome_text(p, c.label, c.x, c.y, c.w, c.h, hue + 170, PIC_CENTRE);
  } else if (a == "frame") {
    frame_bands(p, d, hue);
  } else if (a == "side") {
    // A veil over the left of the screen with a lit edge; what lies
    // behind it stays readable.
    pic_gradient(p, 0, 0, p->w, p->h, pic_hsv(hue, 0.8f, 0.45f, 70), pic_hsv(hue + 40, 0.9f, 0.15f, 10), true);
    for (int y = -p->w; y < p->h; y += 22) pic_line(p, 0, y + p->w * 0.6f, p->w, y, 5, pic_rgba(255, 255, 255, 14));
    pic_fill_rect(p, p->w - 3, 0, 3, p->h, pic_hsv(hue + 180, 0.5f, 1.0f, 200));
    pic_fill_rect(p, p->w - 8, 0, 3, p->h, pic_hsv(hue + 180, 0.5f, 1.0f, 70));
  } else if (a == "bar") {
    pic_gradient(p, 0, 0, p->w, p->h, pic_hsv(hue, 0.6f, 0.95f, 150), pic_hsv(hue + 20, 0.9f, 0.5f, 150));
    pic_gradient(p, 0, 0, p->w / 5, p->h, pic_rgba(0, 0, 0, 0), pic_rgba(0, 0, 0, 0), true);
    pic_fill_rect(p, 0, 0, p->w, 2, pic_rgba(255, 255, 255, 220));
    pic_fill_rect(p, 0, p->h - 2, p->w, 2, pic_rgba(255, 255, 255, 220));
  } else if (a == "title") {
    for (const SpriteCell& c : d.cells) chrome_text(p, c.label, c.x, c.y, c.w, c.h, hue, PIC_CENTRE);
  } else if (a == "ui") {
    ui_cells(p, d, hue);
  } else if (a == "plates") {
    // Plates and cursor frames without words: the screen writes on them.
    int n = 0;
    for (const SpriteCell& c : d.cells) {
      if (c.style == CELL_FRAME)
        glow_frame(p, c, hue + 40.0f * (n % 2));
      else
        plate(p, c, hue + 40.0f * (n % 4), false);
      n++;
    }
  } else if (a == "menu") {
    // Plain words on the left half, lit gold ones on the right.
    for (const SpriteCell& c : d.cells)
      chrome_text(p, c.label, c.x + 8, c.y + 1, c.w - 16, c.h - 2, c.x < d.w / 2 ? 200.0f : 42.0f, PIC_CENTRE);
  } else if (a == "pads") {
    // Dance mats in each cell: one for a single player, two for the others.
    for (const SpriteCell& c : d.cells) {
      pic_panel(p, c.x + 1.0f, c.y + 1.0f, c.w - 2.0f, c.h - 2.0f, 10, pic_hsv(hue, 0.5f, 0.5f, 220),
                pic_hsv(hue + 20, 0.8f, 0.18f, 220), pic_hsv(hue + 180, 0.4f, 1.0f));
      int mats = c.w > 180 ? 2 : 1;
      float m = std::min((c.w - 16.0f) / mats - 8, c.h - 16.0f);
      for (int k = 0; k < mats; k++) {
        float mx = c.x + (c.w - mats * (m + 8)) / 2 + k * (m + 8) + 4, my = c.y + (c.h - m) / 2;
        pic_round_rect(p, mx, my, m, m, 6, pic_rgba(30, 30, 50));
        float cell = m / 3;
        static const int k_dir[4][3] = {{0, 1, 0}, {1, 2, 1}, {1, 0, 2}, {2, 1, 3}};
        for (const int* a3 : k_dir)
          pic_arrow(p, mx + a3[0] * cell + 2, my + a3[1] * cell + 2, cell - 4, a3[2] == 0 ? 2 : a3[2] == 1 ? 0 : a3[2] == 2 ? 1 : 3,
                    pic_hsv(hue + 150 + 50 * k, 0.6f, 1.0f), k_outline);
      }
    }
  } else if (a == "figures") {
    int k = 0;
    for (const SpriteCell& c : d.cells) figure(p, c, k++);
  }
  return true;
}
