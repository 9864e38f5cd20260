// The subject's set-up of both players before the song starts: the special
// chart or the song's own, the shuffle, the gauges, strictness, lives and
// lead-in, the special score, the bar window that hides every step outside
// the subject's stretch, the chart's marks and the music counter's start.
#include "src/CS/challenge/chal_sys.h"

#include "data/minfo.h"                 // minfo_load_steps
#include "src/AM/q840/play/play.h"      // seq_set_steps, seq_beat_to_music_count, seq_count_notes_chal
#include "src/AM/q840/play/play_seam.h" // hud_set_course_life

#include <algorithm> // min
#include <cstdlib>   // rand: the shuffle
#include <cstring>   // memset

namespace {

constexpr s32 KIND_SP_SCORE = 28;
constexpr u8 STYLE_VERSUS = 5;
constexpr s32 VS_KIND_SP_SCORE = 6;
constexpr s32 VS_RACE = 2;
// This is 255 bars of 4096, a high starting value for the minimum taken in chal_mark_window. It
// remains as the result when no step lies inside the window.
constexpr s32 NOTE_START_NONE = 1044480;
constexpr s32 BAR = 4096;
constexpr s16 HIST_NONE = -9999;

// Resets a player's play work to the state play starts from.
void clear_play_work(play_w& w, const sequence* seq, s32 strictness) {
  // Everything is zeroed first, so the fields whose resting value is not zero must be set after
  // this.
  std::memset(&w, 0, sizeof w);
  for (play_hist& h : w.history) {
    h.music_count = HIST_NONE;
    for (u8& b : h.input) b = 1;
  }
  // Stops at the first row with a non-negative next_change, at the end mark, or at the last index
  // of the buffer, whichever comes first.
  while (w.pre_nct < SEQUENCE_MAX - 1 && seq[w.pre_nct].next_change < 0 && seq[w.pre_nct].kind != SEQ_KIND_END)
    w.pre_nct++;
  for (int k = 0; k < 8; k++) w.last_input_count[k] = w.panel_count[k] = HIST_NONE;
  w.message_id = 0;
  w.strictness = static_cast<s8>(strictness);
}

} // namespace

// Rewrites the chart in place: steps outside lo (included) to hi (excluded) become thinned, and
// their number is returned. With lo 8192 and hi 16384, a step at 8192 stays and one at 16384 is
// hidden. A hi of -1 means no upper limit. Rows with a negative kind are marks and are read
// whatever the window is.
s32 chal_mark_window(sequence* seq, int n, s32 lo, s32 hi, ChalMarks* m) {
  m->note_start_bc = NOTE_START_NONE;
  s32 hidden = 0;
  for (int i = 0; i < n; i++) {
    sequence& r = seq[i];
    if (r.kind >= 0) {
      bool inside = r.beat_count >= lo && (hi == -1 || r.beat_count < hi);
      if (!inside) {
        r.kind = SEQ_KIND_THINNED;
        hidden++;
      } else {
        m->note_start_bc = std::min(m->note_start_bc, r.beat_count);
        // Rows are visited in ascending order, so the last write leaves the index of the last
        // visible step.
        m->last_fs_nct = i;
      }
    } else if (r.kind == SEQ_KIND_BEGIN) {
      m->begin = r.beat_count;
    } else if (r.kind == SEQ_KIND_GO) {
      m->go = r.beat_count;
      m->go_mc = r.music_count;
    } else if (r.kind == SEQ_KIND_FINISH) {
      m->finish = r.beat_count;
      m->finish_mc = r.music_count;
    } else if (r.kind == SEQ_KIND_END) {
      m->end = r.beat_count;
      break;
    }
  }
  return hidden;
}

// Gives the beat count one bar before the origin mark, so a mark at 8192 yields 4096. Without a
// mark ahead of the end row the result is 0.
s32 chal_bar_origin(const sequence* seq, int n) {
  for (int i = 0; i < n; i++) {
    if (seq[i].kind == SEQ_KIND_ORIGIN) return seq[i].beat_count - BAR;
    if (seq[i].kind == SEQ_KIND_END) break;
  }
  return 0;
}

