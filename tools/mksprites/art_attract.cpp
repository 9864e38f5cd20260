// The attract loop's and the opening's pictures. One look for all of them:
// deep blue stages, magenta and cyan light, chrome lettering, and the
// emblem (a ring holding the four panel arrows) that the mosaic reveals.
#include "tools/mksprites/art_attract.h"

#include <algorithm> // min, max
#include <cmath>     // sin, cos

namespace {

const u32 k_ink = pic_rgba(8, 10, 30, 240);
const u32 k_white = pic_rgba(255, 255, 255);
const float k_pi = 3.14159265f;

// Text of one line fitted into a box, filled light to `hue` top to bottom.
void chrome(Pic* p, const std::string& text, float cx, int y, int w, int h, float hue, int edge = 0) {
  if (edge == 0) edge = std::max(1, h / 12);
  int size = pic_fit_size(PIC_SANS_BOLD, text, w - 2 * edge - 2, h - 2 * edge, h);
  if (size < 6) return;
  Pic t = pic_new(p->w, h + 2 * edge, 0);
  float base = edge + (h + size * 0.72f) / 2.0f;
  pic_text_outlined(&t, PIC_SANS_BOLD, size, cx, base, text, k_white, k_ink, edge, PIC_CENTRE);
  for (int yy = 0; yy < t.h; yy++) {
    float f = static_cast<float>(yy) / t.h;
    u32 tint = pic_mix(k_white, pic_hsv(hue, 0.8f, 1.0f), std::min(1.0f, f * 1.5f));
    for (int xx = 0; xx < t.w; xx++) {
      u32& c = t.px[yy * t.w + xx];
      if (pic_r(c) > 200 && pic_g(c) > 200) c = pic_rgba(pic_r(tint), pic_g(tint), pic_b(tint), pic_a(c));
    }
  }
  pic_blit(p, t, 0, y - edge);
}

// A lit stage: a gradient sky, beams from the top, a floor of glowing tiles.
void stage(Pic* p, float hue, float floor_at) {
  pic_gradient(p, 0, 0, p->w, p->h, pic_hsv(hue, 0.8f, 0.32f), pic_hsv(hue + 30, 0.9f, 0.06f));
  for (int k = 0; k < 7; k++) {
    float cx = p->w * (0.1f + 0.8f * k / 6.0f), a = 1.2f + (k - 3) * 0.12f, len = p->h * 1.4f;
    float xy[6] = {cx, -10.0f, cx + std::cos(a - 0.08f) * len, std::sin(a - 0.08f) * len,
                   cx + std::cos(a + 0.08f) * len, std::sin(a + 0.08f) * len};
    pic_polygon(p, xy, 3, pic_hsv(hue + (k % 2 ? 90 : -60), 0.55f, 1.0f, 26));
  }
  int fy = static_cast<int>(p->h * floor_at);
  for (int row = 0; fy + row * 14 < p->h; row++)
    for (int col = -12; col < 13; col++) {
      float y0 = fy + row * 14.0f, y1 = y0 + 12;
      float s0 = 1 + row * 0.35f, s1 = s0 + 0.3f;
      float cx = p->w / 2.0f;
      float xy[8] = {cx + col * 30 * s0, y0, cx + (col + 1) * 30 * s0 - 3, y0, cx + (col + 1) * 30 * s1 - 3, y1,
                     cx + col * 30 * s1, y1};
      float lit = ((row + col) % 3 == 0) ? 0.9f : 0.35f;
      pic_polygon(p, xy, 4, pic_hsv(hue + 160 + 12 * (col % 4), 0.7f, lit, 150));
    }
  for (int y = 4; y < fy; y += 12)
    for (int x = 4; x < p->w; x += 12) pic_plot(p, x, y, k_white, 0.07f);
}

// The emblem: a ring with the four panel arrows inside, around a star.
void emblem(Pic* p, float cx, float cy, float r) {
  pic_circle(p, cx, cy, r * 1.06f, pic_rgba(40, 10, 60, 200));
  pic_ring(p, cx, cy, r, r * 0.12f, pic_rgba(255, 90, 200));
  pic_ring(p, cx, cy, r * 0.86f, r * 0.04f, pic_rgba(120, 230, 255));
  float s = r * 0.5f;
  const u32 k_arrow[4] = {pic_rgba(255, 80, 160), pic_rgba(80, 200, 255), pic_rgba(80, 200, 255), pic_rgba(255, 80, 160)};
  pic_arrow(p, cx - r * 0.78f, cy - s / 2, s, 0, k_arrow[0], k_ink);
  pic_arrow(p, cx - s / 2, cy + r * 0.28f, s, 1, k_arrow[1], k_ink);
  pic_arrow(p, cx - s / 2, cy - r * 0.78f, s, 2, k_arrow[2], k_ink);
  pic_arrow(p, cx + r * 0.28f, cy - s / 2, s, 3, k_arrow[3], k_ink);
  pic_star(p, cx, cy, r * 0.2f, pic_rgba(255, 230, 90));
}

// A dance mat seen from above, slightly tilted.
void mat(Pic* p, float cx, float cy, float s) {
  pic_round_rect(p, cx - s * 1.5f - 6, cy - s * 1.5f - 6, s * 3 + 12, s * 3 + 12, 14, pic_rgba(20, 20, 34));
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) {
      float x = cx + (c - 1.5f) * s + 3, y = cy + (r - 1.5f) * s + 3;
      pic_round_rect(p, x, y, s - 6, s - 6, 8, pic_rgba(60, 60, 90));
    }
  const int k_cells[4][3] = {{0, 1, 0}, {1, 2, 1}, {1, 0, 2}, {2, 1, 3}};
  for (const int* a : k_cells) {
    float x = cx + (a[0] - 1.5f) * s + 10, y = cy + (a[1] - 1.5f) * s + 10;
    pic_arrow(p, x, y, s - 20, a[2], a[2] == 0 || a[2] == 3 ? pic_rgba(255, 90, 170) : pic_rgba(90, 210, 255), k_ink);
  }
}

