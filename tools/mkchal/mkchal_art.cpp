// The challenge mode's pictures (items 1 to 48 of its data file), drawn
// with the picture toolkit in one look: a night stage of deep blue and
// violet under warm spotlights, gold plates and glossy panels. The two
// cleared boards together are one illustration, a dancer on a lit stage,
// cut into the board's cells; the pictures no path shows (the board's
// second side and the second select background) are the same art in a
// second colourway, teal and rose in place of blue and gold.
#include "tools/mkchal/mkchal.h"

#include "src/CS/challenge/chal_file.h" // k_chal_pictures: sizes and order
#include "tools/mkselart/selart.h"      // sel_text, sel_text_box, sel_gloss

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A colourway: the hues the art is drawn in.
struct Way {
  u32 deep, mid, glow, gold, gold_dark, accent;
};
const Way k_main = {pic_rgba(14, 16, 52), pic_rgba(60, 40, 140), pic_rgba(150, 170, 255), pic_rgba(255, 214, 90),
                    pic_rgba(170, 100, 20), pic_rgba(255, 90, 160)};
const Way k_second = {pic_rgba(8, 40, 44), pic_rgba(20, 110, 120), pic_rgba(150, 255, 230), pic_rgba(255, 150, 170),
                      pic_rgba(160, 50, 80), pic_rgba(255, 200, 80)};

const u32 WHITE = pic_rgba(255, 255, 255), INK = pic_rgba(10, 10, 26), SHADOW = pic_rgba(0, 0, 0, 140);

// A small repeatable noise.
u32 hash(u32 x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  return x ^ (x >> 16);
}

void stars(Pic* p, int n, u32 seed, u32 c) {
  for (int i = 0; i < n; i++) {
    u32 h = hash(seed + i * 7919u);
    float x = static_cast<float>(h % p->w), y = static_cast<float>((h >> 12) % p->h);
    float r = 0.6f + (h >> 24) % 3 * 0.5f;
    pic_circle(p, x, y, r, pic_fade(c, 120 + (h >> 20) % 130));
  }
}

// A cone of light from (x, top) spreading to `spread` at the bottom.
void beam(Pic* p, float x, float top, float spread, float bottom, u32 c) {
  for (int k = 0; k < 6; k++) {
    float s = spread * (1.0f - k * 0.14f);
    float xy[] = {x - 3.0f, top, x + 3.0f, top, x + s, bottom, x - s, bottom};
    pic_polygon(p, xy, 4, pic_fade(c, 22));
  }
}

// The stage backdrop: sky gradient, stars, beams and a glowing floor.
void stage(Pic* p, const Way& w, u32 seed, bool floor = true) {
  pic_gradient(p, 0, 0, p->w, p->h, w.deep, w.mid);
  stars(p, p->w * p->h / 900, seed, w.glow);
  float fy = p->h * 0.74f;
  for (int i = 0; i < 4; i++) {
    float x = p->w * (0.12f + 0.25f * i);
    beam(p, x, 0, p->w * 0.16f, fy + 10, i % 2 ? w.glow : w.gold);
  }
  if (!floor) return;
  pic_gradient(p, 0, static_cast<int>(fy), p->w, p->h - static_cast<int>(fy), pic_mix(w.mid, WHITE, 0.1f), w.deep);
  for (int i = 0; i <= 12; i++) {
    float t = i / 12.0f;
    pic_line(p, p->w * 0.5f, fy, p->w * (t * 1.6f - 0.3f), static_cast<float>(p->h), 1.0f, pic_fade(w.glow, 70));
  }
  for (int i = 0; i < 5; i++) {
    float y = fy + (p->h - fy) * (i * i) / 16.0f;
    pic_line(p, 0, y, static_cast<float>(p->w), y, 1.0f, pic_fade(w.glow, 60));
  }
}

