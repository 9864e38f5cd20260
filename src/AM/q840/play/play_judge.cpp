// Judgement: the window passes that give a fully stepped row one of five
// levels from its timing error, and the effects of a judged row, a missed
// row and a finished freeze on the counters, the combo, the voices, the
// gauge and the course lives.
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_int.h"
#include "src/AM/q840/play/play_seam.h"

#include "core/ovl_entry.h" // MgSoloSetJudgeMessage
#include "core/sound.h"     // se_play_pair
#include "data/savedata.h"  // Option.Vibration

#include <cstdlib> // abs

namespace {

// Timing windows in music counts (counter - the row's count), both bounds
// inclusive: the feet's, and the camera hands'.
struct Window {
  // Both bounds are offsets of the counter from the row's count, so a negative value is a step
  // made before the row is due.
  s32 early, late;
};
// The windows nest, so the narrowest that fits decides: an offset of 6 is level 1, while -6 falls
// outside -5 and becomes level 2. The outer bounds match LOOK_AHEAD (24) and MISS_AFTER (29).
constexpr Window k_feet[5] = {{-2, 2}, {-5, 6}, {-14, 13}, {-20, 19}, {-24, 29}};
constexpr Window k_hands[5] = {{-2, 2}, {-10, 10}, {-18, 16}, {-24, 24}, {-24, 29}};

// One past the last level. It also starts the search in play_judge_pass, so that any real level
// beats it.
constexpr int NO_LEVEL = 5;
constexpr s16 MESSAGE_FRAMES = 36;

int level_of(s32 d, const Window* w) {
  for (int l = 0; l < 5; l++)
    if (d >= w[l].early && d <= w[l].late) return l;
  return NO_LEVEL;
}

bool four_panel_style(int style) { return style != 2 && style != 10 && style != 7 && style != 0; }

// The gauge after a timed result at `level` (kind: 0 a judgement, 1 a
// freeze held, 2 one let go).
void gauge(int p, int record, int level, int kind) {
  // play_gauge_update works out the timing error from the record's judge_count, so callers must
  // store that before they come here. The level counts only for the other gauge.
  g_each_w& pl = g_game_w.player[p];
  if (g_game_w.meter_kind == 2)
    play_gauge2_update(level, p, pl.play_work.strictness);
  else
    play_gauge_update(record, p, pl.play_work.strictness, kind);
}

// A lost course life; the voice says whether the player is out.
void lose_life(int p) {
  g_each_w& pl = g_game_w.player[p];
  // A count of 0 still plays; the player is out when it drops to -1.
  pl.cur_life--;
  const g_each_w& other = g_game_w.player[1 - p];
  if (pl.cur_life < 0) {
    if (style_plays(other.mode.style) && !other.play_work.dead) se_play_pair(0, 0x0D);
  } else {
    se_play_pair(0, 8);
  }
}

void miss_streak(int p) {
  play_w& w = g_game_w.player[p].play_work;
  // Taken at the first miss of a streak only, since the gauge damage measures from here how long
  // the streak has lasted.
  if (w.cur_miss_combo == 0) w.miss_start_count = w.beat_counter;
  w.cur_miss_combo++;
  if (w.max_miss_combo < w.cur_miss_combo) w.max_miss_combo = w.cur_miss_combo;
}

} // namespace

// Judges at most one row per call: pass 0 looks at the foot panels, pass 1 at hand panel 4 and any
// other pass at hand panel 6. The best level among the open rows wins, and on a tie the earlier
// record.
void play_judge_pass(int p, int pass) {
  g_each_w& pl = g_game_w.player[p];
  const play_w& w = pl.play_work;
  const Window* win = pass == 0 ? k_feet : k_hands;
  int panels = pass == 0 ? ((four_panel_style(pl.mode.style) || solo_game()) ? 4 : 8) : 0;
  int hand = pass == 1 ? 4 : 6;
  int best = -1, best_level = NO_LEVEL;
  for (int i = w.cur_nct; i < SEQUENCE_MAX; i++) {
    const sequence& r = pl.sequence_buff[i];
    if (r.kind == SEQ_KIND_END || r.music_count - w.music_counter > LOOK_AHEAD) break;
    // The kind indexes the row table, so negative kinds must be skipped before row_of.
    if (r.kind < 0 || r.judge_count != SEQ_NOT_JUDGED) continue;
    int arrows_mask = row_arrow_mask(row_of(r));
    u32 look = pass == 0 ? (1u << panels) - 1 : 1u << hand;
    u32 arrows = arrows_mask & look, pressed = w.input & look;
    s32 d = w.music_counter - r.music_count;
    if (lesson_demo()) {
      // The demo needs no input: a row within 2 counts is taken at level 0.
      if (arrows != 0 && std::abs(d) <= 2) {
        best = i;
        best_level = 0;
      }
      continue;
    }
    // Every arrow under the look mask must be pressed, and extra panels do no harm: arrows 0101
    // pass with 0111 but not with 0001. The first test also drops rows without arrows here, which
    // the second would let through as 0 == 0.
    if ((pressed & arrows) == 0 || (pressed & arrows) != arrows) continue;
    int level = level_of(d, win);
    // With more than two panels pressed, -1 undercuts every real level and then fails the range
    // check after the loop, so nothing is judged in this pass.
    if (g_game_w.challenge_flag && bit_count(pressed) > 2) level = -1;
    if (level < best_level) {
      best_level = level;
      best = i;
    }
  }
  if (best >= 0 && best_level >= 0 && best_level < NO_LEVEL) play_judge_row(p, best, best_level, pass);
}

