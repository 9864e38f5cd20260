// The chart generator: every chart of a song from the music's own voices.
//
// Each sixteenth of the song gets a strength from what sounds there (kick,
// snare and clap, toms, the lead line's note starts weigh most; hats,
// percussion, bass and chords less), and each bar an energy from the
// music's loudness in it. A chart is built bar by bar from rhythm cells of
// one beat (a quarter, eighths, an off-beat, gallops, sixteenth runs), the
// cells a level allows: per bar the cells that best land on the music and
// give the bar its share of steps, the share following the bar's energy
// (sparse in breaks, bursts at the end of builds and into drops). A hash
// of the section and the bar's place in its four-bar phrase varies the
// rhythm from bar to bar; a phrase's last bar answers with fewer steps.
// Arrows then follow the feet: steps alternate feet, each foot keeps to
// its side (crossovers in the hardest levels), the melody's rise and fall
// pulls the arrows up or down, accents and phrase starts become jumps,
// sustained notes (the lead's long notes, held chords in quiet bars)
// become freeze arrows as long as the note. No stretch of two bars is
// left without a step. Double charts travel over both pads by the
// melody's height and the phrase; the pair chart trades phrases between
// the players.
//
// Each level's density comes from the song's tempo and its own place on
// the catalogue's difficulty scale; chart_generate_all then makes the
// step counts and foot ratings rise strictly from beginner to challenge.
#include "tools/songs/chartgen.h"

#include "tools/songs/chart_rate.h"
#include "tools/songs/chart_stat.h"

#include <algorithm> // sort, min, max
#include <cmath>     // pow, lround
#include <map>       // rows by tick

