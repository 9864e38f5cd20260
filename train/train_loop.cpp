// The practice loop: the first set-up, the chart load with its bar
// figures, the run set-up on the play core, the song start at the run's
// first bar, the run with its abort and Assist sounds, and the after-run
// with the score figures. The menu (state 1), the result (6) and the
// review (7) are the files beside this one.
#include "train/train.h"
#include "train/train_draw.h"

#include "core/pad.h"                   // pad_trigger, pad_repeat, pad_held
#include "core/song.h"                  // SdStreamInit, SdSongLoad, SdSetMute, SdSongStart, SdFadeOut
#include "core/sound.h"                 // SdRequest
#include "core/sys_w.h"                 // g_sys_w
#include "data/mcd.h"                   // sysMcdSetMonitor, sysMcdUpdate, sysMcdTakeChanged, mcd_pair
#include "data/minfo.h"                 // music_info
#include "edit/edit.h"                  // edit_song_list_build
#include "edit/edit_card.h"             // edit_card_job_abort
#include "edit/edit_libcmd.h"           // edit_lib_pulse_a
#include "render/gs_state.h"            // gs_fade_start_far, gs_fade_step, gs_fade_get_tag
#include "core/file.h"                  // file_read_busy
#include "core/filepack.h"              // ofs_pack_decode
#include "core/mem_map.h"               // RES_CHART_PACK_ADDR
#include "platform/ee/ee.h"             // ee_addr
#include "src/AM/q840/play/play.h"      // seq_set_steps, play_step_main, the score figures
#include "src/AM/q840/play/play_flow.h" // play_calc_groov_bonus
#include "src/AM/q840/play/play_seam.h" // the play screen
#include "src/sound/fft/sd_fft.h"       // SdSetFFTEnd

#include <algorithm> // max, min
#include <cstdio>    // printf
#include <cstring>   // memset

// Handed to result_init by train_result_open, which zeroes it first so that no figure of an
// earlier run reaches the new result.
s32 train_result_work[32];

namespace {

TrainWork& tw() { return *train_get_work(); }

constexpr u16 VERM_LONG_FINISH = 28718; // its finish bar is fixed at index 124
constexpr s32 LONG_FINISH_BAR = 124;
constexpr u16 VERM_THREE_BEAT = 428;
constexpr u16 VERM_SHORT_FADE = 33043;
constexpr u32 ABORT_HOLD = 30;

// Styles 0 and 7 mark a side that does not play; train_apply_options gives them to the second side
// for player values 0 and 3.
bool active(int p) {
  u8 s = g_game_w.player[p].mode.style;
  return s != 0 && s != 7;
}

u16 song_verm() {
  const music_info* m = train_song_record();
  return m ? m->verm_num : 0;
}

} // namespace

// Bar length in beat_count units, 1024 to a beat. three_beat must already be settled for the song,
// since the range and the start point are both computed from this.
s32 train_bar_unit() { return tw().three_beat ? 3072 : 4096; }

// States 1 and 3 are the moves, at 40 a call, and 2 and 4 mark them finished. An entry covers its
// 640 in 16 calls, and a wipe with no entries finishes in its first call.
void train_wipe_step(TrainWipe* w) {
  int n = std::clamp(w->count, 0, 20);
  if (w->state == 1) {
    for (int i = 0; i < n; i++) {
      // An entry waits until the one before it has reached 120. Entry 0 gets there in the third
      // call, so entry 1 starts in that same call; the break holds back the later entries too.
      if (i > 0 && w->travel[i - 1] < 120 && w->travel[i - 1] < 640) break;
      w->travel[i] = std::min(w->travel[i] + 40, 640);
    }
    if (n == 0 || w->travel[n - 1] >= 640) w->state = 2;
  } else if (w->state == 3) {
    for (int i = n - 1; i >= 0; i--) {
      if (i < n - 1 && w->travel[i + 1] > 520 && w->travel[i + 1] > 0) break;
      w->travel[i] = std::max(w->travel[i] - 40, 0);
    }
    if (n == 0 || w->travel[0] <= 0) w->state = 4;
  }
}

