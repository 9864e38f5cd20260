// The beginner play's pictures. The mats carry each side's dance pad in
// perspective, its four arrow panels where the markers and the glow fall
// (panel centres in screen space: side 1 left (-212, 52), down (-132, 132),
// up (-118, -14), right (-36, 52); side 2 the same 248 to the right, its
// up and down panels mirrored). A marker frame is a lit panel with a ring
// spreading from it over the 40 frames of a beat; six frames a picture in
// cells of 256 by 160, the panel's centre at (128, 66) of each cell.
#include "tools/mksprites/art_bk.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

constexpr float TILT = 0.8191520f; // cos 35 degrees: the pad lies flat, seen from the front and above

struct Pad {
  float x[4], y[4]; // left, down, up, right: centres in picture space
};

const Pad k_pads[2] = {
    {{108, 188, 202, 284}, {276, 356, 210, 276}},
    {{356, 452, 438, 532}, {276, 356, 210, 276}},
};

// A panel: a square of side s lying on the floor, as a quad.
void floor_square(Pic* p, float cx, float cy, float s, u32 c) {
  float h = s / 2, v = s * TILT / 2, k = 0.08f * s; // the far edge a little narrower
  const float xy[8] = {cx - h + k, cy - v, cx + h - k, cy - v, cx + h, cy + v, cx - h, cy + v};
  pic_polygon(p, xy, 4, c);
}

void floor_frame(Pic* p, float cx, float cy, float s, float thick, u32 c) {
  float h = s / 2, v = s * TILT / 2, k = 0.08f * s;
  const float xy[8] = {cx - h + k, cy - v, cx + h - k, cy - v, cx + h, cy + v, cx - h, cy + v};
  for (int i = 0; i < 4; i++) pic_line(p, xy[2 * i], xy[2 * i + 1], xy[(2 * i + 2) % 8], xy[(2 * i + 3) % 8], thick, c);
}

void ellipse_ring(Pic* p, float cx, float cy, float r, float thick, u32 c) {
  constexpr int n = 72;
  for (int i = 0; i < n; i++) {
    float a0 = 6.2831853f * i / n, a1 = 6.2831853f * (i + 1) / n;
    pic_line(p, cx + r * std::cos(a0), cy + r * TILT * std::sin(a0), cx + r * std::cos(a1),
             cy + r * TILT * std::sin(a1), thick, c);
  }
}

void mat(Pic* p, bool inst) {
  u32 top = inst ? pic_rgba(14, 40, 44) : pic_rgba(18, 16, 48);
  u32 bottom = inst ? pic_rgba(6, 90, 80) : pic_rgba(60, 24, 96);
  pic_gradient(p, 0, 0, p->w, p->h, top, bottom);
  // Floor lines running to a horizon above the pads.
  u32 line = inst ? pic_rgba(80, 220, 200, 70) : pic_rgba(200, 120, 255, 70);
  for (int i = -10; i <= 10; i++) pic_line(p, 320 + i * 14.0f, 120, 320 + i * 90.0f, 448, 1.5f, line);
  for (int k = 1; k < 9; k++) {
    float y = 120 + 328 * (k * k) / 64.0f;
    pic_line(p, 0, y, 640, y, 1.2f, line);
  }
  static const int k_dir[4] = {0, 1, 2, 3};
  for (int s = 0; s < 2; s++) {
    const Pad& pad = k_pads[s];
    float cx = (pad.x[0] + pad.x[3]) / 2, cy = (pad.y[2] + pad.y[1]) / 2;
    // The pad's body and its nine squares.
    floor_square(p, cx, cy + 4, 262, pic_rgba(10, 10, 16));
    floor_square(p, cx, cy, 254, pic_rgba(52, 54, 70));
    floor_frame(p, cx, cy, 254, 3, pic_rgba(190, 196, 214));
    for (int r = -1; r <= 1; r++)
      for (int c = -1; c <= 1; c++) {
        float x = cx + c * 84.0f * (1 - 0.03f * r), y = cy + r * 84.0f * TILT;
        bool arrow = (r == 0) != (c == 0);
        floor_square(p, x, y, 76, arrow ? pic_rgba(30, 34, 52) : pic_rgba(70, 74, 92));
        floor_frame(p, x, y, 76, 2, pic_rgba(120, 126, 150));
      }
    for (int k = 0; k < 4; k++) {
      u32 fill = inst ? pic_rgba(90, 230, 210) : (s == 0 ? pic_rgba(90, 170, 255) : pic_rgba(255, 120, 110));
      pic_arrow(p, pad.x[k] - 26, pad.y[k] - 24, 52, k_dir[k], fill, pic_rgba(250, 250, 255));
    }
    // The side's mark at the pad's foot.
    pic_text_outlined(p, PIC_SANS_BOLD, 22, cx, pad.y[1] + 70, s == 0 ? "1P" : "2P",
                      s == 0 ? pic_rgba(120, 190, 255) : pic_rgba(255, 140, 130), pic_rgba(0, 0, 0), 2, PIC_CENTRE);
  }
}

