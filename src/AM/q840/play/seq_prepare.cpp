// The second half of the chart set-up: judging marks and note totals, the
// thinning of off-beat rows, the pairing of the two players' records at the
// same beat, and every record's music count from the tempo records.
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_int.h"

#include "data/diet.h"     // diet_get_course_flag
#include "data/savedata.h" // wk_save

#include <cstdlib> // abs

namespace {

// Counts the rows of player p's chart up to its END; rows without arrows
// become records without arrows. `mark` also gives every record its own
// index and every row the unjudged mark.
void count_notes(int p, bool mark) {
  g_each_w& pl = g_game_w.player[p];
  pl.total_notes = pl.total_jump = pl.total_freez = 0;
  for (int i = 0; i < SEQUENCE_MAX; i++) {
    sequence& r = pl.sequence_buff[i];
    if (mark) r.op_note_ct = static_cast<s16>(i);
    if (r.kind >= 0) {
      if (mark) r.judge_count = SEQ_NOT_JUDGED;
      const note_status& row = row_of(r);
      int arrows = 0;
      bool freeze = false;
      for (int j = 0; j < 8; j++) {
        if (row.state[j] != 1) continue;
        arrows++;
        freeze = freeze || row.length[j] != 0;
      }
      if (arrows == 0) {
        r.kind = SEQ_KIND_NONE;
      } else {
        pl.total_notes++;
        pl.total_jump += arrows >= 2;
        pl.total_freez += freeze;
      }
    }
    if (r.kind == SEQ_KIND_END) break;
  }
}

// Off-beat rows are removed for the "LITTLE" option and for workout
// players in workout courses.
bool thinned(int p) {
  const g_each_w& pl = g_game_w.player[p];
  if (pl.mode.thinout) return true;
  return pl.mode.style != 2 && SaveData.wk_save[p].calorie_check != 0 && diet_get_course_flag(p) &&
         g_game_w.workout_step_flg != 0 && g_game_w.oni_nonstop_mode != 1;
}

void thin(int p) {
  for (sequence& r : g_game_w.player[p].sequence_buff) {
    if (r.kind >= 0 && r.beat_count % 1024 >= 128) r.kind = SEQ_KIND_THINNED;
    if (r.kind == SEQ_KIND_END) break;
  }
}

// Each of player p's arrow records gets the other player's record at the
// same beat, or -1.
void pair(int p) {
  sequence* mine = g_game_w.player[p].sequence_buff;
  const sequence* other = g_game_w.player[1 - p].sequence_buff;
  int j = 0;
  for (int i = 0; i < SEQUENCE_MAX;) {
    sequence& r = mine[i];
    if (r.kind < 0 || j >= SEQUENCE_MAX || other[j].kind == SEQ_KIND_END) {
      r.op_note_ct = -1;
      if (r.kind == SEQ_KIND_END) break;
      i++;
    } else if (other[j].kind < 0) {
      j++;
    } else if (other[j].beat_count == r.beat_count) {
      r.op_note_ct = static_cast<s16>(j);
      i++;
    } else if (r.beat_count < other[j].beat_count) {
      r.op_note_ct = -1;
      i++;
    } else {
      j++;
    }
  }
}

// s.mc plus the share of the segment [s, n] that `beat` lies at, forward or
// backward from s.
s16 segment_count(const sequence& s, const sequence& n, s32 beat) {
  u64 span = static_cast<u32>(n.beat_count - s.beat_count) >> 3;
  u64 dmc = static_cast<u32>(n.music_count - s.music_count);
  u64 dist = static_cast<u32>(std::abs(beat - s.beat_count)) >> 3;
  u64 d = span == 0 ? dmc : dist * dmc / span;
  s64 mc = beat >= s.beat_count ? s.music_count + static_cast<s64>(d) : s.music_count - static_cast<s64>(d);
  return static_cast<s16>(mc);
}

void fill(sequence* seq) {
  int s = seq[0].next_change;
  int from = 0;
  while (s > 0 && s < SEQUENCE_MAX) {
    int n = seq[s].next_change;
    if (n <= 0 || n >= SEQUENCE_MAX) break;
    for (int i = from; i < n; i++)
      if (seq[i].music_count == -1) seq[i].music_count = segment_count(seq[s], seq[n], seq[i].beat_count);
    int after = seq[n].next_change;
    if (after > 0 && after < SEQUENCE_MAX && seq[after].music_count == -1)
      seq[after].music_count = segment_count(seq[s], seq[n], seq[after].beat_count);
    from = n;
    s = n;
  }
}

} // namespace

void seq_prepare_judge() {
  for (int p = 0; p < 2; p++) {
    count_notes(p, true);
    if (thinned(p)) thin(p);
  }
  for (int p = 0; p < 2; p++) pair(p);
}

void seq_count_notes_chal() {
  for (int p = 0; p < 2; p++) count_notes(p, false);
}

void seq_fill_music_counts() {
  for (g_each_w& pl : g_game_w.player) fill(pl.sequence_buff);
}
