// The finished pictures of the play lanes, drawn in full by the sprite
// compiler: the arrow sheet (texel indices read through the lane palette the
// game builds each frame), the freeze sheet with its sixteen hold-state
// palettes, the large burst, and the judgement words with the combo digits.
//
// The arrow sheet's indices mean: 0 clear, 1 the outline, 2-4 the three
// lights (2 nearest the tail), 5-13 the colour ramp from the tail (5) to the
// tip (13). The game's palettes give those indices their colours; the
// sheet's own palette only serves previews.
#include "tools/mksprites/sprite_art.h"

#include "render/tcb/tcb.h" // picture types

#include <algorithm> // min, max, clamp
#include <cmath>     // sqrt, fabs

namespace {

// An arrow pointing up in a 64 by 64 cell: the head's tip at the top, the
// wings' undersides slanting back to the shaft.
const float k_arrow_up[] = {32, 3, 61, 32, 50, 43, 43, 36, 43, 61, 21, 61, 21, 36, 14, 43, 3, 32};
constexpr int k_arrow_points = 9;

// Signed distance to the up arrow's edge: negative inside.
float arrow_sd(float u, float v) { return pic_polygon_distance(k_arrow_up, k_arrow_points, u, v); }

// A pixel centre of a cell pointing `dir` (0 left, 1 down, 2 up, 3 right)
// turned into the up arrow's frame.
void to_up(int dir, float x, float y, float* u, float* v) {
  switch (dir) {
  case 0: *u = 64 - y, *v = x; break;      // the tip at the left
  case 1: *u = 64 - x, *v = 64 - y; break; // the tip at the bottom
  case 3: *u = y, *v = 64 - x; break;      // the tip at the right
  default: *u = x, *v = y; break;
  }
}

// Runs f(u, v, signed distance) -> index over a 64 by 64 arrow cell at
// (x0, y0) pointing `dir`.
template <typename F> void arrow_cell(PicIndexed* q, int x0, int y0, int dir, F f) {
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      float u, v;
      to_up(dir, x + 0.5f, y + 0.5f, &u, &v);
      q->index[static_cast<size_t>(y0 + y) * q->w + x0 + x] = f(u, v, arrow_sd(u, v));
    }
}

// The three lights across the shaft, light 0 nearest the tail; the body's
// colour shows between them.
int light_at(float u, float v) {
  static const float k_top[3] = {54, 46, 38};
  for (int i = 0; i < 3; i++)
    if (u >= 27 && u < 37 && v >= k_top[i] && v < k_top[i] + 5) return i;
  return -1;
}

// One arrow cell of the lane sheet at (x0, y0).
void lane_arrow_cell(PicIndexed* q, int x0, int y0, int dir) {
  arrow_cell(q, x0, y0, dir, [](float u, float v, float sd) -> u8 {
    if (sd >= 0) return 0;
    int light = light_at(u, v);
    if (sd > -2.6f) return 1;
    if (light >= 0) return static_cast<u8>(2 + light);
    return static_cast<u8>(5 + std::clamp(static_cast<int>((61.0f - v) / 58.0f * 9.0f), 0, 8));
  });
}

PicIndexed lane_arrows(const SpriteDef& d) {
  PicIndexed q;
  q.w = d.w, q.h = d.h;
  q.index.assign(static_cast<size_t>(d.w) * d.h, 0);
  // Row 0 the scrolling arrows, row 1 the step zone's targets, one lane a
  // column.
  for (int row = 0; row < 2 && 64 * (row + 1) <= d.h; row++)
    for (int k = 0; k < 4 && 64 * (k + 1) <= d.w; k++) lane_arrow_cell(&q, 64 * k, 64 * row, k);
  // For previews: the red arrow of the note colours with its lights lit.
  q.palette.assign(16, 0);
  q.palette[1] = pic_rgba(8, 8, 8);
  for (int i = 2; i <= 4; i++) q.palette[i] = pic_rgba(248, 248, 248);
  for (int j = 5; j <= 13; j++) {
    u32 pale = static_cast<u32>(8 * (24 - 3 * (13 - j)));
    q.palette[j] = pic_rgba(248, pale, pale);
  }
  return q;
}

