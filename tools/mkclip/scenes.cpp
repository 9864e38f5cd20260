// The scenes: most are shaded pixel by pixel from the phase (glows, rings,
// floors and plasma fall off smoothly, which also suits the encoder); the
// stars, arrows, figures and the emblem are drawn with the toolkit's
// antialiased shapes over them.
#include "tools/mkclip/scenes.h"

#include <algorithm> // clamp, min, max
#include <cmath>     // sin, cos, atan2, hypot, exp, floor
#include <functional>
#include <mutex>

namespace {

// One full turn in radians. A wave written as k_tau * t times a whole number comes back to its
// start when t goes from 0 to 1, which is what lets a looping scene join up.
constexpr float k_tau = 6.28318530718f;

// Channels run nominally from 0 to 1, but sums of light may pass 1 on the way; the range is
// enforced in pack alone.
struct Col {
  float r = 0, g = 0, b = 0;
};
Col col(u32 c) { return {pic_r(c) / 255.0f, pic_g(c) / 255.0f, pic_b(c) / 255.0f}; }
Col operator+(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Col operator*(Col a, float k) { return {a.r * k, a.g * k, a.b * k}; }
// t is not clamped here: 0 gives a, 1 gives b, and a value outside that range extrapolates past
// them.
Col mix(Col a, Col b, float t) { return a * (1 - t) + b * t; }
// Clamping before the scale makes too much light saturate instead of spilling into the next
// channel; the added 0.5 rounds, so 0.5 becomes 128.
u32 pack(Col c) {
  auto ch = [](float v) { return static_cast<u32>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return pic_rgba(ch(c.r), ch(c.g), ch(c.b));
}
// Eases from 0 at e0 to 1 at e1 with flat ends, and holds those values outside. e0 and e1 must
// differ, as their difference is the divisor. smooth(4, 60, 18) has t = 0.25 and gives 0.0625 *
// 2.5, about 0.156.
float smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
// floor rather than a cast keeps the result a sawtooth through zero: frac(-0.25) is 0.75.
float frac(float v) { return v - std::floor(v); }
// e^-q, 0 once it no longer shows.
inline float gauss(float q) { return q > 24 ? 0.0f : std::exp(-q); }
// The shifts and the odd multipliers are each reversible, so two different inputs never give the
// same output. Zero maps to zero.
u32 hash(u32 x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}
// Keeps 24 bits, which a float holds exactly, so the result lies in 0..1 and stays below 1. The
// same seed and index give the same number in every frame, so stars and spots keep their places
// without any stored state.
float rnd(u32 seed, u32 i) { return (hash(seed * 0x9E3779B9u + i) & 0xFFFFFF) / 16777216.0f; }

// Calls f at pixel centres, hence the 0.5, and overwrites the whole picture. Shapes and glows must
// therefore be drawn after it.
Pic shade(int w, int h, const std::function<Col(float, float)>& f) {
  Pic p = pic_new(w, h, pic_rgba(0, 0, 0));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) p.px[static_cast<size_t>(y) * w + x] = pack(f(x + 0.5f, y + 0.5f));
  return p;
}

// Additive glow of colour c with coverage k (0..1) over pixel (x, y).
void glow(Pic* p, int x, int y, Col c, float k) {
  // Pixels outside the picture are dropped here, so glow_disc can run over the edges without
  // clipping its own box.
  if (x < 0 || y < 0 || x >= p->w || y >= p->h || k <= 0) return;
  u32& d = p->px[static_cast<size_t>(y) * p->w + x];
  // The sum is rounded back to 8 bits at every call, and overlapping glows build up until a
  // channel saturates.
  d = pack(col(d) + c * k);
}
// The light falls off smoothly past r: at distance r it is e^-2, about 0.14 of the centre, and at
// 2r it is e^-8, about 0.0003, less than one 8-bit step. That is why the box can stop at twice the
// radius. r must not be zero.
void glow_disc(Pic* p, float cx, float cy, float r, Col c, float k) {
  for (int y = static_cast<int>(cy - r * 2) - 1; y <= static_cast<int>(cy + r * 2) + 1; y++)
    for (int x = static_cast<int>(cx - r * 2) - 1; x <= static_cast<int>(cx + r * 2) + 1; x++) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
      glow(p, x, y, c, k * gauss(d * d * 2));
    }
}

// ---- the loops ---------------------------------------------------------------

Col tunnel(const Scene& s, float t, float x, float y) {
  // Stretching dy makes the rings ellipses, wider than they are tall.
  float dx = x - s.w / 2.0f, dy = (y - s.h / 2.0f) * 1.2f;
  // The extra half pixel keeps r above zero for the division in the depth.
  float r = std::hypot(dx, dy) + 0.5f;
  float a = std::atan2(dy, dx);
  float z = 60.0f / r;                 // depth: far in the middle
  float v = z * 3 - t * 6;             // three rings a depth unit, six a loop
  // Full brightness while frac(v) is within 0.14 of the ring's middle, then a soft fall to 0. With
  // frac(v) = 0.3 the distance is 0.2, the excess 0.06, and ring about 0.9.
  float ring = 1 - smooth(0.0f, 0.3f, std::fabs(frac(v) - 0.5f) - 0.14f);
  // Neighbouring rings alternate between two colours by parity. A loop moves v by six rings, an
  // even number, so the colours match at the join; an odd number would swap them.
  int band = static_cast<int>(std::floor(v)) & 1;
  // The angle's factor must stay whole, or a seam would show where atan2 jumps from pi to -pi.
  float spokes = 0.5f + 0.5f * std::cos(a * 8 + k_tau * t);
  Col c = mix(col(s.colour[0]), col(s.colour[1]), static_cast<float>(band));
  // Fades out the middle, where the rings crowd together too finely to be drawn.
  float fog = smooth(4, 60, r);
  return c * (ring * (0.45f + 0.55f * spokes) * fog) + col(s.colour[2]) * (0.08f * fog * spokes) +
         col(s.colour[1]) * (0.5f * std::exp(-r / 10));
}

Col plasma(const Scene& s, float t, float x, float y) {
  float u = x / s.w * 6, v = y / s.h * 4;
  // Each sine moves by a whole number of turns a loop, so p, which stays within -4..4, repeats.
  float p = std::sin(u * 1.3f + k_tau * t) + std::sin(v * 1.7f - k_tau * t) +
            std::sin((u + v) * 0.9f + 2 * k_tau * t) + std::sin(std::hypot(u - 3, v - 2) * 2.2f - k_tau * t);
  // Wraps p round the three colours. For p = 1 this is 0.75 * 3 = 2.25: i is 2 and f about 0.16,
  // so mostly the third colour with a little of the first. The modulo closes the circle, and also
  // covers a q that rounds up to exactly 3.
  float q = frac(p / 4 + 0.5f) * 3;
  int i = static_cast<int>(q);
  float f = smooth(0, 1, q - i);
  Col c = mix(col(s.colour[i % 3]), col(s.colour[(i + 1) % 3]), f);
  return c * (0.55f + 0.45f * std::sin(p * 1.5f + k_tau * t) * 0.5f + 0.2f);
}

// The ribbons' centre lines and widths depend on the column alone.
struct Ribbon {
  std::vector<float> cy, width;
};
// Worked out once a frame and then read by every pixel of a column, which saves the sines per
// pixel. The five ribbons here must match the five that ribbons() walks.
std::vector<Ribbon> ribbon_lines(const Scene& s, float t) {
  std::vector<Ribbon> r(5);
  for (int k = 0; k < 5; k++) {
    float ph = rnd(s.seed, k) * k_tau;
    for (int x = 0; x < s.w; x++) {
      float fx = (x + 0.5f) / s.w;
      // Odd ribbons drift one way and even ones the other, by one turn a loop. The number of waves
      // across the picture need not be whole, since only time has to join up.
      r[k].cy.push_back(s.h * (0.25f + 0.12f * k) +
                        s.h * 0.16f * std::sin(fx * k_tau * (1 + 0.5f * (k % 3)) + k_tau * t * (k % 2 ? 1 : -1) + ph));
      // Stays within 1..5 pixels, so the division by the width in ribbons() cannot meet zero.
      r[k].width.push_back(3.0f + 2.0f * std::sin(fx * k_tau * 2 + k_tau * t + ph));
    }
  }
  return r;
}

Col ribbons(const Scene& s, const std::vector<Ribbon>& r, float x, float y) {
  Col c = mix(col(s.colour[1]) * 0.12f, col(s.colour[0]) * 0.05f, y / s.h);
  int xi = std::clamp(static_cast<int>(x), 0, s.w - 1);
  for (int k = 0; k < 5; k++) {
    float d = (y - r[k].cy[xi]) / r[k].width[xi];
    // A broad coloured glow and, with eight times the exponent, a core almost three times narrower
    // in the third colour.
    c = c + col(s.colour[k % 3]) * (gauss(d * d) * 0.9f) + col(s.colour[2]) * (gauss(d * d * 8) * 0.4f);
  }
  return c;
}

Col lasers(const Scene& s, float t, float x, float y) {
  float hz = s.h * 0.42f;
  Col c = col(s.colour[1]) * (0.06f + 0.1f * smooth(hz, s.h, y));
  if (y > hz) { // the floor grid running towards the viewer, fading with distance
    // Perspective: depth is the inverse of the distance below the horizon, and the 1 keeps it
    // finite there. At height 176 the horizon is at 73.9; the bottom row gets z of about 1.6 and
    // the rows by the horizon over 100.
    float z = 160.0f / (y - hz + 1);
    // The floor moves by four whole cells a loop, so the grid lands on itself.
    float gx = (x - s.w / 2.0f) * z / 150, gz = z + t * 4;
    // Lines widen with depth, measured in cells, because a cell shrinks on screen. Without this
    // the distant lines would be thinner than a pixel and flicker.
    float wx = 0.07f + z * 0.014f, wz = 0.06f + z * 0.016f;
    float lx = std::exp(-std::pow((frac(gx) - 0.5f) / wx, 2) * 0.5f);
    float lz = std::exp(-std::pow((frac(gz) - 0.5f) / wz, 2) * 0.5f);
    // Despite its name this is near 1 close to the viewer and falls towards 0 in the distance,
    // where a flat haze takes over from the lines.
    float far = std::exp(-z / 40);
    // A white-hot core in a coloured halo: the colour itself changes slowly.
    Col line = col(s.colour[0]) * 0.7f + Col{0.3f, 0.3f, 0.3f};
    float core = std::pow(lx, 4.0f) + std::pow(lz, 4.0f);
    c = c + line * ((lx + lz) * far * 0.8f + 0.12f * (1 - far)) * smooth(hz, hz + 20, y) + Col{0.3f, 0.3f, 0.3f} * (core * far);
  }
  for (int k = 0; k < 6; k++) { // beams from the top, sweeping
    float ox = s.w * (0.1f + 0.16f * k);
    float ang = 0.55f * std::sin(k_tau * t + k * 1.1f + rnd(s.seed, k) * 2);
    float dx = x - ox, dy = y + 4;
    // The pixel in the beam's own axes: its distance down the beam from the lamp, then sideways
    // from the centre line. The lamp sits 4 pixels above the picture, and anything behind it is
    // left dark.
    float along = dx * std::sin(ang) + dy * std::cos(ang);
    float across = dx * std::cos(ang) - dy * std::sin(ang);
    if (along > 0)
      c = c + (col(s.colour[k % 2 ? 2 : 0]) * std::exp(-across * across / 14) + Col{0.4f, 0.4f, 0.4f} * std::exp(-across * across / 3)) *
                  (0.7f * smooth(0, 40, along));
  }
  return c;
}

Col floor_scene(const Scene& s, float t, float x, float y) {
  float hz = s.h * 0.38f;
  Col c = col(s.colour[1]) * (0.05f + 0.08f * (1 - y / s.h));
  float lit = 0;
  for (int k = 0; k < 3; k++) {
    // Three pools a third of a turn apart, each going round once a loop.
    float a = k_tau * t + k * k_tau / 3;
    float sx = s.w * (0.5f + 0.32f * std::cos(a)), sy = s.h * (0.72f + 0.16f * std::sin(a));
    float d = std::hypot((x - sx) / 1.6f, y - sy);
    // Summed over the lamps first and used below, where it brightens the floor's squares; the
    // cones add their light directly.
    lit += std::exp(-d * d / 900);
    // The cone from the lamp above to its pool.
    float lx = s.w * (0.2f + 0.3f * k);
    // The share of the way down from the lamp, 10 pixels above the picture, to the pool: 0 at the
    // lamp and 1 at the pool. The cone's centre line and its width, 4 to 30 pixels, follow it.
    float f = (y + 10) / (sy + 10);
    if (f > 0 && f < 1) {
      float cx = lx + (sx - lx) * f, wdt = 4 + 26 * f;
      c = c + col(s.colour[2]) * (0.18f * std::exp(-std::pow((x - cx) / wdt, 2)) * f);
    }
  }
  if (y > hz) { // the floor, its squares blending into one colour far away
    float z = 160.0f / (y - hz + 1);
    // Two squares a loop, an even number, so the light and dark squares fall in the same places at
    // the join; moving by one would swap them.
    float u = (x - s.w / 2.0f) * z / 150, v = z + t * 2;
    int chk = (static_cast<int>(std::floor(u)) + static_cast<int>(std::floor(v))) & 1;
    float far = std::exp(-z / 30);
    // Soft edges, a pixel or two wide wherever the squares are.
    float eu = std::min(frac(u), 1 - frac(u)), ev = std::min(frac(v), 1 - frac(v));
    float edge = smooth(0, 0.09f + z * 0.03f, std::min(eu, ev * 2.0f));
    Col a = col(s.colour[0]), b = col(s.colour[1]) * 0.6f;
    // Both depth and closeness to an edge pull a square towards the average of the two colours, so
    // distant squares do not shimmer.
    Col tile = mix(mix(a, b, 0.5f), chk ? a : b, far * (0.5f + 0.5f * edge));
    float fade = smooth(hz, hz + 30, y);
    c = c + tile * ((0.15f + lit * 1.1f) * fade);
  }
  return c;
}

Col skyline(const Scene& s, float t, float x, float y) {
  float base = s.h * 0.82f;
  Col c = mix(col(s.colour[1]) * 0.35f, col(s.colour[0]) * 0.15f, y / base);
  int bars = 19;
  float bw = static_cast<float>(s.w) / bars;
  int i = static_cast<int>(x / bw);
  float in = frac(x / bw);
  // The level stays between 0.35 and 0.85. Bars run one, two or three whole cycles a loop, and the
  // random phase keeps neighbours from moving together.
  float lvl = 0.35f + 0.3f * (0.5f + 0.5f * std::sin(k_tau * t * (1 + i % 3) + rnd(s.seed, i) * k_tau)) +
              0.2f * (0.5f + 0.5f * std::sin(k_tau * t * 2 + i * 0.7f));
  float top = base - lvl * s.h * 0.7f;
  if (y < base) {
    if (y > top && in > 0.12f && in < 0.88f) {
      // Cuts the bar into blocks 6 pixels high, 4.5 of them lit and the rest a dim gap, counted up
      // from the base so they stay still while the bar moves.
      float seg = frac((base - y) / 6);
      // The colour depends on the height in the picture, not on the bar's own level, so only tall
      // bars reach the third colour.
      float u = (base - y) / (base - s.h * 0.15f);
      Col b = mix(col(s.colour[0]), col(s.colour[2]), std::clamp(u, 0.0f, 1.0f));
      c = b * (seg < 0.75f ? 1.0f : 0.35f);
    } else if (std::fabs(y - top) < 2 && in > 0.1f && in < 0.9f) {
      c = col(s.colour[2]);
    }
  } else { // the reflection in a wet floor
    // Mirrors the row about the base line: with the base at 144, row 150 looks up row 138. The
    // reflection fades to nothing at the bottom edge.
    float ry = 2 * base - y;
    if (ry > top && in > 0.12f && in < 0.88f) c = mix(col(s.colour[0]), col(s.colour[1]), 0.5f) * (0.35f * (1 - (y - base) / (s.h - base)));
    else c = col(s.colour[1]) * 0.08f;
  }
  return c;
}

Col particles(const Scene& s, float t, float x, float y) {
  Col c = col(s.colour[1]) * (0.05f + 0.06f * (y / s.h));
  for (int row = 0; row < 7; row++) {
    float depth = 0.45f + row * 0.1f;
    float ry = s.h * (0.2f + row * 0.11f);
    float sp = 10 * depth;
    // Snaps x to the centre of its cell, so a pixel tests one dot a row instead of all of them.
    // The wave and the brightness below use px rather than x, which keeps a dot round and of one
    // colour.
    float px = std::floor(x / sp) * sp + sp / 2;
    float wave = std::sin(px / s.w * k_tau * 2 + k_tau * t + row * 0.6f) * s.h * 0.07f * depth;
    float cy = ry + wave;
    float d = std::hypot(x - px, y - cy) / (1.2f + depth * 1.6f);
    float bright = 0.5f + 0.5f * std::sin(px / s.w * k_tau * 3 - k_tau * t * 2 + row);
    c = c + mix(col(s.colour[0]), col(s.colour[2]), bright) * (gauss(d * d) * (0.5f + bright * 0.6f));
  }
  return c;
}

// Frames render on several threads: the shared tile and the toolkit's
// text (one FreeType library) are used one thread at a time.
std::mutex g_shared;

// The arrow tile the kaleidoscope folds, made once per scene.
const Pic& arrow_tile(const Scene& s) {
  static Pic tile;
  static u32 made_for = 0;
  // Held through the build, so the first thread makes the tile and the others wait for the
  // finished one.
  std::lock_guard<std::mutex> hold(g_shared);
  if (tile.w && made_for == s.seed + s.colour[0]) return tile;
  tile = pic_new(128, 128, pic_rgba(0, 0, 0));
  pic_gradient(&tile, 0, 0, 128, 128, pic_mix(s.colour[1], 0xFF000000, 0.6f), pic_mix(s.colour[0], 0xFF000000, 0.55f));
  for (int i = 0; i < 16; i++) { // a grid of arrows, jittered, every direction
    float ax = (i % 4) * 32 + 2 + rnd(s.seed, 40 + i) * 6, ay = (i / 4) * 32 + 2 + rnd(s.seed, 50 + i) * 6;
    // Adding the row number shifts the directions by one from row to row, so each of the four
    // appears once in every row and every column of the grid.
    pic_arrow(&tile, ax, ay, 22 + 6 * rnd(s.seed, 60 + i), (i + i / 4) % 4, s.colour[i % 3], pic_rgba(255, 255, 255));
  }
  // Softened once: the folds magnify the tile, and soft edges keep their
  // colour through the encoder's halved chroma.
  Pic soft = tile;
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 128; x++) {
      float r = 0, g = 0, b = 0;
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
          // Reads the unsoftened tile while writing to the copy, so no pixel is blurred twice. The
          // mask wraps -1 to 127, which keeps opposite edges matching when kaleido repeats the
          // tile; it needs a side that is a power of two.
          u32 c = tile.px[static_cast<size_t>((y + dy) & 127) * 128 + ((x + dx) & 127)];
          r += pic_r(c), g += pic_g(c), b += pic_b(c);
        }
      soft.px[static_cast<size_t>(y) * 128 + x] = pic_rgba(static_cast<u32>(r / 9), static_cast<u32>(g / 9),
                                                           static_cast<u32>(b / 9));
    }
  tile = soft;
  made_for = s.seed + s.colour[0];
  return tile;
}

