// The song head's derived values (bars, marks) and the tempo map.
#include "tools/songs/song.h"

#include <cmath>   // llround
#include <cstring> // strcmp

static const char* const k_section_names[SEC_KINDS] = {"intro", "verse", "build", "drop",
                                                       "break", "bridge", "outro", "end"};

const char* song_section_name(int kind) { return kind >= 0 && kind < SEC_KINDS ? k_section_names[kind] : "?"; }

int song_section_kind(const char* name) {
  for (int k = 0; k < SEC_KINDS; k++)
    if (strcmp(name, k_section_names[k]) == 0) return k;
  return -1;
}

int song_bars(const SongHead& h) {
  int n = 0;
  for (const SongSection& s : h.form) n += s.bars;
  return n;
}

int song_end_bar(const SongHead& h) {
  int n = song_bars(h);
  if (!h.form.empty() && h.form.back().kind == SEC_END) n -= h.form.back().bars;
  return n;
}

static s64 bar_tick(const SongHead& h, int bar) { return static_cast<s64>(bar) * h.meter * SONG_TPB; }

s64 song_go_tick(const SongHead& h) { return bar_tick(h, h.go_bar); }
s64 song_finish_tick(const SongHead& h) { return bar_tick(h, song_end_bar(h) + 1); }
s64 song_end_tick(const SongHead& h) { return song_finish_tick(h) + SONG_TPB; }

void tempo_map_build(const SongHead& h, TempoMap* map) {
  map->beat.clear();
  map->mc.clear();
  s64 end_units = song_end_tick(h) * SONG_BEAT_UNITS / SONG_TPB;
  double seconds = 0.0;
  s64 at = 0;
  double bpm = h.tempo.empty() ? 120.0 : h.tempo[0].bpm;
  map->beat.push_back(0);
  map->mc.push_back(0);
  for (size_t i = 1; i <= h.tempo.size(); i++) {
    s64 next = i < h.tempo.size() ? bar_tick(h, h.tempo[i].bar) * SONG_BEAT_UNITS / SONG_TPB : end_units;
    if (next > end_units) next = end_units;
    if (next <= at) continue;
    seconds += static_cast<double>(next - at) / SONG_BEAT_UNITS * 60.0 / bpm;
    map->beat.push_back(next);
    map->mc.push_back(std::llround(seconds * SONG_MC_RATE));
    at = next;
    if (i < h.tempo.size()) bpm = h.tempo[i].bpm;
  }
}

// Segment index whose span holds the beat (clamped to the first and last).
static size_t tempo_segment_of_beat(const TempoMap& map, double units) {
  size_t i = 0;
  while (i + 2 < map.beat.size() && units >= static_cast<double>(map.beat[i + 1])) i++;
  return i;
}

double tempo_seconds(const TempoMap& map, double tick) {
  double units = tick * SONG_BEAT_UNITS / SONG_TPB;
  size_t i = tempo_segment_of_beat(map, units);
  double b0 = static_cast<double>(map.beat[i]), b1 = static_cast<double>(map.beat[i + 1]);
  double m0 = static_cast<double>(map.mc[i]), m1 = static_cast<double>(map.mc[i + 1]);
  return (m0 + (units - b0) * (m1 - m0) / (b1 - b0)) / SONG_MC_RATE;
}

double tempo_tick_at(const TempoMap& map, double seconds) {
  double mc = seconds * SONG_MC_RATE;
  size_t i = 0;
  while (i + 2 < map.mc.size() && mc >= static_cast<double>(map.mc[i + 1])) i++;
  double b0 = static_cast<double>(map.beat[i]), b1 = static_cast<double>(map.beat[i + 1]);
  double m0 = static_cast<double>(map.mc[i]), m1 = static_cast<double>(map.mc[i + 1]);
  double units = b0 + (mc - m0) * (b1 - b0) / (m1 - m0);
  return units * SONG_TPB / SONG_BEAT_UNITS;
}

double tempo_bpm_at(const TempoMap& map, double tick) {
  double units = tick * SONG_BEAT_UNITS / SONG_TPB;
  size_t i = tempo_segment_of_beat(map, units);
  double beats = static_cast<double>(map.beat[i + 1] - map.beat[i]) / SONG_BEAT_UNITS;
  double secs = static_cast<double>(map.mc[i + 1] - map.mc[i]) / SONG_MC_RATE;
  return beats * 60.0 / secs;
}