// Marker frame ct (0..39) in its cell at (x0, y0).
void marker(Pic* p, int ct, int x0, int y0) {
  float cx = x0 + 128.0f, cy = y0 + 66.0f;
  float t = ct / 39.0f;
  // The lit panel: brightest at the start of the beat.
  float lit = 1 - t * 0.7f;
  floor_square(p, cx, cy, 80, pic_rgba(255, 250, 200, static_cast<u32>(120 * lit)));
  floor_square(p, cx, cy, 66, pic_rgba(255, 255, 255, static_cast<u32>(200 * lit)));
  floor_frame(p, cx, cy, 80, 4, pic_rgba(255, 220, 80, static_cast<u32>(255 * lit)));
  // The ring spreads from the panel and thins out.
  float r = 44 + 80 * t;
  float a = 255 * (1 - t);
  ellipse_ring(p, cx, cy, r, 7 * (1 - t) + 2, pic_rgba(255, 210, 60, static_cast<u32>(a)));
  ellipse_ring(p, cx, cy, r * 0.8f, 3, pic_rgba(255, 255, 230, static_cast<u32>(a * 0.7f)));
}

void marker_sheet(Pic* p, int sheet) {
  for (int i = 0; i < 6; i++) {
    int ct = 6 * sheet + i;
    if (ct > 39) break;
    marker(p, ct, 256 * (ct & 1), 160 * ((ct % 6) / 2));
  }
}

void glow(Pic* p) {
  float c = p->w / 2.0f;
  for (int y = 0; y < p->h; y++)
    for (int x = 0; x < p->w; x++) {
      float d = std::sqrt((x + 0.5f - c) * (x + 0.5f - c) + (y + 0.5f - c) * (y + 0.5f - c)) / c;
      if (d >= 1) continue;
      float a = (1 - d) * (1 - d);
      u32 col = pic_mix(pic_rgba(255, 255, 240), pic_rgba(255, 220, 90), d);
      p->px[static_cast<size_t>(y) * p->w + x] = pic_fade(col, static_cast<u32>(255 * a));
    }
}

void banner(Pic* p) {
  pic_gradient(p, 0, 0, p->w, p->h, pic_rgba(20, 90, 120, 230), pic_rgba(8, 30, 60, 230));
  pic_fill_rect(p, 0, 0, p->w, 3, pic_rgba(120, 240, 230));
  pic_fill_rect(p, 0, p->h - 3, p->w, 3, pic_rgba(120, 240, 230));
  for (int i = 0; i < 4; i++) {
    pic_arrow(p, 24 + i * 30.0f, 12, 26, i, pic_rgba(90, 230, 210), pic_rgba(255, 255, 255));
    pic_arrow(p, 640 - 144 + i * 30.0f, 12, 26, i, pic_rgba(90, 230, 210), pic_rgba(255, 255, 255));
  }
  pic_text_outlined(p, PIC_SANS_BOLD, 30, 320, 36, "FOLLOW THE STEPS", pic_rgba(255, 255, 255), pic_rgba(0, 40, 60),
                    2, PIC_CENTRE);
}

const std::map<std::string, std::function<void(Pic*)>>& table() {
  static const std::map<std::string, std::function<void(Pic*)>> t = {
      {"bk_mat_inst", [](Pic* p) { mat(p, true); }},
      {"bk_mat", [](Pic* p) { mat(p, false); }},
      {"bk_marker_1", [](Pic* p) { marker_sheet(p, 0); }},
      {"bk_marker_2", [](Pic* p) { marker_sheet(p, 1); }},
      {"bk_marker_3", [](Pic* p) { marker_sheet(p, 2); }},
      {"bk_marker_4", [](Pic* p) { marker_sheet(p, 3); }},
      {"bk_marker_5", [](Pic* p) { marker_sheet(p, 4); }},
      {"bk_marker_6", [](Pic* p) { marker_sheet(p, 5); }},
      {"bk_marker_7", [](Pic* p) { marker_sheet(p, 6); }},
      {"bk_glow", glow},
      {"bk_banner", banner},
  };
  return t;
}

} // namespace

bool bk_art_known(const std::string& name) { return table().count(name) != 0; }

bool bk_art_draw(const std::string& name, Pic* p) {
  auto it = table().find(name);
  if (it == table().end()) return false;
  it->second(p);
  return true;
}
