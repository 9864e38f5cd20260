// The frost game's six back pictures, drawn as a coverage field (0 the bare
// pane, 1 on the motif's lines) that becomes the pane's alpha, with the
// motif's lines a little lighter than the tint. The layouts are fixed (a
// seeded generator of their own), so a picture is the same every stage.
#include "src/modules/mg_camera/frost_motif.h"

#include <algorithm> // clamp, max, min
#include <cmath>     // sqrt, sin, cos, atan2, fabs
#include <vector>

namespace {

constexpr int W = FROST_MOTIF_W, H = FROST_MOTIF_H;
constexpr float PI = 3.14159265f;

// Tint of each picture (r, g, b): green leaves, grey web, icy snow, violet
// space, aqua bubbles, pale ghosts.
constexpr u8 k_tint[FROST_MOTIFS][3] = {{150, 220, 170}, {225, 225, 230}, {215, 235, 255},
                                         {190, 175, 240}, {180, 235, 240}, {235, 225, 245}};

struct Field {
  std::vector<float> c = std::vector<float>(W * H, 0.0f);
  void put(int x, int y, float v) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    float& p = c[y * W + x];
    p = std::max(p, v);
  }
  void cut(int x, int y) {
    if (x >= 0 && y >= 0 && x < W && y < H) c[y * W + x] = 0.0f;
  }
};

// Coverage of a line of width w at distance d (a soft edge of a pixel).
float edge(float d, float w) { return std::clamp(w / 2 - d + 0.5f, 0.0f, 1.0f); }

struct Rng {
  u32 s;
  float next(float lo, float hi) {
    s = s * 1103515245u + 12345u;
    return lo + (hi - lo) * static_cast<float>((s >> 8) & 0xFFFF) / 65535.0f;
  }
};

void line(Field& f, float x0, float y0, float x1, float y1, float w, float v = 1.0f) {
  int ax = static_cast<int>(std::min(x0, x1) - w - 1), bx = static_cast<int>(std::max(x0, x1) + w + 1);
  int ay = static_cast<int>(std::min(y0, y1) - w - 1), by = static_cast<int>(std::max(y0, y1) + w + 1);
  float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = std::max(ay, 0); y <= std::min(by, H - 1); y++)
    for (int x = std::max(ax, 0); x <= std::min(bx, W - 1); x++) {
      float t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
      float ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
      f.put(x, y, v * edge(std::sqrt(ex * ex + ey * ey), w));
    }
}

// A disc filled at `fill` with an outline of width w (0: none).
void disc(Field& f, float cx, float cy, float r, float fill, float w) {
  for (int y = std::max(static_cast<int>(cy - r - w - 1), 0); y <= std::min(static_cast<int>(cy + r + w + 1), H - 1); y++)
    for (int x = std::max(static_cast<int>(cx - r - w - 1), 0); x <= std::min(static_cast<int>(cx + r + w + 1), W - 1);
         x++) {
      float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
      if (d <= r) f.put(x, y, fill);
      if (w > 0) f.put(x, y, edge(std::fabs(d - r), w));
    }
}

// A tilted ellipse outline, as a chain of short lines.
void ellipse(Field& f, float cx, float cy, float rx, float ry, float tilt, float w) {
  constexpr int N = 48;
  float c = std::cos(tilt), s = std::sin(tilt);
  for (int i = 0; i < N; i++) {
    float a0 = 2 * PI * i / N, a1 = 2 * PI * (i + 1) / N;
    float x0 = rx * std::cos(a0), y0 = ry * std::sin(a0), x1 = rx * std::cos(a1), y1 = ry * std::sin(a1);
    line(f, cx + x0 * c - y0 * s, cy + x0 * s + y0 * c, cx + x1 * c - y1 * s, cy + x1 * s + y1 * c, w);
  }
}