// Bars are counted in units of 4096 whatever the song's beat. With the origin at 8192 and the
// finish at 163840, first_bar is 2 and bars is 41 - 1 = 40; the callers add the two to get the
// last bar, 42. If a kind occurs twice, the later record counts.
void train_chart_bars(const sequence* recs, int n, u16 verm_num, s32* first_bar, s32* bars) {
  s32 f = 0, l = 0;
  for (int i = 0; i < n && recs[i].kind != SEQ_KIND_END; i++) {
    if (recs[i].kind == SEQ_KIND_ORIGIN) f = recs[i].beat_count / 4096;
    else if (recs[i].kind == SEQ_KIND_FINISH) l = recs[i].beat_count / 4096;
  }
  // Replaces the chart's own finish; train_chart_setup does the same for the play counters, and
  // the two must agree.
  if (verm_num == VERM_LONG_FINISH) l = LONG_FINISH_BAR;
  *first_bar = f;
  *bars = l + 1 - std::max(f - 1, 0);
}

// Returns -1 for a missing song or a dance_num below 1, because the pack index is dance_num - 1
// and would wrap when cast to unsigned.
s32 train_chart_decode(const music_info* m, u8* dst, u32 cap) {
  if (m == nullptr || m->dance_num < 1) return -1;
  return ofs_pack_decode(ee_ptr(RES_CHART_PACK_ADDR, RES_CHART_PACK_BYTES), RES_CHART_PACK_BYTES,
                         static_cast<u32>(m->dance_num - 1), dst, cap);
}

// Both sides are emptied first, so an early return leaves blank sequences and the previous bar
// figures. The settings must be in the play records before this call: the menu runs
// train_apply_options ahead of each load.
void train_load_chart() {
  TrainWork& w = tw();
  for (g_each_w& pl : g_game_w.player) {
    pl.total_notes = pl.total_jump = pl.total_freez = 0;
    std::memset(pl.sequence_buff, 0, sizeof pl.sequence_buff);
  }
  const music_info* m = train_song_record();
  if (m == nullptr || train_chart_area == nullptr) return;
  g_game_w.last_data_addr = train_chart_area;
  std::memset(train_chart_area, 0, TRAIN_CHART_BYTES);
  s32 n = train_chart_decode(m, train_chart_area, TRAIN_CHART_BYTES);
  if (n < 0) std::printf("train: the chart of song %d does not fit the chart area; no run starts\n", m->dance_num);
  g_game_w.last_data_addr = train_chart_area + TRAIN_CHART_BYTES;
  // A decode that gives 0 bytes is treated like a failed one: null and length 0 go in. The bar
  // figures are read from player 0's sequence, so they have to come after this call.
  seq_set_steps(n > 0 ? train_chart_area : nullptr, n > 0 ? static_cast<u32>(n) : 0);
  train_chart_bars(g_game_w.player[0].sequence_buff, SEQUENCE_MAX, m->verm_num, &w.chart_first_bar, &w.chart_bars);
}

void train_game_reset() {
  const music_info* m = train_song_record();
  G_GAME_W_& g = g_game_w;
  g.music = m ? m->dance_num : 0;
  g.level = 2;
  g.failed = 0;
  g.world = g.stage = g.next_stage = g.extra_stage = 0;
  g.meter_kind = g.extra_fix = g.oni_nonstop_mode = g.event_mode = 0;
}