// A glossy plate with a gold frame and a title.
void plate(Pic* p, float x, float y, float w, float h, const Way& c, const std::string& text, int size) {
  sel_gloss(p, x, y, w, h, std::min(h / 2.5f, 12.0f), pic_mix(c.mid, WHITE, 0.15f), c.deep, c.gold);
  if (!text.empty())
    sel_text_box(p, PIC_SANS_BOLD, text, static_cast<int>(x) + 4, static_cast<int>(y) + 2, static_cast<int>(w) - 8,
                 static_cast<int>(h) - 4, size, WHITE, c.gold, 2);
}

// A frame: a dark translucent body inside a double gold line.
void frame(Pic* p, float x, float y, float w, float h, const Way& c, float r = 10) {
  pic_round_rect(p, x, y, w, h, r, pic_fade(c.deep, 215));
  pic_round_frame(p, x + 1, y + 1, w - 2, h - 2, r, 3, c.gold);
  pic_round_frame(p, x + 6, y + 6, w - 12, h - 12, std::max(2.0f, r - 4), 1.2f, pic_fade(c.glow, 180));
}

// The dancer: a figure of rounded limbs in a spinning pose, lit from above.
void dancer(Pic* p, float cx, float base, float s, u32 body, u32 trim, float swing) {
  auto limb = [&](float x0, float y0, float x1, float y1, float t) {
    pic_line(p, cx + x0 * s, base - y0 * s, cx + x1 * s, base - y1 * s, t * s, body);
  };
  // Legs, one planted and one kicking out.
  limb(-4, 48, -14, 24, 7);
  limb(-14, 24, -12, 0, 6);
  limb(4, 48, 24 + swing, 30, 7);
  limb(24 + swing, 30, 40 + swing, 24, 6);
  // Body, arms raised in the spin.
  limb(0, 48, 0, 84, 12);
  limb(-2, 80, -22, 96, 5);
  limb(-22, 96, -30, 118, 4.5f);
  limb(2, 80, 22, 70, 5);
  limb(22, 70, 40, 78, 4.5f);
  pic_circle(p, cx, base - 96 * s, 9 * s, body);
  // Trim: a scarf and shoes that catch the light.
  pic_line(p, cx - 6 * s, base - 86 * s, cx + 26 * s, base - 92 * s - swing * s * 0.3f, 3 * s, trim);
  pic_circle(p, cx - 12 * s, base, 3.5f * s, trim);
  pic_circle(p, cx + (40 + swing) * s, base - 24 * s, 3.5f * s, trim);
}

// The illustration behind the cleared boards: a dancer on a lit stage.
Pic illustration(const Way& w) {
  Pic p = pic_new(250, 500);
  stage(&p, w, 77);
  // A big spotlight pool and the crowd's glow sticks.
  for (int r = 110; r > 0; r -= 10) pic_circle(&p, 125, 392, static_cast<float>(r), pic_fade(w.gold, 14));
  // The halo the dancer turns in front of.
  for (int r = 120; r > 0; r -= 6)
    pic_circle(&p, 125, 270, static_cast<float>(r), pic_fade(pic_mix(w.gold, WHITE, 1.0f - r / 120.0f), 22));
  for (int i = 0; i < 26; i++) {
    u32 h = hash(400u + i);
    float x = static_cast<float>(h % 250), y = 470 + static_cast<float>((h >> 8) % 26);
    pic_line(&p, x, y, x + ((h >> 4) % 9) - 4.0f, y - 14, 2.5f, i % 3 ? w.accent : w.glow);
  }
  Pic shadow = pic_new(250, 500);
  dancer(&shadow, 132, 396, 2.2f, SHADOW, SHADOW, 4);
  pic_blit(&p, shadow, 4, 6);
  // Rim light, then the figure itself, dark against the halo.
  dancer(&p, 128, 392, 2.3f, w.gold, WHITE, 4);
  dancer(&p, 128, 392, 2.1f, INK, w.accent, 4);
  // Confetti.
  for (int i = 0; i < 90; i++) {
    u32 h = hash(900u + i);
    float x = static_cast<float>(h % 250), y = static_cast<float>((h >> 9) % 360);
    pic_fill_rect(&p, static_cast<int>(x), static_cast<int>(y), 3, 2, i % 2 ? w.gold : w.accent);
  }
  sel_text(&p, PIC_SANS_BOLD, 26, 125, 40, "ALL CLEAR", WHITE, w.gold, 2, PIC_CENTRE);
  return p;
}

