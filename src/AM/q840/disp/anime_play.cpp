// The instructor's driver: from each side's chart it picks the figure's
// animation so that the figure steps towards the next beat's panels during
// the beat before it, holds its pose on beats without arrows, repeats a
// step, and holds still with the glow on while a freeze is held; and the
// markers' panels and frame. The instruction mode replays the
// demonstration's fixed hold windows.
//
// Chart records are read from the side's record buffer: the walk stops at
// its end, and a record's row indexes the arrow rows only when it is one.
#include "src/AM/q840/disp/anime.h"

#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/play_seam.h" // play_seam_set

play_anime_work play_anime_w;
play_anime_work* paw_p = &play_anime_w;

// Animation by the panels of a row: 1 left, 4 down, 7 up, 10 right, 13 left
// and right, 16 down and up.
const s8 anime_id_tbl[11] = {0, 1, 4, 0, 7, 0, 16, 0, 10, 13, 0};

namespace {

int g_hold_release;
int g_pre_hold_flag;

bool end_record(const sequence& r) { return r.kind == SEQ_KIND_END; }

// The first record from `from` on that is an arrow row on beat nb or later,
// or the end record; SEQUENCE_MAX when the buffer ends first.
int next_record(const sequence* seq, int from, s32 nb) {
  int i = from < 0 ? 0 : from;
  for (; i < SEQUENCE_MAX; i++) {
    const sequence& r = seq[i];
    if (end_record(r)) break;
    if (r.kind < 0 || (r.beat_count >> 10) < nb) continue;
    break;
  }
  return i;
}

// The row's panels held or to step (state 1 or 4), and its longest freeze.
int row_mask(const sequence& r, u32* freeze) {
  *freeze = 0;
  if (r.kind < 0 || r.kind >= NOTE_ROWS) return 0;
  const note_status& row = g_game_w.note_status_table[r.kind];
  int m = 0;
  for (int j = 7; j >= 0; j--)
    if (row.state[j] == 1 || row.state[j] == 4) {
      m |= 1 << j;
      if (row.length[j] > *freeze) *freeze = row.length[j];
    }
  return m;
}

bool on_beat(const sequence* seq, int at, s32 nb) {
  return at < SEQUENCE_MAX && !end_record(seq[at]) && (seq[at].beat_count >> 10) == nb;
}

void show(int side, const play_anime_db& d, int phase) {
  int number = d.anime_id ? d.anime_id + d.sub_id : 0;
  back_anime_set_anime(side, number, phase);
  marker_anime_set_ct(side, phase);
}

} // namespace

void play_anime_init() {
  paw_p = &play_anime_w;
  play_anime_w = play_anime_work{};
  g_hold_release = 0;
  g_pre_hold_flag = 0;
}

void play_anime_set_inst_mode() { paw_p->mode = 1; }
void play_anime_finish() {}

void play_anime_step() {
  for (int s = 0; s < 2; s++) {
    const g_each_w& pl = g_game_w.player[s];
    if (!anime_side_shown(s) || pl.mode.edseq_id != -1) continue;
    play_anime_db& d = paw_p->db[s];
    s32 bc = pl.play_work.beat_counter;
    s32 b = bc + 1024, nb = b >> 10;
    const sequence* seq = pl.sequence_buff;
    d.note_id = next_record(seq, d.note_id, nb);
    int a = 0, sub = 0;
    if (d.frz_end_cnt != 0) {
      if ((bc >> 10) >= d.frz_end_cnt) {
        d.frz_end_cnt = 0;
        d.frz_step = 1;
      }
      a = d.anime_id, sub = d.sub_id;
    }
    if (nb != d.pre_counter >> 10) {
      marker_anime_reset(s);
      if (on_beat(seq, d.note_id, nb)) {
        u32 f;
        int m = row_mask(seq[d.note_id], &f);
        sub = 0;
        if (m > 0 && m < 11) {
          a = anime_id_tbl[m];
          if (f != 0) {
            d.frz_end_cnt = nb + static_cast<s32>(f >> 8);
            freeze_eff_set(s, m);
          } else {
            d.frz_end_cnt = 0;
          }
          if (a != d.anime_id || d.sub_id == 1) marker_anime_set(s, m);
        }
        if (a != 0 && a == d.anime_id) {
          if (d.frz_step != 0) {
            sub = 2;
            if (d.sub_id == 1) d.frz_step = 2;
          } else if (d.sub_id == 0 || d.sub_id == 2) {
            sub = 2;
            if (d.frz_end_cnt != 0) d.frz_step = 2;
          }
        }
        if (d.frz_step != 0) d.frz_step--;
      } else if (d.anime_id != 0 && d.sub_id != 1) {
        sub = 1;
        a = d.anime_id;
        if (d.frz_end_cnt != 0) d.frz_step = 0;
      }
      d.anime_id = a;
      d.sub_id = sub;
    }
    d.pre_counter = b;
    freeze_eff_off();
    int phase = (4 * (bc & 1023)) & 4095;
    if (d.anime_id != 0 && (d.sub_id == 1 || d.sub_id == 2) && d.frz_end_cnt != 0 && d.frz_step == 0) {
      freeze_eff_on();
      phase = 0;
    }
    show(s, d, phase);
    if (paw_p->mode) break; // the demonstration animates one side
  }
}