void play_judge_row(int p, int record, int level, int pass) {
  g_each_w& pl = g_game_w.player[p];
  play_w& w = pl.play_work;
  sequence& r = pl.sequence_buff[record];
  note_status& row = row_of(r);
  eval_w& e = pl.stage_evaluation;
  // Closes the record for later passes and gives the gauge its timing error, so it has to come
  // before the gauge calls below.
  r.judge_count = static_cast<s16>(w.music_counter);
  e.value_ct[level]++;
  e.value_ct[7]++;
  for (u8& s : row.state)
    if (s == 4) s = 1;
  int mask = row_arrow_mask(row);
  if (pass != 0)
    for (int i = 0; i < 8; i++)
      if (mask >> i & 1) MgSoloSetJudgeMessage(i != 4, level + 1, MESSAGE_FRAMES);

  if (level < 4) pl.add_cal_flg = 1;
  // Levels 0 to 2 carry the combo. Level 3 breaks it and costs a course life, but ends a miss
  // streak and brings no gauge damage; level 4 also feeds the streak and drains the gauge.
  if (level < 3) {
    for (int i = 0; i < 8; i++)
      if (mask >> i & 1) w.panel_count[i] = PANEL_NONE;
    if (course_lives()) {
      // With course lives, level 2 neither extends nor breaks the combo.
      if (level <= 1) {
        w.cur_great_combo++;
        w.cur_great_combo_total++;
      }
    } else {
      w.cur_great_combo++;
      w.cur_great_combo_total++;
      if (bit_count(mask) >= 2 && level <= 1) e.jump_ct++;
    }
    play_combo_voice(p);
    if (w.max_great_combo < w.cur_great_combo) w.max_great_combo = w.cur_great_combo;
    if (e.max_combo_ct < w.cur_great_combo) e.max_combo_ct = w.cur_great_combo;
    if (w.max_great_combo_total < w.cur_great_combo_total) w.max_great_combo_total = w.cur_great_combo_total;
    s32 c = g_game_w.oni_nonstop_mode != 0 ? w.cur_great_combo_total : w.cur_great_combo;
    // The low bits hold the level plus one and 0x10000 marks a combo above 100: level 0 at combo
    // 101 sends 0x10001.
    play_seam().judge_burst_push_all(p, record, (level + 1) | (c > 100 ? 0x10000 : 0));
    play_add_judge_points(p, level);
    if (!course_lives()) gauge(p, record, level, 0);
  } else {
    // Emptied before the damage below, which can then take the gauge under 0 and mark the player
    // dead.
    if (g_game_w.extra_fix > 1) pl.cur_point = 0;
    if (course_lives()) lose_life(p);
    w.cur_great_combo = w.cur_great_combo_total = 0;
  }
  if (level < 4) {
    w.cur_miss_combo = 0;
  } else {
    miss_streak(p);
    if (!course_lives()) gauge(p, record, 4, 0);
    if (g_game_w.state == 4 && SaveData.Option.Vibration == 3) play_vibrate(p, 0, 255, 15);
  }
  if (pass == 0) {
    int shown = level;
    // Only the message is lowered here; the counters keep level 0.
    if (level == 0 && g_game_w.oni_nonstop_mode == 0 && g_game_w.state != 48 && !endless_play()) shown = 1;
    w.message_ct = MESSAGE_FRAMES;
    w.message_id = static_cast<s16>(shown + 1);
  }
}

void play_miss_row(int p, int record, bool hand_message) {
  g_each_w& pl = g_game_w.player[p];
  play_w& w = pl.play_work;
  sequence& r = pl.sequence_buff[record];
  eval_w& e = pl.stage_evaluation;
  e.value_ct[5]++;
  e.value_ct[7]++;
  // Such a row also books a missed freeze, in slot 2 and in the total.
  if (r.hold_stat[0] == 0) {
    e.freez_value_ct[2]++;
    e.freez_value_ct[3]++;
  }
  w.cur_great_combo = w.cur_great_combo_total = 0;
  miss_streak(p);
  // Must precede the gauge call, which turns this mark into a fixed error of 15.
  r.judge_count = SEQ_MISSED;
  // A miss found late (after the counter jumped) costs no gauge.
  if (w.music_counter - r.music_count < 40) {
    // A late miss spares lives and vibration too, though the counters and the combo have already
    // taken it.
    if (g_game_w.extra_fix > 1) pl.cur_point = 0;
    if (course_lives())
      lose_life(p);
    else
      gauge(p, record, 5, 0);
    if (g_game_w.state == 4 && SaveData.Option.Vibration == 3) play_vibrate(p, 0, 255, 30);
  }
  if (!hand_message) {
    w.message_ct = MESSAGE_FRAMES;
    w.message_id = 6;
  }
}

void play_freeze_result(int p, int record, int result) {
  g_each_w& pl = g_game_w.player[p];
  eval_w& e = pl.stage_evaluation;
  if (result == 2) {
    e.freez_value_ct[0]++;
    // Kind 1 stands for a timing error of 0, whenever the row was stepped. Neither result touches
    // the combo or the miss streak.
    if (!course_lives()) gauge(p, record, 1, 1);
    play_add_judge_points(p, 0);
  } else {
    e.freez_value_ct[1]++;
    if (g_game_w.extra_fix > 1) pl.cur_point = 0;
    if (course_lives())
      lose_life(p);
    else
      gauge(p, record, 5, 2);
  }
  e.freez_value_ct[3]++;
}