// A board half: 25 cells of 48 pixels at a 50-pixel pitch.
Pic cut(const Pic& src, int top) {
  Pic p = pic_new(250, 250);
  for (int y = 0; y < 250; y++)
    for (int x = 0; x < 250; x++) {
      u32 c = src.px[static_cast<size_t>(top + y) * 250 + x];
      if (x % 50 >= 48 || y % 50 >= 48) c = 0;
      p.px[static_cast<size_t>(y) * 250 + x] = c;
    }
  // A light bevel on every cell.
  for (int cy = 0; cy < 5; cy++)
    for (int cx = 0; cx < 5; cx++) pic_frame_rect(&p, cx * 50, cy * 50, 48, 48, 1, pic_fade(WHITE, 90));
  return p;
}

// The open faces: a numbered tile per subject, its colour by board row.
Pic open_faces(const Way& w, int first) {
  Pic p = pic_new(250, 250);
  for (int i = 0; i < 25; i++) {
    float x = 50.0f * (i % 5), y = 50.0f * (i / 5);
    float hue = std::fmod(230.0f + 24.0f * (i / 5) + (first ? 150.0f : 0.0f) + (&w == &k_second ? 140.0f : 0.0f), 360.0f);
    sel_gloss(&p, x, y, 48, 48, 7, pic_hsv(hue, 0.55f, 0.95f), pic_hsv(hue, 0.85f, 0.45f), w.gold);
    pic_star(&p, x + 9, y + 9, 5, pic_fade(WHITE, 150));
    sel_text_box(&p, PIC_SANS_BOLD, std::to_string(first + i + 1), static_cast<int>(x) + 4, static_cast<int>(y) + 8,
                 40, 34, 24, WHITE, w.gold, 2);
  }
  return p;
}

Pic locked_faces() {
  Pic p = pic_new(48, 200);
  for (int f = 0; f < 4; f++) {
    int top = 50 * f;
    for (int y = 0; y < 48; y++)
      for (int x = 0; x < 48; x++) {
        u32 h = hash(static_cast<u32>(f * 4096 + y * 64 + x) * 2654435761u);
        u32 v = 40 + h % 150;
        if ((y + f) % 3 == 0) v = v * 3 / 4; // scan lines
        p.px[static_cast<size_t>(top + y) * 48 + x] = pic_rgba(v, v, v + 20);
      }
    pic_frame_rect(&p, 0, top, 48, 48, 2, pic_rgba(90, 90, 120));
    // A padlock over the static.
    pic_ring(&p, 24, top + 20.0f, 7, 3, pic_rgba(230, 230, 240));
    pic_round_rect(&p, 14, top + 20.0f, 20, 16, 3, pic_rgba(230, 230, 240));
    pic_circle(&p, 24, top + 27.0f, 2.5f, pic_rgba(40, 40, 60));
  }
  return p;
}

Pic wide_panel(const Way& w, const std::string& text, u32 tint) {
  Pic p = pic_new(248, 48);
  sel_gloss(&p, 0, 0, 248, 48, 10, pic_mix(tint, WHITE, 0.25f), pic_mix(tint, INK, 0.55f), w.gold);
  sel_text_box(&p, PIC_SANS_BOLD, text, 10, 4, 228, 40, 24, WHITE, w.gold, 2);
  return p;
}

// Rows of words, each `row` pixels high.
Pic word_rows(int width, int row, const std::vector<std::string>& words, const Way& w, bool plates) {
  Pic p = pic_new(width, row * static_cast<int>(words.size()));
  for (size_t i = 0; i < words.size(); i++) {
    int y = row * static_cast<int>(i);
    if (plates) sel_gloss(&p, 1, y + 1.0f, width - 2.0f, row - 2.0f, row / 3.0f, w.mid, w.deep, w.gold);
    sel_text_box(&p, PIC_SANS_BOLD, words[i], 3, y + 1, width - 6, row - 2, row - 4, WHITE, w.gold, plates ? 1 : 2);
  }
  return p;
}

