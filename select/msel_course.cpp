// The course part of the music select: the course list, the course entry
// with its pictures, the course menu, the stage preview timing that the
// course detail follows, and the order cursor's arithmetic.
//
// The course pictures come from the course picture file the course
// services read: every entry is taken through their checked lookup.
#include "select/msel_course.h"

#include "core/pad.h"     // pad_trigger
#include "core/sound.h"   // snd_request
#include "core/sys_w.h"   // g_sys_w
#include "data/minfo.h"   // minfo_get_by_dance
#include "render/spr.h"   // spr_register
#include "select/msel.h"
#include "select/msel_fe.h"
#include "select/msel_int.h"
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/onimode.h"

namespace {

// Runs the course side of the music select on the shared msel_work record and g_game_w. The list
// must be built before msel_course_init, which searches it for the cursor's place and sets the
// preview counters. Each frame msel_course_update takes the wheel off the filler, turns a new
// entry into course_id and a preview restart, reads the course menu and then advances the preview.
// course_shown trails course_id and catches up when the preview swaps courses. msel_course_finish
// writes course and level back to g_game_w, where msel_course_init looks for them.
constexpr u16 FILLER = MSEL_COURSE_FILLER;
constexpr int SPR_COURSE_FIRST = 238; // + course id
constexpr int SPR_RANDOM_COURSE = 348;

bool workout_course() { return g_game_w.diet_flg > 0 && g_game_w.oni_nonstop_mode == 2; }

} // namespace

void msel_course_range(int* first, int* last) {
  // The workout test must come first: a workout also has oni_nonstop_mode 2 and would otherwise
  // get the nonstop range.
  if (workout_course()) *first = 31, *last = 36;
  else if (g_game_w.oni_nonstop_mode == 2) *first = 16, *last = 30;
  else *first = 1, *last = 15;
}

void msel_course_build_list(msel_work* w) {
  int first, last;
  msel_course_range(&first, &last);
  // The arrays' 15 places cover the widest range, 1-15 or 16-30; the loop's n < 15 keeps that
  // bound.
  int ids[15], keys[15], n = 0;
  for (int id = first; id <= last && n < 15; id++) {
    int order = onimode_get_order(id);
    if (!onimode_course_avairable(id) || order < 0) continue;
    ids[n] = id, keys[n] = order, n++;
  }
  // Neighbour swaps while the second order is smaller: stable.
  for (bool swapped = true; swapped;) {
    swapped = false;
    // The strict comparison leaves equal keys in id order and lets the passes end; with <= two
    // equal keys would swap forever.
    for (int i = 0; i + 1 < n; i++)
      if (keys[i + 1] < keys[i]) {
        int k = keys[i], d = ids[i];
        keys[i] = keys[i + 1], ids[i] = ids[i + 1];
        keys[i + 1] = k, ids[i + 1] = d;
        swapped = true;
      }
  }
  for (int i = 0; i < MSEL_FULL_MAX; i++) w->full_list[i] = i < n ? static_cast<u16>(ids[i]) : FILLER;
  // full_list is already padded with fillers, so counting one more entry is enough to add one: two
  // courses give three entries. With no course the list is a single filler, not empty.
  w->full_count = n < 3 ? n + 1 : n;
  w->list_count = 0;
  for (int i = 0; i < w->full_count && i < MSEL_LIST_MAX; i++) w->list[w->list_count++] = w->full_list[i];
}

int msel_course_stage_rows() {
  return g_game_w.oni_nonstop_mode == 2 && !workout_course() ? 4 : 10;
}

void msel_course_register_pictures() {
  int first, last;
  msel_course_range(&first, &last);
  // k is the picture's index within the mode's own range, so id 16 takes entry 0 and sprite 254.
  // The loop stops at the first id without course data.
  for (int id = first, k = 0; id <= last && onimode_is_course_data(id); id++, k++) {
    u32 size = 0;
    if (u32 at = onimode_tex_entry(0, k, &size)) spr_register(at, SPR_COURSE_FIRST + id, size);
  }
  u32 size = 0;
  // The random picture sits just after the range's plates: 15 ids use entries 0-14, the six
  // workout ids 0-5.
  if (u32 at = onimode_tex_entry(0, workout_course() ? 6 : 15, &size)) spr_register(at, SPR_RANDOM_COURSE, size);
}