Col kaleido(const Scene& s, float t, float x, float y) {
  const Pic& tile = arrow_tile(s);
  float dx = x - s.w / 2.0f, dy = y - s.h / 2.0f;
  float r = std::hypot(dx, dy);
  const int sectors = 8;
  float seg = k_tau / sectors;
  float a = std::atan2(dy, dx) + seg * t; // one sector a loop: the folded picture comes round
  // Folds the angle into one 45 degree sector, and the next line mirrors its upper half, so the
  // picture meets itself at every fold. 100 degrees becomes 10; 130 becomes 40 and then 5.
  a = a - std::floor(a / seg) * seg;
  if (a > seg / 2) a = seg - a;
  // The zoom breathes between 0.68 and 0.92 once a loop.
  float rr = r * (0.8f + 0.12f * std::sin(k_tau * t));
  float u = rr * std::cos(a) + 16, v = rr * std::sin(a) + 16;
  // Bilinear, so the folds stay smooth.
  int tx = static_cast<int>(std::floor(u)), ty = static_cast<int>(std::floor(v));
  float fx = u - tx, fy = v - ty;
  auto at = [&](int px, int py) { return col(tile.px[static_cast<size_t>(py & 127) * 128 + (px & 127)]); };
  Col c = mix(mix(at(tx, ty), at(tx + 1, ty), fx), mix(at(tx, ty + 1), at(tx + 1, ty + 1), fx), fy);
  // Darkens the centre, where all the sectors meet in a few pixels, and covers it with a small
  // glow.
  return c * (0.4f + 0.6f * smooth(0, 30, r)) + col(s.colour[2]) * (0.5f * std::exp(-r / 8));
}

