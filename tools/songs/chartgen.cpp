// The chart generator: every chart of a song seeded from the music's own
// onsets (drum hits, melody and bass notes) on the sixteenth grid.
//
// Each sixteenth gets a strength from what sounds there; a chart takes, bar
// by bar, the strongest positions its difficulty allows (beginner: quarter
// notes only; basic: eighths; difficult: eighths with a few sixteenth pairs;
// expert and challenge: sixteenth runs), as many as the bar's energy and the
// tempo call for. Arrows then follow the feet: steps alternate feet, each
// foot keeps to its side of the pad, the melody's rise and fall pulls the
// arrows up or down, accents become jumps, long melody notes become freeze
// arrows. The choices hang on a hash of the position, so a section that
// repeats in the music repeats in the chart.
#include "tools/songs/chartgen.h"

#include <algorithm> // sort, min, max
#include <cmath>     // pow, lround
#include <map>       // rows by tick

namespace {

enum Panel { P_L = 1, P_D = 2, P_U = 4, P_R = 8 };

struct Slot {
  float strength; // what sounds on this sixteenth
  bool accent;    // a crash, or kick with melody on a strong beat
  int pitch;      // melody note starting here, -1 none
  int lead_len;   // its length in sixteenths
  bool drum;      // a kick, snare or clap
};

struct Level {
  float density;   // steps a beat in a drop at 140 BPM
  int grid;        // smallest spacing in sixteenths (4 quarters, 2 eighths, 1 sixteenths)
  int max_run;     // longest run of sixteenths
  float jump;      // chance of a jump on an accent
  float freeze;    // chance of a freeze on a long note
  int freeze_min;  // shortest note that may become a freeze (sixteenths)
  bool steps_in_freeze; // the other foot keeps stepping during a freeze
  bool crossover;  // feet may cross
};

const Level k_levels[CL_LEVELS] = {
    {0.62f, 4, 1, 0.0f, 0.35f, 8, false, false},  // beginner
    {0.95f, 2, 1, 0.12f, 0.45f, 6, false, false},  // basic
    {1.4f, 2, 2, 0.25f, 0.5f, 4, false, false},    // difficult
    {1.95f, 1, 4, 0.35f, 0.5f, 4, true, false},    // expert
    {2.55f, 1, 8, 0.45f, 0.55f, 4, true, true},    // challenge
};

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
  std::vector<int> bar_energy;
  std::vector<int> bar_section; // form section of each bar
  std::vector<int> bar_in_section;
  TempoMap map;
  int go_step, last_step;  // playable sixteenths [go, last]
};

void gen_init(Gen* g, const SongHead& h, const Score& sc) {
  g->h = &h;
  g->sc = &sc;
  g->spb = h.meter * 4;
  tempo_map_build(h, &g->map);
  int bars = song_bars(h);
  g->slots.assign(static_cast<size_t>(bars * g->spb + 1), Slot{0.0f, false, -1, 0, false});
  for (size_t i = 0; i < h.form.size(); i++) {
    const SongSection& s = h.form[i];
    for (int b = 0; b < s.bars; b++) {
      int e = 1;
      if (s.kind == SEC_DROP) e = 2;
      if (s.kind == SEC_BREAK || (s.kind == SEC_INTRO && b < s.bars / 2) || (s.kind == SEC_OUTRO && b >= s.bars / 2))
        e = 0;
      g->bar_energy.push_back(e);
      g->bar_section.push_back(s.kind);
      g->bar_in_section.push_back(b);
    }
  }
  const int step_ticks = SONG_TPB / 4;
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
      case DR_KICK: w = 1.0f, s.drum = true; break;
      case DR_SNARE: w = n.vel > 0.5f ? 0.9f : 0.25f, s.drum = n.vel > 0.5f; break;
      case DR_CLAP: w = 0.7f, s.drum = true; break;
      case DR_CRASH: s.accent = true, w = 0.4f; break;
      case DR_TOM_HI:
      case DR_TOM_MID:
      case DR_TOM_LO: w = 0.6f; break;
      case DR_OHAT: w = 0.25f; break;
      case DR_CONGA_HI:
      case DR_CONGA_LO:
      case DR_RIM:
      case DR_CLAVE: w = 0.25f; break;
      default: w = 0.08f; break;
      }
      break;
    case ROLE_LEAD:
      w = 0.9f;
      if (n.len >= step_ticks) {
        s.pitch = n.pitch;
        s.lead_len = n.len / step_ticks;
      }
      break;
    case ROLE_BASS: w = 0.3f; break;
    case ROLE_CHORDS: w = 0.12f; break;
    default: break;
    }
    s.strength += w * (0.6f + 0.4f * n.vel);
  }
  for (size_t i = 0; i < g->slots.size(); i++) {
    Slot& s = g->slots[i];
    bool strong = i % static_cast<size_t>(g->spb) == 0;
    if (strong && s.drum && s.pitch >= 0) s.accent = true;
  }
  g->go_step = h.go_bar * g->spb;
  g->last_step = song_end_bar(h) * g->spb; // the final hit
}

