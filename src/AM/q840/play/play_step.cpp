// The frame step of play, once a frame in every scene that plays a chart:
// the panels sampled, each player's music counter moved after the song
// clock and its beat counter found on the tempo records, the stage's marks
// and failure checked, the frame's presses recorded (with a look-back that
// lets a jump be stepped over a few frames), rows judged and missed, the
// display cursor and the freeze arrows advanced, score and calories kept
// moving, and the count-in cue; the result tells the caller where the song
// stands.
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_int.h"
#include "src/AM/q840/play/play_seam.h"

#include "core/hooks.h"      // play_step_hook_nop
#include "core/ovl_entry.h"  // the camera game's entry points
#include "core/song.h"       // SdGetBeatClock, SdStreamStep
#include "core/sound.h"      // SdRequestSe
#include "core/sys_w.h"      // frame counters
#include "core/util.h"       // rand_next
#include "data/savedata.h"   // SaveData.Option
#include "src/AM/q840/play/seq_int.h" // SEQ_BEAT_MAX

#include <algorithm> // clamp

namespace {

// Consecutive frames in which a music counter was moved by the catch-up.
s32 g_catchup_frames;

// Music counts gained each frame while a counter is catching up with the song clock.
constexpr s32 CATCHUP_STEP = 7;
// A lag up to this size is closed in one jump; a larger one is worked off in steps.
constexpr s32 CATCHUP_BEHIND = 15;
// Both players share one count, so with both far behind it is used up in 60 frames. After that the
// counter jumps straight to the clock.
constexpr s32 CATCHUP_FRAMES_MAX = 120;
constexpr s32 COUNT_IN_STEP = 5;
// A beat span this long is halved before the interpolation.
constexpr s32 SPAN_HALVE = 131072;
// Compared with release_ct, which is already 1 on the first frame after a release, so a panel
// counts as held for 15 more frames.
constexpr int RELEASE_GRACE = 16;

// Counts of players, gathered over one frame and compared with active at the end of play_step_at
// to give the frame's result.
struct Tally {
  int active, past_end, past_finish, failed, before_go;
};

// The music counter after the song position `pos`.
s32 music_step(s32 mc, s32 pos) {
  // Before the song the counter climbs by itself, 5 a frame, and stops at 0 instead of passing it:
  // -12 becomes -7, and -3 becomes 0.
  if (mc < 0) return mc + COUNT_IN_STEP > 0 ? 0 : mc + COUNT_IN_STEP;
  // In these two states the song clock is not followed.
  if (g_game_w.state == 8 || g_game_w.state == 5) return mc + 3;
  if (mc < pos) {
    // At 100 with the clock at 200 the counter goes to 107; at 185 or more it is no longer over 15
    // behind and is set to 200 at once.
    if (mc + CATCHUP_BEHIND < pos && g_catchup_frames < CATCHUP_FRAMES_MAX) {
      g_catchup_frames++;
      return mc + CATCHUP_STEP;
    }
    g_catchup_frames = 0;
    return pos;
  }
  // The clock has stopped, the song runs on.
  if (pos == 0 && mc >= 1001 && g_sys_w.u_counter >= 61) return mc + COUNT_IN_STEP;
  // A counter at or ahead of the clock waits for it and is not turned back, so rows already passed
  // do not return.
  return mc;
}

// The beat at music count mc inside the tempo segment [c, n]; spans of 128
// beats or more are halved toward the judge's record first, so the product
// stays small; it is taken in 64 bits all the same.
s32 beat_at(const sequence& c, const sequence& n, s32 mc, s32 judge_beat) {
  // Two records at the same count leave nothing to interpolate and would make the divisor below 0.
  if (n.music_count == c.music_count) return n.beat_count;
  s32 cb = c.beat_count, nb = n.beat_count, cm = c.music_count, nm = n.music_count;
  // The half is chosen by the judge's record, not by mc. For beats 0 to 262144 with that record at
  // 200000, the span narrows to 131072 to 262144 and then to 196608 to 262144.
  while (nb - cb >= SPAN_HALVE) {
    s32 mb = (cb + nb + 1) >> 1, mm = (cm + nm + 1) >> 1;
    if (judge_beat < mb) {
      nb = mb;
      nm = mm;
    } else {
      cb = mb;
      cm = mm;
    }
  }
  // Halving can bring the two counts together, so the divisor is tested again.
  if (nm == cm) return nb;
  // Plain proportion: from beat 0 at count 100 to beat 4096 at count 400, count 175 gives 4096 *
  // 75 / 300 = 1024. A count outside the segment carries on along the same slope.
  s64 beat = cb + static_cast<s64>(nb - cb) * (mc - cm) / (nm - cm);
  return static_cast<s32>(std::clamp<s64>(beat, -static_cast<s64>(SEQ_BEAT_MAX), SEQ_BEAT_MAX));
}

// Needs the music counter already moved for this frame. It brings the tempo cursor up to that
// counter first and then reads the beat from the segment found.
void tempo_and_beat(int p) {
  play_w& w = g_game_w.player[p].play_work;
  const sequence* seq = g_game_w.player[p].sequence_buff;
  for (;;) {
    int nx = seq[w.pre_nct].next_change;
    // Stops ahead of a record that has no following change of its own, so that the segment in use
    // keeps an end to interpolate to.
    if (nx < 1 || nx >= SEQUENCE_MAX || seq[nx].next_change < 1 || w.music_counter < seq[nx].music_count) break;
    w.pre_nct = nx;
  }
  // Steps over records without arrows that share their beat with the next one, so the judge's
  // cursor rests on the last of them or on the row itself.
  while (w.cur_nct + 1 < SEQUENCE_MAX && seq[w.cur_nct].kind < 0 && seq[w.cur_nct].kind != SEQ_KIND_END &&
         seq[w.cur_nct].beat_count == seq[w.cur_nct + 1].beat_count)
    w.cur_nct++;
  const sequence& c = seq[w.pre_nct];
  int nx = c.next_change;
  // Without a valid next change the beat counter keeps its value from the frame before.
  if (nx >= 0 && nx < SEQUENCE_MAX) w.beat_counter = beat_at(c, seq[nx], w.music_counter, seq[w.cur_nct].beat_count);
  // The previous position is kept because count_in_cue needs both to see the cue point crossed.
  w.last_p_counter = w.cur_p_counter;
  w.cur_p_counter = w.beat_counter - w.go_beat_count;
  if (w.message_ct > 0) w.message_ct--;
  if (solo_game()) MgSoloDecJudgeMessageCt();
}

// The stage's marks and the failure test of a player who plays.
void bookkeeping(int p, Tally* t) {
  g_each_w& pl = g_game_w.player[p];
  play_w& w = pl.play_work;
  t->active++;
  bool finish = false;
  // The chart's end counts only once the record at last_fs_nct lies more than MISS_AFTER behind,
  // so its row can still be judged before play is reported over.
  if (w.music_counter > pl.sequence_buff[w.last_fs_nct].music_count + MISS_AFTER) {
    if (w.beat_counter >= w.end_beat_count) {
      t->past_end++;
    } else if (w.music_counter >= w.game_finish_music_count) {
      if (!w.dead) pl.game_time = static_cast<u32>(w.game_finish_music_count - w.game_start_music_count);
      t->past_end++;
    }
    finish = w.beat_counter >= w.finish_beat_count;
  }
  // A set bar_end finishes the player without waiting for that record.
  if (w.bar_end > 0 && w.beat_counter >= w.bar_end) finish = true;
  t->past_finish += finish;
  // For this meter, dead follows the gauge both ways: 6874 is dead, and 6875 is alive again on the
  // next frame. It does not count as failed. With the other meters an empty gauge sets dead, and
  // nothing here clears it.
  if (g_game_w.meter_kind == 2) {
    w.dead = pl.cur_point < 6875;
  } else if (pl.cur_point == 0) {
    w.dead = 1;
    t->failed++;
    pl.stage_evaluation.dance_level = pl.stage_evaluation.fixed_level = 7;
  }
}

bool judged(int p) {
  const g_each_w& pl = g_game_w.player[p];
  if (!pl.play_disp_flag || !style_plays(pl.mode.style)) return false;
  // A dead player drops out of judging only in a course with lives or in the challenge; elsewhere
  // the presses go on being judged.
  return !(pl.play_work.dead && (course_lives() || g_game_w.challenge_flag));
}

// The arrow record the computer player goes for, or -1.
int cpu_target(int p) {
  const play_w& w = g_game_w.player[p].play_work;
  const sequence* seq = g_game_w.player[p].sequence_buff;
  // Looks for the unjudged row nearest in time, starting at the judge's cursor. Distances are
  // squared so that early and late compare alike.
  int best = w.cur_nct;
  s64 d = seq[best].music_count - w.music_counter;
  s64 d2 = d * d;
  for (int i = w.cur_nct; i < SEQUENCE_MAX && seq[i].kind != SEQ_KIND_END; i++) {
    if (seq[i].kind < 0 || seq[i].judge_count != SEQ_NOT_JUDGED) continue;
    s64 di = seq[i].music_count - w.music_counter;
    if (di * di < d2) {
      best = i;
      d2 = di * di;
    }
    // The search ends at the first unjudged row beyond LOOK_AHEAD.
    if (di > LOOK_AHEAD) break;
  }
  if (seq[best].kind < 0) return -1;
  s32 c = w.cur_great_combo;
  s32 r1 = rand_next(), r2 = rand_next();
  // With no combo both random terms are 0, so the row must lie within 3 counts. A longer combo
  // adds more scatter and makes the last test harder to pass; at 63 or more that test cannot pass,
  // so the computer's combo ends.
  if (d2 + ((c * (r1 & 255)) >> 7) - ((c * (r2 & 255)) >> 6) < 16 && c < (rand_next() & 63)) return best;
  return -1;
}

// The panels pressed this frame, as history inputs (2 pressed).
void read_presses(int p, u8 in[8]) {
  const g_each_w& pl = g_game_w.player[p];
  int style = pl.mode.style;
  // A select of 0 hands the panels to the computer player, and the pads are not read.
  if (pl.select == 0) {
    int r = cpu_target(p);
    if (r >= 0) {
      int mask = row_arrow_mask(row_of(pl.sequence_buff[r]));
      for (int i = 0; i < 8; i++)
        if (mask >> i & 1) in[i] = 2;
    }
    return;
  }
  // Style 2 spreads one player over both pads: port 0 fills panels 0 to 3 and port 1 fills 4 to 7.
  if (style == 2) {
    for (int i = 0; i < 4; i++) {
      if (pad_map_trig(0, PANEL_BUTTONS[i], 3)) in[i] = 2;
      if (pad_map_trig(1, PANEL_BUTTONS[i], 3)) in[4 + i] = 2;
    }
    return;
  }
  int mode = pad_mode(p);
  for (int i = 0; i < 4; i++)
    if (pad_map_trig(p, PANEL_BUTTONS[i], mode)) in[i] = 2;
  // Style 10 adds the hands as panels 4 and 6, from a button or the camera game. The freeze code
  // uses the same two numbers.
  if (style == 10) {
    u32 raw = pad_trigger(p);
    if ((raw & SOLO_LEFT_HAND_BUTTON) || MgSoloIsInputHand(0)) in[4] = 2;
    if ((raw & SOLO_RIGHT_HAND_BUTTON) || MgSoloIsInputHand(1)) in[6] = 2;
  }
}

// Records the frame's presses; true when the player pressed something that
// counts for the vibration.
bool presses(int p, Tally* t, bool* before_go) {
  g_each_w& pl = g_game_w.player[p];
  play_w& w = pl.play_work;
  s32 mc = w.music_counter;
  // Play time is held between 0 and the length from game start to finish, so counts before the
  // start or past the finish do not go into it.
  if (g_game_w.state == 4) {
    s32 span = w.game_finish_music_count - w.game_start_music_count;
    s32 gt = mc - w.game_start_music_count;
    if (gt < 1) gt = 0;
    if (gt > span) gt = span;
    pl.game_time = static_cast<u32>(gt);
  }
  // A player still at or before the go beat makes play_step_at return -1, which keeps the count-in
  // waiting.
  if (w.beat_counter <= w.go_beat_count) {
    t->before_go++;
    *before_go = true;
  }
  play_hist& slot = w.history[w.cur_his & 7];
  // 1 stands for a panel not pressed; read_presses then writes 2 over the pressed ones.
  for (u8& i : slot.input) i = 1;
  read_presses(p, slot.input);
  slot.music_count = mc;
  w.input = 0;
  bool any = false;
  for (int i = 0; i < 8; i++) {
    if (slot.input[i] != 2) continue;
    any = true;
    // In the lesson demonstration presses reach the panel display only. w.input stays 0 and the
    // function reports no press.
    if (lesson_demo()) {
      if (mc > 0) w.panel_count[i] = static_cast<s16>(mc);
      continue;
    }
    w.last_input_count[i] = static_cast<s16>(mc);
    if (mc > 0) w.panel_count[i] = static_cast<s16>(mc);
    w.input = static_cast<u16>(w.input | 1 << i);
  }
  // A jump may be stepped over up to five frames: the panels pressed in the
  // four frames before count again.
  if (w.input != 0)
    for (int i = 0; i < 8; i++) {
      // Looks back only when something was newly pressed. What it finds goes into w.input and not
      // into the history, so an old press cannot renew itself frame after frame.
      if (w.input >> i & 1) continue;
      for (int k = 1; k <= 4; k++)
        if (w.history[(w.cur_his - k) & 7].input[i] == 2) {
          w.input = static_cast<u16>(w.input | 1 << i);
          break;
        }
    }
  return any && !lesson_demo();
}

void vibrate_press(int p, bool pressed, const bool before_go[2]) {
  if (!pressed || g_game_w.state != 4 || SaveData.Option.Vibration != 2) return;
  // The second player's vibration also waits for the first player's go beat; before_go[0] is
  // already set because player 0 is stepped first.
  if (before_go[p] || (p == 1 && before_go[0])) return;
  play_vibrate(p, 1, 255, 10);
}

void misses(int p) {
  g_each_w& pl = g_game_w.player[p];
  play_w& w = pl.play_work;
  const sequence* seq = pl.sequence_buff;
  // Moves the judge's cursor past each record more than MISS_AFTER old. Rows already judged and
  // records without arrows are passed silently; the end record stops it.
  while (w.cur_nct < SEQUENCE_MAX && seq[w.cur_nct].kind != SEQ_KIND_END &&
         w.music_counter - seq[w.cur_nct].music_count > MISS_AFTER) {
    const sequence& r = seq[w.cur_nct];
    if (r.kind >= 0 && r.judge_count == SEQ_NOT_JUDGED) {
      int mask = row_arrow_mask(row_of(r));
      // A row with no arrows for this player is passed without a miss.
      if (mask != 0) {
        bool hand = false;
        if (solo_game())
          for (int i = 4; i < 8; i++)
            if (mask >> i & 1) {
              MgSoloSetJudgeMessage(i != 4, 6, 36);
              hand = true;
            }
        play_miss_row(p, w.cur_nct, hand);
      }
    }
    w.cur_nct++;
  }
}

void display_cursor(int p) {
  play_w& w = g_game_w.player[p].play_work;
  const sequence* seq = g_game_w.player[p].sequence_buff;
  int s = play_seam().lane_get_scroll_speed(p);
  // The speed is used as a divisor below.
  if (s <= 0) s = 16;
  // The distance a record stays behind the beat shrinks as the scroll gets faster: 110592 / 16 is
  // 6912 beat units, and at speed 64 it is 1728.
  while (w.disp_nct + 1 < SEQUENCE_MAX && seq[w.disp_nct].kind != SEQ_KIND_END &&
         seq[w.disp_nct].beat_count + 110592 / s < w.beat_counter)
    w.disp_nct++;
}

// Moves one unit a call, so a hold_stat at 0 needs four frames to reach 4.
u8 toward(u8 v, u8 target) { return v < target ? v + 1 : v > target ? v - 1 : v; }

// One frame of the freeze arrows of a judged row: held, completed or let go.
void freeze_row(int p, int index, int hc_base, int panels) {
  // hold_length tells how each freeze stands: 0 is still open, the full length is completed, and
  // anything between is the point where it was let go. result becomes 2 for completed or 3 for let
  // go, and stays 0 while there is nothing to report.
  g_each_w& pl = g_game_w.player[p];
  sequence& r = pl.sequence_buff[index];
  const note_status& row = row_of(r);
  bool missed = r.judge_count == SEQ_MISSED;
  // Freeze lengths count in quarters of a beat unit, so 1024 units past the row are an el of 256.
  s64 el = (static_cast<s64>(pl.play_work.beat_counter) - r.beat_count) >> 2;
  int result = 0, mask = 0;
  for (int i = 0; i < panels; i++) {
    if (row.state[i] != 1) continue;
    u32 len = row.length[i];
    bool hand = solo_game() && (i == 4 || i == 6);
    const hc_panel& hc = g_game_w.hc_work[(hc_base + i) & 7];
    if (r.hold_length[i] == 0 && !missed) {
      if (el < len) {
        if (hand)
          MgSoloSetHoldState(i != 4, 1);
        else if ((g_sys_w.s_counter & 3) == 0)
          play_seam().judge_burst_push(p, index, 5, 1 << i);
        // The state heads for 4 while the panel is held and for 8 while only the release grace
        // keeps it alive.
        r.hold_stat[i] = toward(r.hold_stat[i], hc.warning ? 8 : 4);
        // Reacts to the change from held to not held, which hc_update delays until the grace has
        // run out.
        if (hc.old_stat && !hc.cur_stat) {
          // At least 1, since a 0 would leave the freeze open.
          r.hold_length[i] = el < 1 ? 1 : static_cast<u32>(el);
          result = 3;
          mask |= 1 << i;
        }
      } else {
        r.hold_length[i] = len;
        if (hand)
          MgSoloSetHoldState(i != 4, 2);
        else
          play_seam().judge_burst_push(p, index, 0x10006, 1 << i);
        result = 2;
        mask |= 1 << i;
      }
    } else if (r.hold_length[i] < len) {
      // Reached by freezes let go, and by those of a missed row, whose length was left short.
      r.hold_stat[i] = toward(r.hold_stat[i], 12);
      if (hand) MgSoloSetHoldState(i != 4, 3);
    } else if (hand) {
      MgSoloSetHoldState(i != 4, 2);
    }
  }
  if (!missed) {
    // With freezes of 512 on panels 0 and 3, letting go of panel 0 at 200 also writes 200 for
    // panel 3, and the mask becomes 9.
    u32 failed_at = 0;
    for (int i = 0; i < 8; i++)
      if (row.state[i] == 1 && row.length[i] != 0 && r.hold_length[i] != 0 && r.hold_length[i] < row.length[i])
        failed_at = r.hold_length[i];
    // The row fails together.
    if (failed_at != 0)
      for (int i = 0; i < 8; i++)
        if (row.state[i] == 1 && row.length[i] != 0 && r.hold_length[i] == 0) {
          r.hold_length[i] = failed_at;
          mask |= 1 << i;
        }
    // Completion is reported once the last freeze of the row has ended; while a longer one is open
    // the result goes back to 0.
    if (result == 2)
      for (int i = 0; i < 8; i++)
        if (row.state[i] == 1 && row.length[i] != 0 && r.hold_length[i] == 0) result = 0;
  }
  if (result != 0) {
    play_seam().lane_flash_set(p, mask, result);
    play_freeze_result(p, index, result);
  }
}

void freezes(int p) {
  g_each_w& pl = g_game_w.player[p];
  bool wide = any_double() || solo_game();
  // In single play the second player's panels are entries 4 to 7 of the shared held table.
  int hc_base = (p == 1 && !wide) ? 4 : 0;
  int panels = wide ? 8 : 4;
  // Starts at the record the lanes give, not at the judge's cursor, because a freeze outlasts the
  // moment its row was judged.
  int i = play_seam().lane_get_disp_nct(p);
  if (i < 0 || i >= SEQUENCE_MAX) i = 0;
  for (; i < SEQUENCE_MAX && pl.sequence_buff[i].next_change != 0; i++) {
    const sequence& r = pl.sequence_buff[i];
    if (r.kind < 0) continue;
    if (r.music_count - pl.play_work.music_counter > LOOK_AHEAD) break;
    if (r.hold_stat[0] != SEQ_NO_HOLD && r.judge_count != SEQ_NOT_JUDGED) freeze_row(p, i, hc_base, panels);
  }
}

// The per-player close: score, lives, calories, grade, history slot, and
// the shown figures half-way toward the real ones.
void close(int p) {
  g_each_w& pl = g_game_w.player[p];
  play_update_score(p);
  // Running out of lives empties the gauge; bookkeeping then sees that on the next frame and fails
  // the player.
  if (course_lives() && pl.cur_life < 0) pl.cur_point = 0;
  if (g_game_w.state == 4 || g_game_w.state == 48 || g_game_w.state == 49) {
    u32 c = step_cal_frame(p);
    if (SaveData.Option.DietMeasure == 0 && workout_player(p)) pl.add_cal_flg = 1;
    // The flag is used up with each addition, so without a new one later calories are not added.
    // With DietMeasure at 0 it is set again each frame for a workout player.
    if (c != 0 && pl.add_cal_flg) {
      pl.real_cal += c;
      pl.add_cal_flg = 0;
    }
    // Tied to the main player, so that two players do not count the same frame twice.
    if (p == play_main_player() && g_game_w.diet_play_time < 2159940) g_game_w.diet_play_time++;
    if (pl.real_cal > 9999999) pl.real_cal = 9999999;
  }
  // Moves to the next history slot only after this frame's presses have been stored and judged.
  pl.play_work.cur_his = (pl.play_work.cur_his + 1) & 7;
  // For a real score of 1000 the shown one goes 0, 500, 750, 875 and so on. The added 1 rounds up,
  // so 999 reaches 1000 instead of stopping short, and the 64-bit sum cannot overflow.
  pl.score = static_cast<u32>((static_cast<u64>(pl.score) + pl.real_score + 1) >> 1);
  pl.cal = static_cast<u32>((static_cast<u64>(pl.cal) + pl.real_cal + 1) >> 1);
}

void player_step(int p, s32 pos, Tally* t, bool before_go[2]) {
  // The order matters: the clock and beat come first, then the marks, then the presses and the
  // judging, which need this frame's counter. Misses follow the judging so that a press on the
  // last valid frame still counts.
  g_each_w& pl = g_game_w.player[p];
  play_w& w = pl.play_work;
  w.music_counter = music_step(w.music_counter, pos);
  if (w.music_counter >= -5) {
    int e = play_seam().sound_error_get();
    if (e == 2 || e == 4) play_seam().sound_error_poll();
  }
  tempo_and_beat(p);
  if (style_plays(pl.mode.style)) bookkeeping(p, t);
  if (!judged(p)) {
    // A player who is not judged still has the cursor moved past old rows, but without misses. The
    // return leaves score, calories and the history slot alone.
    if (judge_state())
      while (w.cur_nct < SEQUENCE_MAX && pl.sequence_buff[w.cur_nct].kind != SEQ_KIND_END &&
             pl.sequence_buff[w.cur_nct].music_count < w.music_counter - MISS_AFTER)
        w.cur_nct++;
    return;
  }
  bool pressed = presses(p, t, &before_go[p]);
  vibrate_press(p, pressed, before_go);
  if (g_game_w.judge_invalid == 0 && judge_state())
    for (int pass = 0; pass < (solo_game() ? 3 : 1); pass++) play_judge_pass(p, pass);
  misses(p);
  display_cursor(p);
  freezes(p);
  close(p);
}

void count_in_cue(int main) {
  int s = g_game_w.state;
  if ((g_game_w.oni_nonstop_mode == 2 && g_game_w.stage > 0) || s == 37 || s == 21 || s == 48) return;
  const play_w& w = g_game_w.player[main].play_work;
  // Sounds when the position crosses -14 in steps of 256 beat units before go. Going from -3600
  // (-15 after the shift) to -3580 (-14) triggers it; comparing both frames makes it sound on one
  // frame even when the counter jumps.
  if ((w.cur_p_counter >> 8) >= -14 && (w.last_p_counter >> 8) < -14 && s != 49 && s != 5) SdRequestSe(0x4E, 0x7F);
}

} // namespace