// --- the freeze sheet. Indices: 0 clear, 1 outline, 2-7 body shades from
// dark to light, 8-11 the stripes' shades, 12 the highlight, 13 the cap's
// mark, 14 opaque black (behind the head glow), 15 as 12.
constexpr u8 FZ_OUTLINE = 1, FZ_SHADE = 2, FZ_STRIPE = 8, FZ_LIGHT = 12, FZ_MARK = 13, FZ_BLACK = 14;
constexpr int FZ_TAIL_L = 12, FZ_TAIL_R = 52; // the tail bar's columns

void put(PicIndexed* q, int x, int y, u8 i) { q->index[static_cast<size_t>(y) * q->w + x] = i; }

// The bar of the tail at row y of the sheet (the stripes run diagonally
// with a period of 32 rows, so 256 rows repeat without a seam).
u8 tail_texel(int x, int y) {
  if (x < FZ_TAIL_L || x >= FZ_TAIL_R) return 0;
  if (x < FZ_TAIL_L + 2 || x >= FZ_TAIL_R - 2) return FZ_OUTLINE;
  int off = std::abs(2 * x + 1 - (FZ_TAIL_L + FZ_TAIL_R)) / 2; // 0 at the middle
  int shade = std::clamp(5 - off / 3, 0, 5);
  if (((y + x / 2) & 31) < 10) return static_cast<u8>(FZ_STRIPE + std::min(3, shade * 3 / 5));
  if (off <= 2 && x < 32) return FZ_LIGHT;
  return static_cast<u8>(FZ_SHADE + shade);
}

void freeze_column(PicIndexed* q, int x0, int dir) {
  // The head: the arrow shaded from the tail to the tip, a light rim along
  // its upper edges.
  arrow_cell(q, x0, 0, dir, [](float, float v, float sd) -> u8 {
    if (sd >= 0) return 0;
    if (sd > -2.6f) return FZ_OUTLINE;
    if (sd > -5.0f && v < 34) return FZ_LIGHT;
    return static_cast<u8>(FZ_SHADE + std::clamp(static_cast<int>((61.0f - v) / 58.0f * 6.0f), 0, 5));
  });
  // The head glow: a soft silhouette on opaque black.
  arrow_cell(q, x0, 64, dir, [](float, float, float sd) -> u8 {
    float g = std::clamp(1.0f - (sd + 6.0f) / 12.0f, 0.0f, 1.0f);
    return g <= 0.05f ? FZ_BLACK : g >= 0.95f ? FZ_LIGHT : static_cast<u8>(FZ_SHADE + static_cast<int>(g * 5.99f));
  });
  // The tail.
  for (int y = 128; y < 384; y++)
    for (int x = 0; x < 64; x++) put(q, x0 + x, y, tail_texel(x, y));
  // The cap: the bar ends in a round end with a small chevron inside.
  for (int y = 384; y < 448; y++)
    for (int x = 0; x < 64; x++) {
      float cx = x + 0.5f - 32.0f, cy = y + 0.5f - 420.0f;
      u8 idx = tail_texel(x, y);
      if (cy > 0) {
        float r = std::sqrt(cx * cx + cy * cy);
        idx = r < 18.0f ? tail_texel(x, y) : r < 20.0f ? FZ_OUTLINE : 0;
      }
      float my = y + 0.5f - 422.0f;
      if (std::fabs(cx) < 9.0f && my > std::fabs(cx) * 0.8f - 4.0f && my < std::fabs(cx) * 0.8f + 1.0f) idx = FZ_MARK;
      put(q, x0 + x, y, idx);
    }
}

u32 shade_of(u32 c, float l) {
  if (l <= 1.0f)
    return pic_rgba(static_cast<u32>(pic_r(c) * l), static_cast<u32>(pic_g(c) * l), static_cast<u32>(pic_b(c) * l));
  return pic_mix(c, pic_rgba(255, 255, 255), l - 1.0f);
}

