// The subject's settings during play (gauge drift with its carry, the two
// gauge locks, the music-speed program, the moving blind plate) and what
// challenge play draws: the play background, the blind plate, the versus
// rest counts and gauge percentages, the subject banner, then the lanes
// and the HUD.
#include "src/CS/challenge/chal_sys.h"
#include "src/CS/challenge/chal_disp.h"

#include "core/song.h"                  // SdTempoRampStart
#include "core/sound.h"                 // SdRequest
#include "src/AM/q840/play/play_seam.h" // step_lane_disp, play_hud_disp

#include <algorithm> // clamp, max
#include <cmath>     // sin

namespace {

constexpr s32 KIND_DRIFT = 34, KIND_NO_RISE = 35, KIND_NO_CHANGE = 36, KIND_SPEED_PROGRAM = 40;
constexpr s32 GAUGE_MAX = 1000;
constexpr int SPEED_PROGRAMS = 3;
constexpr u8 STYLE_VERSUS = 5;
constexpr s32 VS_RACE = 2;

constexpr int SPR_BLIND = 196;
constexpr int SPR_BANNER = 204; // the banner strip, and 48 x 72 digits at row 72
constexpr u32 Z_BLIND = 40960, Z_VS_DIGITS = 8184, Z_LOGO = 16384;
constexpr s32 DIGIT_W = 48, DIGIT_H = 72;
constexpr u32 SE_PERCENT = 21;

bool active(int p) {
  u8 s = g_game_w.player[p].mode.style;
  return s != 0 && s != 7;
}

int start_player(const ChalWork* w) { return w->start_pid == 1 ? 1 : 0; }

void vs_digit_row(s32 value, f32 right, f32 y, s32 max_digits) {
  chal_disp_digits(SPR_BANNER, 0, DIGIT_H, DIGIT_W, DIGIT_H, value, 1, max_digits, right, y, Z_VS_DIGITS, 128, 80);
}

} // namespace

// The parameter p1 is in hundredths of a gauge point per call. The whole points are returned and
// the remainder gathers in carry: with p1 = 250 the first call gives 2 and leaves 50, the second
// gives 3 and leaves 0. Division truncates toward zero, so a negative p1 works the same way: -30
// gives 0 three times, then -1 with -20 left over.
s32 chal_gauge_drift(s32 p1, s32* carry) {
  s32 d = p1 / 100;
  *carry += p1 % 100;
  // The old carry and the new remainder are each below 100 in size, so their sum stays below 200
  // and one extra point is enough.
  if (*carry >= 100 || *carry <= -100) {
    d += *carry > 0 ? 1 : -1;
    *carry %= 100;
  }
  return d;
}

// The locks run before the drift, so a locked gauge still drifts: cur 520, old 500, no_rise and d
// = -3 give 500, then 497. The clamp to 0..1000 is applied only when there is a drift.
s32 chal_gauge_locked(s32 cur, s32 old, bool no_rise, bool no_change, s32 d) {
  if (no_rise && cur > old) cur = old;
  if (no_change && cur != old) cur = old;
  if (d != 0) cur = std::clamp(cur + d, 0, GAUGE_MAX);
  return cur;
}

// Past 240 the timer is read as degrees of a sine: y is -179 at 240, -29 at 330 and back at -179
// at 420. The negative half of the wave is held at -179, so the plate rests until 600 and then
// swings again.
f32 chal_blind_y(f32 timer) {
  if (timer <= 240.0f) return -179.0f;
  f32 y = -179.0f + 150.0f * static_cast<f32>(std::sin((timer - 240.0f) * 3.141592f / 180.0f));
  return std::max(y, -179.0f);
}

// Values 1 to 9 would divide down to 0, so they show as 1 and a gauge that still holds something
// does not read as empty.
s32 chal_gauge_percent(s32 point) {
  if (point >= 1 && point <= 9) return 1;
  return point / 10;
}