// Call it before a new run of play, so that catch-up frames already used do not shorten the next
// allowance.
void play_step_reset() {
  g_catchup_frames = 0;
  play_voice_reset();
}

void hc_update() {
  hc_panel* hc = g_game_w.hc_work;
  u8 held[8] = {};
  // In state 37 the pads are not read and all eight panels count as released.
  if (g_game_w.state != 37) {
    if (!solo_game()) {
      for (int port = 0; port < 2; port++) {
        int mode = pad_mode(port);
        for (int i = 0; i < 4; i++) held[4 * port + i] = pad_map_held(port, PANEL_BUTTONS[i], mode) != 0;
      }
    } else {
      int m = play_main_player();
      int port = m < 0 ? 0 : m;
      int mode = pad_mode(port);
      for (int i = 0; i < 4; i++) held[i] = pad_map_held(port, PANEL_BUTTONS[i], mode) != 0;
      u32 raw = pad_held(port);
      held[4] = (raw & SOLO_LEFT_HAND_BUTTON) || MgSoloIsInputHand(0);
      // In the solo game entries 5 and 7 repeat panels 1 and 3; the hands are 4 and 6.
      held[5] = held[1];
      held[6] = (raw & SOLO_RIGHT_HAND_BUTTON) || MgSoloIsInputHand(1);
      held[7] = held[3];
    }
  }
  for (int i = 0; i < 8; i++) {
    // Takes last frame's state with the grace already applied, so a freeze sees one release, at
    // the moment the grace ends.
    hc[i].old_stat = hc[i].cur_stat;
    hc[i].cur_stat = held[i];
    hc[i].warning = 0;
    // A release shorter than the grace still counts as held.
    if (held[i]) {
      hc[i].release_ct = 0;
    } else if (hc[i].release_ct < RELEASE_GRACE) {
      hc[i].cur_stat = 1;
      hc[i].warning = 1;
    }
    // The count stops at 200, well past the grace, so a panel left alone for long cannot wrap
    // round and seem held again.
    if (hc[i].release_ct < 200) hc[i].release_ct++;
  }
}

