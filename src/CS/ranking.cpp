// The ranking screen: the eight high-score lists of the save data, one a
// page, each five rows of a four-letter name and a figure that come in
// from the bottom row up, stand, and are swept away, with the list's title
// and subtitle sliding in from the right and dropping out at the end.
//
// Names come from the memory card: exactly four bytes are taken, and a
// byte the font has no glyph for is drawn as nothing.
#include "src/CS/attract.h"

#include "core/sys_w.h"      // g_sys_w.u_counter
#include "core/util.h"       // draw_cancel
#include "data/minfo.h"      // sprset_rank_load
#include "data/savedata.h"   // SaveData.high_score
#include "render/prim.h"     // sprite_set, bmfont_*
#include "render/spr.h"      // spr_use
#include "src/CS/modes.h"    // attract_loop_get

#include <algorithm> // clamp
#include <cmath>     // sinf, cosf
#include <cstdio>    // snprintf
#include <cstring>   // memcpy

namespace {

constexpr int SPR_BACK = 19, SPR_DIGITS = 12;
constexpr int PAGE = 360, CYCLE = 2880;
constexpr int k_page_slot[8] = {0, 1, 3, 2, 4, 5, 7, 6};
constexpr int TITLE_LAYER = 11, ROW_LAYER = 14, BACK_LAYER = 15;
constexpr int OBJ_TITLE = 0, OBJ_ROWS = 2;
constexpr int CLIP_TOP = -224, CLIP_BOTTOM = 162;
constexpr int DIGIT_RIGHT = 222; // the rightmost digit's left edge
constexpr int PLATE_V = 224;     // the row plates' row in picture 19
// The titles and plates are the backdrop's own faint decoration: drawn at
// twice their colour (the vertex colour 128 is the picture as it is) they
// stand out from it.
constexpr int CELL_LIFT = 2;
constexpr float PI = 3.14159265f;

u32 g_highlight[2];

bool wide(int slot) { return slot == 0 || slot == 1 || slot == 4 || slot == 5; }
// A byte the system fonts can draw.
bool drawable(char c) { return c >= 33 && c <= 126; }

u64 name_flags(int slot) {
  return 0xCBull | 0x0Cull << 8 | 0x1Cull << 16 | static_cast<u64>(slot < 4 ? 1 : 2) << 24;
}

// The grow, stand and sweep of a letter or digit that starts `lead` frames
// before its row: the scale (1/4096), and the left shift of the sweep.
struct Glyph {
  int scale;
  int shift;
  bool gone;
};
Glyph glyph_phase(int k, int f, int lead) {
  int A = 18 * (5 - k), B = 18 * (7 - k), C = 18 * (17 - k), D = 18 * (18 - k);
  Glyph g{0, 0, false};
  if (f < A - lead || f >= D) {
    g.gone = true;
  } else if (f < B - lead) {
    g.scale = std::min(4096, 4096 * (f - (A - lead)) / 36);
  } else {
    g.scale = 4096;
    if (f >= C) g.shift = 16 * (f - C);
  }
  return g;
}

int lifted(int b) { return std::min(255, CELL_LIFT * b); }

int pulse(int b, int f) {
  float a = PI + 2 * PI * static_cast<float>(f % 36) / 36.0f;
  return std::clamp(b + static_cast<int>(static_cast<float>(b) * 96.0f * std::sin(a) / 128.0f), 0, 255);
}

} // namespace

int ranking_slot_of_list(int k) { return ((k / 2 + 2) % 4) + 4 * (k % 2); }
int ranking_page_slot(int t) { return k_page_slot[(t % CYCLE) / PAGE]; }

void ranking_init(RankingWork* w) {
  draw_cancel();
  *w = RankingWork{};
  for (int k = 0; k < 8; k++) {
    int s = ranking_slot_of_list(k);
    for (int r = 0; r < 5; r++) {
      const G_RANKING_W_& e = SaveData.high_score[5 * k + r];
      std::memcpy(w->name[s][r], e.name, 4);
      w->name[s][r][4] = '\0';
      w->score[s][r] = static_cast<u32>(e.score);
    }
  }
  sprset_rank_load();
  // The background is not in the ranking group of the resident pack.
  const tex_bind* back = spr_get(SPR_BACK);
  if (!back || back->state != 1) spr_load(SPR_BACK);
}

void ranking_reset() {
  g_highlight[0] = g_highlight[1] = 0;
  for (int i = 0; i < 5; i++) pobj_set_kind(i, POBJ_KIND_RESET);
}

void ranking_clear() { g_highlight[0] = g_highlight[1] = 0; }
void ranking_highlight_set(int player, u32 word) { g_highlight[player & 1] = word; }

int ranking_title_x(int f) {
  if (f < 36) return 330;
  if (f >= 54) return 112;
  float x = 112.0f + 218.0f * std::cos(PI / 2 * static_cast<float>(f - 36) / 18.0f);
  return std::clamp(static_cast<int>(x), 112, 330);
}

RankingPlate ranking_plate(int k, int f, bool w) {
  int A = 18 * (5 - k), B = 18 * (7 - k), C = 18 * (17 - k), D = 18 * (18 - k), E = 18 * (19 - k);
  int n = w ? 3 : 2, off = w ? 60 : 0;
  RankingPlate p{false, 320, 62, 40};
  if (f < A || f >= E) return p;
  p.shown = true;
  if (f < B) {
    int d = B - f;
    p.x = 320 * d / 18 - 280;
    p.w = 62 - 62 * d / 36;
    p.h = 40 - 40 * d / 36;
  } else if (f < C) {
    p.x = -280;
  } else if (f < D) {
    p.x = -280 + (640 / n) * (f - C) / 18;
  } else {
    int e = E - f;
    p.x = 640 / n - 280 - 280 * (f - D) / 18;
    p.w = 62 * e / 18;
    p.h = 40 * e / 18;
  }
  p.x += off;
  return p;
}