Col starfield_bg(const Scene& s, float, float, float y) { return mix(col(s.colour[1]) * 0.1f, col(s.colour[0]) * 0.06f, y / s.h); }

void starfield_stars(const Scene& s, float t, Pic* p) {
  float cx = s.w / 2.0f, cy = s.h / 2.0f;
  for (int i = 0; i < 260; i++) {
    float ang = rnd(s.seed, i) * k_tau;
    // One or two passes a loop; a fraction would leave the star elsewhere at the join.
    int speed = 1 + static_cast<int>(rnd(s.seed, 1000 + i) * 2);
    float z = frac(rnd(s.seed, 2000 + i) + t * speed); // 0 far .. 1 near, whole loops
    // The cube makes stars creep near the centre and rush at the edge: 56 pixels out at z = 0.5,
    // 406 at z = 1.
    float dist = 6 + 400 * z * z * z;
    float x = cx + std::cos(ang) * dist, y = cy + std::sin(ang) * dist * 0.75f;
    // The tail's end is where the star was a little earlier; the max keeps a newborn star's tail
    // from starting on the far side of the centre.
    float prev = 6 + 400 * std::pow(std::max(0.0f, z - 0.03f), 3.0f);
    float px = cx + std::cos(ang) * prev, py = cy + std::sin(ang) * prev * 0.75f;
    Col c = col(s.colour[i % 3]);
    // Invisible at both ends of z, which hides the jump from the edge back to the centre.
    float k = smooth(0, 0.15f, z) * (1 - smooth(0.9f, 1, z));
    pic_line(p, px, py, x, y, 1.0f + 2 * z, pic_fade(pack(c * 0.5f + Col{0.5f, 0.5f, 0.5f}), static_cast<u32>(200 * k)));
    glow_disc(p, x, y, 0.8f + 2.2f * z, c, 0.9f * k);
  }
}