void msel_course_init(msel_work* w) {
  G_GAME_W_& g = g_game_w;
  // A nonzero oni_order_step means the entry returns into order editing, so the stage, cursor and
  // window top in g_game_w are kept and the pictures are not registered again.
  bool editing = g.oni_order_step != 0;
  if (!editing) {
    g.oni_order_stage = 0;
    g.music_select_mode = 1;
    g.oni_order_cursor = 1;
    g.oni_order_top_stage = 0;
  }
  g.oni_order_selopt = 0;
  w->course_mode = 1;
  w->preview_phase = 1;
  w->preview_on = 0;
  w->preview_t = 0;
  w->preview_len = 16;
  w->preview_step = 0;
  w->level_changed = 0;
  w->stage_menu_open = 0;
  w->stage_menu_item = 0;
  if (!editing) {
    w->course_id = w->course_shown = workout_course() ? 31 : g.oni_nonstop_mode == 2 ? 16 : 1;
  } else {
    w->course_id = w->course_shown = g.oni_nonstop_course_id;
  }
  w->stage_top = g.oni_order_top_stage;
  w->stage_last = onimode_get_stage_num(w->course_id) - 1;
  w->stage_scroll = 0;
  bool level_kept = g.oni_nonstop_mode == 2 && g.event_two_flag;
  w->course_level = w->course_level_shown = level_kept ? static_cast<u8>(g.oni_nonstop_difficulty) : 0;
  // The cursor on the course under g_game_w.music, else the first.
  w->cursor = 0;
  for (u32 i = 0; i < w->list_count; i++)
    if (w->list[i] == g.oni_nonstop_course_id) w->cursor = i;
  // All three wheel positions are set alike so that the wheel starts at rest on the cursor's row.
  w->wheel_pos = w->wheel_target = w->wheel_from = static_cast<s32>(w->cursor) * MSEL_ROW;
  msel_course_disp_reset();
  if (!editing) msel_course_register_pictures();
  if (w->list_count && w->list[w->cursor] != FILLER) w->course_id = w->course_shown = w->list[w->cursor];
  w->preview_on = 1;
}

void msel_course_preview_restart(msel_work* w) {
  // Mirrors a swap in progress so the count continues from the matching point: 20 becomes 12, four
  // frames short of the swap at 16. From 32 on it starts again at 0. Only 16 maps to itself, and
  // then the new course is taken over at once.
  int t = w->preview_t < 16 ? w->preview_t : w->preview_t < 32 ? 32 - w->preview_t : 0;
  w->preview_t = static_cast<s16>(t);
  if (t < 16) {
    w->preview_len = 16;
    w->preview_step = 0;
  } else {
    w->preview_len = 32;
    w->course_shown = w->course_id;
    w->stage_top = 0;
    w->stage_last = onimode_get_stage_num(w->course_id) - 1;
    w->preview_step = 1;
  }
}

