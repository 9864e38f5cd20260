// Stage start: both players' play state reset, the stage's chart loaded and
// set up, each player's marks, count-in start, input history and
// strictness; the course start; the strictness that scales the gauge; and
// the options of a double player made consistent.
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_int.h"
#include "src/AM/q840/play/play_seam.h"
#include "src/AM/q840/play/onimode.h" // onimode_get_start_life, onimode_get_add_life

#include "core/ovl_entry.h" // MgSoloSetupSequence, MgSoloSetupTexture
#include "core/song.h"      // SdSongSetEndFromChart, SdSetMute
#include "data/minfo.h"     // minfo_load_steps, minfo_load_bk_data, sprset_play_load
#include "data/savedata.h"  // Option, wk_save
#include "render/spr.h"     // spr_load

#include <algorithm> // min, clamp
#include <cstring>   // memset

namespace {

// The beginner play's own sprites.
constexpr int BEGINNER_SPRITE_FIRST = 50; // the mat, then the markers and the glow
constexpr int BEGINNER_SPRITE_LAST = 59;
// Caps the lives after a stage's bonus is added: with 2 left and 2 more granted, the player starts
// the stage with 3.
constexpr int COURSE_LIVES_MAX = 3;

// Marks, count-in start and play work of player p from its records.
void player_marks(int p) {
  // The records must already carry their music counts and an END, so this runs after the chart
  // set-up. On an empty chart the scan stops at record 1, the go and finish counts stay 0 and the
  // count-in starts at -10.
  g_each_w& pl = g_game_w.player[p];
  play_w& w = pl.play_work;
  w.music_counter = w.beat_counter = w.cur_p_counter = w.last_p_counter = 0;
  w.last_fs_nct = 0;
  s32 go_mc = 0, finish_mc = 0;
  s32 begin_mc = 0;
  bool begin_found = false;
  for (int i = 0; i < SEQUENCE_MAX; i++) {
    const sequence& r = pl.sequence_buff[i];
    // A kind of 0 or more is a row of note_status_table, so this ends on the last step record
    // before the END, and stays 0 when the chart has no steps.
    if (r.kind >= 0) w.last_fs_nct = i;
    if (r.kind == SEQ_KIND_BEGIN) {
      w.begin_beat_count = r.beat_count;
      if (!begin_found) begin_mc = r.music_count;
      begin_found = true;
    } else if (r.kind == SEQ_KIND_GO) {
      w.go_beat_count = r.beat_count;
      go_mc = r.music_count;
    } else if (r.kind == SEQ_KIND_FINISH) {
      w.finish_beat_count = r.beat_count;
      finish_mc = r.music_count;
    } else if (r.kind == SEQ_KIND_END) {
      w.end_beat_count = r.beat_count;
      break;
    }
  }
  w.game_start_music_count = go_mc;
  w.game_finish_music_count = finish_mc;
  if (g_game_w.oni_nonstop_mode != 0) {
    // The start is held at 0 for a short song: a finish at 9000 gives 5900, one at 2000 gives 0.
    // Below it, a player with dead set gains no life.
    w.back_trans_start_music_count = std::max(0, finish_mc - 3100);
    if (course_lives() && style_plays(pl.mode.style) && !w.dead)
      pl.cur_life = std::min(pl.cur_life + onimode_get_add_life(g_game_w.stage), COURSE_LIVES_MAX);
  }
  // The count-in runs 5 counts a frame from the first begin mark, on a
  // multiple of 5, from -10 at the latest.
  s32 x = begin_found && begin_mc < 0 ? begin_mc : 0;
  // x is never above 0 here, so subtracting 4 before the truncating division rounds down to a
  // multiple of 5: -137 becomes -141, then -28, then -140.
  x = (x - 4) / 5 * 5;
  w.music_counter = std::min(x, -10);

  w.cur_his = 0;
  for (play_hist& h : w.history) {
    h.music_count = PANEL_NONE;
    std::memset(h.input, 1, sizeof h.input);
  }
  // Finds the first record in the tempo chain. Records outside the chain have next_change -1, and
  // the bound keeps the search inside the buffer when none is linked.
  w.pre_nct = 0;
  while (w.pre_nct + 1 < SEQUENCE_MAX && pl.sequence_buff[w.pre_nct].next_change < 0) w.pre_nct++;
  w.cur_nct = w.disp_nct = 0;
  for (int i = 0; i < 8; i++) w.last_input_count[i] = w.panel_count[i] = PANEL_NONE;
  w.message_ct = w.message_id = 0;
  w.strictness = static_cast<s8>(play_get_strictness(p));
}

// Leaves style and seq_kind alone, so each side keeps its own; a new option that must match on
// both sides has to be added here.
void copy_double_options(const play_mode& from, play_mode* to) {
  to->seq_transfer = from.seq_transfer;
  to->hidden = from.hidden;
  to->thinout = from.thinout;
  to->free = from.free;
  to->boost = from.boost;
  to->speed = from.speed;
  to->scroll = from.scroll;
  to->freeze = from.freeze;
  to->vivid = from.vivid;
  to->anime = from.anime;
}

// Style 2 marks the double player. Gives -1 when neither side has it, so callers must test before
// indexing.
int double_player() {
  for (int p = 0; p < 2; p++)
    if (g_game_w.player[p].mode.style == 2) return p;
  return -1;
}

} // namespace