void mirrorball(const Scene& s, float t, Pic* p) {
  *p = shade(s.w, s.h, [&](float, float y) { return col(s.colour[1]) * (0.05f + 0.05f * (y / s.h)); });
  for (int k = 0; k < 14; k++) { // the spots the ball throws round the room
    float a = rnd(s.seed, k) * k_tau + k_tau * t;
    float sx = s.w / 2.0f + std::cos(a) * s.w * (0.25f + 0.25f * rnd(s.seed, 30 + k));
    float sy = s.h * (0.45f + 0.4f * rnd(s.seed, 60 + k)) + std::sin(a * 2) * 8;
    glow_disc(p, sx, sy, 7, col(s.colour[k % 3]), 0.9f);
  }
  float bx = s.w / 2.0f, by = s.h * 0.22f, br = s.h * 0.17f;
  // Drawn before the ball so that the ball covers the point where the beams meet.
  for (int k = 0; k < 5; k++) { // beams down from the ball
    float a = k_tau * t + k * k_tau / 5;
    float ex = bx + std::cos(a) * s.w * 0.45f, ey = s.h * 0.95f;
    pic_line(p, bx, by, ex, ey, 6, pic_fade(s.colour[k % 3], 40));
  }
  pic_line(p, bx, 0, bx, by - br, 1.2f, pic_rgba(120, 120, 130));
  for (int y = static_cast<int>(by - br); y <= static_cast<int>(by + br); y++)
    for (int x = static_cast<int>(bx - br); x <= static_cast<int>(bx + br); x++) {
      float dx = (x + 0.5f - bx) / br, dy = (y + 0.5f - by) / br;
      float rr = dx * dx + dy * dy;
      if (rr > 1) continue;
      // Turns the disc into a sphere's latitude and longitude. The max keeps the divisor off zero
      // at the top and bottom.
      float lat = std::asin(dy), lon = std::asin(dx / std::sqrt(std::max(1e-4f, 1 - dy * dy)));
      const float cells = 10;
      float u = frac(lon / k_tau * cells * 2 + t * 2), v = frac(lat / k_tau * cells * 2);
      float facet = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
      // The 100 keeps both numbers positive, as a negative float must not be cast to an unsigned
      // type; the longitude part alone runs from -5 to 5.
      u32 cell = hash(static_cast<u32>(std::floor(lon / k_tau * cells * 2 + t * 2) + 100) * 31 +
                      static_cast<u32>(std::floor(lat / k_tau * cells * 2) + 100));
      float shine = 0.35f + 0.65f * ((cell >> 5) % 7) / 6.0f;
      Col c = mix(Col{0.55f, 0.57f, 0.62f}, col(s.colour[cell % 3]), 0.35f) * (shine * (0.4f + 0.6f * (1 - rr)));
      c = c * (facet < 0.06f ? 0.35f : 1.0f);
      // Close to the rim (1 - rr) * br is about twice the distance to the edge in pixels, so
      // coverage fades over the last half pixel.
      pic_plot(p, x, y, pack(c), std::min(1.0f, (1 - rr) * br));
    }
}