// The style menu's items: 96 by 32 cells, two to a row, the words on a
// plate in the left 86 columns; cell 11 is the tick of a menu passed.
Pic item_cells(const Way& w) {
  Pic p = pic_new(192, 256);
  const char* words[11] = {"SINGLE", "VERSUS", "1 GAME", "3 GAMES", "5 GAMES", "ENDLESS",
                           "LEVEL 1", "LEVEL 2", "LEVEL 3", "START", "BACK"};
  for (int i = 0; i < 11; i++) {
    int x = 96 * (i % 2), y = 32 * (i / 2);
    sel_gloss(&p, x + 1.0f, y + 2.0f, 84, 28, 9, w.mid, w.deep, w.gold);
    sel_text_box(&p, PIC_SANS_BOLD, words[i], x + 4, y + 4, 78, 24, 18, WHITE, w.gold, 1);
  }
  int x = 96, y = 160;
  pic_circle(&p, x + 14.0f, y + 16.0f, 12, w.gold);
  pic_circle(&p, x + 14.0f, y + 16.0f, 9, w.deep);
  pic_line(&p, x + 8.0f, y + 16.0f, x + 13.0f, y + 22.0f, 3, WHITE);
  pic_line(&p, x + 13.0f, y + 22.0f, x + 21.0f, y + 9.0f, 3, WHITE);
  return p;
}

Pic digits(int cw, int ch, const Way& w, int columns) {
  Pic p = pic_new(cw * columns, ch);
  for (int d = 0; d < 10; d++)
    sel_text_box(&p, PIC_SANS_BOLD, std::to_string(d), d * cw, 0, cw, ch, ch, WHITE, w.gold, ch > 30 ? 3 : 1);
  return p;
}

Pic small_digits(const Way& w) {
  Pic p = pic_new(256, 48);
  Pic d = digits(18, 24, w, 10);
  pic_blit(&p, d, 0, 0);
  sel_text_box(&p, PIC_SANS_BOLD, "-", 180, 0, 18, 24, 24, WHITE, w.gold, 1);
  // The board's blinking arrows: up and down.
  pic_arrow(&p, 0, 24, 24, 2, w.gold, INK);
  pic_arrow(&p, 26, 24, 24, 1, w.gold, INK);
  return p;
}

Pic banner_and_digits(const Way& w) {
  Pic p = pic_new(640, 144);
  Pic b = pic_new(640, 72);
  stage(&b, w, 31, false);
  pic_gradient(&b, 0, 0, 640, 8, w.gold, w.gold_dark);
  pic_gradient(&b, 0, 64, 640, 8, w.gold_dark, w.gold);
  for (int i = 0; i < 7; i++) pic_arrow(&b, 18.0f + 88 * i + (i % 2) * 420 - (i % 2) * 380, 18, 36, i % 4, pic_fade(w.glow, 60), 0);
  // Left of the middle: the subject number's digits stand from x 384 to
  // 528 of the strip.
  sel_text(&b, PIC_SANS_BOLD, 40, 230, 52, "CHALLENGE!", WHITE, w.gold, 3, PIC_CENTRE);
  pic_blit(&p, b, 0, 0);
  Pic d = digits(48, 72, w, 10);
  pic_blit(&p, d, 0, 72);
  return p;
}

Pic stamp(const std::string& text, u32 c0, u32 c1, u32 ring) {
  Pic p = pic_new(256, 128);
  pic_round_frame(&p, 6, 10, 244, 108, 20, 8, ring);
  pic_round_frame(&p, 18, 22, 220, 84, 12, 3, pic_fade(ring, 200));
  for (int i = 0; i < 14; i++) pic_star(&p, 26.0f + 17 * i, 16, 3, pic_fade(ring, 180));
  sel_text_box(&p, PIC_SANS_BOLD, text, 26, 28, 204, 72, 60, c0, c1, 3);
  return p;
}