void train_first_setup() {
  TrainWork& w = tw();
  w.song_count = edit_song_list_build();
  // The first shown song from position 0; one pass at most, so that a list
  // of hidden songs cannot hold the set-up.
  w.song = -1;
  for (int i = 0, pos = 0; i < EDIT_SONG_SLOTS; i++, pos = (pos + 1) % EDIT_SONG_SLOTS) {
    int s = edit_song_list_get(pos < w.song_count ? pos : 0);
    const music_info* m = edit_song_record(s);
    if (m == nullptr) break;
    if (minfo_is_hidden(m)) continue;
    w.song = static_cast<s16>(s);
    w.song_pos = static_cast<s16>(pos);
    break;
  }
  // With no song to show, w.song stays -1 and the set-up stops here; the functions that ask for
  // the song record then return early on null.
  const music_info* m = train_song_record();
  if (m == nullptr) return;
  w.cursor_glow = 8;
  w.assist_lead = 4;
  w.song_armed = 1;
  w.range_choice = 1;
  w.dim_level = 12;
  // train_input requests the track when this count is 4. Starting at 48 passes over that value, as
  // the track is already requested below.
  w.preview_count = 48;
  for (g_each_w& pl : g_game_w.player) pl.mode.edseq_id = -1;
  std::memset(train_result_work, 0, sizeof train_result_work);
  train_song_title();
  train_game_reset();
  train_apply_options();
  train_load_chart();
  SdRequest(m->select_track);
  train_load_banner();
  train_build_step_list(m, w.player, 0);
  w.step = static_cast<u8>(std::max(w.step_list[std::clamp(w.step_index, 0, 4)], 0));
  w.help_slot = 0;
  w.help_id[0] = 0;
  w.help_alpha[0] = 128;
  w.help_alpha[1] = 0;
  train_fade(0, TRAIN_TAG_MENU);
  w.first_bar = static_cast<u8>(w.chart_first_bar);
  // The first selectable bar is one past the chart's first. With chart_first_bar 1 and chart_bars
  // 41 the range is 2 to 42.
  w.bar_start = static_cast<u8>(w.first_bar + 1);
  w.bar_end = w.bar_max = static_cast<u8>(w.chart_bars + w.first_bar);
  train_bar_range[0] = train_bar_range[1] = {w.bar_start, w.bar_end};
  w.help_idle = w.title_idle = 0;
  w.help_x = -286;
  w.title_x = 270;
}

// Loads the chart afresh and derives the play counters of both sides from its marker records. It
// has to run before train_mark_range, which overwrites the kind of markers outside the range as
// well as of steps.
void train_chart_setup() {
  play_mode_sync_double();
  for (g_each_w& pl : g_game_w.player) {
    std::memset(pl.sequence_buff, 0, sizeof pl.sequence_buff);
    pl.total_notes = pl.total_jump = pl.total_freez = 0;
  }
  train_load_chart();
  u16 verm = song_verm();
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g_game_w.player[p];
    play_w& pw = pl.play_work;
    pw.music_counter = pw.beat_counter = pw.cur_p_counter = pw.last_p_counter = pw.last_fs_nct = 0;
    s32 begin_mc = 0;
    for (int i = 0; i < SEQUENCE_MAX; i++) {
      const sequence& s = pl.sequence_buff[i];
      if (s.kind >= 0) pw.last_fs_nct = i;
      else if (s.kind == SEQ_KIND_BEGIN) {
        pw.begin_beat_count = s.beat_count;
        begin_mc = s.music_count;
      } else if (s.kind == SEQ_KIND_GO) pw.go_beat_count = s.beat_count;
      else if (s.kind == SEQ_KIND_FINISH) {
        pw.finish_beat_count = s.beat_count;
        pw.game_finish_music_count = s.music_count;
        // Both finish values move to bar 124, beat count 507904; the music count is converted
        // again so that the two stay in step.
        if (verm == VERM_LONG_FINISH) {
          pw.finish_beat_count = LONG_FINISH_BAR * 4096;
          pw.game_finish_music_count = seq_beat_to_music_count(pw.finish_beat_count);
        }
      } else if (s.kind == SEQ_KIND_END) {
        pw.end_beat_count = s.beat_count;
        break;
      }
    }
    s32 mc = std::min<s32>(0, begin_mc);
    // Rounds down to a multiple of 5. Division cuts toward zero, so the 4 is taken off first: -12
    // becomes -16 / 5 * 5 = -15. The next line keeps the counter at -10 or lower.
    mc = (mc - 4) / 5 * 5;
    pw.music_counter = std::min<s32>(mc, -10);
    pw.cur_his = 0;
    for (play_hist& h : pw.history) {
      h.music_count = -9999;
      for (u8& in : h.input) in = 1;
    }
    pw.pre_nct = 0;
    for (int i = 0; i < SEQUENCE_MAX; i++)
      if (pl.sequence_buff[i].next_change >= 0) {
        pw.pre_nct = i;
        break;
      }
    pw.cur_nct = pw.disp_nct = 0;
    for (int i = 0; i < 8; i++) pw.last_input_count[i] = pw.panel_count[i] = -9999;
    pw.message_ct = pw.message_id = 0;
    pw.strictness = static_cast<s8>(play_get_strictness(p));
  }
}