// ---- the emblem, the demos and the ending ---------------------------------------

// The game's emblem: four arrows round a ring and the name under it, at
// scale k (1: 200 pixels wide) and opacity a (0..1).
void emblem(Pic* p, const Scene& s, float cx, float cy, float k, float a, float assemble = 1) {
  u32 al = static_cast<u32>(std::clamp(a, 0.0f, 1.0f) * 255);
  pic_ring(p, cx, cy, 46 * k, 7 * k, pic_fade(s.colour[2], al));
  // The second ring is thinner and lies outside the first; the arrows then overlap both.
  pic_ring(p, cx, cy, 58 * k, 2 * k, pic_fade(s.colour[1], al));
  static const int k_dir[4] = {0, 1, 2, 3};
  static const float k_dx[4] = {-1, 0, 0, 1}, k_dy[4] = {0, 1, -1, 0};
  for (int i = 0; i < 4; i++) {
    // At assemble 0 the arrows start 260 * k further out, and at 1 they sit on the ring.
    float far = (1 - assemble) * 260 * k;
    float side = 30 * k;
    float ax = cx + k_dx[i] * (62 * k + far) - side / 2, ay = cy + k_dy[i] * (62 * k + far) - side / 2;
    pic_arrow(p, ax, ay, side, k_dir[i], pic_fade(s.colour[i % 2], al), pic_fade(pic_rgba(255, 255, 255), al));
  }
  int size = static_cast<int>(34 * k);
  // Only the text needs the lock, so the shapes are drawn before it. The mutex is not recursive: a
  // caller must not already hold g_shared.
  std::lock_guard<std::mutex> hold(g_shared);
  // Lettering under 6 pixels is left out, which happens for k below about 0.18.
  if (size >= 6)
    pic_text_outlined(p, PIC_SANS_BOLD, size, cx, cy + 110 * k, "VORLANTE", pic_fade(pic_rgba(255, 255, 255), al),
                      pic_fade(s.colour[0], al), std::max(1, static_cast<int>(3 * k)), PIC_CENTRE);
}