void chal_dance_play_nonstop_chain(ChalWork* w) {
  G_GAME_W_& g = g_game_w;
  play_mode_sync_double();
  int n = static_cast<int>(chal_data_get_seq_number(w->cur_subject));
  // If the special chart fails to load, the number falls back to 0 and both players get -1 as
  // edseq_id below.
  if (n > 0 && chal_func_load_special_chart(n) == 0) n = 0;
  for (g_each_w& pl : g.player) pl.mode.edseq_id = static_cast<s16>(n > 0 ? n : -1);
  int sp = w->start_pid == 1 ? 1 : 0;
  u8 turn = g.player[sp].mode.seq_transfer;
  // Only modes 6 to 13 are drawn again. One draw serves both players, so they share the same
  // arrangement.
  if (turn >= 6 && turn <= 13) {
    u8 t = static_cast<u8>(6 + std::rand() % 8);
    for (g_each_w& pl : g.player) pl.mode.seq_transfer = t;
  }
  // The results screen moves last_data_addr forward for its own work, so it is set back here
  // before the steps are loaded.
  g.last_data_addr = w->free_mem_addr;
  u32 len = 0;
  u8* chart = minfo_load_steps(g.mip, &len);
  seq_set_steps(chart, len);

  ChalPlaySettings s = chal_play_settings(w);
  w->life_mode = s.life_mode;
  bool race = g.player[0].mode.style == STYLE_VERSUS && w->vs_subj.type == VS_RACE;
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g.player[p];
    pl.play_disp_flag = 1;
    pl.gauge_disp_flag = 1;
    pl.combo_no_disp_flag = race ? 1 : 0;
    pl.total_notes = pl.total_jump = pl.total_freez = 0;
    pl.score = pl.old_score = pl.real_score = 0;
    pl.play_stage = 1;
    pl.cal = pl.old_cal = pl.real_cal = 0;
    pl.add_cal_flg = pl.chk_cal_flg = 0;
    // The reference starts equal to the gauge, so the locks in chal_play_control see no change on
    // their first call.
    w->old_point[p] = static_cast<s16>(s.gauge);
    pl.cur_point = static_cast<s16>(s.gauge);
    pl.cur_life = s.lives;
    play_seam().hud_set_course_life(p, s.lives);
    std::memset(&pl.stage_evaluation, 0, sizeof pl.stage_evaluation);
    std::memset(&pl.total_evaluation, 0, sizeof pl.total_evaluation);
  }
  bool versus = g.player[0].mode.style == STYLE_VERSUS;
  w->is_sp_score = chal_is_assigned_subject(KIND_SP_SCORE) != nullptr ||
                   (versus && w->vs_subj.kind == VS_KIND_SP_SCORE);
  w->sp_score[0] = w->sp_score[1] = 0;

  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g.player[p];
    play_w& pw = pl.play_work;
    // This clears the whole play work, so it has to come before the window and the marks are
    // stored in it. It also reads the chart before steps are thinned.
    clear_play_work(pw, pl.sequence_buff, s.strictness);
    // The fields of w written in this loop are shared by both players, so the second pass leaves
    // its values there.
    w->adjust_bc = static_cast<u32>(chal_bar_origin(pl.sequence_buff, SEQUENCE_MAX));
    s32 lo, hi;
    chal_bar_window(w->bar_start, w->bar_end, w->adjust_bc, &lo, &hi);
    pw.bar_start = lo;
    pw.bar_end = hi;
    ChalMarks m{};
    chal_mark_window(pl.sequence_buff, SEQUENCE_MAX, lo, hi, &m);
    w->note_start_bc = m.note_start_bc;
    // The end comes from the finish mark, not from the last visible step.
    w->note_end_bc = m.finish;
    pw.last_fs_nct = m.last_fs_nct;
    pw.begin_beat_count = m.begin;
    pw.go_beat_count = m.go;
    pw.finish_beat_count = m.finish;
    pw.end_beat_count = m.end;
    pw.game_start_music_count = m.go_mc;
    pw.game_finish_music_count = m.finish_mc;
    s32 start = chal_play_start_beat(lo, pw.begin_beat_count, s.lead_in);
    pw.music_counter = chal_play_start_count(seq_beat_to_music_count(start));
  }
  // Counting comes last, after the totals were zeroed and both charts thinned.
  seq_count_notes_chal();
}