// Records outside the half-open span from lo to hi become thinned. For bars 5 to 9 in four-beat
// time that keeps 16384 up to, but not including, 32768.
void train_mark_range(int start, int end) {
  s32 unit = train_bar_unit();
  s32 lo = unit * (start - 1);
  // In three-beat time the end bar itself is kept: end 9 gives 27648, one bar more than the
  // four-beat rule would.
  s32 hi = tw().three_beat ? unit * end : unit * (end - 1);
  for (g_each_w& pl : g_game_w.player)
    for (int i = 0; i < SEQUENCE_MAX; i++) {
      sequence& s = pl.sequence_buff[i];
      if (s.kind == SEQ_KIND_END) break;
      if (s.beat_count < lo || s.beat_count >= hi) s.kind = SEQ_KIND_THINNED;
    }
}

// Gives the index of the first step, or of the end record when there is no step. The -1 of an
// unused side makes train_assist_tick pass over it.
int train_first_step(int p) {
  u8 style = g_game_w.player[p].mode.style;
  if (style == 0 || style == 7) return -1;
  const sequence* recs = g_game_w.player[p].sequence_buff;
  for (int i = 0; i < SEQUENCE_MAX; i++)
    if (recs[i].kind >= 0 || recs[i].kind == SEQ_KIND_END) return i;
  return -1;
}