void title_demo(const Scene& s, int frame, Pic* p) {
  // Time comes from the frame number at 30 frames a second, not from the scene's frame count, so
  // the cues below are in seconds.
  float sec = frame / 30.0f;
  float cx = s.w / 2.0f, cy = s.h * 0.42f;
  *p = shade(s.w, s.h, [&](float x, float y) {
    float r = std::hypot(x - cx, y - cy);
    Col c = mix(col(s.colour[1]) * 0.12f, Col{0.01f, 0.0f, 0.04f}, std::min(1.0f, r / s.w));
    for (int k = 0; k < 6; k++) { // rings of light running outwards
      // A new ring starts every half second and grows by 90 pixels a second, fading to nothing at
      // 600.
      float rr = (sec * 90 - k * 45);
      if (rr < 0) continue;
      float d = (r - rr) / (4 + rr * 0.03f);
      c = c + col(s.colour[k % 3]) * (std::exp(-d * d) * 0.8f * std::max(0.0f, 1 - rr / 600));
    }
    return c;
  });
  float assemble = smooth(1.5f, 4.0f, sec);
  if (sec > 1.2f) emblem(p, s, cx, cy, 1.4f, smooth(1.2f, 2.0f, sec), assemble);
  if (sec > 4.0f) glow_disc(p, cx, cy, 30 + 40 * smooth(4, 5, sec), col(s.colour[2]), 0.5f * (1 - smooth(4.5f, 5.5f, sec)));
  // Applied last, so the white swallows the emblem too; the picture is fully white from 6.3 s.
  float white = smooth(5.3f, 6.3f, sec);
  if (white > 0)
    for (u32& px : p->px) px = pack(mix(col(px), Col{1, 1, 1}, white));
}

// The dancer's pose at time sec: joints of a figure 150 pixels tall.
struct Pose {
  float x[9], y[9]; // head, neck, hip, hands, feet, elbows
};
// Depends on its arguments alone, so camera_demo can ask for a pose in the future. The hip is
// placed first because the neck, head, arms and feet hang from it; y grows downwards.
Pose dancer(float sec, float cx, float floor_y) {
  float b = sec * 2.2f * k_tau / 2; // beats
  Pose q{};
  float bob = std::fabs(std::sin(b)) * 6;
  float sway = std::sin(b / 2) * 14;
  q.x[2] = cx + sway, q.y[2] = floor_y - 72 + bob;           // hip
  q.x[1] = q.x[2] + sway * 0.3f, q.y[1] = q.y[2] - 52;       // neck
  q.x[0] = q.x[1], q.y[0] = q.y[1] - 18;                     // head
  float arm = std::sin(b) * 1.2f, arm2 = std::sin(b + 1.7f) * 1.2f;
  q.x[7] = q.x[1] - 22, q.y[7] = q.y[1] + 10 - 18 * std::sin(arm);     // left elbow
  q.x[3] = q.x[7] - 20 * std::cos(arm), q.y[3] = q.y[7] - 26 * (0.5f + 0.5f * std::sin(arm + 0.8f)) - 6;
  q.x[8] = q.x[1] + 22, q.y[8] = q.y[1] + 10 - 18 * std::sin(arm2);    // right elbow
  q.x[4] = q.x[8] + 20 * std::cos(arm2), q.y[4] = q.y[8] - 26 * (0.5f + 0.5f * std::sin(arm2 + 0.8f)) - 6;
  float step = std::sin(b);
  // The two feet take the positive and the negative half of the step, so one stays on the floor
  // while the other lifts by up to 14 pixels.
  q.x[5] = q.x[2] - 18 - step * 8, q.y[5] = floor_y - std::max(0.0f, step) * 14;
  q.x[6] = q.x[2] + 18 - step * 8, q.y[6] = floor_y - std::max(0.0f, -step) * 14;
  return q;
}