void ranking_figure(u32 score, bool w, char* out, int cap) {
  if (w) std::snprintf(out, static_cast<size_t>(cap), "%09u", score % 1000000000u);
  else std::snprintf(out, static_cast<size_t>(cap), "%05u", score & 0x3FFF);
}

void ranking_disp(const RankingWork* w) {
  int t = static_cast<int>(g_sys_w.u_counter);
  int slot = ranking_page_slot(t), f = t % PAGE;
  bool W = wide(slot);
  int b = t < 32 ? 4 * t : 128;
  const tex_bind* back = spr_use(SPR_BACK);
  const tex_bind* digits = spr_use(SPR_DIGITS);
  int sp = 0;
  // The background in three strips.
  sp = sprite_set_grey(sp, BACK_LAYER, b, -320, -224, back, 0, 0, 640, 95);
  sp = sprite_set_grey(sp, BACK_LAYER, b, -320, -129, back, 0, 95, 640, 323);
  sp = sprite_set_grey(sp, BACK_LAYER, b, -320, 194, back, 0, 418, 640, 30);

  // The title and subtitle.
  int tx = ranking_title_x(f), ty = -216;
  int tw = 224;
  if (f >= 54 && f < 72) tw = 224 + static_cast<int>(10.0f * std::sin(PI + 2 * PI * static_cast<float>(f - 54) / 18.0f));
  int th = 24, sh = 15;
  if (f >= 324) {
    int u = f - 324;
    ty = -216 - 4 * u / 3 + u * u / 9;
    th = std::min(24, std::max(0, -180 - ty));
    sh = std::min(15, std::max(0, -180 - (ty + 24)));
  }
  int cb = lifted(b);
  if (th > 0)
    sp = sprite_set(sp, TITLE_LAYER, -1, cb, cb, cb, tx - tw / 2, ty, tw, th, back, 0, 40 + 24 * (slot / 2), 224, th);
  if (sh > 0)
    sp = sprite_set(sp, TITLE_LAYER, -1, cb, cb, cb, tx - tw / 2, ty + 24, tw, sh, back, 0, 136 + 15 * (slot % 4), 224,
                    sh);

  // The rows: plates, names (object 2) and figures.
  pobj_set_kind(OBJ_ROWS, POBJ_KIND_RAW);
  pobj_set_layer(OBJ_ROWS, ROW_LAYER);
  pobj_set_blend(OBJ_ROWS, 0);
  int n = 0;
  u64 flags = name_flags(slot);
  for (int k = 0; k < 5; k++) {
    int y = 53 * k - 120;
    int rb = b;
    for (u32 h : g_highlight)
      if (h != 0 && static_cast<int>(h >> 4) < 8 && ranking_slot_of_list(static_cast<int>(h >> 4)) == slot &&
          static_cast<int>(h & 15) == k + 1 && attract_loop_get() == 0)
        rb = pulse(b, f);
    RankingPlate p = ranking_plate(k, f, W);
    if (p.shown && p.w > 0 && p.h > 0) {
      int px = p.x + (62 - p.w) / 2, py = y + (40 - p.h) / 2;
      int pb = lifted(rb);
      sp = sprite_set(sp, ROW_LAYER, -1, pb, pb, pb, px, py, p.w, p.h, back, 62 * k, PLATE_V, 62, 40);
    }
    // The letters, from letter 0 at x -210 (+60 on the wide lists).
    int lx = -210 + (W ? 60 : 0);
    for (int j = 0; j < 4; j++) {
      char c = w->name[slot][k][j];
      char one[2] = {drawable(c) ? c : ' ', '\0'};
      int full = bmfont_width(one[0] == ' ' ? "M" : one, flags);
      Glyph g = glyph_phase(k, f, j);
      int gw = full * g.scale / 4096;
      int x = lx + (full - gw) / 2 - g.shift;
      if (!g.gone && g.scale > 0 && drawable(c) && !(g.shift > 0 && x < p.x + 8)) {
        int gy = y + 8 + (24 - 24 * g.scale / 4096) / 2;
        n = bmfont_puts_scaled_clip(OBJ_ROWS, n, x, gy, g.scale, g.scale, one, flags, rb, CLIP_TOP, CLIP_BOTTOM);
      }
      lx += full;
    }
    // The figure, its digits right to left 24 pixels apart.
    char fig[16];
    ranking_figure(w->score[slot][k], W, fig, sizeof fig);
    int nd = static_cast<int>(std::strlen(fig));
    for (int j = 0; j < nd; j++) {
      Glyph g = glyph_phase(k, f, j);
      int d = fig[j] - '0';
      int x = DIGIT_RIGHT - 24 * (nd - 1 - j);
      int gw = 23 * g.scale / 4096, gh = 24 * g.scale / 4096;
      int dx = x + (23 - gw) / 2 - g.shift;
      if (g.gone || gw <= 0 || (g.shift > 0 && dx < p.x + 8)) continue;
      sp = sprite_set(sp, ROW_LAYER, -1, rb, rb, rb, dx, y + 8 + (24 - gh) / 2, gw, gh, digits, 0, 24 * d, 23, 24);
    }
  }
  pobj_set_count(OBJ_ROWS, n);
  pobj_set_color(OBJ_ROWS, b, b, b);
  pobj_disp(OBJ_ROWS);
}
