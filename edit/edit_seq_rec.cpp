// A recording run of the sequence editor: the play core's set-up of both
// players, the first record to judge, the song's start at the run's
// position, the song position from the song clock, the judgement and hold
// maps the recording view draws, the panel flashes, the snapshot that makes
// a double chart judgeable for the run, the background song preview and the
// timed message.
//
// The chart rows the maps are written at come from the play core's records
// of a chart that may have come from the card: a row outside the chart's
// 2,400 is left out, and the flashes stay within the eight panels.
#include "edit/edit_seq.h"

#include "core/file.h"               // file_read_wait
#include "core/pad.h"                // PAD_CIRCLE, PAD_CROSS
#include "core/song.h"               // SdSongLoad, SdSongStart, SdFadeOut, SdGetBeatClock
#include "core/sys_w.h"              // g_sys_w
#include "data/minfo.h"              // music_info
#include "edit/edit.h"               // the chart, the test chart, the tempo table
#include "edit/edit_mode.h"          // edit_pad_trig
#include "src/AM/q840/play/game_w.h" // g_game_w, the play records
#include "src/AM/q840/play/play_seam.h" // lane_get_disp_nct

#include <algorithm> // max
#include <cstdio>    // printf
#include <cstring>   // memcpy, memset

const s8 edit_judge_early[4] = {-5, -14, -20, -24};
const s8 edit_judge_late[4] = {6, 13, 19, 29};
const u8 edit_double_pairs[10] = {0x12, 0x14, 0x42, 0x18, 0x82, 0x30, 0x03, 0x0C, 0xC0, 0xFF};