// Turns the menu's settings and range into a fresh run. The order matters: options, side swap,
// chart and counters, range marks, then the first steps for Assist, each using what the one before
// it left.
void train_run_setup() {
  TrainWork& w = tw();
  const music_info* m = train_song_record();
  if (m == nullptr || m->verm_num == 0) return;
  w.aborted = 0;
  w.play_timer = 0;
  w.start_phase = 0;
  train_apply_options();
  G_GAME_W_& g = g_game_w;
  // Has to follow train_apply_options, which writes both styles for a start from the first pad and
  // would undo an earlier swap.
  if (w.from_second_pad) std::swap(g.player[0].mode.style, g.player[1].mode.style);
  g.mip = const_cast<music_info*>(m);
  play_seam().play_screen_init();
  train_chart_setup();
  g_sys_w.u_counter = 0;
  TrainBarRange r = train_bar_range[w.range_choice & 1];
  int start = r.start, end = r.end;
  int end_run = m->verm_num == VERM_THREE_BEAT ? end + 1 : end;
  s32 unit = train_bar_unit();
  for (g_each_w& pl : g.player) {
    pl.cur_point = 500;
    pl.score = pl.old_score = pl.real_score = pl.bonus = pl.old_bonus = 0;
    pl.max_score = pl.old_max_score = pl.max_bonus = pl.old_max_bonus = 0;
    pl.play_time = pl.play_stage = 0;
    pl.category = pl.total_category = 0;
    pl.play_work.meter_state = 0;
    std::memset(&pl.stage_evaluation, 0, sizeof pl.stage_evaluation);
    std::memset(&pl.total_evaluation, 0, sizeof pl.total_evaluation);
    for (play_his& h : pl.his) h = {-1, -1, 0, 0, 0, 0};
    pl.select = 4;
    pl.play_disp_flag = 1;
    pl.model_disp_flag = 0;
    pl.gauge_disp_flag = 1;
    play_w& pw = pl.play_work;
    pw.cur_great_combo = pw.cur_miss_combo = pw.max_great_combo = pw.max_miss_combo = 0;
    pw.dead = 0;
    pw.meter_cur = 1;
    pw.meter_vol = pw.meter_ct = 0;
    // Play begins one bar ahead of the first kept step: start 5 gives 12288 while the marks begin
    // at 16384. The first selectable bar uses 0, the song's beginning, instead.
    pw.bar_start = start - w.first_bar == 1 ? 0 : (start - 2) * unit;
    // -1 stands for no early end, used when the range reaches the last bar. Otherwise this is the
    // count where the marks stop; the extra bar in end_run makes that hold for VERM_THREE_BEAT
    // too, 9 * 3072 for end 9.
    pw.bar_end = end_run >= w.bar_max ? -1 : (end_run - 1) * unit;
    pl.mode.edseq_id = -1;
    pl.mode.free = 0;
  }
  g_sys_w.u_counter = 0;
  g.train_state = 2;
  train_mark_range(start, end);
  // A tick is 256 beat counts, 16 to a four-beat bar. Start 5 gives 64, or 48 in three-beat time,
  // which is the first marked beat in both cases.
  s32 tick = (start - 1) * 16;
  if (tick == 0) tick = 16;
  if (w.three_beat) tick = tick * 3 / 4;
  w.next_tick = static_cast<s16>(tick);
  for (int p = 0; p < 2; p++) w.next_step[p] = static_cast<s16>(train_first_step(p));
  s16 id = w.edit_chosen ? 0 : -1;
  for (g_each_w& pl : g.player) pl.mode.edseq_id = id;
  if (w.edit_chosen) std::memcpy(g.edit_name, w.edit_name, std::min(sizeof g.edit_name, sizeof w.edit_name));
}

// Takes one phase per call, so file reading and the song load are polled without blocking the
// loop. The song starts at the count of player 0, and phase 6 hands over to the run.
u8 train_song_start() {
  TrainWork& w = tw();
  G_GAME_W_& g = g_game_w;
  switch (w.start_phase) {
    case 0:
      for (g_each_w& pl : g.player) {
        play_w& pw = pl.play_work;
        if (pw.bar_start == 0) pw.bar_start = 1;
        pw.music_counter = seq_beat_to_music_count(pw.bar_start);
      }
      // Kept in 32 bits: a start past 218 s does not wrap.
      w.start_count = g.player[0].play_work.music_counter;
      std::printf("play_w->music_counter %d\n", w.start_count);
      w.start_phase = 1;
      break;
    case 1: w.start_phase = 2; break;
    case 2:
      if (file_read_busy() == 0) {
        SdStreamInit(1);
        w.start_phase = 3;
      }
      break;
    case 3:
      if (SdSongLoad(g.music - 1, 1, g.player[0].play_work.bar_start) != SdLoad::Busy) w.start_phase = 4;
      break;
    case 4: w.start_phase = 5; break;
    case 5: {
      // Odd Assist values up to 5 silence the song. Ticks sound for 1, 2, 5 and 6 and steps for 3
      // to 6, so each kind of help exists with and without the music.
      int mute = w.assist == 1 || w.assist == 3 || w.assist == 5 ? 1 : 0;
      SdSetMute(mute);
      SdSongStart(w.start_count, 60, 0, 1.0f);
      std::printf("train: the song starts at %d%s\n", w.start_count, mute ? ", muted" : "");
      w.start_phase = 6;
      break;
    }
    case 6:
      g_sys_w.u_counter = 0;
      g.failed = 0;
      g.train_state = 4;
      train_fade(0, TRAIN_TAG_PLAY);
      // train_fade has just set the tag, and train_play_input ignores START while it is set.
      // Clearing it lets the player abort during the fade-in.
      w.fade_tag = 0;
      return TRAIN_LOOP_RUN;
    default: break;
  }
  return TRAIN_LOOP_SONG_START;
}