namespace {

enum Panel { P_L = 1, P_D = 2, P_U = 4, P_R = 8 };

struct Slot {
  float strength; // what sounds on this sixteenth
  bool accent;    // a crash, or kick and lead together on a bar's start
  int pitch;      // lead note starting here, -1 none
  int hold;       // sustained note starting here: its length in sixteenths (0 none)
};

struct Level {
  float nps_share;  // share of the challenge chart's steps a second
  int max_beat;     // most steps in one beat
  int max_run;      // longest run of sixteenths
  float jump;       // chance of a jump on an accent
  int hold_min;     // shortest sustained note that may become a freeze (sixteenths)
  float freeze;     // chance of a freeze on one
  bool steps_in_freeze; // the other foot keeps stepping during a freeze
  bool crossover;   // feet may cross
};

const Level k_levels[CL_LEVELS] = {
    {0.17f, 1, 1, 0.0f, 8, 0.55f, false, false},  // beginner
    {0.32f, 2, 1, 0.15f, 8, 0.5f, false, false},  // basic
    {0.48f, 3, 2, 0.35f, 6, 0.5f, false, false},  // difficult
    {0.70f, 4, 4, 0.45f, 6, 0.5f, true, false},   // expert
    {1.0f, 4, 8, 0.55f, 6, 0.55f, true, true},    // challenge
};

// Rhythm cells of one beat: bit k is the k-th sixteenth of the beat.
struct Cell {
  u8 mask;
  int min_level;
};
const Cell k_cells[] = {
    {0x0, CL_BEGINNER}, {0x1, CL_BEGINNER}, {0x5, CL_BASIC},     {0x4, CL_BASIC},    {0xD, CL_DIFFICULT},
    {0x9, CL_DIFFICULT}, {0x7, CL_EXPERT}, {0xB, CL_EXPERT},     {0xF, CL_EXPERT},   {0x3, CL_EXPERT},
    {0xC, CL_CHALLENGE}, {0xE, CL_CHALLENGE}, {0x6, CL_CHALLENGE},
};
constexpr int CELL_COUNT = static_cast<int>(sizeof(k_cells) / sizeof(k_cells[0]));

u32 hash3(u32 a, u32 b, u32 c) {
  u32 h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

float hash_unit(u32 a, u32 b, u32 c) { return static_cast<float>(hash3(a, b, c) >> 8) * (1.0f / 16777216.0f); }

struct Gen {
  const SongHead* h;
  const Score* sc;
  int spb;                 // sixteenths a bar
  std::vector<Slot> slots; // per sixteenth of the song
  std::vector<float> bar_energy; // 0 (the song's quietest) .. 1 (its loudest)
  std::vector<int> bar_section;  // form section index of each bar
  std::vector<int> bar_in_section;
  TempoMap map;
  int go_step, last_step;  // playable sixteenths [go, last]
  float intensity;         // the song's place on the difficulty scale, 0..1
};

int section_kind(const Gen* g, int bar) {
  return g->h->form[static_cast<size_t>(g->bar_section[static_cast<size_t>(bar)])].kind;
}
int section_bars(const Gen* g, int bar) {
  return g->h->form[static_cast<size_t>(g->bar_section[static_cast<size_t>(bar)])].bars;
}

void gen_init(Gen* g, const SongHead& h, const Score& sc) {
  g->h = &h;
  g->sc = &sc;
  g->spb = h.meter * 4;
  tempo_map_build(h, &g->map);
  int bars = song_bars(h);
  g->slots.assign(static_cast<size_t>(bars * g->spb + 1), Slot{0.0f, false, -1, 0});
  for (size_t i = 0; i < h.form.size(); i++)
    for (int b = 0; b < h.form[i].bars; b++) {
      g->bar_section.push_back(static_cast<int>(i));
      g->bar_in_section.push_back(b);
    }
  const int step_ticks = SONG_TPB / 4;
  // Held chords: a chord note with the same pitch again right after it
  // sounds on; their joined lengths.
  std::map<std::pair<int, s64>, s64> pad_end; // (pitch, start) -> end
  for (const Note& n : sc.notes) {
    if (n.tick % step_ticks) continue;
    size_t st = static_cast<size_t>(n.tick / step_ticks);
    if (st >= g->slots.size()) continue;
    Slot& s = g->slots[st];
    const Track& t = sc.tracks[static_cast<size_t>(n.track)];
    float w = 0.0f;
    switch (t.role) {
    case ROLE_DRUM:
      switch (t.drum) {
      case DR_KICK: w = 1.0f; break;
      case DR_SNARE: w = n.vel > 0.5f ? 0.9f : 0.3f; break;
      case DR_CLAP: w = 0.75f; break;
      case DR_CRASH: s.accent = true, w = 0.4f; break;
      case DR_TOM_HI:
      case DR_TOM_MID:
      case DR_TOM_LO: w = 0.65f; break;
      case DR_OHAT: w = 0.25f; break;
      case DR_CONGA_HI:
      case DR_CONGA_LO:
      case DR_RIM:
      case DR_CLAVE:
      case DR_COWBELL: w = 0.3f; break;
      default: w = 0.1f; break;
      }
      break;
    case ROLE_LEAD:
      w = 1.0f;
      s.pitch = n.pitch;
      if (n.len >= 4 * step_ticks) s.hold = std::max(s.hold, n.len / step_ticks);
      break;
    case ROLE_BASS: w = 0.35f; break;
    case ROLE_CHORDS: w = 0.15f; break;
    case ROLE_PAD: {
      w = 0.05f;
      s64 start = n.tick;
      auto it = pad_end.find({n.pitch, start});
      if (it == pad_end.end()) {
        // A note that continues one ending here extends it.
        for (auto& kv : pad_end)
          if (kv.first.first == n.pitch && kv.second == n.tick) {
            kv.second = n.tick + n.len;
            start = -1;
            break;
          }
        if (start >= 0) pad_end[{n.pitch, start}] = n.tick + n.len;
      }
      break;
    }
    case ROLE_ARP: w = 0.06f; break;
    default: break;
    }
    s.strength += w * (0.6f + 0.4f * n.vel);
  }
  for (const auto& kv : pad_end) {
    size_t st = static_cast<size_t>(kv.first.second / step_ticks);
    int len = static_cast<int>((kv.second - kv.first.second) / step_ticks);
    if (st < g->slots.size() && len >= g->spb && g->slots[st].hold == 0) g->slots[st].hold = -len;
  }
  for (size_t i = 0; i < g->slots.size(); i += static_cast<size_t>(g->spb)) {
    Slot& s = g->slots[i];
    if (s.strength >= 1.8f && s.pitch >= 0) s.accent = true;
  }
  // Bar energy from the music's loudness, between the song's quietest
  // tenth and its loudest bar.
  std::vector<double> loud = score_bar_loudness(h, sc);
  std::vector<double> sorted(loud.begin() + h.go_bar, loud.begin() + std::max(h.go_bar, song_end_bar(h)));
  std::sort(sorted.begin(), sorted.end());
  double lo = sorted.empty() ? 0.0 : sorted[sorted.size() / 10], hi = sorted.empty() ? 1.0 : sorted.back();
  for (double d : loud) g->bar_energy.push_back(static_cast<float>(std::max(0.0, std::min(1.0, (d - lo) / std::max(1.0, hi - lo)))));
  g->go_step = h.go_bar * g->spb;
  g->last_step = song_end_bar(h) * g->spb; // the final hit
  // The song's difficulty: its tempo, and a share of its own from the seed.
  double bpm = tempo_bpm_at(g->map, static_cast<double>(song_go_tick(h)));
  float tempo = static_cast<float>(std::max(0.0, std::min(1.0, (bpm - 95.0) / 75.0)));
  g->intensity = std::max(0.0f, std::min(1.0f, 0.8f * tempo + 0.3f * hash_unit(h.seed, 17u, 3u)));
}

// The steps a second a level's chart has over the song.
double level_nps(const Gen* g, int level) { return (3.0 + 5.2 * g->intensity) * k_levels[level].nps_share; }

// Steps a beat a level wants at a bar (before the bar's energy).
float level_beat_density(const Gen* g, int level, float scale, int bar) {
  double bpm = tempo_bpm_at(g->map, static_cast<double>(bar) * g->h->meter * SONG_TPB);
  double chal_nps = level_nps(g, CL_CHALLENGE) / k_levels[CL_CHALLENGE].nps_share;
  double nps = chal_nps * k_levels[level].nps_share * scale;
  return static_cast<float>(nps * 60.0 / std::max(60.0, bpm));
}

// The longest run of sixteenths the tempo allows a level.
int run_limit(const Gen* g, int level, int bar) {
  double bpm = tempo_bpm_at(g->map, static_cast<double>(bar) * g->h->meter * SONG_TPB);
  int run = k_levels[level].max_run;
  if (bpm > 190.0) run = std::min(run, level == CL_CHALLENGE ? 3 : 2);
  else if (bpm > 170.0) run = std::min(run, level == CL_CHALLENGE ? 5 : 3);
  else if (bpm > 150.0) run = std::min(run, level == CL_CHALLENGE ? 6 : 4);
  return run;
}

// Chooses the steps of a chart (sixteenths of the song), bar by bar.
std::vector<int> choose_steps(const Gen* g, int level, u32 salt, float scale) {
  const Level& lv = k_levels[level];
  std::vector<int> steps;
  int bars = static_cast<int>(g->bar_section.size());
  int end_bar = song_end_bar(*g->h);
  int beats = g->h->meter;
  int trail = 0; // sixteenth run reaching the bar's end
  for (int b = g->h->go_bar; b <= end_bar && b < bars; b++) {
    int b0 = b * g->spb;
    if (b == end_bar) {
      steps.push_back(b0);
      break;
    }
    int kind = section_kind(g, b);
    int bis = g->bar_in_section[static_cast<size_t>(b)], sbars = section_bars(g, b);
    float e = g->bar_energy[static_cast<size_t>(b)];
    // Density follows the energy; builds rise, their last bar bursts.
    float f = 0.35f + 0.9f * e;
    if (kind == SEC_BUILD) f *= 0.8f + 0.5f * static_cast<float>(bis + 1) / static_cast<float>(sbars);
    if (kind == SEC_BREAK) f *= 0.75f;
    if (kind == SEC_DROP) f *= 1.1f;
    int phrase_bar = bis % 4;
    bool phrase_end = phrase_bar == 3 || bis == sbars - 1;
    if (phrase_end && kind != SEC_BUILD) f *= 0.8f;
    float want = level_beat_density(g, level, scale, b) * f * static_cast<float>(beats);
    int target = std::max(level <= CL_BASIC ? 1 : 0, static_cast<int>(std::lround(want)));
    target = std::min(target, lv.max_beat * beats);
    int run_max = run_limit(g, level, b);
    bool burst = level >= CL_EXPERT && kind == SEC_BUILD && bis == sbars - 1;
    // Each cell's fit to the music in each beat.
    float fit[4][CELL_COUNT];
    u32 key = static_cast<u32>(g->bar_section[static_cast<size_t>(b)] * 16 + (bis % 8));
    for (int bt = 0; bt < beats; bt++)
      for (int ci = 0; ci < CELL_COUNT; ci++) {
        const Cell& c = k_cells[ci];
        float s = 0.0f;
        int n = __builtin_popcount(c.mask);
        if (c.min_level > level || n > lv.max_beat) {
          fit[bt][ci] = -1e9f;
          continue;
        }
        for (int k = 0; k < 4; k++) {
          if (!(c.mask & (1u << k))) continue;
          const Slot& sl = g->slots[static_cast<size_t>(b0 + bt * 4 + k)];
          float w = sl.strength;
          if (k == 0) w += bt == 0 ? 0.35f : 0.2f;
          if (k == 2) w += 0.05f;
          s += w < 0.12f ? -0.9f : std::min(w, 2.2f);
        }
        // The hash varies the rhythm from bar to bar of a phrase.
        s += 0.9f * hash_unit(salt ^ key, static_cast<u32>(bt), static_cast<u32>(ci));
        // Phrase ends answer with a held last beat; bursts end a build.
        if (phrase_end && bt == beats - 1 && kind != SEC_BUILD) s -= 0.5f * static_cast<float>(n > 1 ? n : 0);
        if (burst && bt >= beats - 2 && c.mask == 0xF) s += 3.0f;
        fit[bt][ci] = s;
      }
    // Best cells for the bar: the fit, less a cost for missing the target
    // count, with no sixteenth run beyond the limit.
    const int MAXN = 17, MAXR = 17;
    float best[5][MAXN][MAXR];
    int from[5][MAXN][MAXR][3];
    for (auto& a : best)
      for (auto& r : a)
        for (float& x : r) x = -1e30f;
    int t0 = std::min(trail, MAXR - 1);
    best[0][0][t0] = 0.0f;
    for (int bt = 0; bt < beats; bt++)
      for (int n = 0; n < MAXN; n++)
        for (int r = 0; r < MAXR; r++) {
          if (best[bt][n][r] < -1e29f) continue;
          for (int ci = 0; ci < CELL_COUNT; ci++) {
            if (fit[bt][ci] < -1e8f) continue;
            u8 m = k_cells[ci].mask;
            int nn = n + __builtin_popcount(m);
            if (nn >= MAXN) continue;
            // Runs of sixteenths: adjacent bits, carried over from the last beat.
            int run = r, worst = 0;
            for (int k = 0; k < 4; k++) {
              if (m & (1u << k)) run++;
              else run = 0;
              if (run > 1) worst = std::max(worst, run);
            }
            if (worst > run_max) continue;
            // Sixteenths touching across two cells count as a run.
            int nr = std::min(run, MAXR - 1);
            float v = best[bt][n][r] + fit[bt][ci];
            if (v > best[bt + 1][nn][nr]) {
              best[bt + 1][nn][nr] = v;
              from[bt + 1][nn][nr][0] = n, from[bt + 1][nn][nr][1] = r, from[bt + 1][nn][nr][2] = ci;
            }
          }
        }
    float top = -1e30f;
    int bn = 0, br = 0;
    for (int n = 0; n < MAXN; n++)
      for (int r = 0; r < MAXR; r++) {
        if (best[beats][n][r] < -1e29f) continue;
        // Missing the count costs more than any cell's fit gains.
        float v = best[beats][n][r] - (n > target ? 4.0f : 3.0f) * static_cast<float>(std::abs(n - target));
        if (v > top) top = v, bn = n, br = r;
      }
    int cells[4] = {0, 0, 0, 0};
    for (int bt = beats, n = bn, r = br; bt > 0; bt--) {
      int* f3 = from[bt][n][r];
      cells[bt - 1] = f3[2];
      n = f3[0], r = f3[1];
    }
    for (int bt = 0; bt < beats; bt++)
      for (int k = 0; k < 4; k++)
        if (k_cells[cells[bt]].mask & (1u << k)) steps.push_back(b0 + bt * 4 + k);
    // A sixteenth run is carried into the next bar only from the last slot.
    trail = br;
    if (!(k_cells[cells[beats - 1]].mask & 0x8)) trail = 0;
  }
  return steps;
}

struct Feet {
  u8 panel[2]; // 0 left foot, 1 right foot
  int last_foot;
  int frozen_foot;  // -1 none
  int frozen_until; // sixteenth the freeze ends
  u8 frozen_panel;
};

u8 pick_panel(const Level& lv, const Feet* f, int foot, int dir, u32 salt, int step, int gap) {
  static const u8 k_left[3] = {P_L, P_D, P_U};
  static const u8 k_right[3] = {P_R, P_D, P_U};
  const u8* opts = foot == 0 ? k_left : k_right;
  float best = -1e9f;
  u8 pick = opts[0];
  for (int i = 0; i < 4; i++) {
    u8 p;
    if (i < 3) p = opts[i];
    else if (lv.crossover && gap >= 2) p = foot == 0 ? P_R : P_L;
    else continue;
    if (p == f->panel[1 - foot]) continue;
    if (f->frozen_foot >= 0 && p == f->frozen_panel) continue;
    float w = 1.0f;
    if (i == 3) w -= 1.3f;
    if (dir > 0 && p == P_U) w += 0.9f;
    if (dir < 0 && p == P_D) w += 0.9f;
    if (dir == 0 && (p == P_L || p == P_R)) w += 0.4f;
    if (p == f->panel[foot]) w -= gap >= 4 ? 0.3f : 2.0f; // no jacks at speed
    w += 1.4f * hash_unit(salt, static_cast<u32>(step), static_cast<u32>(foot));
    if (w > best) best = w, pick = p;
  }
  return pick;
}

u8 pick_jump(u32 salt, int step) {
  static const u8 k_pairs[6] = {P_L | P_R, P_L | P_R, P_U | P_D, P_L | P_U, P_D | P_R, P_L | P_D};
  return k_pairs[hash3(salt, static_cast<u32>(step), 7u) % 6];
}

void feet_after_jump(Feet* f, u8 jump) {
  // The left foot takes the leftmost panel of the pair.
  static const u8 k_order[4] = {P_L, P_D, P_U, P_R};
  u8 a = 0, b = 0;
  for (u8 p : k_order)
    if (jump & p) (a ? b : a) = p;
  f->panel[0] = a;
  f->panel[1] = b ? b : a;
}

struct Step {
  int step;
  u8 arrows;
  int foot;  // foot of a single arrow, -1 jump
  int tail;  // freeze end (sixteenth), -1 none
  u8 freeze; // panels frozen
};

// Arrows, jumps and freezes for chosen steps on one four-panel pad.
std::vector<Step> place_arrows(const Gen* g, int level, const std::vector<int>& steps, u32 salt) {
  const Level& lv = k_levels[level];
  std::vector<Step> out;
  Feet f = {{P_L, P_R}, 1, -1, -1, 0};
  int prev_pitch = -1;
  int last_freeze_end = -100;
  int last_jump = -100;
  int prev_kept = -100;
  for (size_t i = 0; i < steps.size(); i++) {
    int st = steps[i];
    const Slot& sl = g->slots[static_cast<size_t>(st)];
    if (f.frozen_foot >= 0 && st >= f.frozen_until) f.frozen_foot = -1;
    if (f.frozen_foot >= 0) {
      // During a freeze the free foot steps only in the harder levels, and
      // never faster than eighths.
      if (!lv.steps_in_freeze || st - prev_kept < 2 || st >= f.frozen_until - 1) continue;
    }
    int gap_before = st - prev_kept;
    int gap_after = i + 1 < steps.size() ? steps[i + 1] - st : 99;
    Step s = {st, 0, 0, -1, 0};
    int dir = 0;
    if (sl.pitch >= 0 && prev_pitch >= 0) dir = sl.pitch > prev_pitch ? 1 : (sl.pitch < prev_pitch ? -1 : 0);
    if (sl.pitch >= 0) prev_pitch = sl.pitch;
    int bar = st / g->spb;
    int kind = section_kind(g, std::min(bar, static_cast<int>(g->bar_section.size()) - 1));
    int bis = g->bar_in_section[static_cast<size_t>(std::min(bar, static_cast<int>(g->bar_section.size()) - 1))];
    bool phrase_start = st % g->spb == 0 && bis % 4 == 0 && (kind == SEC_DROP || kind == SEC_BUILD);
    int need_gap = level >= CL_EXPERT ? 2 : 4;
    bool jump = f.frozen_foot < 0 && lv.jump > 0.0f && (sl.accent || phrase_start) && gap_before >= need_gap &&
                gap_after >= need_gap && st - last_jump >= (level >= CL_EXPERT ? 4 : g->spb) &&
                hash_unit(salt ^ 0xA5u, static_cast<u32>(st), 1u) < lv.jump * (sl.accent ? 1.6f : 1.0f);
    if (st == g->last_step) jump = level >= CL_BASIC;
    if (jump) {
      s.arrows = pick_jump(salt, st);
      s.foot = -1;
      feet_after_jump(&f, s.arrows);
      f.last_foot = hash3(salt, static_cast<u32>(st), 5u) & 1;
      last_jump = st;
    } else {
      int foot = 1 - f.last_foot;
      // After a rest of a beat either foot may lead.
      if (gap_before >= 4 && level <= CL_BASIC) foot = hash3(salt, static_cast<u32>(st), 3u) & 1;
      if (f.frozen_foot >= 0) foot = 1 - f.frozen_foot;
      u8 p = pick_panel(lv, &f, foot, dir, salt, st, gap_before);
      s.arrows = p;
      s.foot = foot;
      f.panel[foot] = p;
      f.last_foot = foot;
      // A sustained note becomes a freeze as long as the note.
      int hold = sl.hold > 0 ? sl.hold : -sl.hold;
      bool quiet_chord = sl.hold < 0 && g->bar_energy[static_cast<size_t>(bar)] < 0.6f;
      if (f.frozen_foot < 0 && hold >= lv.hold_min && (sl.hold > 0 || quiet_chord) && st - last_freeze_end >= g->spb &&
          hash_unit(salt ^ 0x3Cu, static_cast<u32>(st), 2u) < lv.freeze) {
        int tail = std::min(st + hold, g->last_step);
        if (tail - st >= 3) {
          s.tail = tail;
          s.freeze = p;
          f.frozen_foot = foot;
          f.frozen_until = tail;
          f.frozen_panel = p;
          last_freeze_end = tail;
        }
      }
    }
    prev_kept = st;
    out.push_back(s);
  }
  // Steps landing on a frozen panel up to its tail are dropped.
  for (size_t i = 0; i < out.size(); i++) {
    if (out[i].tail < 0) continue;
    for (size_t k = i + 1; k < out.size() && out[k].step <= out[i].tail; k++)
      if (out[k].arrows & out[i].freeze) out[k].arrows = 0;
  }
  std::vector<Step> clean;
  for (const Step& s : out)
    if (s.arrows) clean.push_back(s);
  return clean;
}

// Fills every stretch of more than two bars without a step or a held
// freeze with a step on the strongest sixteenth of its middle bar.
void fill_gaps(const Gen* g, std::vector<int>* steps) {
  std::vector<int> out;
  int limit = 2 * g->spb;
  int prev = g->go_step;
  std::vector<int> all = *steps;
  all.push_back(g->last_step);
  for (int st : all) {
    while (st - prev > limit) {
      int a = prev + g->spb, b = std::min(st - 1, prev + limit);
      int pick = a;
      float top = -1.0f;
      for (int k = a; k <= b; k++)
        if (g->slots[static_cast<size_t>(k)].strength + (k % 4 == 0 ? 0.3f : 0.0f) > top)
          top = g->slots[static_cast<size_t>(k)].strength + (k % 4 == 0 ? 0.3f : 0.0f), pick = k;
      out.push_back(pick);
      prev = pick;
    }
    out.push_back(st);
    prev = st;
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  *steps = out;
}

// Rows of a chart from placed steps, with the panels of each step taken
// from `remap` when given (double).
void steps_to_rows(const std::vector<Step>& steps, const u8* remap, Chart* c) {
  const int step_ticks = SONG_TPB / 4;
  std::map<s64, ChartRow> rows;
  auto row_at = [&](s64 tick) -> ChartRow& {
    auto it = rows.find(tick);
    if (it == rows.end()) it = rows.emplace(tick, ChartRow{tick, 0, 0, 0}).first;
    return it->second;
  };
  for (size_t i = 0; i < steps.size(); i++) {
    const Step& s = steps[i];
    u8 arrows = remap ? remap[i] : s.arrows;
    row_at(static_cast<s64>(s.step) * step_ticks).arrows |= arrows;
    if (s.tail >= 0) {
      u8 fz = remap ? arrows : s.freeze;
      row_at(static_cast<s64>(s.step) * step_ticks).heads |= fz;
      row_at(static_cast<s64>(s.tail) * step_ticks).tails |= fz;
    }
  }
  c->rows.clear();
  for (const auto& kv : rows) c->rows.push_back(kv.second);
}

// Keeps a chart valid: a tail row that also has arrows on its panel drops
// that arrow; an arrow inside a held panel is dropped.
void chart_tidy(Chart* c) {
  u8 open = 0;
  std::vector<ChartRow> out;
  for (ChartRow r : c->rows) {
    r.tails &= open;
    open &= static_cast<u8>(~r.tails);
    r.arrows &= static_cast<u8>(~(r.tails | open));
    r.heads &= r.arrows;
    open |= r.heads;
    if (r.arrows || r.tails) out.push_back(r);
  }
  c->rows = out;
}

// Double: the single pattern spread over two pads, travelling pad 1 ->
// middle -> pad 2 and back in two-bar segments, lingering where the
// melody's height agrees.
std::vector<u8> double_remap(const Gen* g, const std::vector<Step>& steps, u32 salt) {
  std::vector<int> pitches;
  for (const Slot& s : g->slots)
    if (s.pitch >= 0) pitches.push_back(s.pitch);
  std::sort(pitches.begin(), pitches.end());
  int median = pitches.empty() ? 72 : pitches[pitches.size() / 2];
  int seg_len = 2 * g->spb;
  int segs = static_cast<int>(g->slots.size()) / seg_len + 1;
  std::vector<int> region(static_cast<size_t>(segs), 1);
  int cur = 1, stay = 0, heading = (salt & 1) ? 2 : 0;
  for (int k = 0; k < segs; k++) {
    int sum = 0, n = 0;
    for (int s = k * seg_len; s < (k + 1) * seg_len && s < static_cast<int>(g->slots.size()); s++)
      if (g->slots[static_cast<size_t>(s)].pitch >= 0) sum += g->slots[static_cast<size_t>(s)].pitch, n++;
    // The melody's side; a place the melody agrees with is held for two
    // segments, any other for one, then the steps travel on.
    int side = cur;
    if (n > 0) {
      int avg = sum / n;
      side = avg < median - 1 ? 0 : (avg > median + 1 ? 2 : 1);
    }
    if (stay >= (side == cur ? 2 : 1)) {
      cur += heading > cur ? 1 : -1;
      stay = 0;
      if (cur == heading) heading = 2 - heading;
    }
    stay++;
    region[static_cast<size_t>(k)] = cur;
  }
  std::vector<u8> out;
  for (const Step& s : steps) {
    int rg = region[static_cast<size_t>(s.step / seg_len)];
    u8 m = 0;
    for (int p = 0; p < 4; p++) {
      if (!(s.arrows & (1u << p))) continue;
      // A jump's leftmost panel is the left foot's.
      int foot = s.foot;
      if (foot < 0) foot = (s.arrows & ((1u << p) - 1)) ? 1 : 0;
      int d;
      if (rg == 0) d = p;
      else if (rg == 2) d = p + 4;
      else {
        switch (1 << p) {
        case P_L: d = 3; break;
        case P_R: d = 4; break;
        case P_D: d = foot == 0 ? 1 : 5; break;
        default: d = foot == 0 ? 2 : 6; break;
        }
      }
      m |= static_cast<u8>(1u << d);
    }
    // A jump in the middle keeps one foot on each pad.
    if (s.foot < 0 && rg == 1 && __builtin_popcount(m) < 2) m |= 0x18;
    out.push_back(m);
  }
  return out;
}

void generate(const Gen& g, int style, int level, float scale, Chart* out) {
  const SongHead& h = *g.h;
  out->style = style;
  out->level = level;
  out->rows.clear();
  u32 salt = h.seed * 31u + static_cast<u32>(level) * 7919u + static_cast<u32>(style) * 104729u;
  if (style == CS_PAIR) {
    // Two players trade two-bar phrases and meet in the loudest bars, the
    // second player mirroring the first.
    std::vector<int> a = choose_steps(&g, CL_BASIC, salt, scale);
    std::vector<int> b = choose_steps(&g, CL_BASIC, salt ^ 0x1234u, scale);
    fill_gaps(&g, &a);
    fill_gaps(&g, &b);
    std::vector<Step> pa = place_arrows(&g, CL_BASIC, a, salt);
    std::vector<Step> pb = place_arrows(&g, CL_BASIC, b, salt ^ 0x1234u);
    static const u8 k_mirror[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    std::vector<Step> all;
    int chunk = 2 * g.spb;
    auto together = [&](int step) { return g.bar_energy[static_cast<size_t>(step / g.spb)] >= 0.85f; };
    for (const Step& s : pa)
      if (together(s.step) || (s.step / chunk) % 2 == 0) all.push_back(s);
    for (Step s : pb) {
      if (together(s.step) || (s.step / chunk) % 2 == 0) continue;
      s.arrows = static_cast<u8>(s.arrows << 4);
      s.freeze = static_cast<u8>(s.freeze << 4);
      all.push_back(s);
    }
    for (const Step& s : pa) {
      if (!together(s.step)) continue;
      Step m = s;
      m.arrows = static_cast<u8>(k_mirror[s.arrows & 15] << 4);
      m.freeze = static_cast<u8>(k_mirror[s.freeze & 15] << 4);
      all.push_back(m);
    }
    std::stable_sort(all.begin(), all.end(), [](const Step& x, const Step& y) { return x.step < y.step; });
    steps_to_rows(all, nullptr, out);
  } else {
    std::vector<int> st = choose_steps(&g, level, salt, scale);
    fill_gaps(&g, &st);
    std::vector<Step> placed = place_arrows(&g, level, st, salt);
    if (style == CS_DOUBLE) {
      std::vector<u8> m = double_remap(&g, placed, salt);
      steps_to_rows(placed, m.data(), out);
    } else {
      steps_to_rows(placed, nullptr, out);
    }
  }
  chart_tidy(out);
}

} // namespace

void chart_generate(const SongHead& h, const Score& score, int style, int level, float density, Chart* out) {
  Gen g;
  gen_init(&g, h, score);
  generate(g, style, level, density, out);
}

void chart_generate_all(const SongHead& h, const Score& score, float density, std::vector<Chart>* charts) {
  Gen g;
  gen_init(&g, h, score);
  charts->clear();
  // Single and double: each level's density is moved until the steps and
  // the foot ratings rise strictly from beginner to challenge.
  for (int style = CS_SINGLE; style <= CS_DOUBLE; style++) {
    Chart c[CL_LEVELS];
    ChartRating r[CL_LEVELS];
    float scale[CL_LEVELS];
    double play_s = tempo_seconds(g.map, static_cast<double>(song_finish_tick(h))) -
                    tempo_seconds(g.map, static_cast<double>(song_go_tick(h)));
    for (int lv = 0; lv < CL_LEVELS; lv++) {
      // Each level is brought to its steps a second (how far the bars fall
      // below their share depends on the song's quiet stretches).
      scale[lv] = 1.0f;
      double want = level_nps(&g, lv) * (lv == CL_CHALLENGE ? density : 1.0f);
      for (int k = 0; k < 4; k++) {
        generate(g, style, lv, scale[lv], &c[lv]);
        double got = 0.0;
        for (const ChartRow& row : c[lv].rows) got += row.arrows ? 1.0 : 0.0;
        got /= std::max(1.0, play_s);
        if (k == 3 || got <= 0.0 || std::fabs(got / want - 1.0) < 0.03) break;
        scale[lv] = std::max(0.3f, std::min(2.5f, scale[lv] * static_cast<float>(want / got)));
      }
      chart_rate(h, c[lv], &r[lv]);
    }
    auto bad = [&](int lv) {
      return r[lv].feet <= r[lv - 1].feet || r[lv].steps <= r[lv - 1].steps;
    };
    for (int pass = 0; pass < 3; pass++) {
      // Upwards: a level that does not rise above the one below gets denser.
      for (int lv = 1; lv < CL_LEVELS; lv++)
        for (int k = 0; k < 24 && bad(lv) && r[lv].feet < 10; k++) {
          scale[lv] *= 1.07f;
          generate(g, style, lv, scale[lv], &c[lv]);
          chart_rate(h, c[lv], &r[lv]);
        }
      // Downwards: a level that reaches the one above gets sparser.
      for (int lv = CL_LEVELS - 2; lv >= 0; lv--)
        for (int k = 0; k < 24 && bad(lv + 1) && scale[lv] > 0.2f; k++) {
          scale[lv] *= 0.93f;
          generate(g, style, lv, scale[lv], &c[lv]);
          chart_rate(h, c[lv], &r[lv]);
        }
    }
    for (const Chart& x : c) charts->push_back(x);
  }
  Chart pair;
  generate(g, CS_PAIR, CL_BASIC, 1.0f, &pair);
  charts->push_back(pair);
  // In the sources' order of charts.
  std::vector<Chart> ordered;
  for (int i = 0; i < k_chart_key_count; i++)
    for (const Chart& c : *charts)
      if (c.style == k_chart_keys[i].style && c.level == k_chart_keys[i].level) ordered.push_back(c);
  *charts = ordered;
}
