// The test chart: the editor's arrays turned into the edit-data form the
// play core's chart set-up takes (a 16-byte header, then one step byte and
// one freeze byte a row, in play bit order), the play state of both
// players set around it for a judged run, its end, and the skip of the
// records before the run's start. Also the stored form of the chart.
#include "edit/edit.h"

#include "data/minfo.h"                 // music_info
#include "core/sys_w.h"                 // g_sys_w.u_counter
#include "platform/le.h"                // le_put16, le_put32
#include "src/AM/q840/play/play.h"      // seq_set_steps, edi_normal_seq, play_mode_sync_double
#include "src/AM/q840/play/play_seam.h" // the lanes and the play screen's clip

#include <algorithm> // clamp
#include <cstring>   // memset, memcpy

u8 edit_test_seq[EDIT_SEQ_HEADER + EDIT_ROWS];
u8 edit_test_freeze[EDIT_ROWS];

namespace {

// Step bytes of the chart: data_size - 16, within the arrays.
u32 chart_rows() { return static_cast<u32>(std::clamp(edit_get_work()->data_size - EDIT_SEQ_HEADER, 0, EDIT_ROWS)); }

void header_put(u8* h, u32 size, u8 style, const u8 fill[3], u16 verm) {
  std::memset(h, 0, EDIT_SEQ_HEADER);
  le_put32(h, size);
  h[4] = style;
  h[5] = fill[0], h[6] = fill[1], h[7] = fill[2];
  le_put16(h + 8, verm);
  h[11] = 1; // a freeze block follows
}

} // namespace

void edit_test_seq_build() {
  static const u8 k_zero[3] = {0, 0, 0};
  u32 n = chart_rows();
  u8 work[EDIT_ROWS] = {};
  for (u32 r = 0; r < n; r++) work[r] = edit_play_remap(edit_step_seq[r]);
  header_put(edit_test_seq, static_cast<u32>(edit_get_work()->data_size), 0, k_zero, 0);
  std::memset(edit_test_seq + EDIT_SEQ_HEADER, 0, EDIT_ROWS);
  std::memcpy(edit_test_seq + EDIT_SEQ_HEADER, work, n);
  edi_normal_seq = edit_test_seq;
  edi_normal_size = EDIT_SEQ_HEADER + n;
}

void edit_test_freeze_build() {
  u32 n = chart_rows();
  std::memset(edit_test_freeze, 0, sizeof edit_test_freeze);
  for (u32 r = 0; r < n; r++) edit_test_freeze[r] = edit_play_remap(edit_freeze_seq[r]);
  edi_freeze_seq = edit_test_freeze;
  edi_freeze_size = n;
}

int edit_make_test_chart() {
  music_info* m = edit_song_record(edit_get_work()->song_slot);
  if (m == nullptr) return 0;
  g_game_w.mip = m;
  u32 n = edit_chart_decode(m);
  edit_test_seq_build();
  edit_test_freeze_build();
  seq_set_steps(n > 0 ? edit_load_area() : nullptr, n);
  return 0;
}

void edit_play_chart_setup() {
  play_mode_sync_double();
  edit_make_test_chart();
  for (g_each_w& pl : g_game_w.player) {
    play_w& w = pl.play_work;
    w.beat_counter = w.cur_p_counter = w.last_p_counter = w.last_fs_nct = 0;
    for (int i = 0; i < SEQUENCE_MAX; i++) {
      const sequence& s = pl.sequence_buff[i];
      if (s.kind == SEQ_KIND_END) {
        w.end_beat_count = s.beat_count;
        break;
      }
      if (s.kind >= 0) w.last_fs_nct = i;
      else if (s.kind == SEQ_KIND_BEGIN) w.begin_beat_count = s.beat_count;
      else if (s.kind == SEQ_KIND_GO) w.go_beat_count = s.beat_count;
      else if (s.kind == SEQ_KIND_FINISH) w.finish_beat_count = s.beat_count;
    }
    w.cur_his = 0;
    for (play_hist& h : w.history) {
      h.music_count = -9999;
      for (u8& in : h.input) in = 1;
    }
    w.pre_nct = 0;
    for (int i = 0; i < SEQUENCE_MAX; i++)
      if (pl.sequence_buff[i].next_change >= 0) {
        w.pre_nct = i;
        break;
      }
    w.cur_nct = w.disp_nct = 0;
    for (int i = 0; i < 8; i++) w.last_input_count[i] = w.panel_count[i] = -9999;
    w.message_ct = w.message_id = 0;
  }
}