// A player's picture: a portrait disc with the dancer and a badge.
Pic player(int number, bool passed, const Way& w) {
  Pic p = pic_new(128, 128);
  u32 tint = number == 1 ? pic_rgba(255, 120, 60) : pic_rgba(60, 170, 255);
  if (!passed) tint = pic_mix(tint, pic_rgba(90, 90, 110), 0.6f);
  for (int r = 62; r > 0; r -= 2) pic_circle(&p, 64, 64, static_cast<float>(r), pic_mix(tint, w.deep, r / 70.0f));
  pic_ring(&p, 64, 64, 61, 4, passed ? w.gold : pic_rgba(150, 150, 160));
  dancer(&p, 60, 112, 0.82f, passed ? INK : pic_rgba(40, 40, 50), passed ? w.gold : pic_rgba(120, 120, 130),
         passed ? 6.0f : -10.0f);
  sel_gloss(&p, 34, 96, 60, 26, 8, tint, pic_mix(tint, INK, 0.5f), WHITE);
  sel_text_box(&p, PIC_SANS_BOLD, "P" + std::to_string(number), 36, 97, 56, 24, 20, WHITE, w.gold, 1);
  if (!passed) pic_line(&p, 22, 22, 106, 106, 6, pic_fade(pic_rgba(220, 40, 40), 200));
  return p;
}

Pic result_title(const std::string& text, u32 tint, const Way& w) {
  Pic p = pic_new(320, 96);
  sel_gloss(&p, 4, 10, 312, 76, 22, pic_mix(tint, WHITE, 0.3f), pic_mix(tint, INK, 0.5f), w.gold);
  for (int i = 0; i < 9; i++) pic_star(&p, 20.0f + 35 * i, 12, 5, w.gold);
  sel_text_box(&p, PIC_SANS_BOLD, text, 16, 18, 288, 62, 44, WHITE, w.gold, 3);
  return p;
}

// The stage result's header band in challenge play: a dark translucent
// strip under the score and its captions, gold-edged, with a lit plate
// behind the song's banner in the middle, fading out below.
Pic header_band(const Way& w) {
  Pic p = pic_new(640, 158);
  pic_gradient(&p, 0, 0, 640, 104, pic_fade(w.deep, 210), pic_fade(w.mid, 170));
  pic_gradient(&p, 0, 104, 640, 54, pic_fade(w.mid, 140), pic_fade(w.deep, 0));
  stars(&p, 60, 206, pic_fade(w.glow, 160));
  pic_gradient(&p, 0, 0, 640, 3, w.gold, w.gold_dark);
  pic_gradient(&p, 0, 102, 640, 3, w.gold_dark, w.gold);
  for (int i = 0; i < 2; i++) {
    float x = i == 0 ? 14.0f : 432.0f;
    pic_round_rect(&p, x, 58, 194, 36, 8, pic_fade(INK, 150));
    pic_round_frame(&p, x, 58, 194, 36, 8, 1.5f, pic_fade(w.gold, 200));
  }
  pic_round_rect(&p, 228, 28, 184, 68, 10, pic_fade(w.glow, 70));
  pic_round_frame(&p, 228, 28, 184, 68, 10, 3, w.gold);
  return p;
}

Pic dancers(const Way& w) {
  Pic p = pic_new(232, 188);
  const u32 tints[2] = {pic_rgba(255, 120, 60), pic_rgba(60, 170, 255)};
  for (int h = 0; h < 2; h++) {
    Pic half = pic_new(116, 188);
    pic_gradient(&half, 0, 0, 116, 188, pic_mix(tints[h], w.deep, 0.4f), w.deep);
    stars(&half, 30, 50u + h, w.glow);
    for (int r = 50; r > 0; r -= 6) pic_circle(&half, 58, 150, static_cast<float>(r), pic_fade(tints[h], 18));
    dancer(&half, 56, 170, 1.25f, INK, tints[h], h ? -8.0f : 6.0f);
    pic_round_frame(&half, 1, 1, 114, 186, 8, 2, w.gold);
    sel_text(&half, PIC_SANS_BOLD, 18, 58, 24, h ? "PLAYER 2" : "PLAYER 1", WHITE, w.gold, 2, PIC_CENTRE);
    pic_blit(&p, half, 116 * h, 0);
  }
  return p;
}