int play_step_main() { return play_step_at(SdGetBeatClock()); }

int play_step_at(s32 beat_clock) {
  // Runs once for both players and ahead of them, since it shifts the current state into the old
  // one; a second run in a frame would lose the release.
  hc_update();
  // A running clock is taken one count back, so 1 is song position 0; zero and negative values
  // pass unchanged.
  s32 pos = beat_clock > 0 ? beat_clock - 1 : beat_clock;
  play_update_now_bpm();
  Tally t = {};
  bool before_go[2] = {false, false};
  for (int p = 0; p < 2; p++) player_step(p, pos, &t, before_go);

  int main = play_main_player();
  if (main >= 0) {
    play_step_hook_nop(g_game_w.player[main].play_work.beat_counter);
    count_in_cue(main);
  }
  SdStreamStep();
  if (g_game_w.state == 4) play_announcer();
  if (g_game_w.beginner_mode) play_seam().play_anime_step();

  // The order sets the priority: -1 while any player is before go, 2 when nobody plays or all are
  // past the end, 1 when all are past the finish mark, -2 when all have failed. If only one of two
  // players has failed the result can still be 0, and play goes on.
  if (t.before_go > 0) return -1;
  if (t.active == 0 || t.past_end == t.active) return 2;
  if (t.past_finish == t.active) return 1;
  if (t.failed == t.active) return -2;
  return 0;
}