// Picks a sound by side in couple play and by panel position in double play, so that the ear can
// tell where the step lies.
u32 train_step_sound(int p, const sequence& rec) {
  switch (tw().player) {
    case TRAIN_COUPLE: return p == 0 ? TRAIN_SE_FIRST : TRAIN_SE_SECOND;
    case TRAIN_DOUBLE: {
      if (rec.kind < 0 || rec.kind >= NOTE_ROWS) return TRAIN_SE_FIRST;
      const note_status& n = g_game_w.note_status_table[rec.kind];
      // The outer panel weighs 10 and the other three at most 3 together, so a total of 10 or more
      // means the outer one is in the step. Panels 1 and 7 give left 1 and right 10: the far-right
      // sound.
      int left = (n.state[0] ? 10 : 0) + (n.state[1] != 0) + (n.state[2] != 0) + (n.state[3] != 0);
      int right = (n.state[4] != 0) + (n.state[5] != 0) + (n.state[6] != 0) + (n.state[7] ? 10 : 0);
      if (left >= 10) return TRAIN_SE_FIRST;
      if (right >= 10) return TRAIN_SE_DOUBLE_FAR_RIGHT;
      if (left > 0 && right > 0) return TRAIN_SE_FIRST;
      return left > 0 ? TRAIN_SE_DOUBLE_LEFT : TRAIN_SE_DOUBLE_RIGHT;
    }
    default: return TRAIN_SE_STEP;
  }
}

// Compares a clock running assist_lead counts ahead of the play counter with the next tick and the
// next step. At most one tick, and one step per side, is taken in a call.
void train_assist_tick(int r) {
  TrainWork& w = tw();
  if (w.assist == 0) return;
  s32 clock = g_game_w.player[w.from_second_pad ? 1 : 0].play_work.music_counter + w.assist_lead;
  if (w.assist == 1 || w.assist == 2 || w.assist == 5 || w.assist == 6) {
    if (clock >= seq_beat_to_music_count(w.next_tick * 256)) {
      // The first 16 ticks, and those reached while the play step returns -1, pass in silence but
      // are still counted, so the tick position keeps up with the song.
      if (w.next_tick >= 16 && r != -1) {
        // The bar sound falls on ticks 16, 28 and 40 in three-beat time, and on 16, 32 and 48 in
        // four-beat time.
        bool first = w.three_beat ? w.next_tick % 12 == 4 : w.next_tick % 16 == 0;
        bool beat = w.three_beat ? w.next_tick % 4 == 0 : w.next_tick % 4 == 0;
        if (first) SdRequest(TRAIN_SE_TICK_BAR);
        else if (beat) SdRequest(TRAIN_SE_TICK);
      }
      w.next_tick++;
    }
  }
  if (w.assist >= 3) {
    // In versus one side is enough: both sides get the same settings, and a second pass would
    // request the same steps again.
    int players = w.player == TRAIN_VERSUS ? 1 : 2;
    for (int p = 0; p < players; p++) {
      s16& at = w.next_step[p];
      if (at < 0 || at >= SEQUENCE_MAX) continue;
      const sequence* recs = g_game_w.player[p].sequence_buff;
      if (recs[at].kind == SEQ_KIND_END || clock < recs[at].music_count) continue;
      SdRequest(train_step_sound(p, recs[at]));
      int i = at + 1;
      while (i < SEQUENCE_MAX - 1 && recs[i].kind < 0 && recs[i].kind != SEQ_KIND_END) i++;
      at = static_cast<s16>(i);
    }
  }
}

