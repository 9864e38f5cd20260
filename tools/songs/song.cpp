// The song head's derived values (bars, marks) and the tempo map.
#include "tools/songs/song.h"

#include <cmath>   // llround
#include <cstdio>  // snprintf
#include <cstring> // strcmp

// Turns a song head into bar counts, tick marks and a tempo map, and translates between the names
// of a song source and enum values. The marks build on one another: bars give the end bar, that
// gives the finish tick, and that the END tick, where the tempo map closes. The map must be built
// before the tempo queries, which interpolate between its points. Patch settings are parsed and
// printed through one shared table. Each name table is indexed by its enum, so the two must keep
// the same order.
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

// Without a closing SEC_END section this equals the total, one past the last bar. Sections of 8,
// 16 and 1 bars, the last SEC_END, give 25 - 1 = 24.
int song_end_bar(const SongHead& h) {
  int n = song_bars(h);
  if (!h.form.empty() && h.form.back().kind == SEC_END) n -= h.form.back().bars;
  return n;
}

static s64 bar_tick(const SongHead& h, int bar) { return static_cast<s64>(bar) * h.meter * SONG_TPB; }

s64 song_go_tick(const SongHead& h) { return bar_tick(h, h.go_bar); }
// Counts one bar from the start of the final section, however long that is. With end bar 24 in
// 4/4, finish is 25 x 4 x 48 = 4800 and END is 4848.
s64 song_finish_tick(const SongHead& h) { return bar_tick(h, song_end_bar(h) + 1); }
s64 song_end_tick(const SongHead& h) { return song_finish_tick(h) + SONG_TPB; }

// Walks the tempo changes in order, adding up the seconds of each stretch at the tempo in force
// before the change.
void tempo_map_build(const SongHead& h, TempoMap* map) {
  map->beat.clear();
  map->mc.clear();
  s64 end_units = song_end_tick(h) * SONG_BEAT_UNITS / SONG_TPB;
  double seconds = 0.0;
  s64 at = 0;
  double bpm = h.tempo.empty() ? 120.0 : h.tempo[0].bpm;
  map->beat.push_back(0);
  map->mc.push_back(0);
  // Entry 0 sets the opening tempo; the pass with i equal to the size closes the last stretch at
  // END.
  for (size_t i = 1; i <= h.tempo.size(); i++) {
    s64 next = i < h.tempo.size() ? bar_tick(h, h.tempo[i].bar) * SONG_BEAT_UNITS / SONG_TPB : end_units;
    if (next > end_units) next = end_units;
    // Keeps beat points strictly rising, since the queries divide by their differences. A change
    // that doesn't move past the last point is dropped along with its tempo.
    if (next <= at) continue;
    seconds += static_cast<double>(next - at) / SONG_BEAT_UNITS * 60.0 / bpm;
    map->beat.push_back(next);
    // Rounds the running total, not each stretch, so rounding errors don't pile up. Four beats at
    // 120 take 2 s, or 300 counts.
    map->mc.push_back(std::llround(seconds * SONG_MC_RATE));
    at = next;
    if (i < h.tempo.size()) bpm = h.tempo[i].bpm;
  }
}

// Segment index whose span holds the beat (clamped to the first and last).
static size_t tempo_segment_of_beat(const TempoMap& map, double units) {
  // Stopping at the last but one point keeps i + 1 valid for the callers; the map needs two
  // points.
  size_t i = 0;
  while (i + 2 < map.beat.size() && units >= static_cast<double>(map.beat[i + 1])) i++;
  return i;
}

double tempo_seconds(const TempoMap& map, double tick) {
  double units = tick * SONG_BEAT_UNITS / SONG_TPB;
  size_t i = tempo_segment_of_beat(map, units);
  double b0 = static_cast<double>(map.beat[i]), b1 = static_cast<double>(map.beat[i + 1]);
  double m0 = static_cast<double>(map.mc[i]), m1 = static_cast<double>(map.mc[i + 1]);
  // With points (0, 0) and (4096, 300), tick 96 is 2048 units, hence 150 counts or 1 second.
  return (m0 + (units - b0) * (m1 - m0) / (b1 - b0)) / SONG_MC_RATE;
}

// Inverse of tempo_seconds, so the segment is sought by music counts instead of beats.
double tempo_tick_at(const TempoMap& map, double seconds) {
  double mc = seconds * SONG_MC_RATE;
  size_t i = 0;
  while (i + 2 < map.mc.size() && mc >= static_cast<double>(map.mc[i + 1])) i++;
  double b0 = static_cast<double>(map.beat[i]), b1 = static_cast<double>(map.beat[i + 1]);
  double m0 = static_cast<double>(map.mc[i]), m1 = static_cast<double>(map.mc[i + 1]);
  double units = b0 + (mc - m0) * (b1 - b0) / (m1 - m0);
  return units * SONG_TPB / SONG_BEAT_UNITS;
}

