// The two life gauges and the course points. The 0-1,000 gauge recovers
// with the timing and the combo and is damaged by misses, less so while a
// miss streak runs long, scaled by the strictness and weighted by the song
// time (full in the middle of a song, half at its start and end); the
// 0-10,000 gauge moves by a unit of the chart's note count per level.
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_int.h"

#include "core/ovl_entry.h" // EdsSupScoreCreate
#include "data/savedata.h"  // Option.GameOver

#include <algorithm> // min, max
#include <cstdlib>   // abs

namespace {

constexpr s32 GAUGE_MAX = 1000;
constexpr s32 GAUGE2_MAX = 10000;

// Recovery of a timing error e below 9.
s32 recovery(const g_each_w& pl, s32 e, s32 k) {
  const play_w& w = pl.play_work;
  s32 c = w.cur_great_combo, m = w.max_great_combo, g = pl.cur_point;
  s32 x = c <= 1024 ? c * (c + 1) / (m + 1) : 30;
  if (x > 20) x = (x - 20) / 10 + 20;
  x = std::min(x, 30);
  s32 gain = ((((20 - e) >> 1) * (x * x * x + 400)) / 500 * 2000) / (g + 1000) * (192 - 2 * k) / 192;
  bool weak = w.dead || pl.nonstop_dead_flag;
  if (weak) gain >>= 1;
  gain = std::max(gain, 2);
  if (weak && (SaveData.Option.GameOver != 0 || g_game_w.beginner_mode)) gain = 0;
  if (g == 0 && c < 3) gain = 0;
  return gain;
}

// Damage of a timing error e of 9 or more.
s32 damage(const g_each_w& pl, s32 e, s32 k) {
  const play_w& w = pl.play_work;
  s32 m = w.max_great_combo, g = pl.cur_point;
  s32 mm = std::min(m, 30);
  s32 base = (((e * 4 * (mm * mm + 700)) / 700 * (g * 2 + 1000)) / 3000 * (k * 3 + 64)) >> 6;
  s32 r = w.cur_miss_combo;
  if ((r > 12 - m && r >= 5) || w.beat_counter - w.miss_start_count > 3072) r = 0;
  r = std::min(r, 8);
  s32 dmg = base * 3 / (r + 2);
  if (g < dmg && g > 125) dmg = g - 62;
  return dmg;
}

} // namespace

void play_gauge_update(int record, int p, int strictness, int kind) {
  if (g_game_w.use_oni_gauge) return;
  g_each_w& pl = g_game_w.player[p];
  const sequence& r = pl.sequence_buff[record];
  s32 k = strictness * 64 / 100;
  s32 e;
  if (kind == 2)
    e = 10;
  else if (kind == 1)
    e = 0;
  else if (r.judge_count == SEQ_MISSED)
    e = 15;
  else
    e = std::abs((r.judge_count - r.music_count - 1) >> 1);
  s32 delta = 0;
  if (e < 9) {
    if (g_game_w.meter_kind != 3) delta = recovery(pl, e, k);
  } else {
    delta = -damage(pl, e, k);
  }
  // Song-time weight: a parabola over the first 80 seconds, full at 40.
  s32 q = (pl.play_work.music_counter - 6000) * 64 / 6000;
  s32 wgt = std::max(0, 4096 - q * q);
  delta = static_cast<s32>(static_cast<s64>(delta) * (wgt + 4096) / 8192);
  if (endless_play() && delta > 0) delta = std::max(delta >> 1, 1);
  s32 g = pl.cur_point + delta;
  if (g < 0) {
    g = 0;
    pl.play_work.dead = 1;
  }
  pl.cur_point = static_cast<s16>(std::min(g, GAUGE_MAX));
}

int play_gauge2_update(int level, int p, int strictness) {
  g_each_w& pl = g_game_w.player[p];
  s32 s = strictness;
  s32 unit = pl.total_notes > 0 ? 10000 / pl.total_notes + 1 : 0;
  s32 change;
  switch (level) {
    case 0:
    case 1: change = unit * ((50 - s) * 3 + 270) / 100; break;
    case 2: change = unit * (150 - s) / 100; break;
    case 3: change = s < 50 ? unit * (50 - s) / 100 : 0; break;
    case 4: change = -(unit * std::max(0, 500 + (s - 50) * 5) / 100); break;
    case 5: change = -(unit * std::max(0, 1000 + (s - 50) * 10) / 100); break;
    default: return 0;
  }
  s32 add = change;
  if (endless_play() && add > 0) add = std::max(add >> 1, 1);
  pl.cur_point = static_cast<s16>(std::clamp(pl.cur_point + add, 0, GAUGE2_MAX));
  return change;
}

void play_add_judge_points(int p, int level) {
  g_each_w& pl = g_game_w.player[p];
  if (g_game_w.use_oni_gauge) {
    if (!pl.play_work.dead && !pl.nonstop_dead_flag) pl.real_score += level == 0 ? 3 : level == 1 ? 2 : 1;
    pl.real_score = std::min<u32>(pl.real_score, 99999);
  } else if (endless_play()) {
    EdsSupScoreCreate(p, level);
  }
}