// The order matters: the options are settled first because the chart set-up reads the turn and
// freeze settings, and the marks come last because they are read from the finished records. A
// refused chart needs no branch here, since seq_set_steps leaves an empty one that player_marks
// can scan.
int stage_sequence_init() {
  play_mode_sync_double();
  const PlaySeam& seam = play_seam();
  if (!solo_game()) {
    u32 len = 0;
    u8* chart = minfo_load_steps(g_game_w.mip, &len);
    u32 bk_len = 0;
    u8* bk = minfo_load_bk_data(g_game_w.mip, &bk_len);
    seq_set_steps(chart, len);
    if (g_game_w.oni_nonstop_mode != 0) SdSongSetEndFromChart();
    if (!g_game_w.beginner_mode) seam.stage_bk_setup(bk, bk_len);
    sprset_play_load();
    if (g_game_w.beginner_mode)
      for (int id = BEGINNER_SPRITE_FIRST; id <= BEGINNER_SPRITE_LAST; id++) spr_load(id);
  } else {
    u32 bk_len = 0;
    u8* bk = minfo_load_bk_data(g_game_w.mip, &bk_len);
    MgSoloSetupSequence();
    seam.stage_bk_setup(bk, bk_len);
    MgSoloSetupTexture();
  }
  for (int p = 0; p < 2; p++) player_marks(p);
  return 0;
}

int stage_start_init() {
  stage_sequence_init();
  play_seam().play_screen_init();
  // Must come before the player loop, which picks the starting cur_point from it: 1 gives 500 and
  // 3 gives 1000. A course skips that and keeps the points it already has.
  g_game_w.meter_kind = g_game_w.extra_stage ? 3 : 1;
  g_game_w.extra_fix = g_game_w.extra_stage;
  // Outside a course this holds only when no chip is lost and none is left: 3 at the start, 0
  // extra and 3 used gives true. A course tests for stage index 3 instead.
  if (g_game_w.oni_nonstop_mode == 0)
    g_game_w.final_fix = g_game_w.start_chip + g_game_w.extra_chip - g_game_w.use_chip == g_game_w.lost_chip &&
                         g_game_w.lost_chip == 0;
  else
    g_game_w.final_fix = g_game_w.stage == 3;
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g_game_w.player[p];
    play_w& w = pl.play_work;
    if (g_game_w.oni_nonstop_mode == 0)
      pl.cur_point = static_cast<s16>(g_game_w.meter_kind == 1 ? 500 : g_game_w.meter_kind == 3 ? 1000 : 0);
    w.cur_great_combo = w.cur_miss_combo = w.max_great_combo = w.max_miss_combo = 0;
    // In a course with lives, dead carries over, so a player who is out stays out in the later
    // stages.
    if (!course_lives()) w.dead = 0;
    pl.real_score = pl.score;
    eval_w& e = pl.stage_evaluation;
    std::memset(e.value_ct, 0, sizeof e.value_ct);
    std::memset(e.freez_value_ct, 0, sizeof e.freez_value_ct);
    e.max_combo_ct = e.jump_ct = 0;
    e.dance_level = e.fixed_level = 0;
    pl.game_time = 0;
    // Mode 2 carries the meter from one stage to the next, so it is reset there only at stage 0.
    if (!(g_game_w.oni_nonstop_mode == 2 && g_game_w.stage > 0)) {
      w.meter_cur = 1;
      w.meter_vol = w.meter_ct = 0;
    }
    w.offset = w.light_offset = w.meter_state = w.anm_no = 0;
    pl.real_cal = pl.cal;
    pl.add_cal_flg = pl.chk_cal_flg = 0;
    w.bar_start = 0;
    w.bar_end = -1;
    pad_vibration_enable(p, SaveData.Option.Vibration != 0);
  }
  std::memset(g_game_w.hc_work, 0, sizeof g_game_w.hc_work);
  if (g_game_w.beginner_mode) play_seam().play_anime_init();
  g_game_w.force_exit_flg = 0;
  step_cal_init();
  SdSetMute(0);
  return 0;
}