// The sixteen hold-state palettes: 0 not yet stepped, 4 held, 8 held by
// the release grace alone, 12 let go, with the steps between; 13 and 14 as
// 12; 15 a white silhouette for the glow bands.
std::vector<u32> freeze_palettes() {
  static const u32 k_keys[4] = {pic_rgba(60, 214, 96), pic_rgba(150, 255, 170), pic_rgba(255, 168, 40),
                                pic_rgba(96, 98, 112)};
  static const float k_level[16] = {0, 0.18f, 0.42f, 0.56f, 0.7f, 0.84f, 1.0f, 1.22f,
                                    0.34f, 0.46f, 0.6f, 0.74f, 1.6f, 1.4f, 0, 1.6f};
  std::vector<u32> out(256, 0);
  for (int n = 0; n < 16; n++) {
    for (int i = 1; i < 16; i++) {
      u32 c;
      if (n == 15) {
        c = i == FZ_BLACK ? pic_rgba(0, 0, 0) : i == FZ_OUTLINE ? pic_rgba(128, 128, 128) : pic_rgba(255, 255, 255);
      } else {
        int s = std::min(n, 12);
        u32 key = s == 12 ? k_keys[3] : pic_mix(k_keys[s / 4], k_keys[s / 4 + 1], (s % 4) / 4.0f);
        c = i == FZ_BLACK ? pic_rgba(0, 0, 0) : i == FZ_OUTLINE ? shade_of(key, 0.16f) : shade_of(key, k_level[i]);
      }
      out[16 * n + i] = c;
    }
  }
  return out;
}

PicIndexed freeze_arrows(const SpriteDef& d) {
  PicIndexed q;
  q.w = d.w, q.h = d.h;
  q.index.assign(static_cast<size_t>(d.w) * d.h, 0);
  if (d.h >= 448)
    for (int k = 0; k < 4 && 64 * (k + 1) <= d.w; k++) freeze_column(&q, 64 * k, k);
  q.palette = freeze_palettes();
  return q;
}

// --- the large burst: a bright ring with eight rays, grey on clear, tinted
// by the colour it is drawn with.
Pic large_burst(const SpriteDef& d) {
  Pic p = pic_new(d.w, d.h, 0);
  float c = d.w / 2.0f, r = std::min(d.w, d.h) / 2.0f;
  for (int y = 0; y < d.h; y++)
    for (int x = 0; x < d.w; x++) {
      float dx = x + 0.5f - c, dy = y + 0.5f - c, dist = std::sqrt(dx * dx + dy * dy);
      float ring = std::max(0.0f, 1.0f - std::fabs(dist - r * 0.72f) / (r * 0.16f));
      float glow = std::max(0.0f, 1.0f - dist / (r * 0.95f)) * 0.45f;
      float a = std::atan2(dy, dx);
      float ray = std::pow(std::fabs(std::cos(4.0f * a)), 24.0f) * std::max(0.0f, 1.0f - dist / r);
      float v = std::min(1.0f, ring + glow + ray);
      if (v <= 0.02f) continue;
      u32 g = static_cast<u32>(255.0f * v);
      p.px[static_cast<size_t>(y) * p.w + x] = pic_rgba(g, g, g);
    }
  return p;
}

// --- the judgement words and the combo digits: each cell's label in bold
// capitals filling its cell, a vertical two-colour gradient inside a dark
// outline.
struct WordStyle {
  const char* label;
  u32 top, bottom;
};
const WordStyle k_words[] = {
    {"SUPERB", pic_rgba(255, 255, 255), pic_rgba(110, 214, 255)},
    {"PERFECT", pic_rgba(255, 250, 176), pic_rgba(255, 166, 24)},
    {"GREAT", pic_rgba(206, 255, 170), pic_rgba(40, 196, 64)},
    {"GOOD", pic_rgba(190, 230, 255), pic_rgba(40, 118, 240)},
    {"ALMOST", pic_rgba(240, 204, 255), pic_rgba(150, 64, 220)},
    {"MISS", pic_rgba(255, 196, 190), pic_rgba(214, 32, 40)},
    {"OK", pic_rgba(255, 255, 200), pic_rgba(255, 204, 40)},
    {"NG", pic_rgba(226, 226, 236), pic_rgba(118, 118, 140)},
    {"HOLD ON", pic_rgba(204, 255, 255), pic_rgba(30, 196, 220)},
};
const WordStyle k_combo = {"COMBO", pic_rgba(255, 255, 255), pic_rgba(255, 156, 56)};