void wordmark(Pic* p, float cx, int y, int w, int h) { chrome(p, "VORLANTE", cx, y, w, h, 300.0f); }

// --- bank 1

void logo_first(Pic* p) {
  // "KMB presents" on black: the logo is drawn on a black screen.
  pic_fill_rect(p, 0, 0, p->w, p->h, pic_rgba(0, 0, 0));
  chrome(p, "KMB", p->w / 2.0f, 52, 300, 110, 200.0f);
  pic_fill_rect(p, p->w / 2 - 120, 172, 240, 2, pic_rgba(120, 200, 255));
  int size = pic_fit_size(PIC_SANS, "presents", 220, 40, 40);
  pic_text(p, PIC_SANS, size, p->w / 2.0f, 214, "presents", pic_rgba(220, 230, 255), PIC_CENTRE);
}

void logo_emblem(Pic* p) {
  pic_fill_rect(p, 0, 0, p->w, p->h, pic_rgba(0, 0, 0));
  for (int r = 0; r < 8; r++) pic_circle(p, 150, 128, 110.0f - r * 8, pic_hsv(300, 0.8f, 0.6f, 10));
  emblem(p, 150, 128, 90);
  wordmark(p, 370, 92, 250, 64);
  int size = pic_fit_size(PIC_SANS_BOLD, "DANCE TO THE BEAT", 220, 22, 22);
  pic_text(p, PIC_SANS_BOLD, size, 370, 186, "DANCE TO THE BEAT", pic_rgba(120, 230, 255), PIC_CENTRE);
}

void key_stage(Pic* p) {
  stage(p, 250, 0.62f);
  for (int r = 0; r < 10; r++) pic_circle(p, 320, 190, 170.0f - r * 12, pic_hsv(310, 0.7f, 1.0f, 9));
  emblem(p, 320, 190, 120);
  wordmark(p, 320, 330, 520, 80);
}

void key_mat(Pic* p) {
  stage(p, 280, 0.55f);
  mat(p, 200, 240, 92);
  wordmark(p, 460, 120, 300, 70);
  chrome(p, "STEP ON THE ARROWS", 460, 210, 300, 34, 190.0f);
  chrome(p, "FEEL THE MUSIC", 460, 256, 300, 34, 330.0f);
}

