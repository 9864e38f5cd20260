// The difficulty select's body: the cursors, the switch to and from the
// course entries with its lock, the confirmations and their voices, the
// time-out, and the commit and leave that write the choice.
#include "src/CS/diff_sel.h"

#include "core/resident.h"           // tex_bank_load
#include "core/sound.h"              // SdRequest
#include "core/sys_w.h"              // s_counter, u_counter
#include "data/minfo.h"              // minfo_banner_register_msel
#include "data/savedata.h"           // DefaultDifficulty
#include "render/prim.h"             // pobj_*
#include "src/AM/q840/play/game_w.h" // g_game_w
#include "src/CS/fe_parts/fe_parts.h" // fe_back_disp, fe_bar_disp, pad gates

namespace {

// Runs the difficulty screen on a diff_sel_work that holds all its state between frames.
// difficulty_select_init places the cursors from the saved default, difficulty_select_update plays
// one frame and calls difficulty_commit when the closing animation is over, and
// difficulty_select_finish settles the kinds and puts back the select values. Cursors 0 to 3 are
// difficulties, 4 and 5 the course entries. The time-out runs on g_sys_w.u_counter, which the
// update itself sets to DECIDED_CLOCK as soon as every playing side has decided.
constexpr int CONFIRMED = 60, LOCK_FULL = 30, ANIM_IN = 30, ANIM_SWAP = 15;
constexpr int LOCK_CLOCK = 1500, DECIDED_CLOCK = 1800;
constexpr int CUR_NONSTOP = 4, CUR_LIVES = 5;
constexpr u32 SD_ENTER = 21, SD_MOVE = 10, SD_COURSES = 61, SD_DECIDE = 3;
constexpr u32 k_voice[6] = {69, 58, 60, 59, 205, 205};

diff_sel_work& work_of(void* w) { return *static_cast<diff_sel_work*>(w); }

bool playing(int p) {
  u8 s = g_game_w.player[p].mode.style;
  return s != 0 && s != 7;
}

// False when nobody is playing, so an empty screen does not count as decided.
bool all_playing(const diff_sel_work& w, bool (*test)(const diff_sel_work&, int)) {
  bool any = false;
  for (int p = 0; p < 2; p++) {
    if (!playing(p)) continue;
    any = true;
    if (!test(w, p)) return false;
  }
  return any;
}

bool is_confirmed(const diff_sel_work& w, int p) { return w.decided[p] >= CONFIRMED; }
bool is_decided(const diff_sel_work& w, int p) { return w.decided[p] != 0; }
bool on_expert(const diff_sel_work& w, int p) { return w.cursor[p] == 3; }

void draw(const diff_sel_work& w, int t, int d) {
  pobj_set_kind(0, POBJ_KIND_RAW);
  pobj_set_blend(0, -1);
  pobj_set_layer(0, 12);
  int n = fe_back_disp(0, 0);
  int time = 0, dur = 1;
  // Frames 21 to 80 give the bar 1 to 60 of 60, and it then rests at 1 of 1. After the decision
  // the time runs on past the duration, up to 120 of 60.
  if (t < 21) time = 0, dur = 1;
  else if (t <= 80) time = t - 20, dur = 60;
  else if (w.decide_time < 0) time = 1, dur = 1;
  else if (d <= 60) time = d + 60, dur = 60;
  else time = 0, dur = 1;
  n = fe_bar_disp(0, n, FE_BAR_OPTIONS, time, dur);
  pobj_set_count(0, n);
  pobj_disp(0);
}

// Player p's pads steer c's cursor.
void player_input(diff_sel_work& w, int p, int c) {
  // Left counts as positive and is subtracted below: a right press on cursor 1 gives step -1 and
  // next 2.
  int step = fe_left_trg(p) - fe_right_trg(p);
  bool decide = fe_decide_trg(p) != 0;
  // A decision cancels a move made in the same frame, so the entry confirmed is the one that was
  // shown.
  if (decide) step = 0;
  // course_anim rests at 0 or 30; in between, the cursors are about to be replaced, so input is
  // ignored.
  if (!(w.course_anim == 0 || w.course_anim == ANIM_IN) || w.decided[c] != 0) return;
  int other = p ^ 1;
  // Going to or from the courses moves both sides, so it is closed by the other side's decision,
  // by a lock that has started, and from clock 1,500 on.
  bool may_switch = w.decided[other] == 0 && g_sys_w.u_counter < LOCK_CLOCK && w.lock == 0;
  int next = w.cursor[c] - step;
  if (step != 0 && w.course_menu) {
    if (next == CUR_NONSTOP || next == CUR_LIVES) {
      w.cursor[c] = next;
      // A course entry holds for both sides, so the other playing side's cursor follows.
      if (playing(c ^ 1)) w.cursor[c ^ 1] = next;
      SdRequest(SD_MOVE);
    } else if (next < CUR_NONSTOP && step > 0 && may_switch) {
      // Starts one short of 30 because switch_step skips the resting values 0 and 30; the way in
      // starts at 1 for the same reason.
      w.course_anim = ANIM_IN - 1;
      w.course_menu = 0;
      SdRequest(SD_MOVE);
    }
  } else if (step != 0) {
    if (next > 3) {
      if (may_switch) {
        w.course_anim = 1;
        w.course_menu = 1;
        SdRequest(SD_COURSES);
        // Remembers the difficulties before switch_step replaces them, for the way back.
        for (int i = 0; i < 2; i++)
          if (playing(i) && w.cursor[i] < CUR_NONSTOP) w.saved_cursor[i] = w.cursor[i];
      }
    } else if (next >= 0 && !(g_game_w.style == 2 && next == 0)) {
      // Style 2 can't move to cursor 0, and saved_cursor follows each move so that a return from
      // the courses finds it.
      w.cursor[c] = next;
      w.saved_cursor[c] = next;
      SdRequest(SD_MOVE);
    }
  }
  if (!decide) return;
  // Starts a count that the update raises by one a frame until it stops at 60, where the side is
  // confirmed.
  w.decided[c] = 1;
  SdRequest(SD_DECIDE);
  g_each_w* pl = g_game_w.player;
  if (g_game_w.style == 5) pl[c].select = 0;
  // Deciding on a course decides for the other side as well; otherwise the first decision starts
  // the lock.
  if (w.cursor[c] >= CUR_NONSTOP && pl[c ^ 1].select != 0) {
    w.decided[c ^ 1] = 1;
    pl[c ^ 1].select = 0;
  } else if (w.lock == 0) {
    w.lock = 1;
  }
}

void switch_step(diff_sel_work& w) {
  if (w.course_anim == 0 || w.course_anim == ANIM_IN) return;
  w.course_anim += w.course_menu ? 1 : -1;
  // The cursors change once, halfway through the animation, whichever way it runs.
  if (w.course_anim != ANIM_SWAP) return;
  for (int p = 0; p < 2; p++) {
    if (!playing(p)) continue;
    if (w.course_menu && w.cursor[p] < CUR_NONSTOP) w.cursor[p] = CUR_NONSTOP;
    if (!w.course_menu) w.cursor[p] = w.saved_cursor[p];
  }
}

// Picks the side whose cursor decides between courses and difficulties: one with select 2 or 4,
// side 0 first, then 0 if anyone plays, and -1 if nobody does.
int main_player() {
  const g_each_w* pl = g_game_w.player;
  auto alone = [&](int p) { return pl[p].select == 2 || pl[p].select == 4; };
  if (alone(0)) return 0;
  if (alone(1)) return 1;
  return playing(0) || playing(1) ? 0 : -1;
}

} // namespace

