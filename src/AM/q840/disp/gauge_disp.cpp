// The life gauge bars inside the HUD frame and, in a course with lives, the
// lives battery that stands in their place. The play core keeps the gauge
// value and the lives; this file eases the shown value toward the gauge
// with a damped spring, decides the gauge's look (normal, full, low,
// danger) that the HUD frame reads back from meter_state, and scrolls the
// bar's texture.
//
// Needs: the play records, the save data's workout flags, the HUD's
// drawing helpers. Leaves out: the frames around the bars (hud_play.cpp).
#include "src/AM/q840/disp/hud.h"
#include "src/AM/q840/disp/hud_int.h"

#include "core/sys_w.h"              // g_sys_w.u_counter
#include "data/savedata.h"           // wk_save
#include "src/AM/q840/play/game_w.h" // the players' records

namespace {

// Per player: the lives shown, then four segment counters (0 idle, 1..24 the
// frame of a lost segment's fall).
u16 g_course_life[2][5];

constexpr int BAR_MAX = 238;  // pixels of a full bar
constexpr int BAR_H = 16;
constexpr int BAR_SLANT = 16; // the top edge leads the bottom by this much
constexpr u32 BAR_Z = 0xC100;
constexpr int SEGMENT = 35;   // one life of the battery

struct Look {
  int u0, v, period, step;
};
constexpr Look k_normal = {0, 48, 540, 2};
constexpr Look k_full = {0, 64, 320, 4};
constexpr Look k_low = {320, 64, 160, 4};

bool demo_state() { return g_game_w.state == 3 || g_game_w.state == 38; }

bool bar_visible(int p) {
  const g_each_w* pl = g_game_w.player;
  if (demo_state()) return pl[p ^ 1].gauge_disp_flag && (!pl[p].gauge_disp_flag || p == 1);
  return pl[p].gauge_disp_flag && hud_plays(p);
}

bool wk_on(int p) {
  const WkSaveFlags& w = SaveData.wk_save[p & 1];
  return w.calorie_check && !w.game_over;
}

// One quad of the bar: pixels [a, a + len) of the bar from its anchor,
// texels from u; player 2's bar runs leftwards.
void bar_quad(int p, int x0, int y0, int a, int len, int u, int v, HudColour c) {
  if (len <= 0) return;
  float us[4], vs[4], xs[4], ys[4];
  float top = static_cast<float>(y0), bottom = static_cast<float>(y0 + BAR_H);
  ys[0] = ys[1] = top;
  ys[2] = ys[3] = bottom;
  // The texture's right-hand edge is one texel lower than its left.
  vs[0] = vs[2] = static_cast<float>(v);
  vs[1] = vs[3] = static_cast<float>(v + 1);
  vs[2] += BAR_H, vs[3] += BAR_H;
  if (p == 0) {
    xs[0] = static_cast<float>(x0 + BAR_SLANT + a), xs[1] = xs[0] + len;
    xs[2] = static_cast<float>(x0 + a), xs[3] = xs[2] + len;
    us[0] = us[2] = static_cast<float>(u), us[1] = us[3] = static_cast<float>(u + len);
  } else {
    xs[1] = static_cast<float>(x0 - BAR_SLANT - a), xs[0] = xs[1] - len;
    xs[3] = static_cast<float>(x0 - a), xs[2] = xs[3] - len;
    us[0] = us[2] = static_cast<float>(u + len), us[1] = us[3] = static_cast<float>(u);
  }
  hud_quad(HUD_SPR_SHEET, xs, ys, us, vs, BAR_Z, c);
}

// A bar of n pixels in a look, scrolling its texture by the player's offset.
void bar_draw(int p, int x0, int y0, int n, const Look& look, HudColour c) {
  play_w& w = g_game_w.player[p].play_work;
  w.offset = static_cast<s16>(w.offset + look.step);
  if (w.offset >= look.period || w.offset < 0) w.offset = 0;
  if (n <= 0) return;
  int off = w.offset;
  if (off + n < look.period) {
    bar_quad(p, x0, y0, 0, n, look.u0 + off, look.v, c);
    return;
  }
  // The texture wraps: the rest of the period, then its start.
  int first = look.period - 1 - off;
  bar_quad(p, x0, y0, 0, first, look.u0 + off, look.v, c);
  bar_quad(p, x0, y0, first, n - first, look.u0, look.v, c);
}

} // namespace

void hud_gauge_ease(s16* cur, s16* ct, s16* state, int target) {
  int c = *cur, v = *ct;
  if (c != target) {
    v += 8 * (target - c);
    if (v > 1000) v = 1000;
    if (target != 0 && v < -1600) v = -1600;
  }
  c += v / 128;
  if (c < -300) c = -300;
  v = v * 62 / 64;
  if (target <= 0 && c <= 0) c = v = 0;
  int s = 0;
  if (target >= 1000 && c >= 1000) c = 1000, v = 0, s = 1;
  *cur = static_cast<s16>(hud_clamp(c, -32768, 32767));
  *ct = static_cast<s16>(hud_clamp(v, -32768, 32767));
  *state = static_cast<s16>(s);
}