namespace {

EditWork& W() { return *edit_get_work(); }
EditUndoBuf& U() { return *edit_get_undo_buf(); }

constexpr int FLASH_FRAMES = 15;
constexpr int MSG_MIN = 60;
constexpr int MSG_MAX = 119;
constexpr int KIND_NOTICE = 4;
// The judged display counter: 9 on a hit, 0 on a miss, rising to 12.
u8 g_display = 12;
EditSeqLanes g_lanes{};
// Each player's beat counter at the last judged frame: a freeze is
// reported as run out on the frame it passes its end.
s32 g_last_beat[2] = {0, 0};

bool judging() { return W().rec_type == 3 || W().rec_type == 4; }
bool versus() { return W().style == 1; }
bool in_chart(int row) { return row >= 0 && row < EDIT_ROWS; }
music_info* song() { return edit_song_record(W().song_slot); }
// The songs whose preview starts again once their stream has been fed.
bool preview_loops(int verm) { return verm == 0x10D || verm == 0xF || verm == 0x8113; }

void play_styles(u8 one, u8 two) {
  g_game_w.player[0].mode.style = one;
  g_game_w.player[1].mode.style = two;
}

void styles_for(int style, bool setting_up) {
  if (style == 2) play_styles(2, 7);
  else if (style == 1) setting_up ? play_styles(5, 5) : play_styles(3, 4);
  else play_styles(1, 0);
}

void player_reset(g_each_w& pl, int p) {
  play_mode& m = pl.mode;
  m.edseq_id = 0;
  pl.costume = 0;
  m.pccard_seq = m.mcard_seq = 0;
  pl.model_disp_flag = 0;
  pl.character = pl.motiontype = 15;
  pl.play_disp_flag = pl.gauge_disp_flag = 1;
  pl.select = static_cast<s8>(p == 0 || versus() ? 4 : 0);
  m.hidden = 0, m.thinout = 0, m.free = 0, m.boost = 0, m.speed = 2, m.scroll = 0;
  m.freeze = 1, m.vivid = 1, m.anime = 0, m.dark = 0;
  SdSetMute(0);
  pl.cur_point = 500;
  pl.score = pl.real_score = 0;
  eval_w& e = pl.stage_evaluation;
  std::memset(e.value_ct, 0, sizeof e.value_ct);
  e.max_combo_ct = 0;
  e.dance_level = e.fixed_level = 0;
  play_w& w = pl.play_work;
  w.music_counter = w.beat_counter = w.cur_p_counter = w.last_p_counter = 0;
  w.cur_his = 0;
  for (play_hist& h : w.history) {
    h.music_count = -9999;
    for (u8& in : h.input) in = 1;
  }
  w.pre_nct = w.cur_nct = w.disp_nct = 0;
  w.cur_great_combo = w.max_great_combo = w.cur_miss_combo = w.max_miss_combo = 0;
  w.dead = 0;
  for (int i = 0; i < 8; i++) w.last_input_count[i] = w.panel_count[i] = -9999;
  w.message_ct = w.message_id = 0;
  w.meter_cur = 1;
  w.meter_vol = w.meter_ct = 0;
  w.bar_start = 0;
  w.bar_end = -1;
}

// The freezes of player p still held as the song passes `row`.
void hold_walk(int p, int row, int panels, int state_base) {
  g_each_w& pl = g_game_w.player[p];
  const play_w& pw = pl.play_work;
  bool own = W().rec_type == 3 && g_lanes.lane_reset_disp_nct == nullptr;
  int from = own ? pw.disp_nct : play_seam().lane_get_disp_nct(p);
  for (int i = std::max(from, 0); i < SEQUENCE_MAX; i++) {
    const sequence& s = pl.sequence_buff[i];
    if (s.next_change == 0 || s.kind == SEQ_KIND_END) break;
    if (s.music_count - 24 > pw.music_counter) break;
    if (s.kind < 0 || s.kind >= NOTE_ROWS) continue;
    if (s.judge_count == SEQ_NOT_JUDGED || s.judge_count == SEQ_MISSED || s.hold_stat[0] == SEQ_NO_HOLD) continue;
    const note_status& ns = g_game_w.note_status_table[s.kind];
    for (int k = 0; k < panels; k++) {
      if (ns.state[k] != 1 || s.hold_length[k] != 0) continue;
      if ((pw.beat_counter - s.beat_count) / 4 >= static_cast<s32>(ns.length[k])) {
        if ((g_last_beat[p] - s.beat_count) / 4 < static_cast<s32>(ns.length[k])) std::printf("perfect!!\n");
        continue;
      }
      const hc_panel& hc = g_game_w.hc_work[state_base + k];
      if (hc.old_stat != 0 && hc.cur_stat == 0) continue;
      u8 bit = static_cast<u8>((1u << k) << (4 * p));
      if (in_chart(row)) U().rec_hold_map[row] |= bit;
      W().hit_bits |= bit;
    }
  }
}

// The judgement of player p's next record, once the play core has judged it.
void judge_next(int p, int row, int panels) {
  EditWork& w = W();
  g_each_w& pl = g_game_w.player[p];
  int i = w.rec_next[p];
  if (i < 0 || i >= SEQUENCE_MAX) return;
  const sequence& s = pl.sequence_buff[i];
  if (s.kind == SEQ_KIND_END || s.judge_count == SEQ_NOT_JUDGED) return;
  int level = edit_judge_level(s.music_count, s.judge_count);
  if (level <= 4) {
    g_display = 9;
  } else {
    if (in_chart(row)) U().rec_hold_map[row] = 0;
    g_display = 0;
  }
  int jrow = (s.beat_count - w.begin_ofs) / 256;
  if (in_chart(jrow)) U().rec_judge_map[jrow] = static_cast<u8>(U().rec_judge_map[jrow] | level << (4 * p));
  w.rec_level[p] = static_cast<u8>(level);
  w.judge_age[p] = 0;
  if (level <= 2 && s.kind >= 0 && s.kind < NOTE_ROWS) {
    const note_status& ns = g_game_w.note_status_table[s.kind];
    for (int k = 0; k < panels; k++)
      if (ns.state[k] != 0) w.panel_flash[panels == 8 ? k : 4 * p + k % 4] = FLASH_FRAMES;
    w.good_judge = static_cast<u8>(level - 1);
  }
  for (i++; i < SEQUENCE_MAX; i++) {
    s16 kind = pl.sequence_buff[i].kind;
    if (kind >= 0 || kind == SEQ_KIND_END) break;
  }
  w.rec_next[p] = static_cast<s16>(i);
}

// A run of freeze bit `from` starting at `row` moved onto bit `to`.
void freeze_run_move(int row, u8 from, u8 to) {
  for (int x = row; x < EDIT_ROWS && (edit_freeze_seq[x] & from); x++) {
    if (x > row && (edit_step_seq[x] & from)) break;
    edit_freeze_seq[x] = static_cast<u8>((edit_freeze_seq[x] & ~from) | to);
  }
}

} // namespace

int edit_judge_level(s32 time, s32 judge) {
  for (int w = 0; w < 4; w++)
    if (time + edit_judge_early[w] <= judge && judge <= time + edit_judge_late[w]) return w + 1;
  return 6;
}