void key_arrows(Pic* p) {
  stage(p, 235, 0.7f);
  // Arrows rising in four lanes, fading as they climb.
  for (int lane = 0; lane < 4; lane++)
    for (int k = 0; k < 5; k++) {
      float s = 64, x = 160 + lane * 84.0f, y = 300 - k * 70.0f - (lane % 2) * 30;
      Pic a = pic_new(64, 64, 0);
      int dir = lane == 0 ? 0 : lane == 1 ? 1 : lane == 2 ? 2 : 3;
      pic_arrow(&a, 0, 0, s, dir, lane == 0 || lane == 3 ? pic_rgba(255, 90, 170) : pic_rgba(90, 210, 255), k_ink);
      for (u32& c : a.px) c = pic_fade(c, static_cast<u32>(255 - k * 40));
      pic_blit(p, a, static_cast<int>(x), static_cast<int>(y));
    }
  for (int lane = 0; lane < 4; lane++)
    pic_round_frame(p, 156 + lane * 84.0f, 24, 72, 72, 12, 3, pic_rgba(255, 255, 255, 150));
  wordmark(p, 320, 380, 460, 56);
}

// The title backdrop: its top-left 5 x 9 cells of 32 hold the banner
// strip's place badges (row 0), its kind marks (rows 1 to 3: kinds 2, 3
// and 1) and star badges; the rest is a stage under spotlights.
void title_back(Pic* p) {
  stage(p, 245, 0.66f);
  for (int k = 0; k < 3; k++) pic_circle(p, 470.0f + k * 40, 120, 160.0f - k * 40, pic_hsv(300 + 30 * k, 0.7f, 1.0f, 14));
  pic_round_rect(p, 0, 0, 160, 288, 0, pic_rgba(6, 8, 30, 160));
  const u32 k_place[5] = {pic_rgba(255, 210, 60), pic_rgba(210, 215, 230), pic_rgba(220, 140, 70),
                          pic_rgba(120, 200, 255), pic_rgba(170, 130, 255)};
  for (int i = 0; i < 45; i++) {
    int c = i % 5, r = i / 5;
    float x = c * 32.0f, y = r * 32.0f, cx = x + 16, cy = y + 16;
    if (r == 0) {
      pic_circle(p, cx, cy, 15, k_ink);
      pic_circle(p, cx, cy, 13, k_place[c]);
      pic_text(p, PIC_SANS_BOLD, 18, cx, cy + 7, std::to_string(c + 1), k_ink, PIC_CENTRE);
    } else if (r <= 3) {
      // Kind marks: 1 a song (note), 2 a course (C), 3 a nonstop course (N).
      const char* mark = r == 3 ? "\xe2\x99\xaa" : r == 1 ? "C" : "N";
      u32 col = r == 3 ? pic_rgba(255, 110, 190) : r == 1 ? pic_rgba(90, 220, 140) : pic_rgba(255, 170, 60);
      pic_round_rect(p, x + 2, y + 2, 28, 28, 7, k_ink);
      pic_round_rect(p, x + 4, y + 4, 24, 24, 6, col);
      pic_text(p, PIC_SANS_BOLD, 18, cx, cy + 7, mark, k_ink, PIC_CENTRE);
    } else {
      pic_star(p, cx, cy, 13, k_ink);
      pic_star(p, cx, cy, 11, pic_hsv(40.0f * i, 0.6f, 1.0f));
    }
  }
}