void word_cell(Pic* p, const SpriteCell& c) {
  const WordStyle* st = &k_combo;
  for (const WordStyle& w : k_words)
    if (c.label == w.label) st = &w;
  bool digit = c.label.size() == 1;
  int h = digit ? std::min(c.h, 38) : c.h;
  const int edge = 2;
  // Capitals stand about 0.73 of the pixel size: the largest size whose
  // capitals fit inside the outline and whose width, narrowed to at most
  // 0.7 of itself, fits the cell.
  int size = 8, width = 0;
  for (int s = 120; s > 8; s--) {
    width = pic_text_width(PIC_SANS_BOLD, s, c.label) + 2 * edge + 2;
    if (s * 0.73f <= h - 2 * edge - 1 && width * 0.7f <= c.w) {
      size = s;
      break;
    }
  }
  int wide = std::max(c.w, width);
  Pic big = pic_new(wide, h, 0);
  float base = (h + size * 0.73f) / 2.0f;
  pic_text_outlined(&big, PIC_SANS_BOLD, size, wide / 2.0f, base, c.label, pic_rgba(255, 255, 255),
                    pic_rgba(16, 12, 30), edge, PIC_CENTRE);
  // Narrowed into the cell: each column the average of the wide columns it
  // covers.
  Pic t = pic_new(c.w, h, 0);
  float step = static_cast<float>(wide) / c.w;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < c.w; x++) {
      float x0 = x * step, x1 = (x + 1) * step, acc[4] = {0, 0, 0, 0}, wsum = 0;
      for (int i = static_cast<int>(x0); i < wide && i < x1; i++) {
        float wgt = std::min<float>(i + 1, x1) - std::max<float>(i, x0);
        u32 px = big.px[static_cast<size_t>(y) * wide + i];
        float a = pic_a(px) / 255.0f * wgt;
        acc[0] += pic_r(px) * a, acc[1] += pic_g(px) * a, acc[2] += pic_b(px) * a, acc[3] += a;
        wsum += wgt;
      }
      if (acc[3] <= 0) continue;
      t.px[static_cast<size_t>(y) * c.w + x] =
          pic_rgba(static_cast<u32>(acc[0] / acc[3]), static_cast<u32>(acc[1] / acc[3]),
                   static_cast<u32>(acc[2] / acc[3]), static_cast<u32>(std::min(255.0f, 255.0f * acc[3] / wsum)));
    }
  for (int y = 0; y < h; y++)
    for (int x = 0; x < c.w; x++) {
      u32 s = t.px[static_cast<size_t>(y) * c.w + x];
      if (!pic_a(s)) continue;
      float lit = pic_r(s) / 255.0f;
      u32 grad = pic_mix(st->top, st->bottom, (y - 4.0f) / std::max(1.0f, h - 8.0f));
      // A lighter band across the upper third gives the letters their gloss.
      if (y > h / 5 && y < h * 2 / 5) grad = pic_mix(grad, pic_rgba(255, 255, 255), 0.25f);
      u32 col = pic_mix(pic_rgba(16, 12, 30), grad, lit);
      p->px[static_cast<size_t>(c.y + y) * p->w + c.x + x] = (col & 0x00FFFFFF) | (pic_a(s) << 24);
    }
}

Pic judge_words(const SpriteDef& d) {
  Pic p = pic_new(d.w, d.h, 0);
  for (const SpriteCell& c : d.cells) word_cell(&p, c);
  return p;
}

} // namespace

bool play_art_known(const std::string& name) {
  return name == "lane_arrows" || name == "freeze_arrows" || name == "large_burst" || name == "judge_words";
}

bool play_art_indexed(const SpriteDef& d, PicIndexed* out) {
  if (d.art == "lane_arrows") *out = lane_arrows(d);
  else if (d.art == "freeze_arrows") *out = freeze_arrows(d);
  else return false;
  return true;
}

bool play_art_canvas(const SpriteDef& d, Pic* out) {
  if (d.art == "large_burst") *out = large_burst(d);
  else if (d.art == "judge_words") *out = judge_words(d);
  else return false;
  return true;
}
