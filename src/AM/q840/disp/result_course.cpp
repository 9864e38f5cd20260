// The course result screen of a course with lives: per player the dance
// points reached as a five-digit number and as a ring that fills against
// the course's maximum, the full-combo mark, the stage reached, the
// course's judgement totals, freeze and combo figures, the play time, a
// NEW RECORD plate and the calorie line, under the course picture. One
// page on the stage result's clock; course_result_disp returns 4 when done.
//
// Needs: the stage result's work and panels, the front-end helpers, the
// course table. Leaves out: the stage result (result_disp.cpp).
#include "src/AM/q840/disp/result.h"
#include "src/AM/q840/disp/hud.h"
#include "src/AM/q840/disp/hud_int.h"
#include "select/banner.h"             // banner_load_reset, banner_slots_reset
#include "src/CS/fe_parts/fe_parts.h"

#include "core/sound.h"              // SdRequest
#include "core/sys_w.h"              // s_counter, u_counter
#include "core/util.h"               // isin, icos
#include "data/savedata.h"           // wk_save
#include "render/prim.h"             // primitive objects
#include "src/AM/q840/play/game_w.h" // the players' records
#include "src/CS/game_flow.h"        // usr_work

namespace {

// Runs one page off a frame clock kept in the caller's result_work: open_mark gives the page time
// t, and close_mark, -1 while open, gives the closing time c. course_result_disp picks the stage
// of the page from those marks, draws it through course_result_panels_disp, then reads the pads
// and moves the marks, so a decision shows on the following frame. The helpers recompute their
// figures from the players' records each frame. The work keeps just the marks and the small
// animation counters, so result_work_init must have run before the first call.
constexpr int PIC_RING = 139, PIC_DIGITS = 140, PIC_LABELS = 141, PIC_FRAME = 144, PIC_HEADER = 145;
constexpr int PIC_FC = 148, PIC_BANNER = 161;
constexpr int SE_CLOSE = 21, SE_CHEER = 4, SE_TICK = 16;
constexpr int TIMEOUT = 2400;

int s_now() { return static_cast<int>(g_sys_w.s_counter); }

int pulse10() { return 128 + hud_pulse(s_now(), 10, 24); }

// A point on the edge of the ring's square (half side r) in the direction
// of angle a from (cx, cy).
void square_point(float cx, float cy, float r, int a, float* x, float* y) {
  float c = static_cast<float>(icos(a)) / 4096, s = static_cast<float>(isin(a)) / 4096;
  // Dividing by the larger of the two components pushes the point out to the square's edge instead
  // of a circle's. At 45 degrees both are equal and the result is the corner (cx + r, cy + r).
  // Sine and cosine are never both zero, so m is not zero.
  float m = (c < 0 ? -c : c) > (s < 0 ? -s : s) ? (c < 0 ? -c : c) : (s < 0 ? -s : s);
  *x = cx + r * c / m;
  *y = cy + r * s / m;
}

// One wedge of the ring image from the start a0 of a quarter to a1,
// revealed through the square around the centre.
void wedge(int p, float cx, float cy, int a0, int a1) {
  // list_disp passes a quarter the sweep has not reached as an empty span, a1 equal to a0, which
  // draws nothing.
  if (a1 <= a0) return;
  // The ring image of player p: 132 by 132 around (66, 186), player 2's
  // 160 texels to the right.
  float tu = static_cast<float>(66 + 160 * p), tv = 186;
  // Split at the quarter's corner (45 degrees in) so that each triangle
  // ends on one edge of the square.
  int corner = a0 + 512;
  // With a0 = -1024 and a1 = -300 the corner is -512 and the cuts -1024, -512, -300 give two
  // triangles. With a1 = -600 the first two entries suffice and n is 2. One triangle across the
  // corner would cut it off.
  int cuts[3] = {a0, a1 < corner ? a1 : corner, a1};
  int n = a1 > corner ? 3 : 2;
  for (int i = 0; i + 1 < n; i++) {
    float x0, y0, x1, y1;
    square_point(cx, cy, 66, cuts[i], &x0, &y0);
    square_point(cx, cy, 66, cuts[i + 1], &x1, &y1);
    // The last two corners coincide, so the quad is a triangle from the centre to one edge of the
    // square.
    const float xs[4] = {cx, x0, x1, x1}, ys[4] = {cy, y0, y1, y1};
    // Texture offsets equal screen offsets from the centre, so the ring image is uncovered at its
    // own size and never stretched as the angle grows.
    const float us[4] = {tu, tu + (x0 - cx), tu + (x1 - cx), tu + (x1 - cx)};
    const float vs[4] = {tv, tv + (y0 - cy), tv + (y1 - cy), tv + (y1 - cy)};
    hud_quad(PIC_DIGITS, xs, ys, us, vs, 8192, hud_grey(128), p + 1);
  }
}

void list_disp(result_work* w, int time, int duration) {
  bool open = w->close_mark == -1;
  int t = s_now() - w->open_mark;
  if (time >= duration || !open) {
    // Closing jumps the full-combo mark to its resting place, so a page closed early does not
    // leave it halfway.
    if (!open) w->grade_settle = 48;
    else if (w->grade_settle < 48) w->grade_settle++;
    if (w->grade_settle >= 48 && s_now() % 20 == 0) w->blink = (w->blink + 1) & 3;
  }
  for (int p = 0; p < 2; p++) {
    if (!hud_plays(p)) continue;
    const g_each_w& pl = g_game_w.player[p];
    s32 points = course_result_points(p), max = course_result_max(p);
    // A maximum of 0 counts as full here, in step with course_result_ring_angle, so the pulsing
    // number and the full ring agree.
    bool full = max <= 0 || points >= max;
    int grey = full ? pulse10() : 128;
    int d[5];
    hud_digits(static_cast<u32>(points), 5, d);
    u32 rest = static_cast<u32>(points);
    for (int k = 0; k < 5; k++) {
      // Digits run from the units leftwards, and cell 0 stands in once nothing is left of the
      // number. For 305 the cells are 6, 1, 4, 0, 0: the inner zero keeps its digit cell while
      // leading places do not. A total of 0 uses cell 0 in all five places.
      int cell = rest == 0 ? 0 : d[k] + 1;
      hud_cell(PIC_DIGITS, 37 * cell, 68, 37, 52, (p == 0 ? -170 : 273) - 34 * k, -22, 0x4200, hud_grey(grey), p + 1);
      rest /= 10;
    }
    const eval_w& e = pl.total_evaluation;
    bool good = e.value_ct[0] || e.value_ct[1] || e.value_ct[2];
    // At least one of the first three counts must be nonzero, otherwise a record with no
    // judgements at all would earn the mark.
    if (!pl.play_work.dead && !g_game_w.failed && good && !e.value_ct[3] && !e.value_ct[4] && !e.value_ct[5]) {
      static const int k_cell[4] = {0, 1, 2, 1};
      int b = p == 0 ? -194 : 252, gs = w->grade_settle;
      // The mark slides in diagonally: at gs = 0 it stands 108 to the right and at y = -34, at 24
      // it is 54 to the right at y = 2, and at 48 it rests at y = 38.
      hud_cell(PIC_FC, 36 * k_cell[w->blink & 3], 24, 36, 36, b - 108 * gs / 48 + 108, 72 * gs / 48 - 34, 0x5100,
               hud_grey(128));
    }
    // The angle the ring will end at, compared below with the swept one to tell whether the ring
    // is still moving.
    int target = course_result_ring_angle(points, max, t, false);
    int shown = course_result_ring_angle(points, max, t, open);
    float cx = p == 0 ? -220.0f : 222.0f, cy = 8;
    bool tick = false;
    for (int q = 0; q < 4; q++) {
      int lo = -1024 + 1024 * q, hi = lo + 1024;
      // Clamping to the quarter gives a full, partial or empty wedge. For a shown angle of 500 the
      // first quarter is full, the second runs from 0 to 500, and the last two are empty.
      int a = hud_clamp(shown, lo, hi);
      wedge(p, cx, cy, lo, a);
      if (a > lo && a < hi && a != target) tick = true;
    }
    // The tick sounds on every fourth frame while the sweep is inside a quarter and short of its
    // target. A ring that has arrived is silent.
    if (tick && open && t >= 49 && s_now() % 4 == 0) SdRequest(SE_TICK);
    int fx = p == 0 ? -293 : 149;
    hud_cell(PIC_RING, 160 * p, 160, 160, 160, fx, -66, 8191, hud_grey(128));
    hud_cell(PIC_RING, 160 * p, 320, 160, 160, fx, -66, 8448, hud_grey(128));
  }
}

void stage_reached_disp() {
  int all = result_course_stages();
  for (int p = 0; p < 2; p++) {
    if (!hud_plays(p)) continue;
    const g_each_w& pl = g_game_w.player[p];
    // A player who died did not finish the current stage, so it is taken off: play_stage 5 shows
    // as 4. The clamp below keeps a death at play_stage 0 from giving -1 and limits the number to
    // two digits.
    int n = static_cast<int>(pl.play_stage) - (pl.play_work.dead ? 1 : 0);
    n = hud_clamp(n, 0, 99);
    int grey = n == all ? pulse10() : 128;
    int x = p == 0 ? -256 : 186;
    // Here the cell is always digit + 1, so a single-figure count keeps its leading zero, unlike
    // the dance points.
    hud_cell(PIC_DIGITS, 38 * (n % 10 + 1), 40, 38, 28, x, 96, 0x4200, hud_grey(grey), p + 1);
    hud_cell(PIC_DIGITS, 38 * (n / 10 + 1), 40, 38, 28, x - 38, 96, 0x4200, hud_grey(grey), p + 1);
    hud_cell(PIC_LABELS, 128, 200, 76, 32, p == 0 ? -218 : 224, 96, 0x4200, hud_grey(grey));
  }
}

void table_disp(result_work* w) {
  hud_cell(PIC_HEADER, 0, 0, 640, 158, -320, -216, 0x3000, hud_grey(128));
  hud_cell(PIC_LABELS, 128, 0, 160, 28, -80, -207, 0x3400, hud_grey(128));
  hud_cell(PIC_LABELS, 128, 56, 96, 20, -292, -174, 0x3400, hud_grey(128));
  hud_cell(PIC_LABELS, 128, 76, 96, 20, 200, -174, 0x3400, hud_grey(128));
  hud_cell(PIC_FRAME, 0, 0, 7, 254, -131, -91, 0x3100, hud_grey(128));
  hud_cell_scaled(PIC_FRAME, 7, 0, 240, 254, -127, -91, 127, 163, 0x3100, hud_grey(128));
  hud_cell(PIC_FRAME, 247, 0, 7, 254, 127, -91, 0x3100, hud_grey(128));
  // Maps the eight table lines to row numbers: 0 to 5 index value_ct, 6 is the freeze count, and 8
  // falls through to the longest combo over the course. Row 7 is left out.
  static const int k_rows[8] = {0, 1, 2, 3, 4, 5, 6, 8};
  for (int slot = 0; slot < 8; slot++) {
    int row = k_rows[slot];
    for (int p = 0; p < 2; p++) {
      if (!hud_plays(p)) continue;
      const g_each_w& pl = g_game_w.player[p];
      const eval_w& e = pl.total_evaluation;
      s32 v = row <= 5 ? e.value_ct[row] : row == 6 ? e.freez_value_ct[0] : pl.play_work.max_great_combo_total;
      // Player 1's four digits of 16 start at -124 and so end at -60, mirroring player 2's start
      // at 60. The clamp keeps the value within those four places.
      result_number_disp(w, 2, 0, p == 0 ? -60 - 64 : 60, 31 * slot - 79, p, p, hud_clamp(v, 0, 9999), 4, 1, 1, 0);
    }
    int ly = 31 * slot - 84;
    hud_cell(PIC_LABELS, 0, 24 * slot, 128, 24, -64, ly, 0x3200, hud_grey(128));
    hud_cell_scaled(PIC_LABELS, 128, 120, 232, 8, -129, static_cast<float>(ly + 24), 127,
                    static_cast<float>(ly + 32), 0x3200, hud_grey(128));
  }
  for (int p = 0; p < 2; p++) {
    if (!hud_plays(p)) continue;
    result_time_disp(w, 2, 0, p == 0 ? -277 : 116, -150, p, p, g_game_w.player[p].game_time_total);
    // Bit p of usr_work[2] switches the plate for player p, since the shift binds tighter than the
    // mask.
    if (usr_work[2] >> p & 1)
      hud_cell(PIC_LABELS, 0, 232, 84, 24, p == 0 ? -238 : 157, -130, 16384,
               hud_grey(128 + hud_pulse(s_now(), 10, 32)));
  }
}

} // namespace