int diff_sel_kind(int cursor) {
  // Cursor 0 is kind 7 and the rest match their number; cursors out of range are clamped, so 5
  // gives 3.
  static const int k_kind[4] = {7, 1, 2, 3};
  return k_kind[cursor < 0 ? 0 : cursor > 3 ? 3 : cursor];
}

void difficulty_select_init(void* p) {
  diff_sel_work& w = work_of(p);
  w = diff_sel_work{};
  w.enter_time = static_cast<s32>(g_sys_w.s_counter);
  // -1 marks "not decided yet", since 0 could be a real counter value.
  w.decide_time = -1;
  int cursor = 0, kind = 0;
  switch (SaveData.Option.DefaultDifficulty) {
  case 4: cursor = CUR_LIVES, kind = 6; break;
  case 3: cursor = 3, kind = 3; break;
  case 2: cursor = 2, kind = 2; break;
  case 1: cursor = 1, kind = 1; break;
  case 0:
    if (g_game_w.style == 2) cursor = 1, kind = 1;
    break;
  default: break;
  }
  for (int i = 0; i < 2; i++) {
    w.cursor[i] = cursor;
    g_game_w.player[i].mode.seq_kind = static_cast<u8>(kind);
    // Kept because a decision may clear select; difficulty_select_finish restores it.
    w.saved_select[i] = g_game_w.player[i].select;
  }
}