void camera_demo(const Scene& s, int frame, Pic* p) {
  float sec = frame / 30.0f;
  // A new seed each frame makes the grain move, yet the same frame always renders the same.
  u32 grain_seed = hash(static_cast<u32>(frame) + s.seed);
  *p = shade(s.w, s.h, [&](float x, float y) {
    // A living room as a camera sees it: a wall, a window, a floor, grain.
    Col c = y < s.h * 0.68f ? mix(Col{0.42f, 0.38f, 0.33f}, Col{0.3f, 0.27f, 0.24f}, y / s.h)
                            : mix(Col{0.26f, 0.2f, 0.15f}, Col{0.18f, 0.14f, 0.1f}, (y - s.h * 0.68f) / (s.h * 0.32f));
    if (x > s.w * 0.66f && x < s.w * 0.9f && y > s.h * 0.12f && y < s.h * 0.45f) c = Col{0.62f, 0.7f, 0.78f};
    float g = (static_cast<float>(hash(grain_seed ^ (static_cast<u32>(x) * 7919u + static_cast<u32>(y) * 104729u)) & 255) / 255 - 0.5f) * 0.09f;
    float vignette = 1 - 0.35f * std::pow(std::hypot(x / s.w - 0.5f, y / s.h - 0.5f) * 1.6f, 2.0f);
    return (c + Col{g, g, g}) * vignette;
  });
  Pose q = dancer(sec, s.w * 0.45f, s.h * 0.9f);
  u32 body = pic_rgba(20, 16, 30), rim = pic_fade(s.colour[1], 200);
  // Pairs of joint numbers in the order of Pose.
  static const int k_bones[8][2] = {{1, 2}, {1, 7}, {7, 3}, {1, 8}, {8, 4}, {2, 5}, {2, 6}, {0, 1}};
  // All the wide rim lines go down before any body line; drawn bone by bone, the rims would cut
  // across the joints.
  for (int pass = 0; pass < 2; pass++)
    for (const auto& bn : k_bones)
      pic_line(p, q.x[bn[0]], q.y[bn[0]], q.x[bn[1]], q.y[bn[1]], pass ? 17.0f : 22.0f, pass ? body : rim);
  pic_circle(p, q.x[0], q.y[0], 18, rim);
  pic_circle(p, q.x[0], q.y[0], 15, body);
  // Targets: one every 1.5 s by a hand's reach; struck 1 s after it shows,
  // then it bursts into stars.
  for (int n = 0; n < 18; n++) {
    float t0 = 0.8f + n * 1.35f;
    float age = sec - t0;
    // Targets start 1.35 s apart and last 1.9 s, so at most two are in play at once.
    if (age < 0 || age > 1.9f) continue;
    // The pose one second after the target appears, so the hand is there at the moment it bursts.
    Pose at = dancer(t0 + 1.0f, s.w * 0.45f, s.h * 0.9f);
    int hand = n % 2 ? 4 : 3;
    float tx = at.x[hand], ty = at.y[hand];
    u32 c = s.colour[n % 3];
    if (age < 1.0f) {
      float pulse = 1 + 0.1f * std::sin(age * 20);
      pic_ring(p, tx, ty, 24 * pulse, 5, pic_fade(c, static_cast<u32>(255 * smooth(0, 0.3f, age))));
      pic_ring(p, tx, ty, 12 * pulse, 4, pic_fade(pic_rgba(255, 255, 255), static_cast<u32>(200 * smooth(0, 0.3f, age))));
    } else {
      float k = age - 1.0f;
      for (int i = 0; i < 10; i++) {
        float a = i * k_tau / 10 + n;
        float d = 10 + 90 * k;
        // Reaches zero at k = 0.9, the age of 1.9 s at which the target is dropped, so the stars
        // do not vanish abruptly.
        u32 al = static_cast<u32>(255 * (1 - smooth(0.4f, 0.9f, k)));
        pic_star(p, tx + std::cos(a) * d, ty + std::sin(a) * d + 40 * k * k, 7 - 3 * k, pic_fade(i % 2 ? c : s.colour[2], al));
      }
      glow_disc(p, tx, ty, 12 + 30 * k, col(s.colour[2]), 0.8f * (1 - smooth(0, 0.5f, k)));
    }
  }
}