Pic info_panel(const Way& w, bool versus) {
  Pic p = pic_new(304, 232);
  frame(&p, 0, 0, 304, 232, w, 14);
  plate(&p, 10, 8, 284, 30, w, versus ? "VERSUS GAME" : "CHALLENGE", 20);
  sel_text(&p, PIC_SANS_BOLD, 13, 20, 62, "No.", w.gold, w.gold_dark, 1);
  sel_text(&p, PIC_SANS_BOLD, 13, 20, 88, "LEVEL", w.gold, w.gold_dark, 1);
  sel_text(&p, PIC_SANS_BOLD, 13, 20, 114, versus ? "STAGE" : "CLEARS", w.gold, w.gold_dark, 1);
  sel_text(&p, PIC_SANS_BOLD, 13, 160, 114, versus ? "SET" : "PLAYS", w.gold, w.gold_dark, 1);
  sel_text(&p, PIC_SANS_BOLD, 13, 20, 140, "STRETCH", w.gold, w.gold_dark, 1);
  pic_round_rect(&p, 22, 146, 260, 1.5f, 0.5f, pic_fade(w.glow, 120));
  pic_round_frame(&p, 22, 150, 260, 82 - 4, 6, 1.5f, pic_fade(w.glow, 150));
  return p;
}

Pic stars_and_bar(const Way& w) {
  Pic p = pic_new(256, 64);
  pic_star(&p, 12, 12, 10, w.gold);
  pic_star(&p, 12, 12, 5, pic_fade(WHITE, 160));
  pic_star(&p, 36, 12, 10, pic_rgba(70, 70, 100));
  pic_star(&p, 36, 12, 9, w.deep);
  // The length bar and its light.
  sel_gloss(&p, 0, 28, 184, 14, 7, pic_rgba(110, 110, 140), pic_rgba(40, 40, 60), pic_rgba(200, 200, 220));
  sel_gloss(&p, 0, 44, 184, 14, 7, w.gold, w.gold_dark, WHITE);
  for (int r = 10; r > 0; r -= 2) pic_circle(&p, 220, 44, static_cast<float>(r), pic_fade(WHITE, 40));
  return p;
}

Pic winlose(const Way& w) {
  Pic p = pic_new(176, 144);
  const char* words[3] = {"WIN", "LOSE", "DRAW"};
  const u32 tint[3] = {pic_rgba(255, 170, 40), pic_rgba(90, 110, 170), pic_rgba(120, 200, 140)};
  for (int r = 0; r < 3; r++) {
    sel_gloss(&p, 2, 48.0f * r + 3, 172, 42, 14, pic_mix(tint[r], WHITE, 0.3f), pic_mix(tint[r], INK, 0.5f), w.gold);
    sel_text_box(&p, PIC_SANS_BOLD, words[r], 8, 48 * r + 4, 160, 40, 34, WHITE, w.gold, 2);
  }
  return p;
}

Pic blind_plate(const Way& w) {
  Pic p = pic_new(256, 160);
  pic_gradient(&p, 0, 0, 256, 160, pic_rgba(40, 40, 60), pic_rgba(18, 18, 30));
  for (int i = -160; i < 256; i += 16) pic_line(&p, i, 160, i + 160.0f, 0, 5, pic_fade(w.gold, 70));
  pic_frame_rect(&p, 0, 0, 256, 160, 3, w.gold);
  pic_line(&p, 0, 80, 256, 80, 2, pic_fade(w.gold, 180));
  sel_text_box(&p, PIC_SANS_BOLD, "? ? ?", 8, 10, 240, 60, 44, WHITE, w.gold, 2);
  sel_text_box(&p, PIC_SANS_BOLD, "NO PEEKING", 8, 92, 240, 56, 30, WHITE, w.gold, 2);
  return p;
}