void chal_play_control(ChalWork* w) {
  G_GAME_W_& g = g_game_w;
  const ChalJudgeItem* drift = chal_is_assigned_subject(KIND_DRIFT);
  // Taken once, outside the player loop, so the carry advances once per call and both players get
  // the same drift.
  s32 d = drift != nullptr ? chal_gauge_drift(drift->parm1, &w->gauge_sub) : 0;
  bool no_rise = chal_is_assigned_subject(KIND_NO_RISE) != nullptr;
  bool no_change = chal_is_assigned_subject(KIND_NO_CHANGE) != nullptr;
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g.player[p];
    // An empty gauge is left alone, so a positive drift cannot bring it back.
    if (pl.cur_point <= 0) continue;
    pl.cur_point = static_cast<s16>(chal_gauge_locked(pl.cur_point, w->old_point[p], no_rise, no_change, d));
    // The value after the drift becomes the reference for the next call. Otherwise the no-change
    // lock would take the drift for a change and undo it.
    w->old_point[p] = pl.cur_point;
  }
  const ChalJudgeItem* prog = chal_is_assigned_subject(KIND_SPEED_PROGRAM);
  if (prog != nullptr && prog->parm1 >= 0 && prog->parm1 < SPEED_PROGRAMS) {
    const ChalSpeedStep& st = chal_data_get_change_music_speed(prog->parm1)[w->chng_mspd_id];
    s32 bc = g.player[start_player(w)].play_work.beat_counter;
    // A count of 0 ends the program. The ramp is requested only once the beat is reached, and the
    // index moves on only if the request succeeds, so a refused step is tried again on the next
    // call.
    if (st.count != 0 && bc >= st.count + static_cast<s32>(w->adjust_bc) && SdTempoRampStart(st.time, st.rate))
      w->chng_mspd_id++;
  }
  auto& b = w->blind_w;
  if (b.disp_flag) {
    b.timer += 1.0f;
    b.a = std::min(b.a + 1, 128);
    if (b.timer > 240.0f) b.y = chal_blind_y(b.timer);
  }
}

void chal_disp_rest_count() {
  const ChalWork* w = chal_get_work();
  if (w->vs_subj.type != VS_RACE) return;
  for (int p = 0; p < 2; p++) {
    s32 n = std::min<s32>(w->rest_num[p], 99);
    // One digit moves the right edge in by 24, half a digit's width, so the number keeps its
    // centre.
    f32 right = n >= 10 ? (p == 1 ? 176.0f : -176.0f) : (p == 1 ? 152.0f : -200.0f);
    vs_digit_row(n, right, 60, 2);
  }
}

void chal_disp_gauge_percent() {
  ChalWork* w = chal_get_work();
  const G_GAME_W_& g = g_game_w;
  // A disp_percent_ct of 0 means the display is off; this function only advances a count that has
  // already been started.
  if (w->vs_subj.kind != 0 || w->disp_percent_ct == 0 || w->is_force_exit) return;
  if (g.player[0].cur_point <= 0 || g.player[1].cur_point <= 0) return;
  // The offset shrinks by 16 per call, from 304 at count 1 to 0 at count 20, bringing the figures
  // in from both sides.
  f32 slide = static_cast<f32>(std::max(0, 320 - 16 * w->disp_percent_ct));
  for (int p = 0; p < 2; p++) {
    s32 pc = chal_gauge_percent(g.player[p].cur_point);
    s32 digits = chal_digit_count(pc);
    f32 right = (p == 0 ? -176.0f : 176.0f) + static_cast<f32>(digits == 1 ? -24 : digits >= 3 ? 24 : 0);
    right += p == 0 ? -slide : slide;
    vs_digit_row(pc, right, -90, 3);
  }
  if (w->disp_percent_ct == 2) SdRequest(SE_PERCENT);
  w->disp_percent_ct++;
  if (w->disp_percent_ct < 80) w->clear_wait_ct = 1;
}

void chal_disp_logo() {
  ChalWork* w = chal_get_work();
  f32 y = -80.0f;
  // The banner drops in over 20 calls: y is -480 at timer 0, -100 at 19, and stays at -80 from 20
  // on.
  if (w->timer < 20.0f) {
    y = -80.0f - (400.0f - 20.0f * w->timer);
    w->timer += 1.0f;
  }
  chal_disp_cell(SPR_BANNER, 0, 0, 640, DIGIT_H, -320, y, 640, DIGIT_H, Z_LOGO, 128, 128);
  s32 n = w->cur_subject + 1;
  // A third digit moves the right edge by one digit width, 48, so the left edge stays at 64.
  f32 right = n >= 100 ? 208.0f : 160.0f;
  chal_disp_digits(SPR_BANNER, 0, DIGIT_H, DIGIT_W, DIGIT_H, n, 2, 3, right, y, Z_LOGO, 128, 128);
}

void chal_play_disp() {
  ChalWork* w = chal_get_work();
  G_GAME_W_& g = g_game_w;
  chal_disp_bk();
  const auto& b = w->blind_w;
  if (b.disp_flag) {
    chal_disp_cell(SPR_BLIND, 0, 0, 256, 80, b.x, b.y, 256, 80, Z_BLIND, 128, b.a);
    chal_disp_cell(SPR_BLIND, 0, 80, 256, 80, b.x, b.y + 80, 256, 80, Z_BLIND, 128, b.a);
  }
  if (g.player[0].mode.style == STYLE_VERSUS) {
    chal_disp_rest_count();
    chal_disp_gauge_percent();
  }
  // The special score has to be in place before the lanes and the HUD are drawn below.
  if (w->is_sp_score)
    for (int p = 0; p < 2; p++)
      if (active(p)) g.player[p].score = static_cast<u32>(w->sp_score[p]);
  const PlaySeam& seam = play_seam();
  seam.step_lane_disp();
  seam.play_hud_disp();
}