namespace {

// START must be held for 30 calls after the press. The test is for equality and the press resets
// the count, so one hold aborts once.
void train_play_input() {
  TrainWork& w = tw();
  if (w.fade_tag != 0) return;
  w.hold_count++;
  if (train_pad_trigger & PAD_START) w.hold_count = 0;
  if ((train_pad_held & PAD_START) && w.hold_count == ABORT_HOLD && !w.aborted) {
    w.aborted = 1;
    std::printf("finish\n");
    SdRequest(TRAIN_SE_BACK);
  }
}

void draw_lanes() {
  if (!(g_game_w.train_state == 5 && g_sys_w.u_counter >= 300)) play_seam().step_lane_disp();
  play_seam().play_hud_disp();
}

} // namespace

// Runs the play step before drawing and Assist, so both use this frame's counters. An abort is
// read at the end of the frame and therefore ends the run in the next call.
u8 train_play_step() {
  TrainWork& w = tw();
  gs_fade_step();
  int r = play_step_main();
  draw_lanes();
  train_run_draw(w);
  u16 v = song_verm();
  // For these songs Assist is also called while the play step returns -1. Ticks are then counted
  // without sound, but step sounds can be heard.
  bool early_ticks = v == 33025 || v == 156 || v == 466 || v == 233 || v == 182;
  if (r != -1 || (early_ticks && w.next_tick > 0)) train_assist_tick(r);
  u8 next = TRAIN_LOOP_RUN;
  if (r == 1 || r == 2 || w.aborted) {
    w.end_phase = 0;
    g_sys_w.u_counter = 0;
    g_game_w.train_state = 5;
    if (w.aborted == 1) g_game_w.failed = 1;
    SdSetFFTEnd();
    next = TRAIN_LOOP_AFTER_RUN;
  }
  if (w.play_timer < 120) w.play_timer++;
  train_play_input();
  return next;
}

void train_result_open() {
  TrainWork& w = tw();
  std::memset(train_result_work, 0, sizeof train_result_work);
  play_seam().result_init(train_result_work);
  w.result_popup_open = 0;
  w.result_popup_cursor = 0;
  w.popup_slide = 0;
  w.result_decided = 0;
}

// Keeps the play screen going while the song fades, then either returns to the menu after an abort
// or works out the score and opens the result. The wait is 181 counts, or 41 after an abort.
u8 train_play_end() {
  TrainWork& w = tw();
  G_GAME_W_& g = g_game_w;
  if (!w.aborted) g_sys_w.u_counter++;
  play_step_main();
  draw_lanes();
  TrainBarRange r = train_bar_range[w.range_choice & 1];
  switch (w.end_phase) {
    case 0:
      // The long fade belongs to a run that reached the song's last bar; a practice range that
      // stops earlier, or an abort, cuts off in 30.
      if (r.end == w.bar_max && !w.aborted) SdFadeOut(song_verm() == VERM_SHORT_FADE ? 30 : 120);
      else SdFadeOut(30);
      w.play_timer = 0;
      w.end_phase = 1;
      break;
    case 1:
      if (g_sys_w.u_counter >= (w.aborted ? 41 : 181)) w.end_phase = 2;
      break;
    default:
      g_sys_w.vpf = 1;
      if (w.aborted) {
        w.fade_tag = TRAIN_TAG_MENU;
        // The run may have swapped the sides and has thinned the chart. Both are rebuilt here,
        // options first, before the menu uses them again.
        train_apply_options();
        train_load_chart();
        train_fade(0, TRAIN_TAG_MENU);
        return TRAIN_LOOP_MENU;
      }
      play_calc_groov_bonus(0);
      play_calc_groov_bonus(1);
      for (int p = 0; p < 2; p++) {
        g_each_w& pl = g.player[p];
        if (!active(p)) continue;
        int notes = pl.total_notes + pl.total_freez;
        int score = play_calc_score(&pl.stage_evaluation, notes);
        int bonus = play_calc_bonus(&pl.stage_evaluation, notes, 1, p);
        // The stage's part is added to the earlier total and taken off again below: old_score 0,
        // score 900 and bonus 50 give 950 in both places. Freeze arrows count as extra notes.
        pl.real_score = pl.old_score + score + bonus;
        pl.bonus = bonus + pl.old_bonus;
        pl.stage_evaluation.dance_level =
            static_cast<s16>(play_get_dance_level(&pl.stage_evaluation, notes, p, pl.real_score - pl.old_score));
      }
      for (g_each_w& pl : g.player) {
        pl.stage_evaluation.score = pl.real_score - pl.old_score;
        pl.stage_evaluation.bonus = pl.bonus - pl.old_bonus;
      }
      train_result_open();
      g_sys_w.u_counter = -30;
      train_fade(0, TRAIN_TAG_RESULT);
      return TRAIN_LOOP_RESULT;
  }
  return TRAIN_LOOP_AFTER_RUN;
}