int difficulty_select_update(void* p) {
  diff_sel_work& w = work_of(p);
  s32 s = static_cast<s32>(g_sys_w.s_counter);
  int t = s - w.enter_time;
  int d = w.decide_time < 0 ? -1 : s - w.decide_time;
  if (t == 1 || d == 1) SdRequest(SD_ENTER);
  draw(w, t, d);
  if (d >= 81) {
    if (all_playing(w, on_expert) && g_game_w.total_stage == 0) {
      // The banners are registered only once the bank is in; until then the call returns 1 and
      // tries again next frame.
      if (tex_bank_load(3) != 1) return 1;
      minfo_banner_register_msel();
    }
    difficulty_commit(p);
    return 4;
  }
  for (s32& c : w.decided)
    if (c != 0 && c < CONFIRMED) c++;
  if (w.lock != 0 && w.lock < LOCK_FULL) w.lock++;
  // The count is 7 in a single frame, six after the decision, so the voice is requested once.
  for (int i = 0; i < 2; i++)
    if (playing(i) && w.decided[i] == 7) SdRequest(k_voice[w.cursor[i] < 0 || w.cursor[i] > 5 ? 0 : w.cursor[i]]);
  // Input waits until the bar has come to rest at frame 81.
  if (g_sys_w.u_counter < 10 || t < 81) return 0;
  if (all_playing(w, is_confirmed) && w.decide_time == -1) w.decide_time = s;
  if (g_sys_w.u_counter == LOCK_CLOCK && w.lock == 0) w.lock = 1;
  // Beyond the decided clock input is closed, but the counts above still rise to 60 and set
  // decide_time, which starts the closing animation.
  if (g_sys_w.u_counter >= DECIDED_CLOCK + 1) return 3;
  for (int i = 0; i < 2; i++) {
    u8 style = g_game_w.player[i].mode.style;
    if (style == 0) continue;
    // A side of style 7 steers the other side's cursor with its own pads.
    player_input(w, i, style == 7 ? i ^ 1 : i);
  }
  if (all_playing(w, is_confirmed)) {
    g_sys_w.u_counter = DECIDED_CLOCK;
    w.decide_time = s;
  }
  switch_step(w);
  if (all_playing(w, is_decided)) g_sys_w.u_counter = DECIDED_CLOCK;
  if (g_sys_w.u_counter != DECIDED_CLOCK) return 1;
  bool any = false;
  // On time-out, sides that are still undecided take the entry under their cursor, with one sound
  // for both.
  for (int i = 0; i < 2; i++)
    if (playing(i) && w.decided[i] == 0) w.decided[i] = 1, any = true;
  if (any) SdRequest(SD_DECIDE);
  return 2;
}

void difficulty_commit(void* p) {
  diff_sel_work& w = work_of(p);
  G_GAME_W_& g = g_game_w;
  int m = main_player();
  int c = m >= 0 ? w.cursor[m] : 0;
  if (c == CUR_NONSTOP || c == CUR_LIVES) {
    g.oni_nonstop_mode = static_cast<s8>(c == CUR_NONSTOP ? 2 : 1);
    g.oni_nonstop_course_id = static_cast<s8>(c == CUR_NONSTOP ? 16 : 1);
    for (g_each_w& pl : g.player) pl.mode.seq_kind = 1;
    return;
  }
  for (int i = 0; i < 2; i++) {
    w.cursor[i] = w.cursor[i] < 0 ? 0 : w.cursor[i] > 3 ? 3 : w.cursor[i];
    if (playing(i)) g.player[i].mode.seq_kind = static_cast<u8>(diff_sel_kind(w.cursor[i]));
  }
}

void difficulty_select_finish(void* p) {
  diff_sel_work& w = work_of(p);
  G_GAME_W_& g = g_game_w;
  // Idle sides get kind 1 first, so a 4 or 5 left there can't turn on a course mode below.
  for (int i = 0; i < 2; i++)
    if (!playing(i)) g.player[i].mode.seq_kind = 1;
  auto either = [&](int k) { return g.player[0].mode.seq_kind == k || g.player[1].mode.seq_kind == k; };
  if (either(4)) {
    g.oni_nonstop_mode = 2;
    for (g_each_w& pl : g.player) pl.mode.seq_kind = 1;
  }
  if (either(5)) {
    g.oni_nonstop_mode = 1;
    for (g_each_w& pl : g.player) pl.mode.seq_kind = 1;
  }
  for (int i = 0; i < 2; i++) {
    // Copied after the course kinds have been turned into 1, so temp_sqk holds the final kinds.
    g.temp_sqk[i] = g.player[i].mode.seq_kind;
    g.player[i].select = static_cast<s8>(w.saved_select[i]);
  }
  g.oni_order_step = 0;
}