// Weights are 3, 2 and 1 for the first three counts and 3 for each counted freeze: counts of 100,
// 20 and 5 with 4 freezes give 300 + 40 + 5 + 12 = 357. The sum is made in 64 bits and then held
// to the five digits the screen has.
s32 course_result_points(int p) {
  const g_each_w& pl = g_game_w.player[p & 1];
  const eval_w& e = pl.total_evaluation;
  long long v = 3LL * e.value_ct[0] + 2LL * e.value_ct[1] + e.value_ct[2] + 3LL * e.freez_value_ct[0];
  return static_cast<s32>(v < 0 ? 0 : v > 99999 ? 99999 : v);
}

// Uses the same top weight of 3 as course_result_points, so a faultless course makes the two
// equal: 200 steps and 10 freezes give 630. Style 2 asks for the doubles step total.
s32 course_result_max(int p) {
  const g_each_w& pl = g_game_w.player[p & 1];
  return 3 * (result_course_steps(pl.mode.style == 2) + pl.total_freez_all);
}

// 315 of 630 points gives 2048 - 1024 = 1024, half a turn from the top. While open the result is
// held back by a sweep of 12 a frame from t = 48, so this half ring completes at t = 219 and a
// full one at t = 390. Once closing, the final angle is returned directly.
int course_result_ring_angle(s32 points, s32 max, int t, bool open) {
  // A course without steps and freezes has nothing to miss: its ring is full.
  int a = max <= 0 ? 3072 : static_cast<int>(4096LL * points / max) - 1024;
  a = hud_clamp(a, -1024, 3072);
  if (!open) return a;
  int sweep = 12 * (t - 48 < 0 ? 0 : t - 48) - 1024;
  return a < sweep ? a : sweep;
}