void edit_rec_play_setup() {
  EditWork& w = W();
  music_info* m = song();
  if (m == nullptr) return;
  G_GAME_W_& g = g_game_w;
  g.mip = m;
  g.music = m->dance_num;
  g.failed = 0;
  g.level = 2;
  g.world = 0;
  g.stage = g.next_stage = 0;
  g.meter_kind = 0;
  g.oni_nonstop_mode = 0;
  g.event_mode = 0;
  g.diet_flg = 0;
  styles_for(w.style, true);
  for (g_each_w& pl : g.player) {
    pl.mode.seq_kind = 1;
    pl.mode.seq_transfer = 1;
    pl.mode.thinout = 0;
    pl.mode.soft = 0;
  }
  for (int p = 0; p < 2; p++) player_reset(g.player[p], p);
  g_sys_w.u_counter = 0;
  std::memset(U().rec_judge_map, 0, sizeof U().rec_judge_map);
  std::memset(U().rec_hold_map, 0, sizeof U().rec_hold_map);
  std::memset(w.panel_flash, 0, sizeof w.panel_flash);
  w.judge_age[0] = w.judge_age[1] = 100;
  w.rec_glow = 0;
  for (g_each_w& pl : g.player) {
    pl.total_notes = pl.total_jump = pl.total_freez = 0;
    pl.cur_point = 500;
    pl.old_score = pl.score;
    pl.old_bonus = pl.bonus;
    pl.old_max_score = pl.max_score;
    pl.old_max_bonus = pl.max_bonus;
  }
  edit_play_setup();
  styles_for(w.style, false);
}

void edit_rec_find_start() {
  EditWork& w = W();
  // Records carry chart beats: the start row is counted from the chart's
  // row 0 (begin_ofs), so the first record judged is the first one played.
  s32 from = w.begin_ofs + w.area_start * EDIT_ROW_UNITS;
  for (int p = 0; p < (versus() ? 2 : 1); p++) {
    const sequence* buf = g_game_w.player[p].sequence_buff;
    for (int i = 0; i < SEQUENCE_MAX; i++) {
      if (buf[i].kind == SEQ_KIND_END) break;
      if (buf[i].beat_count >= from && buf[i].kind >= 0) {
        w.rec_next[p] = static_cast<s16>(i);
        break;
      }
    }
  }
}

void edit_rec_start_step() {
  EditWork& w = W();
  music_info* m = song();
  if (m == nullptr) return;
  s32 start = w.play_pos == 0 ? 0 : edit_tempo_beat_to_time(edit_tempo_table, w.play_pos);
  switch (w.rec_start_step) {
    case 0:
      for (g_each_w& pl : g_game_w.player) {
        pl.play_work.music_counter = start;
        pl.play_work.beat_counter = pl.play_work.bar_start = w.play_pos;
      }
      g_last_beat[0] = g_last_beat[1] = w.play_pos;
      edit_test_skip_before();
      SdStreamInit(1);
      w.rec_start_step = 1;
      break;
    case 1:
      if (file_read_wait() != 0) w.rec_start_step = 2;
      break;
    case 2:
      // A song that cannot be loaded runs silent rather than holding the
      // screen; the load reports it.
      if (SdSongLoad(m->dance_num - 1, 1, w.play_pos) != SdLoad::Busy) w.rec_start_step = 3;
      break;
    default:
      SdFadeClear();
      SdSongStart(start, 120, 0, 1.0f);
      w.recording = 1;
      w.seq_state = EDIT_SEQ_REC;
      break;
  }
}

s32 edit_rec_song_pos() {
  const music_info* m = song();
  s32 t = SdGetBeatClock() + (m != nullptr ? m->adjust_mc : 0);
  if (t < 0) t = 1;
  return std::max<s32>(0, edit_time_to_beat(t) - W().begin_ofs);
}

void edit_rec_judge() {
  EditWork& w = W();
  if (g_display < 12) g_display++;
  int row = w.play_pos / 256 + (w.play_pos % 256 > 127 ? 1 : 0);
  w.hit_bits = 0;
  for (int p = 0; p < (versus() ? 2 : 1); p++) {
    int panels = g_game_w.player[p].mode.style == 2 ? 8 : 4;
    int base = p == 1 && panels == 4 ? 4 : 0;
    if (w.rec_type == 3 && g_lanes.lane_reset_disp_nct != nullptr) g_lanes.lane_reset_disp_nct(p);
    hold_walk(p, row, panels, base);
    judge_next(p, row, panels);
    g_last_beat[p] = g_game_w.player[p].play_work.beat_counter;
  }
}

void edit_seq_lanes_set(const EditSeqLanes& s) { g_lanes = s; }