bool hud_gauge_is_safe(int p) {
  if (g_game_w.state == 48) return true;
  if (g_game_w.event_mode && g_game_w.oni_nonstop_mode != 2) return true;
  for (int q = 0; q < 2; q++)
    if (g_game_w.player[q].mode.style == 2) return false;
  if (g_game_w.player[p & 1].mode.style == 5) return wk_on(0) || wk_on(1);
  return wk_on(p) && !(g_game_w.endless_flag & 1);
}

GaugeLook hud_gauge_danger(int p, int eased_state) {
  GaugeLook g = {eased_state, false};
  const g_each_w* pl = g_game_w.player;
  int mine = pl[p].cur_point, other = pl[p ^ 1].cur_point;
  bool plays = hud_plays(p);
  if (hud_gauge_is_safe(p)) {
    if (plays && mine < 280) g.state = 2, g.low = true;
  } else if (plays && !g_game_w.challenge_flag) {
    if (!hud_plays(p ^ 1)) {
      if (mine < 280) g.state = 3;
    } else {
      if (mine < 351 && other < 351 && mine + other < 560) g.state = 3;
      if (mine < 280) {
        g.low = true;
        if (g.state != 3) g.state = 2;
      }
    }
  } else if (g_game_w.challenge_flag && mine < 280) {
    g.low = true;
    if (g.state != 3) g.state = 2;
  }
  if (demo_state() && mine < 281) g.state = 3;
  return g;
}

int hud_gauge_disp(int, int count) {
  for (int p = 0; p < 2; p++) {
    if (!bar_visible(p)) continue;
    g_each_w& pl = g_game_w.player[p];
    play_w& w = pl.play_work;
    hud_gauge_ease(&w.meter_cur, &w.meter_ct, &w.meter_state, pl.cur_point);
    GaugeLook g = hud_gauge_danger(p, w.meter_state);
    w.meter_state = static_cast<s16>(g.state);
    int n = hud_clamp(w.meter_cur, 0, 1000) * BAR_MAX / 1000;
    int x0 = p == 0 ? -312 + 14 : 31 + 268;
    int y0 = hud_extra() ? 190 : -206;
    const Look& look = g.state == 1 ? k_full : (g.state == 3 || g.low) ? k_low : k_normal;
    int grey = g.state == 1 && g_sys_w.u_counter % 4 == 0 ? 255 : 128;
    bar_draw(p, x0, y0, n, look, hud_grey(grey));
  }
  return count;
}

void hud_gauge_init() {
  for (g_each_w& pl : g_game_w.player) {
    pl.play_work.meter_cur = 0;
    pl.play_work.meter_ct = 0;
    pl.play_work.light_offset = 0;
  }
}

void hud_set_course_life(int p, int lives) {
  u16* r = g_course_life[p & 1];
  r[0] = static_cast<u16>(lives);
  for (int k = 1; k < 5; k++) r[k] = 0;
}

const u16* hud_course_life_get(int p) { return g_course_life[p & 1]; }

int hud_course_life_disp(int, int, int count, int, int o) {
  for (int p = 0; p < 2; p++) {
    if (!hud_plays(p)) continue;
    g_each_w& pl = g_game_w.player[p];
    u16* r = g_course_life[p];
    int shown = static_cast<s16>(r[0]);
    if (pl.cur_life != shown) {
      // The segment of the old count of lives falls; a count outside the
      // battery's four segments has no segment to animate.
      if (shown >= 0 && shown <= 3) r[1 + shown] = 1;
      r[0] = static_cast<u16>(pl.cur_life);
    }
    int lives = hud_clamp(pl.cur_life, 0, 3);
    bool dead = pl.play_work.dead != 0;
    for (int k = 0; k < 4; k++) {
      u16& c = r[1 + k];
      if (c == 0 || dead) continue;
      int d = 5 * c / 24, out = p == 0 ? -9 : 9;
      float x = static_cast<float>(p == 0 ? -197 + SEGMENT * k : 166 - SEGMENT * k), y = static_cast<float>(-203 - o);
      const float xs[4] = {x, x + 32, x + out, x + 32 + out};
      const float ys[4] = {y + d, y + d, y + 10 - d, y + 10 - d};
      const float us[4] = {320, 352, 320, 352}, vs[4] = {67, 67, 77, 77};
      hud_quad(HUD_SPR_SHEET, xs, ys, us, vs, BAR_Z, hud_grey(128));
      if (++c >= 25) c = 0;
    }
    if (dead) continue;
    const Look& look = lives == 3 ? k_full : lives == 0 ? k_low : k_normal;
    bar_draw(p, p == 0 ? -213 : 214, -206 - o, (lives + 1) * SEGMENT, look, hud_grey(128));
  }
  return count;
}