void course_result_panels_disp(result_work* w, int time, int duration) {
  pobj_set_kind(2, POBJ_KIND_RAW);
  pobj_set_blend(2, -1);
  pobj_set_layer(2, 12);
  pobj_set_kind(3, POBJ_KIND_RAW);
  pobj_set_blend(3, -1);
  pobj_set_layer(3, 14);
  list_disp(w, time, duration);
  stage_reached_disp();
  // When picture 161 has no width, the course picture is not available and the shared banner
  // drawing takes its place.
  if (hud_pic_w(PIC_BANNER))
    hud_cell_scaled(PIC_BANNER, 0, 0, 255, 78, -82, -179, 82, -128, 0x4000, hud_grey(128));
  else
    result_banner_disp(w, 3, nullptr, nullptr, 0, 1);
  table_disp(w);
  if (SaveData.wk_save[0].calorie_check || SaveData.wk_save[1].calorie_check) result_calorie_disp(w);
  pobj_set_count(2, 0);
  pobj_disp(2);
  pobj_set_count(3, 0);
  pobj_disp(3);
}

// Called once a frame; returns 1 while running and 4 once the hold after closing is over. While
// open, c is computed from -1 and means nothing, so it is tested only together with close_mark.
int course_result_disp(result_work* w) {
  banner_load_reset();
  w->status = 0;
  w->cheer[0] = w->cheer[1] = 0;
  int s = s_now();
  int t = s - w->open_mark, c = s - w->close_mark;
  bool open = w->close_mark == -1;
  // In event mode the guide bar stays up through the final hold, unless the player left by cancel.
  bool keep_bar = g_game_w.event_mode && g_game_w.event_result_exit_flag != 1;
  if ((open && t == 1) || (!open && c == 1)) SdRequest(SE_CLOSE);
  if (open && t == 181 && (w->cheer[0] || w->cheer[1])) SdRequest(SE_CHEER);
  if (open && t == 1) result_voice_play(w);
  // The frame at t = 0 is spent on registering the picture and draws nothing, so the picture is in
  // place before the fade in goes on.
  if (open && t == 0) {
    result_banner_register(result_course_record());
    return 1;
  }
  if (!open && c >= 65) return 4;
  int count = 0;
  pobj_set_kind(1, POBJ_KIND_RAW);
  pobj_set_blend(1, -1);
  pobj_set_layer(1, 12);
  count = fe_back_disp(1, count);
  if (open) {
    // Passing 1 of 1 draws the panels in place while the fade uncovers them. This branch also
    // covers negative t, the few frames before the page opens.
    if (t <= 16) {
      w->phase = 1;
      course_result_panels_disp(w, 1, 1);
      result_fade(false, t, 16);
    } else if (t <= 64) {
      course_result_panels_disp(w, t - 16, 48);
      count = fe_bar_disp(1, count, 4, t - 16, 48);
    } else {
      course_result_panels_disp(w, 64, 64);
      count = fe_bar_disp(1, count, 4, 48, 48);
    }
  } else if (c <= 48) {
    w->phase = 2;
    course_result_panels_disp(w, 48 - c, 48);
    count = fe_bar_disp(1, count, 4, c + 48, 48);
    result_fade(true, c, 48);
  } else {
    w->phase = 0;
    course_result_panels_disp(w, 64, 64);
    if (!keep_bar) count = fe_bar_disp(1, count, 4, c - 32, 16);
    result_fade(true, 1, 1);
  }
  pobj_set_count(1, count);
  pobj_disp(1);
  if (t <= 0) return 1;
  for (int p = 0; p < 2 && w->close_mark == -1 && t >= 49; p++) {
    // Left or right jumps the clock to 180 by moving open_mark back, which also carries the ring's
    // sweep forward. The test on t keeps a later press from rewinding the page.
    if ((fe_left_trg(p) || fe_right_trg(p)) && t < 180) {
      w->open_mark = s - 180;
      t = 180;
    }
    bool decided = fe_decide_trg(p) || g_sys_w.u_counter == TIMEOUT;
    // Cancel counts as a decision too. The flag it sets also clears keep_bar from the following
    // frame.
    if (g_game_w.event_mode && fe_cancel_trg(p)) {
      g_game_w.event_result_exit_flag = 1;
      decided = true;
    }
    if (!decided) continue;
    // A decision before t = 64 shortens the closing by the frames the entrance still had to run:
    // at t = 50 close_mark becomes s - 14, and the next frame starts at c = 15. Moving open_mark
    // to s - 180 keeps t past the entrance meanwhile.
    w->close_mark = t < 64 ? s - (64 - t) : s;
    w->open_mark = s - 180;
    break;
  }
  return 1;
}