void edit_play_setup() {
  edit_play_chart_setup();
  play_seam().step_lane_init();
  play_seam().play_screen_clip_set();
  G_GAME_W_& g = g_game_w;
  g.meter_kind = g.extra_stage == 0 ? 1 : 3;
  g.final_fix = 0;
  g.extra_fix = g.extra_stage;
  if (g.start_chip + g.extra_chip - g.use_chip == g.lost_chip && g.lost_chip == 0) g.final_fix = 1;
  for (g_each_w& pl : g.player) {
    pl.cur_point = static_cast<s16>(g.meter_kind == 2 ? 0 : g.meter_kind == 3 ? 1000 : 500);
    pl.real_score = pl.score;
    eval_w& e = pl.stage_evaluation;
    std::memset(e.value_ct, 0, sizeof e.value_ct);
    std::memset(e.freez_value_ct, 0, sizeof e.freez_value_ct);
    e.max_combo_ct = e.jump_ct = 0;
    e.dance_level = e.fixed_level = 0;
    play_w& w = pl.play_work;
    w.cur_great_combo = w.max_great_combo = w.cur_miss_combo = w.max_miss_combo = 0;
    w.dead = 0;
    w.meter_cur = 1;
    w.meter_vol = w.meter_ct = 0;
    w.bar_start = 0;
    w.bar_end = -1;
    pl.real_cal = pl.cal;
    pl.add_cal_flg = pl.chk_cal_flg = 0;
  }
  std::memset(g.hc_work, 0, sizeof g.hc_work);
  g.auto_play_flg = 0;
}

void edit_play_lane_disp() {
  if (g_game_w.state == 5 && g_sys_w.u_counter >= 300) return;
  play_seam().step_lane_disp();
}

void edit_play_end() {
  play_seam().step_lane_finish();
  play_seam().play_screen_clip_reset();
  for (g_each_w& pl : g_game_w.player) {
    pl.score = pl.real_score;
    if (pl.play_work.dead) pl.cur_point = 0;
    for (int i = 0; i < 8; i++) pl.play_work.last_input_count[i] = pl.play_work.panel_count[i] = -9999;
  }
}

void edit_test_skip_before() {
  const EditWork& w = *edit_get_work();
  // The limit is a chart beat: the run's start position, at least 1.
  s32 limit = std::max<s32>(w.play_pos, 1);
  for (g_each_w& pl : g_game_w.player)
    for (int i = 0; i < SEQUENCE_MAX; i++) {
      sequence& s = pl.sequence_buff[i];
      if (s.kind == SEQ_KIND_END) break;
      if (s.beat_count < limit) s.kind = SEQ_KIND_THINNED;
    }
}

u32 edit_stored_form(u8* out, u32 cap, u16 verm_num) {
  static const u8 k_fill[3] = {3, 1, 0};
  const EditWork& w = *edit_get_work();
  u32 n = chart_rows();
  u32 total = EDIT_SEQ_HEADER + 2 * n;
  if (out == nullptr || cap < total) return 0;
  header_put(out, EDIT_SEQ_HEADER + n, w.style, k_fill, verm_num);
  std::memcpy(out + EDIT_SEQ_HEADER, edit_step_seq, n);
  std::memcpy(out + EDIT_SEQ_HEADER + n, edit_freeze_seq, n);
  return total;
}