float position_weight(const Gen* g, int step) {
  int p = step % g->spb;
  if (p == 0) return 0.6f;
  if (p % 4 == 0) return 0.4f;
  if (p % 2 == 0) return 0.15f;
  return 0.0f;
}

bool grid_ok(const Level& lv, int step) { return step % lv.grid == 0; }

// Chooses the steps of a chart: per bar the strongest allowed positions.
std::vector<int> choose_steps(const Gen* g, int level, u32 salt, float density) {
  const Level& lv = k_levels[level];
  double bpm = tempo_bpm_at(g->map, static_cast<double>(g->go_step) * SONG_TPB / 4);
  std::vector<int> steps;
  int bars = static_cast<int>(g->bar_energy.size());
  int end_bar = song_end_bar(*g->h);
  for (int b = g->h->go_bar; b <= end_bar && b < bars; b++) {
    int b0 = b * g->spb;
    if (b == end_bar) {
      if (g->slots[static_cast<size_t>(b0)].strength > 0.0f) steps.push_back(b0);
      break;
    }
    double bar_bpm = tempo_bpm_at(g->map, static_cast<double>(b0) * SONG_TPB / 4);
    float tempo = static_cast<float>(std::pow(140.0 / std::max(60.0, bar_bpm), 0.75));
    if (bar_bpm < 110.0) tempo = std::min(tempo, 1.25f);
    static const float k_energy[3] = {0.45f, 0.8f, 1.0f};
    int e = g->bar_energy[static_cast<size_t>(b)];
    float want = lv.density * density * k_energy[e] * tempo * static_cast<float>(g->h->meter);
    // Low levels keep more of their steps in quiet bars so they never go dry.
    if (level <= CL_BASIC && e == 0) want = std::max(want, lv.density * 0.6f * g->h->meter);
    int target = static_cast<int>(std::lround(want));
    // Candidates of the bar, strongest first.
    struct Cand {
      int step;
      float score;
    };
    std::vector<Cand> cand;
    int sec = g->bar_section[static_cast<size_t>(b)];
    int bis = g->bar_in_section[static_cast<size_t>(b)] % 8;
    for (int s = 0; s < g->spb; s++) {
      int st = b0 + s;
      const Slot& sl = g->slots[static_cast<size_t>(st)];
      if (sl.strength <= 0.05f || !grid_ok(lv, st)) continue;
      float sc = sl.strength + position_weight(g, st) + 0.35f * hash_unit(salt, static_cast<u32>(sec * 64 + bis),
                                                                           static_cast<u32>(s));
      cand.push_back({st, sc});
    }
    std::sort(cand.begin(), cand.end(), [](const Cand& a, const Cand& c) { return a.score > c.score; });
    std::vector<int> taken;
    for (const Cand& c : cand) {
      if (static_cast<int>(taken.size()) >= target) break;
      bool ok = true;
      for (int t : taken)
        if (std::abs(t - c.step) < lv.grid) ok = false;
      if (!ok) continue;
      // Sixteenth runs no longer than the level allows.
      if (lv.grid == 1) {
        std::vector<int> tmp = taken;
        tmp.push_back(c.step);
        if (!steps.empty()) tmp.push_back(steps.back());
        std::sort(tmp.begin(), tmp.end());
        int run = 1, longest = 1;
        for (size_t i = 1; i < tmp.size(); i++) {
          run = tmp[i] - tmp[i - 1] == 1 ? run + 1 : 1;
          longest = std::max(longest, run);
        }
        if (longest > lv.max_run) continue;
      }
      taken.push_back(c.step);
    }
    // Difficult charts may split a strong eighth into a sixteenth pair.
    if (level == CL_DIFFICULT && e == 2) {
      for (int s = 1; s < g->spb; s += 2) {
        int st = b0 + s;
        const Slot& sl = g->slots[static_cast<size_t>(st)];
        bool before = std::find(taken.begin(), taken.end(), st - 1) != taken.end();
        bool after = std::find(taken.begin(), taken.end(), st + 1) != taken.end();
        if (sl.strength >= 1.2f && before && !after &&
            hash_unit(salt ^ 0x55u, static_cast<u32>(sec * 64 + bis), static_cast<u32>(s)) < 0.5f)
          taken.push_back(st);
      }
    }
    std::sort(taken.begin(), taken.end());
    // Beginner charts fall back to the beat where a bar would be empty.
    if (taken.empty() && level == CL_BEGINNER && e > 0) taken.push_back(b0);
    steps.insert(steps.end(), taken.begin(), taken.end());
  }
  (void)bpm;
  return steps;
}