// The front-end backdrop (resident 19) with the cells the ranking cuts
// from it: the list titles and subtitles stacked in the middle of its
// upper half, where the other screens' middle panels cover them, and the
// five place plates along the bottom, under the other screens' frame
// band. Every cell reads at full
// strength: the ranking draws them as they are.
void rank_back(Pic* p, const SpriteDef& d) {
  SpriteDef plain = d;
  plain.art = "stage";
  plain.cells.clear();
  sprite_finish_draw(plain, p, 0);
  const u32 k_place[5] = {pic_rgba(255, 205, 60), pic_rgba(205, 215, 235), pic_rgba(225, 140, 70),
                          pic_rgba(110, 200, 255), pic_rgba(175, 135, 255)};
  int place = 0;
  for (const SpriteCell& c : d.cells) {
    if (c.h == 40) {
      // A place plate: a metal plate with its place, outlined dark.
      u32 col = k_place[place++ % 5];
      pic_panel(p, c.x + 1.0f, c.y + 1.0f, c.w - 2.0f, c.h - 2.0f, 9, pic_mix(col, k_white, 0.45f),
                pic_mix(col, pic_rgba(40, 20, 10), 0.35f), k_ink);
      int size = pic_fit_size(PIC_SANS_BOLD, c.label, c.w - 10, c.h - 8, 26);
      pic_text_outlined(p, PIC_SANS_BOLD, size, c.x + c.w / 2.0f, c.y + (c.h + size * 0.72f) / 2.0f, c.label, k_white,
                        k_ink, 2, PIC_CENTRE);
    } else if (c.h == 24) {
      // A list title: gold letters outlined dark, as tall as the cell allows.
      pic_round_rect(p, c.x + 1.0f, c.y + 1.0f, c.w - 2.0f, c.h - 2.0f, 6, pic_rgba(6, 8, 34, 200));
      int size = pic_fit_size(PIC_SANS_BOLD, c.label, c.w - 16, c.h + 6, 30);
      pic_text_outlined(p, PIC_SANS_BOLD, size, c.x + c.w / 2.0f, c.y + (c.h + size * 0.72f) / 2.0f, c.label,
                        pic_rgba(255, 215, 90), k_ink, 2, PIC_CENTRE);
    } else {
      pic_round_rect(p, c.x + 40.0f, c.y + 1.0f, c.w - 80.0f, c.h - 2.0f, 5, pic_rgba(6, 8, 34, 200));
      int size = pic_fit_size(PIC_SANS_BOLD, c.label, c.w - 90, c.h + 2, 16);
      pic_text(p, PIC_SANS_BOLD, size, c.x + c.w / 2.0f, c.y + (c.h + size * 0.72f) / 2.0f, c.label,
               pic_rgba(170, 225, 255), PIC_CENTRE);
    }
  }
}

// The title logo's upper half (picture 50): the emblem and the word. It
// stands at the screen's upper left; the lower half (49) overlaps its
// lower right corner, which stays clear.
void title_upper(Pic* p) {
  for (int r = 0; r < 6; r++) pic_circle(p, 180, 84, 84.0f - r * 8, pic_hsv(300, 0.8f, 1.0f, 12));
  emblem(p, 180, 84, 70);
  wordmark(p, 180, 164, 340, 64);
}

// The lower half (picture 49): the tagline on a lit band and the arrows,
// clear at its top left where the word of the upper half ends.
void title_lower(Pic* p) {
  float band[8] = {80, 100, 352, 84, 346, 164, 74, 180};
  pic_polygon(p, band, 4, pic_rgba(20, 10, 60, 210));
  pic_line(p, 80, 100, 352, 84, 3, pic_rgba(120, 230, 255));
  pic_line(p, 74, 180, 346, 164, 3, pic_rgba(255, 90, 200));
  chrome(p, "DANCE TO THE BEAT", 213, 112, 250, 40, 190.0f);
  for (int k = 0; k < 4; k++)
    pic_arrow(p, 130.0f + k * 46, 184, 34, k, k == 0 || k == 3 ? pic_rgba(255, 90, 170) : pic_rgba(90, 210, 255), k_ink);
}

// Resident 38: the caption over the camera play demonstration.
void camera_caption(Pic* p) {
  pic_panel(p, 1, 1, p->w - 2.0f, p->h - 2.0f, 8, pic_rgba(255, 90, 190, 230), pic_rgba(120, 20, 110, 230),
            pic_rgba(255, 220, 250));
  pic_circle(p, 18, p->h / 2.0f, 9, k_ink);
  pic_circle(p, 18, p->h / 2.0f, 6, pic_rgba(120, 230, 255));
  chrome(p, "DANCE WITH THE CAMERA!", p->w / 2.0f + 10, 4, p->w - 44, p->h - 8, 190.0f, 1);
}