// A leaf from (bx, by) along angle a: a pointed blade of length l and
// width b, filled faintly, with its outline and its midrib.
void leaf(Field& f, float bx, float by, float a, float l, float b) {
  float c = std::cos(a), s = std::sin(a);
  float r = l + b;
  for (int y = std::max(static_cast<int>(by - r), 0); y <= std::min(static_cast<int>(by + r), H - 1); y++)
    for (int x = std::max(static_cast<int>(bx - r), 0); x <= std::min(static_cast<int>(bx + r), W - 1); x++) {
      float u = (x - bx) * c + (y - by) * s, v = -(x - bx) * s + (y - by) * c;
      if (u < 0 || u > l) continue;
      float half = b / 2 * std::sin(PI * u / l);
      float av = std::fabs(v);
      if (av <= half) f.put(x, y, 0.45f);
      f.put(x, y, edge(std::fabs(av - half), 2.2f));
    }
  line(f, bx, by, bx + c * l, by + s * l, 2.0f);
  for (int k = 1; k < 5; k++) {
    float u = l * k / 5.0f, half = b / 2 * std::sin(PI * u / l) * 0.8f;
    for (int side = -1; side <= 1; side += 2) {
      float px = bx + c * u, py = by + s * u;
      float qx = px + c * half * 0.6f - s * half * side, qy = py + s * half * 0.6f + c * half * side;
      line(f, px, py, qx, qy, 1.2f, 0.8f);
    }
  }
}

void jungle(Field& f) {
  Rng g{7};
  for (int i = 0; i < 9; i++) {
    bool left = i % 2 == 0;
    float bx = left ? g.next(-10, 40) : g.next(280, 330), by = g.next(-10, 250);
    float a = left ? g.next(-0.6f, 0.6f) : PI + g.next(-0.6f, 0.6f);
    leaf(f, bx, by, a, g.next(90, 150), g.next(36, 60));
  }
  for (int i = 0; i < 3; i++) leaf(f, g.next(60, 260), -5, PI / 2 + g.next(-0.5f, 0.5f), g.next(60, 90), 30);
}

void cobweb(Field& f) {
  constexpr int SPOKES = 14, RINGS = 8;
  const float cx = 120, cy = 80;
  float ang[SPOKES];
  Rng g{11};
  for (int i = 0; i < SPOKES; i++) {
    ang[i] = 2 * PI * i / SPOKES + g.next(-0.12f, 0.12f);
    line(f, cx, cy, cx + 420 * std::cos(ang[i]), cy + 420 * std::sin(ang[i]), 1.8f);
  }
  for (int k = 1; k <= RINGS; k++) {
    float r = 14.0f * k + 2.2f * k * k;
    for (int i = 0; i < SPOKES; i++) {
      int j = (i + 1) % SPOKES;
      float r0 = r + g.next(-4, 4), r1 = r + g.next(-4, 4);
      // Each thread sags a little towards the centre between two spokes.
      float mx = cx + 0.92f * (r0 + r1) / 2 * std::cos((ang[i] + ang[j] + (j == 0 ? 2 * PI : 0)) / 2);
      float my = cy + 0.92f * (r0 + r1) / 2 * std::sin((ang[i] + ang[j] + (j == 0 ? 2 * PI : 0)) / 2);
      line(f, cx + r0 * std::cos(ang[i]), cy + r0 * std::sin(ang[i]), mx, my, 1.5f);
      line(f, mx, my, cx + r1 * std::cos(ang[j]), cy + r1 * std::sin(ang[j]), 1.5f);
    }
  }
}

void flake(Field& f, float cx, float cy, float r, float turn) {
  for (int arm = 0; arm < 6; arm++) {
    float a = turn + PI / 3 * arm, c = std::cos(a), s = std::sin(a);
    line(f, cx, cy, cx + c * r, cy + s * r, 2.2f);
    for (float t : {0.45f, 0.72f}) {
      float px = cx + c * r * t, py = cy + s * r * t, b = r * (1.0f - t) * 0.7f;
      for (int side = -1; side <= 1; side += 2) {
        float ba = a + side * PI / 3;
        line(f, px, py, px + std::cos(ba) * b, py + std::sin(ba) * b, 1.6f);
      }
    }
  }
  disc(f, cx, cy, r * 0.12f, 1.0f, 0);
}

void snow(Field& f) {
  Rng g{5};
  for (int i = 0; i < 11; i++) flake(f, g.next(15, 305), g.next(15, 225), g.next(14, 38), g.next(0, PI));
  for (int i = 0; i < 40; i++) disc(f, g.next(0, 320), g.next(0, 240), g.next(1.0f, 2.5f), 0.9f, 0);
}