// Called once per frame: it merges both pads, polls the card, then runs the handler of the current
// state, which names the next one. Returns 1 once the mode has been left, else 0.
u32 train_main() {
  TrainWork& w = tw();
  train_pad_trigger = pad_trigger(0) | pad_trigger(1);
  train_pad_repeat = pad_repeat(0) | pad_repeat(1);
  train_pad_held = pad_held(0) | pad_held(1);
  sysMcdSetMonitor(1);
  sysMcdUpdate();
  if (sysMcdTakeChanged(mcd_pair(0, 0)) != 0) {
    w.card_changed = 1;
    w.card_change_timer = 0;
    // A card change during phase 3 aborts the job in progress and moves the card screen to phase 6
    // with a message, in place of letting the job go on with another card.
    if (w.card_open && w.card_phase == 3) {
      edit_card_job_abort();
      w.card_phase = 6;
      w.card_timer = 60;
      w.card_message = 4;
      w.card_popup = 0;
    }
  }
  edit_lib_pulse_a();
  u32 done = 0;
  switch (w.loop_state) {
    case TRAIN_LOOP_SETUP:
      train_first_setup();
      w.loop_state = TRAIN_LOOP_MENU;
      w.fade_tag = TRAIN_TAG_MENU;
      break;
    case TRAIN_LOOP_MENU: w.loop_state = train_menu_frame(); break;
    case TRAIN_LOOP_RUN_SETUP:
      train_run_setup();
      SdRequest(TRAIN_SD_BGM_STOP);
      w.loop_state = TRAIN_LOOP_SONG_START;
      break;
    case TRAIN_LOOP_SONG_START: w.loop_state = train_song_start(); break;
    case TRAIN_LOOP_RUN: w.loop_state = train_play_step(); break;
    case TRAIN_LOOP_AFTER_RUN: w.loop_state = train_play_end(); break;
    case TRAIN_LOOP_RESULT: w.loop_state = train_result_step(); break;
    case TRAIN_LOOP_CHECK: w.loop_state = train_check_step(); break;
    case TRAIN_LOOP_EXIT:
      // Drops the settings, the song and the state together. The wipe and card timers below are
      // skipped in this call, so the record stays zero.
      std::memset(&w, 0, sizeof w);
      done = 1;
      break;
    default: break;
  }
  if (!done) {
    train_wipe_step(&w.wipe);
    // The handlers see the change for 11 calls, counting the one in which it was noticed.
    if (w.card_changed && ++w.card_change_timer >= 11) w.card_changed = 0;
  }
  return done;
}