struct Feet {
  u8 panel[2]; // 0 left foot, 1 right foot
  int last_foot;
  int frozen_foot; // -1 none
  s64 frozen_until; // sixteenth the freeze ends
  u8 frozen_panel;
};

u8 pick_panel(const Gen* g, const Level& lv, Feet* f, int foot, int dir, u32 salt, int step) {
  static const u8 k_left[3] = {P_L, P_D, P_U};
  static const u8 k_right[3] = {P_R, P_D, P_U};
  const u8* opts = foot == 0 ? k_left : k_right;
  float best = -1e9f;
  u8 pick = opts[0];
  for (int i = 0; i < 4; i++) {
    u8 p;
    if (i < 3) p = opts[i];
    else if (lv.crossover) p = foot == 0 ? P_R : P_L;
    else continue;
    if (p == f->panel[1 - foot]) continue;
    if (f->frozen_foot >= 0 && p == f->frozen_panel) continue;
    float w = 1.0f;
    if (i == 3) w -= 1.2f;
    if (dir > 0 && p == P_U) w += 0.9f;
    if (dir < 0 && p == P_D) w += 0.9f;
    if (dir == 0 && (p == P_L || p == P_R)) w += 0.5f;
    if (p == f->panel[foot]) w -= (lv.grid >= 4 ? 0.2f : 1.5f); // no jacks at speed
    w += 1.4f * hash_unit(salt, static_cast<u32>(step), static_cast<u32>(foot));
    if (w > best) best = w, pick = p;
  }
  (void)g;
  return pick;
}

u8 pick_jump(u32 salt, int step, const Feet& f) {
  static const u8 k_pairs[6] = {P_L | P_R, P_L | P_R, P_U | P_D, P_L | P_U, P_D | P_R, P_L | P_D};
  u8 j = k_pairs[hash3(salt, static_cast<u32>(step), 7u) % 6];
  (void)f;
  return j;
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
  int foot;       // foot of a single arrow, -1 jump
  int tail;       // freeze end (sixteenth), -1 none
  u8 freeze;      // panels frozen
};

