// The select screen's pictures: a night stage under coloured spotlights
// with its overlay and heading strip, the message panel, the mode icons,
// the window, arrows and zoom frame, the nine game titles and the nine
// scenes on the game icons, the buttons with their words, and the rule
// pictures.
#include "tools/mkmgsel/mgsel_art.h"

#include "src/CS/minigame/mg_sel_file.h" // the slots

#include <cmath>
#include <string>

namespace {

// Paints the select screen's pictures in code and hands them back as one vector indexed by slot.
// mgsel_pictures calls one painter per picture, and each returns a new Pic that is moved into its
// slot. Painters work from back to front, so the order of calls decides what covers what. Helpers
// such as spotlight, person, runner, caterpillar and draw_pad draw into a Pic the caller owns.
// Nothing depends on the clock or on outside input, so repeated runs paint the same scenes.
constexpr u32 WHITE = pic_rgba(255, 255, 255), BLACK = pic_rgba(0, 0, 0), INK = pic_rgba(20, 16, 40);
constexpr u32 GOLD = pic_rgba(255, 214, 90), NAVY = pic_rgba(24, 30, 80);
constexpr float PI = 3.14159265f;

// A soft cone of light from (x, 0) spreading to width w at the floor.
void spotlight(Pic* p, float x, float top_w, float floor_y, float spread, u32 colour) {
  // Rows are limited to the picture but columns are not. The beam at x 90 with spread 130 reaches
  // about column -8 near the floor, so pic_plot has to accept positions outside the picture.
  for (int y = 0; y < static_cast<int>(floor_y) && y < p->h; y++) {
    float t = static_cast<float>(y) / floor_y;
    float half = top_w / 2 + spread * t;
    // The beam leans right as it falls, by 0.3 of the spread at the floor: 39 pixels for a spread
    // of 130. The pool below uses the same offset, and the two must change together.
    float cx = x + (spread * 0.3f) * t;
    for (int px = static_cast<int>(cx - half); px <= static_cast<int>(cx + half); px++) {
      float d = std::fabs(static_cast<float>(px) - cx) / half;
      // Strength is full on the axis and falls to zero at the beam's edge, while the axis itself
      // fades from 0.55 at the lamp to 0.20 at the floor. Rounding the first column down can put d
      // above 1, and the test below drops that negative value.
      float a = (1 - d * d) * (0.55f - 0.35f * t);
      if (a > 0) pic_plot(p, px, y, colour, a);
    }
  }
  // A soft oval pool where the beam meets the floor.
  float px0 = x + spread * 0.3f, rx = spread * 0.8f, ry = spread * 0.18f;
  // The pool is an ellipse around the floor line, so it runs past the beam's last row: for spread
  // 130 it is 104 wide and about 23 high on either side of its centre.
  for (int y = static_cast<int>(floor_y - ry); y <= static_cast<int>(floor_y + ry); y++)
    for (int px = static_cast<int>(px0 - rx); px <= static_cast<int>(px0 + rx); px++) {
      float dx = (static_cast<float>(px) - px0) / rx, dy = (static_cast<float>(y) - floor_y) / ry;
      float d = dx * dx + dy * dy;
      // d is the squared distance, so no root is needed. The pool is blended over the beam already
      // drawn, which makes the overlap brighter than either alone.
      if (d < 1) pic_plot(p, px, y, colour, 0.35f * (1 - d));
    }
}

Pic backdrop() {
  Pic p = pic_new(640, 448);
  pic_gradient(&p, 0, 0, 640, 300, pic_rgba(8, 6, 30), pic_rgba(46, 20, 70));
  // Stars over the stage.
  u32 seed = 12345;
  // A small generator with a fixed seed puts the stars in the same places on every run. The u32
  // product wraps, which the method relies on, and the shift drops the low bits because they
  // repeat after few steps.
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (int i = 0; i < 90; i++) {
    // Heights stay below 210, so star centres keep clear of the curtain that starts at row 220.
    // Changing the number or order of next() calls moves all later stars.
    float x = static_cast<float>(next() % 640), y = static_cast<float>(next() % 210);
    pic_circle(&p, x, y, i % 7 == 0 ? 1.6f : 0.8f, pic_rgba(255, 255, 230, 200));
  }
  // The stage: a floor in perspective with its boards and front edge.
  float floor[8] = {0, 300, 640, 300, 640, 448, 0, 448};
  pic_polygon(&p, floor, 4, pic_rgba(60, 34, 40));
  for (int k = 0; k <= 16; k++) {
    float x0 = 320 + (static_cast<float>(k) - 8) * 30, x1 = 320 + (static_cast<float>(k) - 8) * 90;
    pic_line(&p, x0, 300, x1, 448, 1.2f, pic_rgba(40, 20, 26));
  }
  // The strip is drawn after the boards, so it covers their upper ends and the join between the
  // sky and the floor at row 300.
  pic_fill_rect(&p, 0, 296, 640, 6, pic_rgba(150, 110, 60));
  // The back curtain's folds.
  for (int k = 0; k < 32; k++)
    pic_fill_rect(&p, k * 20, 220, 10, 76, pic_rgba(90, 16, 40, static_cast<u32>(k % 2 ? 140 : 90)));
  // The beams come after the floor and curtain because they tint what is already there. Their x
  // values must match the list of lamps below.
  spotlight(&p, 90, 14, 360, 130, pic_rgba(255, 80, 120));
  spotlight(&p, 250, 14, 380, 110, pic_rgba(90, 200, 255));
  spotlight(&p, 400, 14, 380, 110, pic_rgba(255, 230, 90));
  spotlight(&p, 560, 14, 360, 130, pic_rgba(130, 255, 140));
  // The lamps on their bar.
  pic_fill_rect(&p, 0, 0, 640, 10, pic_rgba(30, 30, 40));
  // The lamps come last and hide the tops of the beams, which are 14 wide against the lamp's 28.
  for (float x : {90.0f, 250.0f, 400.0f, 560.0f}) pic_round_rect(&p, x - 14, 2, 28, 18, 5, pic_rgba(200, 200, 210));
  return p;
}

Pic overlay() {
  Pic p = pic_new(640, 448);
  // A vignette darkening the corners, and a haze of light under the lamps.
  for (int y = 0; y < 448; y++)
    for (int x = 0; x < 640; x++) {
      // Both distances are scaled to 1 at the picture's edge, so the darkening follows an oval
      // that fits the screen's shape instead of a circle.
      float dx = (static_cast<float>(x) - 320) / 320, dy = (static_cast<float>(y) - 224) / 224;
      float d = std::sqrt(dx * dx + dy * dy);
      // Nothing is drawn within 0.8 of the way out. The middle of a side, at d = 1, gets 0.28; a
      // corner, at about 1.41, comes to 0.86 and is held at 0.85.
      float a = d > 0.8f ? (d - 0.8f) * 1.4f : 0;
      if (a > 0) pic_plot(&p, x, y, BLACK, a > 0.85f ? 0.85f : a);
    }
  pic_gradient(&p, 0, 0, 640, 60, pic_rgba(255, 240, 220, 70), pic_rgba(255, 240, 220, 0));
  return p;
}

Pic label() {
  Pic p = pic_new(320, 40);
  pic_panel(&p, 0, 2, 318, 36, 10, pic_rgba(250, 120, 60), pic_rgba(190, 40, 90), pic_rgba(255, 230, 160));
  pic_text_outlined(&p, PIC_SANS_BOLD, 26, 160, 30, "MINI GAMES", WHITE, INK, 2, PIC_CENTRE);
  return p;
}

Pic mes_panel() {
  Pic p = pic_new(610, 104);
  pic_panel(&p, 1, 1, 608, 102, 14, pic_rgba(20, 26, 70, 220), pic_rgba(10, 10, 40, 230), pic_rgba(140, 160, 255));
  return p;
}

// The position comes from the picture's own size, so the words on both mode icons sit centred on
// the same line, 12 pixels above the bottom edge.
void caption(Pic* p, const std::string& s, u32 c) {
  pic_text_outlined(p, PIC_SANS_BOLD, 17, static_cast<float>(p->w) / 2, static_cast<float>(p->h) - 12, s, c, INK, 2,
                    PIC_CENTRE);
}

Pic mode_camera() {
  Pic p = pic_new(200, 150);
  pic_panel(&p, 2, 2, 196, 146, 18, pic_rgba(90, 170, 255), pic_rgba(30, 70, 170), WHITE);
  // A round camera on its stand, its lens and light.
  pic_round_rect(&p, 60, 30, 80, 62, 24, pic_rgba(235, 235, 245));
  pic_circle(&p, 100, 61, 22, pic_rgba(40, 40, 60));
  pic_circle(&p, 100, 61, 13, pic_rgba(70, 110, 200));
  pic_circle(&p, 94, 55, 4, pic_rgba(230, 240, 255));
  pic_circle(&p, 128, 38, 4, pic_rgba(255, 60, 60));
  pic_fill_rect(&p, 94, 92, 12, 14, pic_rgba(200, 200, 210));
  pic_round_rect(&p, 72, 104, 56, 8, 4, pic_rgba(200, 200, 210));
  caption(&p, "WITH CAMERA", WHITE);
  return p;
}

// All offsets are multiplied by s around (cx, cy), so one drawing serves the large mode icon at
// 1.4 and the rule pictures at 0.45 and 0.3.
void draw_pad(Pic* p, float cx, float cy, float s, u32 body) {
  pic_round_rect(p, cx - 46 * s, cy - 18 * s, 92 * s, 36 * s, 16 * s, body);
  pic_circle(p, cx - 40 * s, cy + 12 * s, 16 * s, body);
  pic_circle(p, cx + 40 * s, cy + 12 * s, 16 * s, body);
  // pic_fill_rect takes whole pixels, so the cross loses its fractions: at scale 0.45 an arm 7
  // thick becomes 3.15 and is drawn 3 thick. The other shapes keep their fractions.
  pic_fill_rect(p, static_cast<int>(cx - 36 * s), static_cast<int>(cy - 4 * s), static_cast<int>(20 * s),
                static_cast<int>(7 * s), INK);
  pic_fill_rect(p, static_cast<int>(cx - 29.5f * s), static_cast<int>(cy - 11 * s), static_cast<int>(7 * s),
                static_cast<int>(21 * s), INK);
  const u32 face[4] = {pic_rgba(60, 200, 120), pic_rgba(240, 80, 90), pic_rgba(90, 130, 240), pic_rgba(230, 120, 220)};
  const float fx[4] = {0, 9, 0, -9}, fy[4] = {-9, 0, 9, 0};
  for (int k = 0; k < 4; k++) pic_circle(p, cx + 28 * s + fx[k] * s, cy + fy[k] * s, 4.2f * s, face[k]);
}

Pic mode_pad() {
  Pic p = pic_new(200, 150);
  pic_panel(&p, 2, 2, 196, 146, 18, pic_rgba(255, 170, 80), pic_rgba(200, 70, 40), WHITE);
  draw_pad(&p, 100, 66, 1.4f, pic_rgba(230, 230, 238));
  caption(&p, "WITH CONTROLLER", WHITE);
  return p;
}

Pic window() {
  Pic p = pic_new(64, 64);
  pic_panel(&p, 1, 1, 62, 62, 12, pic_rgba(30, 40, 100, 236), pic_rgba(14, 16, 50, 240), pic_rgba(170, 190, 255));
  pic_round_frame(&p, 4, 4, 56, 56, 9, 1.2f, pic_rgba(255, 220, 120, 160));
  return p;
}

Pic arrow(int dir) {
  Pic p = pic_new(48, 64);
  // The right arrow mirrors the left one in a width of 48: tip 6 becomes 42 and back 40 becomes 8.
  // Any dir other than 0 points right.
  float tip = dir == 0 ? 6.0f : 42.0f, back = dir == 0 ? 40.0f : 8.0f;
  float xy[6] = {tip, 32, back, 6, back, 58};
  pic_polygon(&p, xy, 3, pic_rgba(40, 20, 10, 160));
  // The gold triangle is drawn inside the dark one to leave a rim. For the left arrow the tip
  // moves from 6 to 11 and the back from 40 to 37, so the signs flip with the direction.
  float in[6] = {tip + (dir == 0 ? 5.0f : -5.0f), 32, back + (dir == 0 ? -3.0f : 3.0f), 12,
                 back + (dir == 0 ? -3.0f : 3.0f), 52};
  pic_polygon(&p, in, 3, GOLD);
  return p;
}

Pic zoom_frame() {
  Pic p = pic_new(320, 240);
  pic_round_rect(&p, 0, 0, 320, 240, 14, pic_rgba(40, 44, 70));
  pic_round_frame(&p, 3, 3, 314, 234, 12, 3, GOLD);
  // The black opening leaves 15 pixels at the left, right and top, and 25 at the bottom, where the
  // words go.
  pic_fill_rect(&p, 15, 15, 290, 200, BLACK);
  pic_text(&p, PIC_SANS_BOLD, 12, 160, 232, "LIVE CAMERA", WHITE, PIC_CENTRE);
  return p;
}

Pic rule_icon() {
  Pic p = pic_new(32, 24);
  pic_circle(&p, 12, 12, 10, GOLD);
  pic_text(&p, PIC_SANS_BOLD, 15, 12, 18, "?", INK, PIC_CENTRE);
  return p;
}

Pic title(const std::string& s, u32 top, u32 bottom) {
  Pic p = pic_new(320, 48);
  pic_panel(&p, 2, 4, 316, 40, 12, top, bottom, WHITE);
  // The letter size is worked out from each string, so a short title and a long one need not share
  // a size on the same panel.
  int size = pic_fit_size(PIC_SANS_BOLD, s, 290, 34, 30);
  pic_text_outlined(&p, PIC_SANS_BOLD, size, 160, 36, s, WHITE, INK, 2, PIC_CENTRE);
  return p;
}

// Scenes on the game icons.
Pic scene_base(u32 sky0, u32 sky1) {
  // The scenes share this size, and scene_frame has the matching numbers written out, so a new
  // size has to be set in both.
  Pic p = pic_new(240, 176);
  pic_gradient(&p, 0, 0, 240, 176, sky0, sky1);
  return p;
}
// Scenes call this last, so the white border covers whatever reaches the edge.
void scene_frame(Pic* p) { pic_round_frame(p, 1, 1, 238, 174, 10, 3, WHITE); }

// (cx, cy) is a point low on the body, not the feet: the head's centre lies 34 above it and the
// feet 38 below, times s. With s 1.3 and cy 110 the feet come to about row 159.
void person(Pic* p, float cx, float cy, float s, u32 shirt, bool arms_up) {
  pic_circle(p, cx, cy - 34 * s, 10 * s, pic_rgba(250, 210, 170));
  pic_round_rect(p, cx - 11 * s, cy - 22 * s, 22 * s, 34 * s, 6 * s, shirt);
  // Raised hands end 40 above the origin, higher than the head's centre; lowered ones end 4 above
  // it.
  float ay = arms_up ? -40.0f : -4.0f;
  pic_line(p, cx - 9 * s, cy - 18 * s, cx - 26 * s, cy + ay * s, 5 * s, pic_rgba(250, 210, 170));
  pic_line(p, cx + 9 * s, cy - 18 * s, cx + 26 * s, cy + ay * s, 5 * s, pic_rgba(250, 210, 170));
  pic_line(p, cx - 6 * s, cy + 10 * s, cx - 12 * s, cy + 38 * s, 6 * s, NAVY);
  pic_line(p, cx + 6 * s, cy + 10 * s, cx + 12 * s, cy + 38 * s, 6 * s, NAVY);
}

Pic scene_blocks() {
  Pic p = scene_base(pic_rgba(20, 20, 60), pic_rgba(60, 40, 120));
  pic_frame_rect(&p, 70, 10, 100, 156, 3, pic_rgba(200, 200, 255));
  const u32 c[5] = {pic_rgba(240, 80, 80), pic_rgba(80, 200, 240), pic_rgba(250, 210, 60), pic_rgba(120, 230, 110),
                    pic_rgba(220, 120, 240)};
  // Each pair is column and row in a grid of 5 by 8, with row 7 at the bottom. Cell {4, 7} lies at
  // x 150, y 147.5 and still fits inside the frame, which ends at 170 and 166.
  const int cells[][2] = {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {0, 6}, {1, 6}, {3, 6}, {4, 6}, {0, 5}, {4, 5}};
  int k = 0;
  // Colours follow the order of the list and start again after five, so reordering the cells
  // recolours the pile.
  for (auto& q : cells) pic_round_rect(&p, 74 + q[0] * 19.0f, 18 + q[1] * 18.5f, 17, 17, 3, c[(k++) % 5]);
  for (auto q : {std::pair<int, int>{2, 1}, {2, 2}, {3, 2}, {2, 3}})
    pic_round_rect(&p, 74 + q.first * 19.0f, 18 + q.second * 18.5f, 17, 17, 3, c[4]);
  scene_frame(&p);
  return p;
}

void palm(Pic* p, float x, float ground) {
  pic_line(p, x, ground, x + 10, ground - 100, 9, pic_rgba(130, 80, 40));
  for (int k = 0; k < 6; k++) {
    // The six leaves fan from 0.1 to 0.9 of a half turn. The outer ones end about 7 pixels below
    // the crown and the middle ones about 7 above it, because the added 14 pulls all the tips
    // down.
    float a = PI * (0.1f + 0.16f * static_cast<float>(k));
    pic_line(p, x + 10, ground - 100, x + 10 - 42 * std::cos(a), ground - 100 - 22 * std::sin(a) + 14, 7,
             pic_rgba(40, 160, 60));
  }
}

Pic scene_coconuts() {
  Pic p = scene_base(pic_rgba(120, 200, 255), pic_rgba(255, 230, 170));
  pic_fill_rect(&p, 0, 150, 240, 26, pic_rgba(240, 210, 140));
  palm(&p, 30, 152);
  palm(&p, 190, 152);
  for (auto c : {std::pair<float, float>{90, 40}, {140, 80}, {110, 110}}) {
    pic_circle(&p, c.first, c.second, 9, pic_rgba(110, 70, 30));
    pic_circle(&p, c.first - 3, c.second - 3, 2, pic_rgba(60, 30, 10));
  }
  pic_round_rect(&p, 92, 136, 56, 20, 6, pic_rgba(180, 120, 60));
  pic_frame_rect(&p, 92, 136, 56, 20, 2, pic_rgba(110, 70, 30));
  scene_frame(&p);
  return p;
}

Pic scene_frost() {
  Pic p = scene_base(pic_rgba(90, 140, 200), pic_rgba(200, 230, 255));
  // The person has to be drawn before the frost, which is blended over the figure outside the
  // clear patch.
  person(&p, 120, 110, 1.3f, pic_rgba(240, 90, 60), true);
  // The frost over the pane, wiped clear in an arc around the hands.
  for (int y = 0; y < 176; y++)
    for (int x = 0; x < 240; x++) {
      float dx = static_cast<float>(x) - 120, dy = static_cast<float>(y) - 70;
      // The clear patch is an ellipse 70 wide and 40 high on either side of (120, 70), as 4900 and
      // 1600 are those squares. The raised hands, near x 86 and 154 at row 58, fall inside it.
      if (dx * dx / 4900 + dy * dy / 1600 < 1) continue;
      // The sine moves the frost's strength between 0.30 and 0.80, giving streaks that are the
      // same on every run.
      float n = 0.55f + 0.25f * std::sin(static_cast<float>(x * 13 + y * 7) * 0.37f);
      pic_plot(&p, x, y, pic_rgba(235, 245, 255), n);
    }
  for (int k = 0; k < 10; k++) {
    // Multiplying and taking the remainder scatters the crystals without a random source: k = 5
    // gives x 14 + 53 = 67 and y 12 + 35 = 47.
    float x = static_cast<float>(14 + (k * 53) % 212), y = static_cast<float>(12 + (k * 37) % 150);
    for (int a = 0; a < 3; a++) {
      // Three strokes a third of a half turn apart, each crossing the centre, make a crystal with
      // six points.
      float t = PI * static_cast<float>(a) / 3;
      pic_line(&p, x - 6 * std::cos(t), y - 6 * std::sin(t), x + 6 * std::cos(t), y + 6 * std::sin(t), 1, WHITE);
    }
  }
  pic_frame_rect(&p, 6, 6, 228, 164, 4, pic_rgba(200, 210, 230));
  scene_frame(&p);
  return p;
}

Pic scene_targets() {
  Pic p = scene_base(pic_rgba(40, 20, 80), pic_rgba(120, 40, 120));
  person(&p, 120, 112, 1.3f, pic_rgba(60, 180, 240), true);
  for (float x : {62.0f, 178.0f}) {
    pic_ring(&p, x, 48, 20, 4, GOLD);
    pic_ring(&p, x, 48, 10, 3, pic_rgba(255, 120, 80));
    pic_circle(&p, x, 48, 8, pic_rgba(250, 210, 170));
  }
  scene_frame(&p);
  return p;
}

Pic scene_stars() {
  Pic p = scene_base(pic_rgba(10, 10, 40), pic_rgba(50, 20, 90));
  for (int k = 0; k < 14; k++) {
    float x = static_cast<float>(16 + (k * 61) % 208), y = static_cast<float>(14 + (k * 43) % 120);
    // Radii go 5, 7, 9, 11 and repeat, while the hue steps by 40 degrees and returns to the first
    // colour at the tenth star.
    pic_star(&p, x, y, static_cast<float>(5 + k % 4 * 2), pic_hsv(static_cast<float>(k * 40 % 360), 0.5f, 1));
  }
  person(&p, 120, 116, 1.3f, pic_rgba(250, 200, 60), false);
  scene_frame(&p);
  return p;
}

// The runner faces right and has no scale or direction argument, so its offsets are in pixels
// wherever it is used.
void runner(Pic* p, float x, float y, u32 shirt) {
  pic_circle(p, x + 4, y - 30, 8, pic_rgba(250, 210, 170));
  pic_line(p, x, y - 20, x - 4, y, 9, shirt);
  pic_line(p, x - 4, y, x - 18, y + 18, 5, NAVY);
  pic_line(p, x - 4, y, x + 14, y + 14, 5, NAVY);
  pic_line(p, x - 1, y - 16, x + 16, y - 22, 4, pic_rgba(250, 210, 170));
  pic_line(p, x - 1, y - 16, x - 16, y - 6, 4, pic_rgba(250, 210, 170));
}

Pic scene_track(int runners) {
  Pic p = scene_base(pic_rgba(120, 190, 250), pic_rgba(250, 230, 200));
  pic_fill_rect(&p, 0, 70, 240, 24, pic_rgba(90, 100, 130));
  pic_fill_rect(&p, 0, 94, 240, 82, pic_rgba(200, 80, 60));
  for (int k = 0; k < 4; k++) pic_fill_rect(&p, 0, 96 + k * 20, 240, 2, WHITE);
  pic_fill_rect(&p, 200, 94, 5, 82, WHITE);
  // A single runner is placed at row 122; with two, the first moves up to 112 to make room for the
  // second at 150.
  runner(&p, 90, runners == 1 ? 122 : 112, pic_rgba(240, 70, 60));
  if (runners == 2) runner(&p, 130, 150, pic_rgba(60, 120, 240));
  scene_frame(&p);
  return p;
}

void caterpillar(Pic* p, float x, float y, int len, u32 body, int dir) {
  // Segments are drawn from tail to head so that the head lies on top. They are 14 apart with
  // radius 9, so neighbours overlap. The tail trails away from dir: six segments with the head at
  // 150 facing right end at x 80.
  for (int k = len - 1; k >= 0; k--)
    pic_circle(p, x - static_cast<float>(dir * k) * 14, y + 4 * std::sin(static_cast<float>(k)), 9,
               k == 0 ? pic_mix(body, WHITE, 0.2f) : body);
  pic_circle(p, x + static_cast<float>(dir) * 3, y - 3, 2.5f, INK);
}

Pic scene_meadow(int worms) {
  Pic p = scene_base(pic_rgba(140, 220, 120), pic_rgba(70, 160, 70));
  for (int k = 0; k < 7; k++) {
    float x = static_cast<float>(24 + (k * 71) % 196), y = static_cast<float>(24 + (k * 47) % 130);
    float leaf[8] = {x - 8, y, x, y - 6, x + 8, y, x, y + 6};
    pic_polygon(&p, leaf, 4, pic_rgba(40, 130, 40));
  }
  caterpillar(&p, 150, 70, 6, pic_rgba(250, 200, 40), 1);
  // The second one has dir -1, so it faces left and its tail runs right, from 80 to 136.
  if (worms == 2) caterpillar(&p, 80, 130, 5, pic_rgba(230, 90, 200), -1);
  pic_frame_rect(&p, 5, 5, 230, 166, 3, pic_rgba(120, 80, 40));
  scene_frame(&p);
  return p;
}

// A button with its word.
Pic button(int kind, const std::string& word) {
  Pic p = pic_new(96, 24);
  pic_round_rect(&p, 0, 0, 96, 24, 11, pic_rgba(10, 10, 30, 170));
  pic_circle(&p, 12, 12, 10, pic_rgba(240, 240, 245));
  // The kinds follow the order of the words in mgsel_pictures and of the slots from
  // MGTEX_BU_CROSS. A kind outside 0 to 6 leaves the disc blank.
  switch (kind) {
    case 0: // cross
      pic_line(&p, 7, 7, 17, 17, 2.4f, pic_rgba(60, 110, 230));
      pic_line(&p, 17, 7, 7, 17, 2.4f, pic_rgba(60, 110, 230));
      break;
    case 1: pic_ring(&p, 12, 12, 5.5f, 2.2f, pic_rgba(230, 60, 70)); break;
    case 2: pic_frame_rect(&p, 7, 7, 10, 10, 2, pic_rgba(220, 90, 200)); break;
    case 3: pic_arrow(&p, 4, 4, 16, 1, GOLD, INK); break;
    case 4: pic_round_rect(&p, 5, 9, 14, 6, 3, INK); break;
    case 5: pic_arrow(&p, 4, 4, 16, 0, GOLD, INK); break;
    case 6: pic_arrow(&p, 4, 4, 16, 3, GOLD, INK); break;
  }
  pic_text(&p, PIC_SANS_BOLD, 13, 28, 17, word, WHITE);
  return p;
}

Pic rule_pic(int n) {
  Pic p = pic_new(48, 48);
  pic_round_rect(&p, 0, 0, 48, 48, 8, pic_rgba(255, 255, 255, 40));
  // Works from the palm: four fingers 4.2 apart span its width and start inside it, so no gap
  // shows. The thumb is on the right in every use, even for the left zone.
  auto hand = [&](float x, float y, u32 c) {
    pic_round_rect(&p, x - 8, y - 4, 16, 16, 5, c);
    for (int f = 0; f < 4; f++) pic_round_rect(&p, x - 8 + f * 4.2f, y - 14, 3.6f, 12, 1.8f, c);
    pic_round_rect(&p, x + 6, y - 2, 8, 4, 2, c);
  };
  const u32 skin = pic_rgba(250, 210, 170);
  // A number with no case here gives only the pale tile, without an error.
  switch (n) {
    case 0: // a waving hand
      hand(24, 26, skin);
      for (int k = 0; k < 3; k++) pic_ring(&p, 24, 24, 16.0f + 4 * k, 1, pic_rgba(255, 255, 255, 120));
      break;
    case 1: // a hand on a target
      pic_ring(&p, 24, 24, 18, 3, GOLD);
      pic_ring(&p, 24, 24, 9, 2, pic_rgba(255, 120, 80));
      hand(24, 26, skin);
      break;
    case 2: // the left and right zones
    case 3:
      pic_frame_rect(&p, 3, 8, 14, 32, 2, pic_rgba(120, 220, 255));
      pic_frame_rect(&p, 31, 8, 14, 32, 2, pic_rgba(120, 220, 255));
      // Both pictures show the same two zones and differ only in the hand, at 10 or 38, the middle
      // of each 14-wide box.
      hand(n == 2 ? 10 : 38, 26, skin);
      break;
    case 4: // the top zone turns
      pic_frame_rect(&p, 8, 3, 32, 14, 2, pic_rgba(120, 220, 255));
      pic_ring(&p, 24, 32, 9, 2, GOLD);
      pic_arrow(&p, 28, 20, 10, 3, GOLD, INK);
      break;
    case 5: runner(&p, 24, 28, pic_rgba(240, 70, 60)); break;
    case 6: draw_pad(&p, 24, 24, 0.45f, pic_rgba(230, 230, 238)); break;
    case 7:
      draw_pad(&p, 16, 16, 0.3f, pic_rgba(230, 230, 238));
      draw_pad(&p, 32, 34, 0.3f, pic_rgba(230, 230, 238));
      break;
    case 8: // a stopwatch
      pic_circle(&p, 24, 27, 16, WHITE);
      pic_ring(&p, 24, 27, 16, 2, INK);
      pic_line(&p, 24, 27, 24, 15, 2, INK);
      pic_line(&p, 24, 27, 32, 31, 2, pic_rgba(230, 60, 60));
      pic_fill_rect(&p, 21, 6, 6, 5, INK);
      break;
    case 9: // a block piece
      for (auto q : {std::pair<int, int>{1, 0}, {0, 1}, {1, 1}, {2, 1}})
        pic_round_rect(&p, 6 + q.first * 12.0f, 12 + q.second * 12.0f, 11, 11, 2, pic_rgba(220, 120, 240));
      break;
    case 10: // a coconut
      pic_circle(&p, 24, 24, 14, pic_rgba(110, 70, 30));
      pic_circle(&p, 19, 19, 2.5f, pic_rgba(60, 30, 10));
      pic_circle(&p, 27, 19, 2.5f, pic_rgba(60, 30, 10));
      break;
    case 11: // a basket
      pic_round_rect(&p, 6, 20, 36, 20, 6, pic_rgba(180, 120, 60));
      for (int k = 0; k < 4; k++) pic_line(&p, 10 + 9.0f * k, 22, 10 + 9.0f * k, 38, 1.5f, pic_rgba(110, 70, 30));
      break;
    case 12: // a frost pane
      pic_fill_rect(&p, 6, 6, 36, 36, pic_rgba(220, 240, 255));
      pic_frame_rect(&p, 6, 6, 36, 36, 3, pic_rgba(140, 150, 170));
      pic_line(&p, 10, 30, 38, 14, 5, pic_rgba(120, 170, 230));
      break;
    // With three segments the head at 38 puts the others at 24 and 10, which centres the body on
    // the tile.
    case 13: caterpillar(&p, 38, 24, 3, pic_rgba(250, 200, 40), 1); break;
    case 14: {
      float leaf[8] = {8, 24, 24, 12, 40, 24, 24, 36};
      pic_polygon(&p, leaf, 4, pic_rgba(40, 150, 40));
      pic_line(&p, 10, 24, 38, 24, 1.5f, pic_rgba(20, 90, 20));
      break;
    }
    case 15: pic_star(&p, 24, 25, 17, GOLD); break;
  }
  return p;
}

} // namespace

