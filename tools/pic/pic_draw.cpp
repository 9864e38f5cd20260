// The canvas and its shapes. Round shapes are drawn from their signed
// distance (a pixel is covered by how far its centre lies inside the edge,
// over one pixel); polygons by 4 by 4 samples per pixel.
#include "tools/pic/pic.h"

#include <algorithm> // min, max, clamp
#include <cmath>     // sqrt, floor, ceil, cos, sin, fmod

namespace {

// Draws shapes into a Pic by blending them pixel by pixel. The shapes all end in pic_plot, which
// clips to the canvas and mixes the colour by its alpha and coverage. Most curved shapes, lines
// and polygons give cover a function that returns the coverage at a pixel's centre, while
// rectangles and gradients fill whole pixels. The only state is the canvas passed in, so later
// shapes lie over earlier ones.
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Runs f(px, py) -> coverage over the pixels of a bounding box.
template <typename F> void cover(Pic* p, float x0, float y0, float x1, float y1, u32 c, F f) {
  // The box grows by a pixel on each side because a soft edge reaches half a pixel beyond the
  // shape. Clipping to the canvas leaves the loops empty for a shape that lies wholly outside.
  int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  int ix1 = std::min(p->w, static_cast<int>(std::ceil(x1)) + 1);
  int iy1 = std::min(p->h, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = iy0; y < iy1; y++)
    for (int x = ix0; x < ix1; x++) {
      float cov = f(x + 0.5f, y + 0.5f);
      if (cov > 0) pic_plot(p, x, y, c, cov);
    }
}

// Folds the point into one quadrant around the centre and measures it against the box shrunk by r,
// then takes r off again. For a 20 by 10 box at the origin with r 5, the point (20, 5) gives qx 5
// and qy 0, so 5 - 5 = 0: on the edge. The centre gives -5.
float round_rect_dist(float px, float py, float x, float y, float w, float h, float r) {
  float hw = w / 2, hh = h / 2;
  // A radius above half the shorter side would make the inner box negative; 20 by 10 with radius 8
  // uses 5.
  r = std::min(r, std::min(hw, hh));
  float qx = std::fabs(px - (x + hw)) - (hw - r);
  float qy = std::fabs(py - (y + hh)) - (hh - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float segment_dist(float px, float py, float x0, float y0, float x1, float y1) {
  float dx = x1 - x0, dy = y1 - y0;
  float len2 = dx * dx + dy * dy;
  // Clamping t keeps the nearest point between the two ends, which gives lines their round caps. A
  // segment of no length counts as a point, which avoids dividing by zero.
  float t = len2 > 0 ? clamp01(((px - x0) * dx + (py - y0) * dy) / len2) : 0;
  float ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

bool inside_polygon(const float* xy, int n, float px, float py) {
  bool in = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    // Counts the edges crossed by a ray going right; an odd count is inside. The uneven comparison
    // skips horizontal edges, so yj - yi is not zero here, and counts a vertex the outline passes
    // through once.
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

} // namespace

float pic_polygon_distance(const float* xy, int n, float px, float py) {
  float best = 1e9f;
  for (int i = 0, j = n - 1; i < n; j = i++)
    best = std::min(best, segment_dist(px, py, xy[2 * j], xy[2 * j + 1], xy[2 * i], xy[2 * i + 1]));
  return inside_polygon(xy, n, px, py) ? -best : best;
}

// a should be at most 255, or the alpha can overflow its byte. The division rounds down: alpha 128
// faded by 128 gives 64.
u32 pic_fade(u32 c, u32 a) { return (c & 0x00FFFFFF) | ((pic_a(c) * a / 255) << 24); }

u32 pic_mix(u32 a, u32 b, float t) {
  t = clamp01(t);
  // Working in float lets a channel fall as well as rise without unsigned wraparound. From 10 to
  // 20 at t 0.25 is 12.5, which rounds to 13.
  auto ch = [t](u32 x, u32 y) { return static_cast<u32>(x + (static_cast<float>(y) - x) * t + 0.5f); };
  return pic_rgba(ch(pic_r(a), pic_r(b)), ch(pic_g(a), pic_g(b)), ch(pic_b(a), pic_b(b)), ch(pic_a(a), pic_a(b)));
}

u32 pic_hsv(float h, float s, float v, u32 a) {
  h = std::fmod(h, 360.0f);
  if (h < 0) h += 360.0f;
  // c is the spread between the largest and smallest channel, x the middle channel and m the
  // amount added to all three. Hue 90 at full saturation and value gives c 1, x 0.5 and m 0, so
  // red 128, green 255, blue 0.
  float c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h / 60.0f)) {
  case 0: r = c, g = x; break;
  case 1: r = x, g = c; break;
  case 2: g = c, b = x; break;
  case 3: g = x, b = c; break;
  case 4: r = x, b = c; break;
  // Also takes a hue that rounds up to exactly 360 when a tiny negative one is wrapped.
  default: r = c, b = x; break;
  }
  auto to8 = [m](float f) { return static_cast<u32>((f + m) * 255.0f + 0.5f); };
  return pic_rgba(to8(r), to8(g), to8(b), a);
}

Pic pic_new(int w, int h, u32 fill) {
  Pic p;
  p.w = w;
  p.h = h;
  p.px.assign(static_cast<size_t>(w) * h, fill);
  return p;
}

void pic_plot(Pic* p, int x, int y, u32 c, float cov) {
  if (x < 0 || y < 0 || x >= p->w || y >= p->h) return;
  float sa = pic_a(c) / 255.0f * clamp01(cov);
  // Leaving here also keeps oa above zero for the division below.
  if (sa <= 0) return;
  u32& d = p->px[static_cast<size_t>(y) * p->w + x];
  float da = pic_a(d) / 255.0f;
  // Source-over blending with colours not premultiplied by alpha. Over an opaque pixel, 200 at
  // half strength on 100 gives 150; over a clear one the colour stays 200 and only the alpha is
  // halved.
  float oa = sa + da * (1 - sa);
  auto ch = [&](u32 s, u32 t) {
    return static_cast<u32>((s * sa + t * da * (1 - sa)) / oa + 0.5f);
  };
  d = pic_rgba(ch(pic_r(c), pic_r(d)), ch(pic_g(c), pic_g(d)), ch(pic_b(c), pic_b(d)),
               static_cast<u32>(oa * 255.0f + 0.5f));
}

void pic_fill_rect(Pic* p, int x, int y, int w, int h, u32 c) {
  for (int j = std::max(0, y); j < std::min(p->h, y + h); j++)
    for (int i = std::max(0, x); i < std::min(p->w, x + w); i++) pic_plot(p, i, j, c);
}

void pic_frame_rect(Pic* p, int x, int y, int w, int h, int thick, u32 c) {
  pic_fill_rect(p, x, y, w, thick, c);
  pic_fill_rect(p, x, y + h - thick, w, thick, c);
  // The sides leave out the rows of the top and bottom bars, so a translucent colour is not
  // blended twice at the corners.
  pic_fill_rect(p, x, y + thick, thick, h - 2 * thick, c);
  pic_fill_rect(p, x + w - thick, y + thick, thick, h - 2 * thick, c);
}

void pic_gradient(Pic* p, int x, int y, int w, int h, u32 c0, u32 c1, bool horizontal) {
  int n = horizontal ? w : h;
  for (int k = 0; k < n; k++) {
    // Dividing by n - 1 makes the last line exactly c1: five lines use t 0, 0.25, 0.5, 0.75 and 1.
    // A single line uses c0.
    u32 c = pic_mix(c0, c1, n > 1 ? static_cast<float>(k) / (n - 1) : 0.0f);
    if (horizontal)
      pic_fill_rect(p, x + k, y, 1, h, c);
    else
      pic_fill_rect(p, x, y + k, w, 1, c);
  }
}

void pic_round_rect(Pic* p, float x, float y, float w, float h, float radius, u32 c) {
  cover(p, x, y, x + w, y + h, c,
        [&](float px, float py) { return clamp01(0.5f - round_rect_dist(px, py, x, y, w, h, radius)); });
}

void pic_round_frame(Pic* p, float x, float y, float w, float h, float radius, float thick, u32 c) {
  cover(p, x, y, x + w, y + h, c, [&](float px, float py) {
    float d = round_rect_dist(px, py, x, y, w, h, radius);
    // The band lies wholly inside the outline, centred half a thickness in: with thick 4 it covers
    // distances from -4 to 0.
    return clamp01(0.5f - (std::fabs(d + thick / 2) - thick / 2));
  });
}

void pic_panel(Pic* p, float x, float y, float w, float h, float radius, u32 top, u32 bottom, u32 frame) {
  // Uses its own loop because the colour changes with each row, while cover takes a single colour.
  for (int py = std::max(0, static_cast<int>(y)); py < std::min(p->h, static_cast<int>(std::ceil(y + h))); py++) {
    u32 c = pic_mix(top, bottom, (py + 0.5f - y) / h);
    for (int px = std::max(0, static_cast<int>(x)); px < std::min(p->w, static_cast<int>(std::ceil(x + w))); px++)
      pic_plot(p, px, py, c, clamp01(0.5f - round_rect_dist(px + 0.5f, py + 0.5f, x, y, w, h, radius)));
  }
  // The frame is a 24th of the shorter side but at least one pixel: 240 by 96 gives 4. The faint
  // white line sits just inside it, all the way round.
  float t = std::max(1.0f, std::min(w, h) / 24.0f);
  pic_round_frame(p, x + t, y + t, w - 2 * t, h - 2 * t, std::max(0.0f, radius - t), 1.0f, pic_fade(0xFFFFFFFF, 70));
  pic_round_frame(p, x, y, w, h, radius, t, frame);
}

void pic_circle(Pic* p, float cx, float cy, float r, u32 c) {
  cover(p, cx - r, cy - r, cx + r, cy + r, c, [&](float px, float py) {
    float dx = px - cx, dy = py - cy;
    return clamp01(0.5f - (std::sqrt(dx * dx + dy * dy) - r));
  });
}

void pic_ring(Pic* p, float cx, float cy, float r, float thick, u32 c) {
  cover(p, cx - r, cy - r, cx + r, cy + r, c, [&](float px, float py) {
    float dx = px - cx, dy = py - cy;
    // r is the outer radius: with r 20 and thick 4 the band is centred on 18 and ends at 20.
    float d = std::sqrt(dx * dx + dy * dy) - (r - thick / 2);
    return clamp01(0.5f - (std::fabs(d) - thick / 2));
  });
}

void pic_line(Pic* p, float x0, float y0, float x1, float y1, float thick, u32 c) {
  float r = thick / 2;
  cover(p, std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, c,
        [&](float px, float py) { return clamp01(0.5f - (segment_dist(px, py, x0, y0, x1, y1) - r)); });
}

void pic_polygon(Pic* p, const float* xy, int n, u32 c) {
  // Fewer than three points enclose nothing, and with none the reads below would be out of bounds.
  if (n < 3) return;
  float x0 = xy[0], y0 = xy[1], x1 = xy[0], y1 = xy[1];
  for (int i = 1; i < n; i++) {
    x0 = std::min(x0, xy[2 * i]), x1 = std::max(x1, xy[2 * i]);
    y0 = std::min(y0, xy[2 * i + 1]), y1 = std::max(y1, xy[2 * i + 1]);
  }
  cover(p, x0, y0, x1, y1, c, [&](float px, float py) {
    int hits = 0;
    // Samples lie at 1/8, 3/8, 5/8 and 7/8 of the pixel each way; 8 hits of 16 give coverage 0.5.
    for (int sy = 0; sy < 4; sy++)
      for (int sx = 0; sx < 4; sx++)
        hits += inside_polygon(xy, n, px - 0.5f + (sx + 0.5f) / 4, py - 0.5f + (sy + 0.5f) / 4);
    return hits / 16.0f;
  });
}

void pic_arrow(Pic* p, float x, float y, float s, int dir, u32 c, u32 edge) {
  // An arrow pointing up in a unit square: head and shaft.
  static const float k_up[] = {0.5f, 0.06f, 0.94f, 0.5f, 0.66f, 0.5f, 0.66f, 0.94f,
                               0.34f, 0.94f, 0.34f, 0.5f, 0.06f, 0.5f};
  const int n = 7;
  float pts[2 * n], inner[2 * n];
  for (int i = 0; i < n; i++) {
    float u = k_up[2 * i], v = k_up[2 * i + 1], ru = u, rv = v;
    // Turns the upward arrow: its tip (0.5, 0.06) goes to (0.06, 0.5) for left and (0.94, 0.5) for
    // right. Any value not listed, 2 included, stays up.
    switch (dir) {
    case 0: ru = v, rv = 1 - u; break; // left
    case 1: ru = 1 - u, rv = 1 - v; break; // down
    case 3: ru = 1 - v, rv = u; break; // right
    default: break;
    }
    pts[2 * i] = x + ru * s, pts[2 * i + 1] = y + rv * s;
    // The fill sits inside the edge by a tenth of the size.
    float cu = 0.5f + (ru - 0.5f) * 0.8f, cv = 0.5f + (rv - 0.5f) * 0.8f;
    inner[2 * i] = x + cu * s, inner[2 * i + 1] = y + cv * s;
  }
  // The full-size outline goes first and the smaller fill covers its middle, leaving a rim.
  pic_polygon(p, pts, n, edge);
  pic_polygon(p, inner, n, c);
}

void pic_star(Pic* p, float cx, float cy, float r, u32 c) {
  float pts[20];
  for (int i = 0; i < 10; i++) {
    // Starts at minus 90 degrees, which is up because y grows downwards, and steps by 36. Odd
    // points are the inner corners.
    float a = -1.5707963f + i * 0.6283185f;
    float rr = (i & 1) ? r * 0.45f : r;
    pts[2 * i] = cx + rr * std::cos(a), pts[2 * i + 1] = cy + rr * std::sin(a);
  }
  pic_polygon(p, pts, 10, c);
}

void pic_blit(Pic* dst, const Pic& src, int x, int y) {
  for (int j = 0; j < src.h; j++)
    for (int i = 0; i < src.w; i++) {
      u32 c = src.px[static_cast<size_t>(j) * src.w + i];
      // Clear pixels are skipped, and pic_plot drops those beyond dst, so src may hang over an
      // edge.
      if (pic_a(c)) pic_plot(dst, x + i, y + j, c);
    }
}