// Arrows, jumps and freezes for chosen steps on one four-panel pad.
std::vector<Step> place_arrows(const Gen* g, int level, const std::vector<int>& steps, u32 salt) {
  const Level& lv = k_levels[level];
  std::vector<Step> out;
  Feet f = {{P_L, P_R}, 1, -1, -1, 0};
  int prev_pitch = -1;
  int last_freeze_bar = -100;
  int last_jump = -100;
  std::vector<int> keep = steps;
  for (size_t i = 0; i < keep.size(); i++) {
    int st = keep[i];
    const Slot& sl = g->slots[static_cast<size_t>(st)];
    if (f.frozen_foot >= 0 && st >= f.frozen_until) f.frozen_foot = -1;
    if (f.frozen_foot >= 0 && !lv.steps_in_freeze) continue;
    if (f.frozen_foot >= 0 && st == f.frozen_until - 0) continue;
    int gap_before = i > 0 ? st - keep[i - 1] : 99;
    int gap_after = i + 1 < keep.size() ? keep[i + 1] - st : 99;
    Step s = {st, 0, 0, -1, 0};
    int dir = 0;
    if (sl.pitch >= 0 && prev_pitch >= 0) dir = sl.pitch > prev_pitch ? 1 : (sl.pitch < prev_pitch ? -1 : 0);
    if (sl.pitch >= 0) prev_pitch = sl.pitch;
    bool jump = f.frozen_foot < 0 && lv.jump > 0.0f && sl.accent && gap_before >= 2 && gap_after >= 2 &&
                st - last_jump >= g->spb && hash_unit(salt ^ 0xA5u, static_cast<u32>(st), 1u) < lv.jump * 2.0f;
    if (level == CL_BASIC && g->bar_energy[static_cast<size_t>(st / g->spb)] < 2) jump = false;
    if (st == g->last_step && level >= CL_BASIC) jump = true;
    if (jump) {
      s.arrows = pick_jump(salt, st, f);
      s.foot = -1;
      feet_after_jump(&f, s.arrows);
      f.last_foot = 1;
      last_jump = st;
    } else {
      int foot = 1 - f.last_foot;
      if (gap_before >= 8 && level == CL_BEGINNER) foot = hash3(salt, static_cast<u32>(st), 3u) & 1;
      if (f.frozen_foot >= 0) foot = 1 - f.frozen_foot;
      u8 p = pick_panel(g, lv, &f, foot, dir, salt, st);
      s.arrows = p;
      s.foot = foot;
      f.panel[foot] = p;
      f.last_foot = foot;
      // A long melody note becomes a freeze arrow.
      int bar = st / g->spb;
      if (f.frozen_foot < 0 && sl.pitch >= 0 && sl.lead_len >= lv.freeze_min && bar - last_freeze_bar >= 2 &&
          hash_unit(salt ^ 0x3Cu, static_cast<u32>(st), 2u) < lv.freeze) {
        int len = std::min(sl.lead_len, (level >= CL_EXPERT ? 2 : 1) * g->spb);
        int tail = st + len;
        tail -= tail % 2;
        if (tail - st >= 4 && tail <= g->last_step) {
          s.tail = tail;
          s.freeze = p;
          f.frozen_foot = foot;
          f.frozen_until = tail;
          f.frozen_panel = p;
          last_freeze_bar = bar;
        }
      }
    }
    out.push_back(s);
  }
  // Steps landing on a frozen panel up to its tail are moved off it or dropped.
  for (size_t i = 0; i < out.size(); i++) {
    if (out[i].tail < 0) continue;
    for (size_t k = i + 1; k < out.size() && out[k].step <= out[i].tail; k++) {
      if (out[k].arrows & out[i].freeze) out[k].arrows = 0;
    }
  }
  std::vector<Step> clean;
  for (const Step& s : out)
    if (s.arrows) clean.push_back(s);
  return clean;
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

// Double: the single pattern spread over two pads by the melody's height,
// moving pad 1 -> middle -> pad 2 in two-bar segments.
std::vector<u8> double_remap(const Gen* g, const std::vector<Step>& steps) {
  std::vector<int> pitches;
  for (const Slot& s : g->slots)
    if (s.pitch >= 0) pitches.push_back(s.pitch);
  std::sort(pitches.begin(), pitches.end());
  int median = pitches.empty() ? 72 : pitches[pitches.size() / 2];
  int seg_len = 2 * g->spb;
  int segs = static_cast<int>(g->slots.size()) / seg_len + 1;
  std::vector<int> region(static_cast<size_t>(segs), 1);
  int cur = 1;
  for (int k = 0; k < segs; k++) {
    int sum = 0, n = 0;
    for (int s = k * seg_len; s < (k + 1) * seg_len && s < static_cast<int>(g->slots.size()); s++)
      if (g->slots[static_cast<size_t>(s)].pitch >= 0) sum += g->slots[static_cast<size_t>(s)].pitch, n++;
    int want = cur;
    if (n > 0) {
      int avg = sum / n;
      want = avg < median - 1 ? 0 : (avg > median + 1 ? 2 : 1);
    } else {
      want = (k / 2) % 2 == 0 ? 1 : cur;
    }
    if (want > cur + 1) want = cur + 1;
    if (want < cur - 1) want = cur - 1;
    cur = want;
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

} // namespace

void chart_generate(const SongHead& h, const Score& score, int style, int level, float density, Chart* out) {
  Gen g;
  gen_init(&g, h, score);
  out->style = style;
  out->level = level;
  out->rows.clear();
  u32 salt = h.seed * 31u + static_cast<u32>(level) * 7919u + static_cast<u32>(style) * 104729u;
  if (style == CS_PAIR) {
    // Two players trade two-bar phrases and meet in the drops, the second
    // player mirroring the first.
    std::vector<int> a = choose_steps(&g, CL_BASIC, salt, density * 0.8f);
    std::vector<int> b = choose_steps(&g, CL_BASIC, salt ^ 0x1234u, density * 0.8f);
    std::vector<Step> pa = place_arrows(&g, CL_BASIC, a, salt);
    std::vector<Step> pb = place_arrows(&g, CL_BASIC, b, salt ^ 0x1234u);
    static const u8 k_mirror[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    std::vector<Step> all;
    int chunk = 2 * g.spb;
    for (const Step& s : pa) {
      int e = g.bar_energy[static_cast<size_t>(s.step / g.spb)];
      if (e == 2 || (s.step / chunk) % 2 == 0) all.push_back(s);
    }
    for (Step s : pb) {
      int e = g.bar_energy[static_cast<size_t>(s.step / g.spb)];
      if (e == 2) continue;
      if ((s.step / chunk) % 2 == 1) {
        s.arrows = static_cast<u8>(s.arrows << 4);
        s.freeze = static_cast<u8>(s.freeze << 4);
        all.push_back(s);
      }
    }
    for (const Step& s : pa) {
      int e = g.bar_energy[static_cast<size_t>(s.step / g.spb)];
      if (e != 2) continue;
      Step m = s;
      m.arrows = static_cast<u8>(k_mirror[s.arrows & 15] << 4);
      m.freeze = static_cast<u8>(k_mirror[s.freeze & 15] << 4);
      all.push_back(m);
    }
    std::stable_sort(all.begin(), all.end(), [](const Step& x, const Step& y) { return x.step < y.step; });
    steps_to_rows(all, nullptr, out);
  } else {
    std::vector<int> st =
        choose_steps(&g, level, salt, style == CS_DOUBLE && level >= CL_DIFFICULT ? density * 0.9f : density);
    std::vector<Step> placed = place_arrows(&g, level, st, salt);
    if (style == CS_DOUBLE) {
      std::vector<u8> m = double_remap(&g, placed);
      steps_to_rows(placed, m.data(), out);
    } else {
      steps_to_rows(placed, nullptr, out);
    }
  }
  chart_tidy(out);
}

void chart_generate_all(const SongHead& h, const Score& score, float density, std::vector<Chart>* charts) {
  charts->clear();
  for (int i = 0; i < k_chart_key_count; i++) {
    Chart c;
    chart_generate(h, score, k_chart_keys[i].style, k_chart_keys[i].level, density, &c);
    charts->push_back(c);
  }
}
