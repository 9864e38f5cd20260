// The play core: a chart turned into play records, the frame step that
// samples the panels, follows the song clock and judges steps, the gauges,
// score, grade and dance points, the stage start, the play-time helpers
// and the step-calorie model.
//
// Needs: the records of game_w.h, the song clock and stream (core/song.h),
// the pad service (core/pad.h), sound requests (core/sound.h), the save
// data's options, the song table's chart loads (data/), and the services of
// the screens above it through play_seam.h.
// Leaves out: the play machine that calls it scene by scene, the drawing of
// lanes and HUD, the results and records.
#pragma once

#include "platform/types.h"
#include "src/AM/q840/play/game_w.h"

// --- seq_set.cpp: the chart set-up
// What seq_set_steps reports.
enum SeqSetResult {
  SEQ_SET_OK = 0,
  SEQ_SET_REFUSED = -1,  // a damaged chart: both players play an empty chart (END only)
  SEQ_SET_NO_CHART = -2, // a player's chart was not found: that player's chart has no steps
};
// Builds both players' sequence_buff, the note_status_table and the note
// totals from a decoded chart of `len` bytes (null or 0 bytes: refused).
// The chart's tempo map is rescaled in place (its entries become music
// counts, its time base 150), and an edit may move its END mark, so a
// decoded chart is set up once. Failures print one line.
int seq_set_steps(u8* chart, u32 len);
// With a null row: resets the table (rows 0-7 the single arrows, row 8 the
// terminator) and returns 8. Else the row's index (appended when new), or
// -3 when the table is full.
int note_status_intern(const note_status* row);
// A freeze head: the row's other arrows without a length get 1, the row is
// interned as r's kind and r's freeze states open; false (r unchanged)
// when the table is full.
bool seq_freeze_head_set(sequence* r, note_status* row);
// The chart panel read for play panel `panel` under turn `turn` with
// `panels` panels (4, 6 or 8); a turn outside its table leaves the panel.
int seq_turn_panel(int panel, int turn, int panels);

// --- seq_edit.cpp: an edit to play, handed over by the edit mode and the
// music select: a 16-byte header whose first u32 is 16 + the step bytes,
// then a byte per sixteenth note (bit n = panel n; low nibble pad 1, high
// nibble pad 2; 0xFF and nibbles 0xF are triplet marks), and a freeze byte
// per step. The sizes are the bytes each buffer holds: only the steps both
// hold are read.
extern const u8* edi_normal_seq;
extern u32 edi_normal_size;
extern const u8* edi_freeze_seq;
extern u32 edi_freeze_size;

// --- seq_prepare.cpp: judging marks, totals, partners, music counts
void seq_prepare_judge();
void seq_count_notes_chal();
void seq_fill_music_counts();

// --- play_step.cpp: the frame step
// -1 while a judged player is at or before its go mark; 2 every active
// player past the end (or none active); 1 every one past the finish; -2
// every one failed with an empty gauge; else 0.
int play_step_main();
// The frame step at a given reading of the song clock (1/150 s);
// play_step_main reads the clock.
int play_step_at(s32 beat_clock);
void hc_update();
// The frame step's statics back to their power-on state.
void play_step_reset();

// --- play_judge.cpp: judgement and the effects of judged, missed and
// finished rows
// One judgement pass of player p: 0 the feet, 1 the left hand, 2 the right.
void play_judge_pass(int p, int pass);
void play_judge_row(int p, int record, int level, int pass);
// `hand_message`: a camera hand arrow of the row took the judgement word.
void play_miss_row(int p, int record, bool hand_message);
// result 2 a freeze held to the end, 3 one let go.
void play_freeze_result(int p, int record, int result);

// --- play_gauge.cpp: the gauges and course points
// kind 0 a timed judgement of the record, 1 a freeze held, 2 a freeze let go.
void play_gauge_update(int record, int p, int strictness, int kind);
int play_gauge2_update(int level, int p, int strictness);
void play_add_judge_points(int p, int level);

// --- play_score.cpp: score, bonus, grade, dance points, the song's close
int play_calc_score(const eval_w* e, int n);
int play_calc_bonus(const eval_w* e, int n, int full, int p);
int play_get_dance_level(const eval_w* e, int n, int p, int score);
int play_calc_dance_points(const eval_w* e, int n, int f);
// The running score and grade of player p (every frame).
void play_update_score(int p);
int play_finish();

// --- stage_start.cpp: stage start and strictness
int stage_start_init();
int stage_sequence_init();
int course_life_init();
int play_get_strictness(int p);
int play_get_strictness_workout(int p);
void play_mode_sync_double();

// --- play_time.cpp: play-time helpers
s32 play_get_diet_play_time();
u32 play_get_stage_cal(int p);
void play_set_workout_targets();
s32 play_get_workout_value(int kind, int p);
int play_is_calorie_state();
int play_is_voice_muted();
s32 play_get_now_bpm();
void play_update_now_bpm();
s16 seq_beat_to_music_count(s32 beat);

// --- step_cal.cpp: the step-calorie model
void step_cal_init();
u32 step_cal_frame(int p);
int step_cal_panel_held(int code, int p);

// --- play_rules.cpp: who plays, and how
// The first player whose select is 2 or 4, else player 1 unless neither
// plays; -1 then.
int play_main_player();