void ending(const Scene& s, int frame, Pic* p) {
  float sec = frame / 30.0f;
  float stage_y = s.h * 0.78f;
  *p = shade(s.w, s.h, [&](float x, float y) {
    Col c = mix(Col{0.02f, 0.02f, 0.08f}, col(s.colour[1]) * 0.25f, y / s.h);
    if (y > stage_y) c = Col{0.1f, 0.08f, 0.12f} * (1 + 0.5f * std::sin(x / 9));
    for (int k = 0; k < 4; k++) { // stage lights sweeping the sky
      float a = std::sin(sec * 0.7f + k * 1.3f) * 0.6f;
      float ox = s.w * (0.15f + 0.23f * k), oy = stage_y;
      float dx = x - ox, dy = oy - y;
      if (dy <= 0) continue;
      float across = dx * std::cos(a) - dy * std::sin(a);
      c = c + col(s.colour[k % 3]) * (0.12f * std::exp(-across * across / (30 + dy * 0.6f)) * (1 - dy / s.h));
    }
    return c;
  });
  // Fireworks: one every 0.7 s, each bursting over 2 s.
  for (int n = 0; n < 30; n++) {
    float t0 = n * 0.7f;
    float age = sec - t0;
    // Nothing is launched after 17.5 s, so the sky is clear soon after 20 s and the emblem stands
    // alone.
    if (age < 0 || age > 2.6f || t0 > 17.5f) continue;
    float bx = s.w * (0.15f + 0.7f * rnd(s.seed, n)), by = s.h * (0.18f + 0.3f * rnd(s.seed, 100 + n));
    Col c = col(s.colour[n % 3]);
    if (age < 0.6f) { // the rocket rising
      float k = age / 0.6f;
      glow_disc(p, bx, stage_y - (stage_y - by) * k, 1.5f, Col{1, 0.9f, 0.6f}, 1);
      continue;
    }
    float k = (age - 0.6f) / 2.0f;
    for (int i = 0; i < 28; i++) {
      float a = i * k_tau / 28 + rnd(s.seed, 200 + n);
      // The square root throws the sparks out fast and then slows them: half the distance is
      // covered at k = 0.25. The k * k term below lets them sag.
      float d = 55 * std::sqrt(k) * (0.85f + 0.15f * rnd(s.seed, 300 + i));
      float x = bx + std::cos(a) * d, y = by + std::sin(a) * d + 20 * k * k;
      glow_disc(p, x, y, 1.6f, c + Col{0.2f, 0.2f, 0.2f}, 1 - smooth(0.6f, 1, k));
    }
  }
  pic_fill_rect(p, 0, static_cast<int>(stage_y), s.w, 3, s.colour[2]);
  float e = smooth(17.0f, 18.5f, sec);
  if (e > 0) {
    // Dims to 40 percent before the emblem is drawn, so the emblem keeps its full brightness.
    for (u32& px : p->px) px = pack(col(px) * (1 - 0.6f * e));
    emblem(p, s, s.w / 2.0f, s.h * 0.36f, 0.62f, e);
  }
}

} // namespace

const std::vector<std::string>& scene_kinds() {
  // These names must match the ones scene_render compares, and moving one changes which scene is
  // picked by position.
  static const std::vector<std::string> k = {"tunnel", "starfield", "floor", "lasers", "kaleido", "ribbons",
                                             "skyline", "particles", "plasma", "mirrorball", "title", "camera",
                                             "ending"};
  return k;
}

// Lists the exceptions, so a new scene that runs from start to end must be added here.
bool scene_loops(const std::string& kind) { return kind != "title" && kind != "camera" && kind != "ending"; }

// Picks the drawing by name: ribbons with its lines prepared, the purely shaded scenes from a
// table, then the ones that draw shapes over a background. A name that matches none gets the
// ending.
Pic scene_render(const Scene& s, int frame) {
  // Frame 20 of 80 is t = 0.25, and frame 80 would show what frame 0 does in a periodic scene. The
  // frame count must not be zero.
  float t = static_cast<float>(frame) / static_cast<float>(s.frames);
  using Shader = Col (*)(const Scene&, float, float, float);
  struct Entry {
    const char* kind;
    Shader f;
  };
  if (s.kind == "ribbons") {
    std::vector<Ribbon> r = ribbon_lines(s, t);
    return shade(s.w, s.h, [&](float x, float y) { return ribbons(s, r, x, y); });
  }
  static const Entry k_shaded[] = {{"tunnel", tunnel},   {"plasma", plasma},
                                   {"lasers", lasers},   {"floor", floor_scene}, {"skyline", skyline},
                                   {"particles", particles}, {"kaleido", kaleido}};
  for (const Entry& e : k_shaded)
    if (s.kind == e.kind) return shade(s.w, s.h, [&](float x, float y) { return e.f(s, t, x, y); });
  Pic p;
  if (s.kind == "starfield") {
    p = shade(s.w, s.h, [&](float x, float y) { return starfield_bg(s, t, x, y); });
    starfield_stars(s, t, &p);
  } else if (s.kind == "mirrorball") {
    mirrorball(s, t, &p);
  } else if (s.kind == "title") {
    // The demos and the ending take the frame number itself, because they run in seconds and not
    // in loops.
    title_demo(s, frame, &p);
  } else if (s.kind == "camera") {
    camera_demo(s, frame, &p);
  } else {
    ending(s, frame, &p);
  }
  return p;
}