// preview_t counts up to preview_len, and only on reaching it does preview_step act. Step 0 swaps
// in the new course at 16, step 1 ends at 32 and sets a wait until 112, then even and odd steps
// alternate to move through the stages.
void msel_course_preview_step(msel_work* w) {
  if (!w->preview_on) return;
  G_GAME_W_& g = g_game_w;
  bool editing = g.oni_order_step >= 2 && g.oni_order_step <= 5;
  int n = onimode_get_stage_num(w->course_id);
  if (w->preview_t < w->preview_len) {
    w->preview_t++;
    return;
  }
  if (w->preview_step == 0) {
    w->preview_t++;
    w->preview_len = 32;
    w->course_shown = w->course_id;
    w->stage_top = editing ? g.oni_order_top_stage : 0;
    w->stage_last = n - 1;
    w->course_level_shown = w->course_level;
    w->preview_step = 1;
    w->preview_phase = 0;
  } else if (w->preview_step == 1) {
    w->preview_t++;
    w->preview_len += 80;
    w->stage_last = w->stage_top;
    w->preview_step = 2;
    w->preview_phase = 1;
  } else if (w->preview_step % 2 == 0) {
    if (editing) {
      // With both counters at 0 this branch is taken again every frame, which holds the window's
      // top where the editing put it.
      w->preview_t = w->preview_len = 0;
      return;
    }
    w->stage_top = n > 0 ? (w->stage_top + 1) % n : 0;
    // Wrapping to the first stage rewinds the counters to 112, so they do not grow with each
    // round.
    if (w->stage_top == 0) w->preview_t = w->preview_len = 112;
    // Fewer than 11 stages do not scroll: equal counters and step 2 bring every later frame back
    // here with the first stage on top.
    if (n < 11) {
      w->preview_t = w->preview_len = 32;
      w->stage_top = 0;
      w->stage_last = onimode_get_stage_num(g.oni_nonstop_course_id) - 1;
      w->preview_step = 2;
    } else {
      w->preview_t++;
      // A stage's move lasts 24 frames, with stage_last still on the stage being left, and the
      // rest after it 8: from 112 the ends are 136, 144, 168.
      w->preview_len += 24;
      w->preview_step++;
    }
  } else {
    w->preview_t++;
    w->stage_last = w->stage_top;
    w->preview_step = 2;
    if (editing) w->stage_scroll = 0;
    else w->preview_len += 8;
  }
}

// The rows are the pair course_level, to_opt_select. In nonstop, DOWN goes from 0,0 to 1,0 to 1,1
// and a third DOWN is refused with a sound. Other modes have the first two rows, and only for an
// order course; without one the call returns silently.
int msel_course_menu_move(msel_work* w, int dir, bool order_course) {
  G_GAME_W_& g = g_game_w;
  bool nonstop = g.oni_nonstop_mode == 2;
  if (!nonstop && !order_course) return 0;
  bool changed = false;
  if (w->course_level == 0 && dir > 0) {
    w->course_level = 1, changed = true;
  } else if (w->course_level == 1 && g.to_opt_select == 0 && dir < 0) {
    w->course_level = 0, changed = true;
  } else if (nonstop && w->course_level == 1 && g.to_opt_select == 0 && dir > 0) {
    g.to_opt_select = 1, changed = true;
  } else if (nonstop && w->course_level == 1 && g.to_opt_select == 1 && dir < 0) {
    g.to_opt_select = 0, changed = true;
  }
  if (!changed) {
    snd_request(MSEL_SE_REFUSED);
    return 0;
  }
  snd_request(MSEL_SE_KIND);
  msel_course_preview_restart(w);
  // Set after the restart to mark that the level, not the course, caused it; a course change
  // clears it.
  w->level_changed = 1;
  return 1;
}

// The stage wraps over n while the cursor stays within the rows. With n 15 and 10 rows, moving
// down from row 10 keeps row 10 and advances the top. When all stages fit, the cursor jumps to the
// other end instead and the top stays. Adding n before the modulo keeps a move of -1 from stage 0
// positive.
int msel_order_move(int* stage, int* cursor, int* top, int n, int rows, int move, int* scroll) {
  *scroll = 0;
  if (n <= 0) return 0;
  *stage = (*stage + move + n) % n;
  int r = *cursor + move;
  if (r <= 0) {
    if (n > rows) {
      *cursor = 1;
      *scroll = 1;
      *top = (*top + move + n) % n;
    } else {
      *cursor = rows < n ? rows : n;
    }
  } else if (r > rows || r > n) {
    if (n > rows) {
      *cursor = rows;
      *scroll = -1;
      *top = (*top + move + n) % n;
    } else {
      *cursor = 1;
    }
  } else {
    *cursor = r;
  }
  return 1;
}

