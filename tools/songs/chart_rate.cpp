// Ratings and radar values of a chart, computed on the song's tempo map.
#include "tools/songs/chart_rate.h"

#include <algorithm> // max, min
#include <cmath>     // lround

const int k_radar_full[RADAR_COUNT] = {640, 374, 67, 3832, 8000};

void chart_rate(const SongHead& h, const Chart& c, ChartRating* out) {
  TempoMap map;
  tempo_map_build(h, &map);
  *out = ChartRating();
  double t0 = tempo_seconds(map, static_cast<double>(song_go_tick(h)));
  double t1 = tempo_seconds(map, static_cast<double>(song_finish_tick(h)));
  double minutes = std::max(0.1, (t1 - t0) / 60.0);
  double beats = static_cast<double>(song_finish_tick(h) - song_go_tick(h)) / SONG_TPB;
  std::vector<s64> ticks;
  double chaos = 0.0, held = 0.0;
  s64 open_at[8] = {0};
  u8 open_mask[8] = {0};
  for (const ChartRow& r : c.rows) {
    // A freeze on several panels at once counts its time once, on its
    // lowest panel.
    for (int p = 0; p < 8; p++)
      if ((r.tails & (1u << p)) && (open_mask[p] & ((1u << p) - 1)) == 0)
        held += static_cast<double>(r.tick - open_at[p]) / SONG_TPB;
    if (!r.arrows) continue;
    for (int p = 0; p < 8; p++)
      if (r.heads & (1u << p)) {
        open_at[p] = r.tick;
        open_mask[p] = r.heads;
        out->freezes++;
      }
    out->steps++;
    if (__builtin_popcount(r.arrows) >= 2) out->jumps++;
    ticks.push_back(r.tick);
    int pos = static_cast<int>(r.tick % SONG_TPB);
    float w = 0.0f;
    if (pos == 0) w = 0.0f;
    else if (pos % 24 == 0) w = 1.0f;
    else if (pos % 16 == 0) w = 2.0f;
    else w = 2.5f;
    chaos += w;
  }
  held = std::min(held, beats);
  // Voltage: the densest four beats.
  double peak = 0.0;
  size_t j = 0;
  for (size_t i = 0; i < ticks.size(); i++) {
    while (j < ticks.size() && ticks[j] < ticks[i] + 4 * SONG_TPB) j++;
    double n = static_cast<double>(j - i);
    double bpm = tempo_bpm_at(map, static_cast<double>(ticks[i]));
    peak = std::max(peak, n * bpm / 4.0);
  }
  double avg_spm = out->steps / minutes;
  double jpm = out->jumps / minutes;
  double chaos_pm = chaos / minutes * std::max(1.0, avg_spm / 100.0) * 6.0;
  double freeze = 10000.0 * held / std::max(1.0, beats);
  double vals[RADAR_COUNT] = {peak, avg_spm, jpm, chaos_pm, freeze};
  for (int k = 0; k < RADAR_COUNT; k++)
    out->radar[k] = static_cast<int>(std::min<double>(k_radar_full[k], std::lround(vals[k])));
  // Feet: one difficulty model of the same measures, in steps a second:
  // the average and the densest four beats, off-beat steps weighted by how
  // far off the beat they fall, jumps and the time spent holding.
  double secs = minutes * 60.0;
  double nps = out->steps / secs, peak_nps = peak / 60.0;
  double load = 0.9 * nps + 0.25 * peak_nps + 0.35 * chaos / secs + 0.3 * out->jumps / secs + 0.5 * held / std::max(1.0, beats);
  int feet = static_cast<int>(std::lround(0.3 + 0.8 * load));
  out->feet = std::max(1, std::min(10, feet));
}