// Derived from the rounded points, so it can differ slightly from the source's tempo: one 4/4 bar
// at 128 is stored as 281 counts and reads back as about 128.11.
double tempo_bpm_at(const TempoMap& map, double tick) {
  double units = tick * SONG_BEAT_UNITS / SONG_TPB;
  size_t i = tempo_segment_of_beat(map, units);
  double beats = static_cast<double>(map.beat[i + 1] - map.beat[i]) / SONG_BEAT_UNITS;
  double secs = static_cast<double>(map.mc[i + 1] - map.mc[i]) / SONG_MC_RATE;
  return beats * 60.0 / secs;
}

static const char* const k_drum_names[DR_KINDS] = {"kick",   "snare",  "clap",    "hat",      "ohat",     "ride",
                                                   "crash",  "tomhi",  "tommid",  "tomlo",    "cowbell",  "clave",
                                                   "congahi", "congalo", "shaker", "rim",     "tamb"};
static const char* const k_part_names[PARTS] = {"bass", "chords", "pad", "lead", "arp"};
static const char* const k_voice_names[VO_KINDS] = {"sub",   "saw",   "square", "supersaw", "reese", "acid",
                                                    "epiano", "piano", "organ", "pluck",    "bell",  "guitar",
                                                    "brass", "strings", "flute", "riser",   "impact"};

const char* song_drum_name(int drum) { return drum >= 0 && drum < DR_KINDS ? k_drum_names[drum] : "?"; }
int song_drum_kind(const char* name) {
  for (int k = 0; k < DR_KINDS; k++)
    if (strcmp(name, k_drum_names[k]) == 0) return k;
  return -1;
}
const char* song_part_name(int part) { return part >= 0 && part < PARTS ? k_part_names[part] : "?"; }
int song_part_kind(const char* name) {
  for (int k = 0; k < PARTS; k++)
    if (strcmp(name, k_part_names[k]) == 0) return k;
  return -1;
}
const char* song_voice_name(int voice) {
  // VO_NONE is -1, so it must be caught before the range test turns it into "?".
  if (voice == VO_NONE) return "none";
  return voice >= 0 && voice < VO_KINDS ? k_voice_names[voice] : "?";
}
int song_voice_kind(const char* name) {
  if (strcmp(name, "none") == 0) return VO_NONE;
  // Risers and impacts are the effects' own; a part cannot take them.
  for (int k = 0; k < VO_RISER; k++)
    if (strcmp(name, k_voice_names[k]) == 0) return k;
  // -1 already means VO_NONE here, unlike in the other lookups.
  return -2;
}

namespace {

// A patch setting's name, its field and its range.
struct PatchKey {
  const char* name;
  float Patch::*field;
  float lo, hi;
};
// Both patch_set and patch_format read this table, so a field without a row can be neither set nor
// printed.
const PatchKey k_patch_keys[] = {
    {"gain", &Patch::gain, 0.0f, 4.0f},        {"a", &Patch::a, 0.0f, 4.0f},
    {"d", &Patch::d, 0.0f, 8.0f},              {"s", &Patch::s, 0.0f, 1.0f},
    {"r", &Patch::r, 0.0f, 8.0f},              {"cutoff", &Patch::cutoff, 20.0f, 20000.0f},
    {"env", &Patch::env_oct, 0.0f, 8.0f},      {"fdecay", &Patch::f_decay, 0.001f, 8.0f},
    {"res", &Patch::res, 0.05f, 2.0f},         {"keytrack", &Patch::keytrack, 0.0f, 1.0f},
    {"detune", &Patch::detune, 0.0f, 100.0f},  {"sub", &Patch::sub, 0.0f, 2.0f},
    {"pw", &Patch::pw, 0.05f, 0.95f},          {"drive", &Patch::drive, 0.0f, 2.0f},
    {"vib", &Patch::vib_depth, 0.0f, 100.0f},  {"vibrate", &Patch::vib_rate, 0.0f, 20.0f},
    {"vibdelay", &Patch::vib_delay, 0.0f, 4.0f}, {"glide", &Patch::glide, 0.0f, 1.0f},
    {"fmratio", &Patch::fm_ratio, 0.0f, 16.0f}, {"fmindex", &Patch::fm_index, 0.0f, 20.0f},
    {"fmdecay", &Patch::fm_decay, 0.001f, 8.0f}, {"width", &Patch::width, 0.0f, 1.0f},
};

} // namespace

bool patch_set(Patch* p, const std::string& key, double value, std::string* err) {
  for (const PatchKey& k : k_patch_keys)
    if (key == k.name) {
      // Written as a negated range test so that NaN, which fails every comparison, is refused too.
      // The patch stays untouched on failure.
      if (!(value >= k.lo && value <= k.hi)) {
        *err = key + " lies outside " + std::to_string(k.lo) + " to " + std::to_string(k.hi);
        return false;
      }
      p->*k.field = static_cast<float>(value);
      return true;
    }
  *err = "unknown voice setting " + key;
  return false;
}

// Each setting gets a leading space, as in " cutoff=900"; a default patch gives an empty string.
// %g keeps six significant digits.
std::string patch_format(const Patch& p) {
  Patch fresh;
  std::string o;
  char buf[64];
  for (const PatchKey& k : k_patch_keys)
    if (p.*k.field != fresh.*k.field) {
      snprintf(buf, sizeof buf, " %s=%g", k.name, static_cast<double>(p.*k.field));
      o += buf;
    }
  return o;
}