// Has to run before a course's first stage start, which adds to cur_life and leaves cur_point
// untouched; running it later would wipe what the player has kept.
int course_life_init() {
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g_game_w.player[p];
    pl.cur_point = 1000;
    pl.play_work.dead = 0;
    pl.play_work.cur_great_combo_total = pl.play_work.max_great_combo_total = 0;
    if (course_lives()) {
      pl.cur_life = style_plays(pl.mode.style) ? onimode_get_start_life() : 0;
      play_seam().hud_set_course_life(p, pl.cur_life);
    }
  }
  g_game_w.oni_load_start0 = g_game_w.oni_load_start1 = 0;
  g_game_w.oni_load_end0 = g_game_w.oni_load_end1 = 0;
  return 0;
}

// Unlike the normal rule, the stage number plays no part. At opt_level 7 with seq_kind 3, l is 8
// and h is 4: 18 plus 26 gives 44, and the top level then maps that to 22 + 50 = 72.
int play_get_strictness_workout(int p) {
  int lv = opt_level(), l = lv + 1, h = l >> 1;
  int k = g_game_w.player[p].mode.seq_kind;
  int v = k == 1 ? h + 1 : k == 3 ? (h + 5) * 2 : (h + 7) * 2;
  v += (lv - 3) * 9 - 10;
  v = std::clamp(std::min(v, l * 4 + 70), 0, 100);
  return l == 8 ? (v >> 1) + 50 : v;
}

int play_get_strictness(int p) {
  if (workout_player(p)) return play_get_strictness_workout(p);
  int lv = opt_level(), l = lv + 1, h = l >> 1;
  int st = g_game_w.stage, k = g_game_w.player[p].mode.seq_kind;
  int v;
  // At opt_level 3, h is 2, so seq_kind 3 gives 2 * 13 = 26 at stage 0, less 10 below, and 4 * 13
  // = 52 at stage 2. A course ignores seq_kind and rises by 13 a stage.
  if (g_game_w.oni_nonstop_mode == 0)
    v = (k == 7 || k == 1) ? (st + 1) * (h + 1) : (k == 3 || k == 6) ? (st + 2) * (h + 11) : (st + 1) * (h + 7);
  else
    v = (st + 2) * 13;
  v += (lv - 3) * 9;
  if (st == 0) v -= 10;
  // The ceiling rises with the level, 86 at opt_level 3, and easy early stages that fall below
  // zero are raised to 0.
  v = std::clamp(std::min(v, l * 4 + 70), 0, 100);
  return l == 8 ? (v >> 1) + 50 : v;
}

void play_mode_sync_double() {
  for (int p = 0; p < 2; p++) {
    int d = double_player();
    if (d >= 0) {
      play_mode& m = g_game_w.player[d].mode;
      // Across eight panels seq_turn_panel knows only turn 3, which reverses them, and leaves them
      // in place for other turns, so any other setting is stored as 1.
      if (m.seq_transfer != 1 && m.seq_transfer != 3) {
        m.seq_transfer = 1;
        g_game_w.player[1 - d].mode.seq_transfer = 1;
      }
    }
    play_mode& mp = g_game_w.player[p].mode;
    if (mp.style != 10 && mp.seq_transfer == 5) mp.seq_transfer = 1;
  }
  int d = double_player();
  // Runs after the turns are corrected, so that the other side receives the corrected value.
  if (d >= 0) copy_double_options(g_game_w.player[d].mode, &g_game_w.player[1 - d].mode);
}