void edit_rec_flash_tick() {
  EditWork& w = W();
  for (u8& f : w.panel_flash)
    if (f > 0) f--;
  if (w.rec_type != 1 && w.rec_type != 2) g_sys_w.vpf = 1;
}

void edit_snapshot_fix_double() {
  EditUndoBuf& u = U();
  std::memcpy(u.snap_steps, edit_step_seq, EDIT_ROWS);
  std::memcpy(u.snap_freeze, edit_freeze_seq, EDIT_ROWS);
  for (int r = 0; r < EDIT_ROWS; r++) {
    u8 v = edit_step_seq[r];
    if (!(v & 0x0F) || !(v & 0xF0)) continue;
    bool judgeable = false;
    for (const u8* p = edit_double_pairs; *p != 0xFF; p++)
      if ((v & *p) == *p) judgeable = true;
    if (judgeable) continue;
    edit_step_seq[r] = edit_double_pairs[0];
    for (int b = 0; b < 8; b++) {
      u8 m = static_cast<u8>(1u << b);
      if ((v & m) && (edit_freeze_seq[r] & m)) freeze_run_move(r, m, b < 4 ? 0x02 : 0x10);
    }
  }
  edit_freeze_normalize();
}

void edit_snapshot_restore() {
  std::memcpy(edit_step_seq, U().snap_steps, EDIT_ROWS);
  std::memcpy(edit_freeze_seq, U().snap_freeze, EDIT_ROWS);
}

void edit_rec_run_step() {
  EditWork& w = W();
  w.play_pos = edit_rec_song_pos();
  if (w.recording && w.play_pos > w.play_end + 1024) w.recording = 0;
  edit_rec_flash_tick();
  edit_rec_input();
  edit_rec_overlay_draw();
  if (w.recording) return;
  w.rec_fade = static_cast<u8>(std::min(255, w.rec_fade + 15));
  w.rec_glow = static_cast<u8>(std::max(0, w.rec_glow - 4));
  if (w.rec_fade < 255) return;
  SdFadeOut(10);
  if (w.repeat && !w.stop_request) {
    edit_rec_begin();
    w.seq_state = EDIT_SEQ_REC_START;
    return;
  }
  edit_play_end();
  if (w.style == 2 && judging()) edit_snapshot_restore();
  w.twelfth_sub = 1;
  w.scroll_ofs = 0;
  w.seq_state = EDIT_SEQ_REC_BACK;
}

void edit_preview_music_step() {
  EditWork& w = W();
  music_info* m = song();
  if (m == nullptr) return;
  bool run = w.seq_state == EDIT_SEQ_REC_START || w.seq_state == EDIT_SEQ_REC;
  if (!w.bgm) {
    if (w.preview_playing) {
      w.preview_playing = 0;
      if (!run) SdFadeOut(2);
    }
    return;
  }
  switch (w.preview_step) {
    case 0:
      if (w.preview_playing && SdFadeIsActive(1)) {
        SdFadeOut(2);
        w.preview_playing = 0;
      }
      break;
    case 1:
      if (!run && !w.preview_playing && file_read_wait() != 0) {
        SdStreamInit(1);
        g_game_w.music = m->dance_num;
        w.preview_step = 2;
      }
      break;
    case 2:
      if (SdSongLoad(g_game_w.music - 1, 1, 0) != SdLoad::Busy) {
        SdSongStart(0, 60, 0, 1.0f);
        w.preview_playing = 1;
        w.preview_step = 3;
      }
      break;
    default:
      SdStreamStep();
      if (SdFadeIsActive(2)) {
        w.preview_playing = 0;
        w.preview_step = 1;
      } else if (preview_loops(m->verm_num) && SdFadeIsActive(1) && SdStreamIsEnd()) {
        // Three songs start again from the top as soon as the whole
        // stream has gone to the driver, without waiting for its end.
        SdFadeOut(2);
        w.preview_playing = 0;
        w.preview_step = 1;
      }
      break;
  }
}

int edit_msg_wait() {
  EditWork& w = W();
  w.msg_timer++;
  if (w.popup_kind == KIND_NOTICE && w.msg_timer > MSG_MAX) w.msg_timer = MSG_MAX;
  if (w.msg_timer < MSG_MIN) return 0;
  u32 trig = edit_pad_trig();
  if (w.msg_timer > MSG_MAX || (trig & PAD_CIRCLE)) {
    w.msg_timer = 0;
    return 1;
  }
  if (trig & PAD_CROSS) {
    w.msg_timer = 0;
    return 2;
  }
  return 0;
}