void play_anime_step_inst() {
  for (int s = 0; s < 2; s++) {
    const g_each_w& pl = g_game_w.player[s];
    if (pl.mode.style == 0 || pl.mode.style == 7) continue;
    play_anime_db& d = paw_p->db[s];
    s32 bc = pl.play_work.beat_counter;
    s32 b = bc + 1024, nb = b >> 10;
    const sequence* seq = pl.sequence_buff;
    d.note_id = next_record(seq, d.note_id, nb);
    int h = (bc >= 12288 && bc < 16384) || (bc >= 19456 && bc < 23552) || (bc >= 26624 && bc < 28672) ? 1 : 0;
    if (bc < 12288) g_hold_release = g_pre_hold_flag = 0;
    if (g_pre_hold_flag == 1 && h == 0) g_hold_release = 1;
    g_pre_hold_flag = h;
    int a = 0, sub = 0;
    if (h || g_hold_release) a = d.anime_id, sub = d.sub_id;
    if (nb != d.pre_counter >> 10) {
      if (g_hold_release == 1) {
        g_hold_release = 2;
      } else if (g_hold_release == 2) {
        g_hold_release = 0;
        a = 0, sub = 0;
      }
      marker_anime_reset(s);
      if (on_beat(seq, d.note_id, nb) && h == 0 && g_hold_release == 0) {
        u32 f;
        int m = row_mask(seq[d.note_id], &f);
        if (m > 0 && m < 11) {
          a = anime_id_tbl[m];
          if (a != d.anime_id || d.sub_id == 1) {
            marker_anime_set(s, m);
            freeze_eff_set(s, m);
          }
        }
      } else if (d.anime_id != 0 && d.sub_id != 1) {
        a = d.anime_id;
        sub = 1;
      }
      d.anime_id = a;
      d.sub_id = sub;
    }
    d.pre_counter = b;
    freeze_eff_off();
    int phase = (4 * (bc & 1023)) & 4095;
    if (d.anime_id != 0 && d.sub_id == 1 && h == 1 && g_hold_release == 0) {
      freeze_eff_on();
      phase = 0;
    }
    show(s, d, phase);
  }
}

void play_anime_seam_install() {
  PlaySeam s{};
  s.play_anime_init = play_anime_init;
  s.play_anime_step = play_anime_step;
  s.play_anime_finish = play_anime_finish;
  s.play_anime_set_inst_mode = play_anime_set_inst_mode;
  s.play_anime_step_inst = play_anime_step_inst;
  s.marker_anime_reset = marker_anime_reset;
  s.back_anime_init = back_anime_init;
  s.back_anime_set_inst_mode = back_anime_set_inst_mode;
  s.back_anime_step = back_anime_step;
  s.back_anime_disp = back_anime_disp;
  s.back_anime_set_normal_anime = back_anime_set_normal_anime;
  s.back_anime_finish = back_anime_finish;
  s.sysReadAnimeInit2 = sysReadAnimeInit2;
  s.sysReadAnimeWait2 = sysReadAnimeWait2;
  play_seam_set(s);
}