Pic draw(int item) {
  const Way& w = k_main;
  const ChalPicture& d = k_chal_pictures[item - 1];
  switch (d.sprite) {
    case 173: {
      Pic p = pic_new(288, 32);
      plate(&p, 0, 0, 288, 32, w, "CHALLENGE MODE", 22);
      return p;
    }
    case 174:
    case 175: {
      // The title plate sits in the left 156 columns, so the screen can
      // stretch the plain columns 156 to 230 to any width.
      Pic p = pic_new(256, 96);
      frame(&p, 0, 0, 256, 96, w, 12);
      plate(&p, 12, 6, 138, 26, w, d.sprite == 174 ? "PLAY STYLE" : "VERSUS SET", 16);
      return p;
    }
    case 176: return item_cells(w);
    case 177: return small_digits(w);
    case 178:
    case 179:
    case 180: {
      Pic p = pic_new(640, 448);
      const Way& c = d.sprite == 179 ? k_second : w;
      stage(&p, c, d.sprite);
      if (d.sprite == 180) {
        dancer(&p, 170, 370, 1.6f, pic_fade(INK, 200), pic_rgba(255, 120, 60), 8);
        dancer(&p, 470, 370, 1.6f, pic_fade(INK, 200), pic_rgba(60, 170, 255), -8);
        sel_text(&p, PIC_SANS_BOLD, 64, 320, 240, "VS", pic_fade(WHITE, 120), pic_fade(c.gold, 120), 3, PIC_CENTRE);
      }
      return p;
    }
    case 181: {
      Pic p = pic_new(304, 448);
      pic_gradient(&p, 0, 0, 304, 448, pic_fade(w.mid, 230), pic_fade(w.deep, 240));
      stars(&p, 150, 181, w.glow);
      for (int i = 0; i < 6; i++) pic_arrow(&p, 200.0f - i * 14, 40.0f + 64 * i, 64, i % 4, pic_fade(w.glow, 40), 0);
      pic_line(&p, 302, 0, 302, 448, 3, w.gold);
      return p;
    }
    case 182: {
      // The frame, and below it the two tabs that hold the scroll arrows
      // of a board of more than five lines: the upper one opens downward,
      // the lower one upward.
      Pic p = pic_new(330, 352);
      frame(&p, 0, 0, 330, 320, w, 16);
      for (int i = 0; i < 4; i++) pic_star(&p, i % 2 ? 318.0f : 12.0f, i < 2 ? 12.0f : 308.0f, 7, w.gold);
      for (int k = 0; k < 2; k++) {
        float x = 2.0f + 60 * k;
        sel_gloss(&p, x, 322, 56, 28, 9, pic_mix(w.mid, WHITE, 0.1f), w.deep, w.gold);
        pic_line(&p, x + 8, k == 0 ? 346.0f : 326.0f, x + 48, k == 0 ? 346.0f : 326.0f, 2, pic_fade(w.glow, 200));
      }
      return p;
    }
    case 183: {
      Pic p = pic_new(640, 118);
      pic_gradient(&p, 0, 0, 640, 118, pic_fade(w.mid, 235), pic_fade(w.deep, 245));
      pic_gradient(&p, 0, 0, 640, 5, w.gold, w.gold_dark);
      pic_line(&p, 0, 112, 640, 112, 1.5f, pic_fade(w.gold, 160));
      for (int i = 0; i < 3; i++) pic_star(&p, 610.0f - 18 * i, 100, 4, pic_fade(w.gold, 150));
      return p;
    }
    case 184: {
      Pic p = pic_new(66, 66);
      pic_round_frame(&p, 1, 1, 64, 64, 9, 4, w.gold);
      pic_round_frame(&p, 5, 5, 56, 56, 6, 1.5f, WHITE);
      return p;
    }
    case 185: return info_panel(w, false);
    case 186: return info_panel(w, true);
    case 187: return locked_faces();
    case 188: return open_faces(w, 0);
    case 189: return open_faces(w, 25);
    case 190: return open_faces(k_second, 0);
    case 191: return open_faces(k_second, 25);
    case 192:
    case 193:
    case 194:
    case 195: {
      Pic all = illustration(d.sprite < 194 ? w : k_second);
      return cut(all, (d.sprite % 2) ? 250 : 0);
    }
    case 196: return blind_plate(w);
    case 197: return dancers(w);
    case 198: {
      Pic p = pic_new(256, 128);
      stage(&p, w, 198);
      pic_round_frame(&p, 1, 1, 254, 126, 10, 2, w.gold);
      return p;
    }
    case 199: return wide_panel(w, "CLEAR MORE TO OPEN", pic_rgba(110, 90, 180));
    case 200: return wide_panel(k_second, "CLEAR MORE TO OPEN", pic_rgba(40, 150, 150));
    case 201: return wide_panel(w, "RECORDS", pic_rgba(60, 140, 230));
    case 202: return wide_panel(w, "ERASE RECORDS", pic_rgba(210, 70, 70));
    case 203: {
      Pic p = pic_new(136, 96);
      const char* words[4] = {"PICK", "OK", "MOVE CURSOR", "BACK"};
      const int widths[4] = {44, 44, 136, 44};
      for (int i = 0; i < 4; i++)
        sel_text_box(&p, PIC_SANS_BOLD, words[i], 0, 24 * i, widths[i], 24, 18, WHITE, w.gold, 1, PIC_LEFT);
      return p;
    }
    case 204: return banner_and_digits(w);
    case 205: return stars_and_bar(w);
    case 206: return header_band(w);
    case 220:
      return word_rows(192, 24, {"CLEARED", "OPEN", "PLAYED", "SINGLE", "VERSUS", "BEGINNER", "BASIC", "DIFFICULT",
                                 "EXPERT", "CHALLENGE"},
                       w, true);
    case 207: {
      Pic p = pic_new(256, 64);
      plate(&p, 0, 4, 256, 56, w, "RESULT", 32);
      return p;
    }
    case 208: return winlose(w);
    case 209: return player(2, false, w);
    case 210: return player(2, true, w);
    case 211: return player(1, false, w);
    case 212: return player(1, true, w);
    case 213: return stamp("CLEAR", pic_rgba(255, 250, 200), pic_rgba(255, 170, 30), pic_rgba(255, 200, 60));
    case 214: return stamp("FAILED", pic_rgba(255, 210, 210), pic_rgba(220, 40, 50), pic_rgba(230, 60, 70));
    case 215: return word_rows(128, 40, {"1 GAME", "3 GAMES", "5 GAMES", "ENDLESS"}, w, true);
    case 216: {
      // Cell n shows the number n - 1 (cell 0 a dash): the versus panel
      // takes cell stage + 2 for game stage + 1.
      Pic p = pic_new(168, 24);
      const char* words[7] = {"-", "0", "1", "2", "3", "4", "5"};
      for (int i = 0; i < 7; i++) {
        sel_gloss(&p, 24.0f * i + 1, 1, 22, 22, 6, w.mid, w.deep, w.gold);
        sel_text_box(&p, PIC_SANS_BOLD, words[i], 24 * i + 2, 2, 20, 20, 16, WHITE, w.gold, 1);
      }
      return p;
    }
    case 217: return result_title("PLAYER 1 WINS", pic_rgba(255, 120, 60), w);
    case 218: return result_title("PLAYER 2 WINS", pic_rgba(60, 150, 255), w);
    default: return result_title("DRAW GAME", pic_rgba(110, 190, 130), w);
  }
}

} // namespace

std::vector<Pic> chal_pictures() {
  std::vector<Pic> out;
  for (int k = 1; k <= CHAL_PICTURES; k++) out.push_back(draw(k));
  return out;
}