// --- the opening's pack: the safety card and the publisher's mark

void safety(Pic* p) {
  pic_fill_rect(p, 0, 0, p->w, p->h, pic_rgba(0, 0, 0));
  pic_round_frame(p, 8, 8, p->w - 16.0f, p->h - 16.0f, 14, 3, pic_rgba(255, 200, 60));
  chrome(p, "BEFORE YOU DANCE", p->w / 2.0f, 22, 400, 36, 40.0f);
  const char* k_lines[4] = {"Clear the space around the mat.", "Keep children and pets away while you play.",
                            "Take a break every hour,", "and stop if you feel tired or unwell."};
  // One size for every line: the size the longest allows.
  int size = 24;
  for (const char* line : k_lines) size = std::min(size, pic_fit_size(PIC_SANS, line, p->w - 60, 24, 24));
  for (int i = 0; i < 4; i++)
    pic_text(p, PIC_SANS, size, p->w / 2.0f, 100.0f + i * 34, k_lines[i], pic_rgba(230, 235, 255), PIC_CENTRE);
}

void publisher(Pic* p) {
  pic_fill_rect(p, 0, 0, p->w, p->h, pic_rgba(0, 0, 0));
  pic_ring(p, p->w / 2.0f, 100, 62, 8, pic_rgba(120, 200, 255));
  chrome(p, "KMB", p->w / 2.0f, 72, 110, 56, 200.0f);
  int size = pic_fit_size(PIC_SANS, "KMB ENTERTAINMENT", 300, 26, 26);
  pic_text(p, PIC_SANS, size, p->w / 2.0f, 204, "KMB ENTERTAINMENT", pic_rgba(220, 230, 255), PIC_CENTRE);
}

// --- the card load screens' window pictures

void card_window(Pic* p, const std::string& title) {
  pic_panel(p, 2, 2, p->w - 4.0f, p->h - 4.0f, 16, pic_rgba(30, 50, 120, 230), pic_rgba(10, 14, 50, 230),
            pic_rgba(160, 210, 255));
  pic_fill_rect(p, 16, 42, p->w - 32, 2, pic_rgba(160, 210, 255, 200));
  chrome(p, title, p->w / 2.0f, 10, p->w - 40, 28, 200.0f);
  // A memory card in the lower corner.
  float x = p->w - 70.0f, y = p->h - 80.0f;
  pic_round_rect(p, x, y, 44, 56, 5, pic_rgba(30, 30, 40));
  pic_round_rect(p, x + 4, y + 4, 36, 20, 3, pic_rgba(120, 200, 255));
  for (int k = 0; k < 5; k++) pic_fill_rect(p, static_cast<int>(x) + 6 + k * 7, static_cast<int>(y) + 44, 4, 8, pic_rgba(230, 190, 80));
}

} // namespace

bool attract_art_known(const std::string& name) {
  return name == "rank_back" || name == "logo_first" || name == "logo_emblem" || name == "key_stage" || name == "key_mat" ||
         name == "key_arrows" || name == "title_back" || name == "title_upper" || name == "title_lower" || name == "safety" || name == "publisher" || name == "card_system" ||
         name == "card_library" || name == "card_workout" || name == "camera_caption";
}

bool attract_art_draw(const SpriteDef& d, Pic* p) {
  const std::string& a = d.art;
  if (a == "rank_back") rank_back(p, d);
  else if (a == "logo_first") logo_first(p);
  else if (a == "logo_emblem") logo_emblem(p);
  else if (a == "key_stage") key_stage(p);
  else if (a == "key_mat") key_mat(p);
  else if (a == "key_arrows") key_arrows(p);
  else if (a == "title_back") title_back(p);
  else if (a == "title_upper") title_upper(p);
  else if (a == "title_lower") title_lower(p);
  else if (a == "safety") safety(p);
  else if (a == "publisher") publisher(p);
  else if (a == "card_system") card_window(p, "SYSTEM DATA");
  else if (a == "card_library") card_window(p, "EDIT LIBRARY");
  else if (a == "card_workout") card_window(p, "WORKOUT DATA");
  else if (a == "camera_caption") camera_caption(p);
  else return false;
  return true;
}
