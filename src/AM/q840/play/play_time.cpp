// Small services around play: the workout figures of a stage, the tempo at
// player 1's music counter, the music count of a beat of player 1's chart,
// and two tests of the scene code.
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_int.h"

#include "data/diet.h" // the workout record's weight and targets

#include <algorithm> // clamp

namespace {

constexpr s32 BPM_MIN = 20, BPM_MAX = 300;
// Beats from here on are interpolated at half resolution.
constexpr s32 HALF_RESOLUTION_BEAT = 245760;

} // namespace

s32 play_get_diet_play_time() { return g_game_w.diet_play_time - g_game_w.old_play_time; }

u32 play_get_stage_cal(int p) { return g_game_w.player[p].cal - g_game_w.player[p].old_cal; }

void play_set_workout_targets() {
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g_game_w.player[p];
    pl.diet_norm_cal = pl.old_norm_cal = diet_get_target_calorie(p) * 1000;
    pl.diet_norm_minute = pl.old_norm_minute = diet_get_target_time(p) * 60;
  }
}

s32 play_get_workout_value(int kind, int p) {
  switch (kind) {
    case 0: return diet_get_weight(p) * 256 / 10;
    case 1: return diet_get_target_calorie(p) * 1000;
    case 2: return diet_get_target_time(p) * 60;
    default: return 0;
  }
}

int play_is_calorie_state() {
  int s = g_game_w.state;
  return s == 4 || s == 48 || s == 49;
}

int play_is_voice_muted() { return g_game_w.lesson_flag == 1 || g_game_w.state == 48 || g_game_w.state == 49; }

s32 play_get_now_bpm() { return g_game_w.now_bpm; }

void play_update_now_bpm() {
  const g_each_w& pl = g_game_w.player[0];
  const sequence* seq = pl.sequence_buff;
  s32 mc = pl.play_work.music_counter;
  if (mc < 0) return;
  int c = 0;
  for (int i = 0; i + 1 < SEQUENCE_MAX && seq[i].music_count < mc && seq[i + 1].kind != SEQ_KIND_END; i++)
    if (i == seq[c].next_change) c = i;
  int n = seq[c].next_change;
  if (n <= 0 || n >= SEQUENCE_MAX) return;
  // A segment without duration says nothing of the tempo: look past it.
  while (seq[n].music_count == seq[c].music_count) {
    int after = seq[n].next_change;
    if (after <= 0 || after >= SEQUENCE_MAX || seq[after].kind == SEQ_KIND_END) break;
    n = after;
  }
  s64 dmc = seq[n].music_count - seq[c].music_count;
  if (dmc == 0) return;
  s64 bpm = static_cast<s64>(seq[n].beat_count - seq[c].beat_count) * 1125 / dmc / 128;
  g_game_w.now_bpm = static_cast<s32>(std::clamp<s64>(bpm, BPM_MIN, BPM_MAX));
}

// Works on copies of the two records it reads, so asking never changes the
// chart.
s16 seq_beat_to_music_count(s32 beat) {
  const sequence* seq = g_game_w.player[0].sequence_buff;
  int c = 0, prev = 0;
  if (seq[0].beat_count < beat) {
    for (int i = 0; i + 1 < SEQUENCE_MAX; i++) {
      if (i == seq[c].next_change) {
        prev = c;
        c = i;
      }
      if (seq[i].kind == SEQ_KIND_END || seq[i + 1].beat_count >= beat) break;
    }
  }
  sequence first, next;
  if (seq[c].next_change > 0 && seq[c].next_change < SEQUENCE_MAX) {
    first = seq[c];
    next = seq[seq[c].next_change];
  } else {
    first = seq[prev];
    next = seq[c];
  }
  s64 num, den;
  if (beat < HALF_RESOLUTION_BEAT) {
    if (next.music_count == first.music_count) next.music_count++;
    if (next.beat_count == first.beat_count) next.beat_count += 10;
    num = static_cast<s64>(beat - first.beat_count) * (next.music_count - first.music_count);
    den = next.beat_count - first.beat_count;
  } else {
    num = static_cast<s64>((beat - first.beat_count) >> 1) * (next.music_count - first.music_count);
    den = (next.beat_count - first.beat_count) >> 1;
  }
  if (den == 0) return first.music_count;
  return static_cast<s16>(first.music_count + static_cast<s64>(static_cast<u64>(num) / static_cast<u64>(den)));
}