void space(Field& f) {
  Rng g{3};
  for (int i = 0; i < 45; i++) {
    float x = g.next(0, 320), y = g.next(0, 240), r = g.next(2, 6);
    line(f, x - r, y, x + r, y, 1.4f);
    line(f, x, y - r, x, y + r, 1.4f);
  }
  disc(f, 92, 160, 48, 0.55f, 2.5f);
  ellipse(f, 92, 160, 84, 18, -0.35f, 2.2f);
  ellipse(f, 92, 160, 72, 14, -0.35f, 1.4f);
  disc(f, 250, 62, 26, 0.55f, 2.2f);
  for (int i = -2; i <= 2; i++) line(f, 228, 62 + 8.0f * i, 272, 62 + 8.0f * i, 1.0f, 0.7f);
  disc(f, 262, 190, 12, 0.6f, 1.8f);
}

void bubbles(Field& f) {
  Rng g{9};
  for (int i = 0; i < 16; i++) {
    float r = g.next(9, 40), x = g.next(r, 320 - r), y = g.next(r, 240 - r);
    disc(f, x, y, r, 0.18f, 2.4f);
    disc(f, x - r * 0.4f, y - r * 0.4f, r * 0.18f, 1.0f, 0);
  }
}

void ghost(Field& f, float cx, float cy, float r) {
  // The head and the body, filled, then the outline and the wavy hem.
  for (int y = std::max(static_cast<int>(cy - r - 3), 0); y <= std::min(static_cast<int>(cy + 1.6f * r + 3), H - 1); y++)
    for (int x = std::max(static_cast<int>(cx - r - 3), 0); x <= std::min(static_cast<int>(cx + r + 3), W - 1); x++) {
      float dx = x - cx, dy = y - cy;
      float hem = cy + 1.3f * r + 0.2f * r * std::sin((dx / r + 1) * 3 * PI);
      bool head = dy <= 0 && dx * dx + dy * dy <= r * r;
      bool body = dy > 0 && std::fabs(dx) <= r && y <= hem;
      if (head || body) f.put(x, y, 0.5f);
      float d = dy <= 0 ? std::fabs(std::sqrt(dx * dx + dy * dy) - r)
                        : std::min(std::fabs(std::fabs(dx) - r) + (y > hem ? y - hem : 0), std::fabs(y - hem) +
                                   (std::fabs(dx) > r ? std::fabs(dx) - r : 0));
      f.put(x, y, edge(d, 2.4f));
    }
  // The eyes and the mouth are holes in the frost.
  for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); y++)
    for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); x++) {
      for (int side = -1; side <= 1; side += 2) {
        float ex = (x - (cx + side * 0.38f * r)) / (0.16f * r), ey = (y - (cy - 0.1f * r)) / (0.26f * r);
        if (ex * ex + ey * ey <= 1) f.cut(x, y);
      }
      float mx = (x - cx) / (0.2f * r), my = (y - (cy + 0.45f * r)) / (0.14f * r);
      if (mx * mx + my * my <= 1) f.cut(x, y);
    }
}

void ghosts(Field& f) {
  ghost(f, 64, 70, 38);
  ghost(f, 250, 60, 30);
  ghost(f, 170, 150, 44);
  ghost(f, 285, 185, 22);
  ghost(f, 40, 195, 20);
}

} // namespace

void frost_motif_draw(int type, u32* rgba) {
  if (!rgba) return;
  int t = type >= 0 && type < FROST_MOTIFS ? type : 0;
  Field f;
  switch (t) {
  case 0: jungle(f); break;
  case 1: cobweb(f); break;
  case 2: snow(f); break;
  case 3: space(f); break;
  case 4: bubbles(f); break;
  default: ghosts(f); break;
  }
  const u8* tint = k_tint[t];
  for (int i = 0; i < W * H; i++) {
    float c = std::clamp(f.c[i], 0.0f, 1.0f);
    u32 a = FROST_MOTIF_ALPHA_LOW + static_cast<u32>(c * (FROST_MOTIF_ALPHA_HIGH - FROST_MOTIF_ALPHA_LOW) + 0.5f);
    u32 px = 0;
    for (int k = 0; k < 3; k++) {
      // The motif's lines are lighter than the bare pane.
      u32 v = tint[k] + static_cast<u32>((255 - tint[k]) * c * 0.6f);
      px |= std::min<u32>(v, 255) << (8 * k);
    }
    rgba[i] = px | a << 24;
  }
}