std::vector<MgSelArt> mgsel_pictures() {
  std::vector<MgSelArt> a(MGSEL_PICTURES);
  // The slot is not range-checked, so it must be below MGSEL_PICTURES; a second put to one slot
  // replaces the first. The picture is taken by value and moved in, which avoids a copy of its
  // pixels.
  auto put = [&](int slot, Pic p, u32 type, const char* name) { a[static_cast<size_t>(slot)] = {std::move(p), type, name}; };
  put(MGTEX_BACK, backdrop(), 5, "backdrop");
  put(MGTEX_OVERLAY, overlay(), 5, "overlay");
  put(MGTEX_LABEL, label(), 5, "label");
  put(MGTEX_MES_PANEL, mes_panel(), 5, "mes_panel");
  put(MGTEX_MODE_CAMERA, mode_camera(), 5, "mode_camera");
  put(MGTEX_MODE_PAD, mode_pad(), 5, "mode_pad");
  put(MGTEX_WINDOW, window(), 5, "window");
  put(MGTEX_ARROW_L, arrow(0), 5, "arrow_left");
  put(MGTEX_ARROW_R, arrow(1), 5, "arrow_right");
  put(MGTEX_ZOOM_FRAME, zoom_frame(), 5, "zoom_frame");
  put(MGTEX_RULE_ICON, rule_icon(), 5, "rule_icon");
  const char* with_titles[5] = {"BEHIND", "SOLO", "FROST", "COCONUT CATCH", "BLOCK DROP"};
  const char* without_titles[4] = {"DASH", "DASH FOR TWO", "CATERPILLAR", "CATERPILLAR FOR TWO"};
  // The first five titles use the blue of the camera mode icon and the last four the orange of the
  // controller one, so a change of colour should be made in both places.
  for (int i = 0; i < 5; i++)
    put(MGTEX_TITLE + i, title(with_titles[i], pic_rgba(90, 170, 255), pic_rgba(30, 60, 170)), 5, "title");
  for (int i = 0; i < 4; i++)
    put(MGTEX_TITLE + 5 + i, title(without_titles[i], pic_rgba(255, 170, 80), pic_rgba(200, 60, 40)), 5, "title");
  // Title i and icon i belong to the same game: BEHIND is 0 in both runs and DASH is 5. Moving an
  // entry in one run means moving it in the other.
  put(MGTEX_ICON + 0, scene_stars(), 5, "icon_behind");
  put(MGTEX_ICON + 1, scene_targets(), 5, "icon_solo");
  put(MGTEX_ICON + 2, scene_frost(), 5, "icon_frost");
  put(MGTEX_ICON + 3, scene_coconuts(), 5, "icon_coconut");
  put(MGTEX_ICON + 4, scene_blocks(), 5, "icon_block");
  put(MGTEX_ICON + 5, scene_track(1), 5, "icon_dash");
  put(MGTEX_ICON + 6, scene_track(2), 5, "icon_dash2");
  put(MGTEX_ICON + 7, scene_meadow(1), 5, "icon_caterpillar");
  put(MGTEX_ICON + 8, scene_meadow(2), 5, "icon_caterpillar2");
  const char* words[7] = {"BACK", "START", "OPTIONS", "RULES", "ZOOM", "MODE", "MODE"};
  // One index picks the slot, the symbol and the word, so all three orders must agree. MODE
  // appears twice because kinds 5 and 6 are two arrows with the same word.
  for (int i = 0; i < 7; i++) put(MGTEX_BU_CROSS + i, button(i, words[i]), 5, "button");
  for (int i = 0; i < MGTEX_RULE_PICS; i++) put(MGTEX_RULE_PIC + i, rule_pic(i), 5, "rule");
  return a;
}