bool msel_course_stop_ok(const msel_work* w, s32 target) {
  if (w->list_count == 0) return false;
  return w->list[msel_cursor_of(w, target)] != FILLER;
}

namespace {
// The row on which CIRCLE opens the order editing; msel_course_decide_ok refuses the decision
// there, so one press cannot do both.
bool order_edit_row(const msel_work* w) {
  return onimode_is_course_order(w->course_id) && w->course_level == 1 && g_game_w.to_opt_select == 0;
}
} // namespace

bool msel_course_decide_ok(const msel_work* w) {
  return w->preview_step > 1 && g_game_w.oni_order_step == 0 && !order_edit_row(w);
}

void msel_course_update(msel_work* w) {
  G_GAME_W_& g = g_game_w;
  // The wheel never rests on the filler: a step onto it is taken back.
  if (!msel_course_stop_ok(w, w->wheel_target) && w->list_count > 1) {
    // Undoes the step by its direction: with two courses, a target of 8,192 reached from 4,096
    // returns to 4,096. A list of one entry is left alone, as there is no other row to go to.
    w->wheel_target += w->wheel_target < w->wheel_from ? MSEL_ROW : -MSEL_ROW;
    w->cursor = msel_cursor_of(w, w->wheel_target);
  }
  if (w->list_count && g.oni_order_step == 0) {
    int id = w->list[msel_cursor_of(w, w->wheel_target)];
    if (id != FILLER && id != w->course_id) {
      w->course_id = id;
      w->level_changed = 0;
      msel_course_preview_restart(w);
    }
  }
  // Must precede msel_course_preview_step, which reads the stage count of short courses through
  // this id.
  g.oni_nonstop_course_id = static_cast<s8>(w->course_id);
  bool settled = w->wheel_pos == w->wheel_target;
  bool menu = settled && !g.extra_stage && w->roulette_state == MSEL_RL_IDLE && !g.mode_select_beginner &&
              !workout_course() && g.oni_order_step == 0 && w->decide_time == 0xFFFFFFFF;
  for (int p = 0; p < 2; p++) {
    // The lock runs down even while the menu is closed. A press sets it to 12, refused or not, so
    // that player's next one counts 12 frames later.
    if (w->kind_lock[p] > 0) w->kind_lock[p]--;
    if (!menu || !msel_player_active(p) || w->kind_lock[p] > 0) continue;
    u32 trg = pad_trigger(p);
    int dir = (trg & PAD_DOWN) ? 1 : (trg & PAD_UP) ? -1 : 0;
    if (dir == 0) continue;
    w->kind_lock[p] = 12;
    msel_course_menu_move(w, dir, onimode_is_course_order(w->course_id) != 0);
  }
  // A menu move in this same frame has put preview_step back to 0 or 1, so CIRCLE cannot start the
  // editing until the stages are shown again.
  if (menu && order_edit_row(w) && w->preview_step > 1) {
    bool circle = false, lr = false;
    for (int p = 0; p < 2; p++) {
      circle |= msel_player_active(p) && (pad_trigger(p) & PAD_CIRCLE);
      lr |= fe_left_on(p) || fe_right_on(p);
    }
    if (circle && !lr) msel_course_order_start(w);
  }
  msel_course_preview_step(w);
}

void msel_course_decided(msel_work* w) {
  (void)w;
  // Sets one bit and keeps the others already in the flag.
  g_game_w.quit_course_flag = static_cast<s8>(g_game_w.quit_course_flag | 4);
}

void msel_course_finish(msel_work* w) {
  G_GAME_W_& g = g_game_w;
  g.oni_nonstop_course_id = static_cast<s8>(w->course_id);
  // Hands on the level shown, which the preview's swap copies from course_level; outside nonstop,
  // and in a workout, it is 0.
  g.oni_nonstop_difficulty = g.oni_nonstop_mode == 2 && !workout_course() ? static_cast<s8>(w->course_level_shown) : 0;
}
