// The dances: every motion the dance tables name, one bar each, generated
// from its dance's style (a vocabulary of moves) and seed, and written as
// a motion set file. Every motion starts and ends in its dance's stance
// with the body root at rest, so the motions of a chain join without a
// jump; inside the bar a dip or a step marks every beat, and the hands and
// the face change on the accents.
#include "tools/mkdoll/mkdoll.h"

#include "platform/le.h" // le_append16, le_append32, le_put32

#include <cmath>   // std::cos, std::sin
#include <fstream> // dances.txt
#include <map>
#include <sstream>

namespace {

constexpr float k_pi = 3.14159265f;
constexpr int k_frames = 64;           // frames 0-63 in a bar
constexpr float k_deg = 4096.0f / 360; // angle units per degree

// A pose: angles (degrees) of the body root and the 16 body parts, the body
// root's translation, the hand shapes and the face.
struct Pose {
  float rot[17][3] = {};
  float root[3] = {};
  int hand[2] = {};
  int face = 0;
};

// Body parts as motion parts (the body root is 0).
enum { ROOT = 0, WAIST, THIGH_L, SHIN_L, FOOT_L, THIGH_R, SHIN_R, FOOT_R, CHEST, UARM_L, FARM_L, UARM_R, FARM_R,
       NECK, HAND_L, HAND_R, HEAD };

struct Style {
  std::string name;
  u32 seed;
  float energy;
};

// Small deterministic random numbers per motion.
struct Rng {
  u32 s;
  u32 next() {
    s = s * 1103515245u + 12345u;
    return s >> 16 & 0x7FFF;
  }
  float unit() { return static_cast<float>(next()) / 32767.0f; }
  int pick(int n) { return static_cast<int>(next() % static_cast<u32>(n)); }
};

// A smooth bump around c of half-width w (0 outside).
float bump(float t, float c, float w) {
  float d = (t - c) / w;
  return d <= -1 || d >= 1 ? 0 : 0.5f * (1 + std::cos(k_pi * d));
}
// Dips on beats 2, 3 and 4 of the bar (beat 1 is the landing of the step
// that ends the bar before).
float dips(float t) { return bump(t, 0.25f, 0.11f) + bump(t, 0.5f, 0.11f) + bump(t, 0.75f, 0.11f); }
// A whole-bar swing that is 0 at both ends.
float swing(float t, int cycles) { return std::sin(2 * k_pi * cycles * t); }
// A held pose between two times, with short attacks (locking, popping).
float hold(float t, float a, float b) {
  float att = 0.04f;
  if (t <= a - att || t >= b + att) return 0;
  if (t < a) return (t - (a - att)) / att;
  if (t > b) return ((b + att) - t) / att;
  return 1;
}

// The stance every motion of a style starts and ends in.
Pose stance(const std::string& st) {
  Pose p;
  float knee = st == "capoeira" ? 22 : st == "hiphop" || st == "lock" ? 12 : 6;
  p.rot[THIGH_L][0] = p.rot[THIGH_R][0] = -knee;
  p.rot[SHIN_L][0] = p.rot[SHIN_R][0] = 2 * knee;
  p.rot[FOOT_L][0] = p.rot[FOOT_R][0] = -knee;
  float wide = st == "capoeira" ? 14 : st == "house" ? 4 : 7;
  p.rot[THIGH_L][2] = wide;
  p.rot[THIGH_R][2] = -wide;
  p.rot[UARM_L][2] = 12;
  p.rot[UARM_R][2] = -12;
  p.rot[FARM_L][0] = p.rot[FARM_R][0] = st == "capoeira" || st == "lock" ? -60 : -25;
  p.root[1] = 0;
  return p;
}

void knees(Pose& p, float amount, int side_mask) {
  if (side_mask & 1) {
    p.rot[THIGH_L][0] -= amount;
    p.rot[SHIN_L][0] += 2 * amount;
    p.rot[FOOT_L][0] -= amount;
  }
  if (side_mask & 2) {
    p.rot[THIGH_R][0] -= amount;
    p.rot[SHIN_R][0] += 2 * amount;
    p.rot[FOOT_R][0] -= amount;
  }
}

// One motion: the style's moves picked by the letter's seed.
struct Motion {
  std::string style;
  float energy;
  int moves[3];
  int side;      // 1 left leads, -1 right leads
  int accent;    // the accent beat 1-3 (t = accent / 4)
  int hand_shape;
  int face;
  bool spin;
};

Motion plan(const std::string& style, float energy, u32 seed) {
  Rng r{seed * 2654435761u + 7};
  Motion m{style, energy, {r.pick(4), r.pick(4), r.pick(4)}, r.pick(2) ? 1 : -1, 1 + r.pick(3), 1 + r.pick(4),
           2 + r.pick(2), false};
  m.spin = (style == "jazz" || style == "fan" || style == "house") && r.pick(5) == 0;
  return m;
}

Pose pose_at(const Motion& m, float t) {
  const std::string& st = m.style;
  Pose p = stance(st);
  float E = m.energy, s = static_cast<float>(m.side);
  float d = dips(t);
  float acc = bump(t, m.accent / 4.0f, 0.12f);
  // Every style: the step that lands on the next bar's first beat.
  float lift = bump(t, 0.9f, 0.1f);
  knees(p, 18 * lift * E, s > 0 ? 1 : 2);
  p.root[1] += (st == "hopping" ? -90 : 30) * d * E;
  knees(p, (st == "hopping" ? -8 : 10) * d * E, 3);
  for (int k = 0; k < 3; k++) {
    int mv = m.moves[k];
    float w = k == 0 ? 1.0f : 0.6f;
    if (st == "groove") {
      p.root[0] += 40 * swing(t, 1) * w * E * s;
      p.rot[CHEST][2] += 6 * swing(t, 2) * w;
      p.rot[UARM_L][0] += -20 * swing(t, 2) * w;
      p.rot[UARM_R][0] += 20 * swing(t, 2) * w;
      p.rot[NECK][0] += 8 * d * w;
      if (mv == 1) { // a clap on the accent
        p.rot[UARM_L][0] += -45 * acc;
        p.rot[UARM_R][0] += -45 * acc;
        p.rot[UARM_L][2] += -10 * acc;
        p.rot[UARM_R][2] += 10 * acc;
        p.rot[FARM_L][0] += -40 * acc;
        p.rot[FARM_R][0] += -40 * acc;
      }
    } else if (st == "hiphop") {
      p.rot[CHEST][0] += -10 * d * w * E;
      p.rot[NECK][0] += 14 * d * w;
      float pump = mv % 2 ? bump(t, 0.25f, 0.1f) + bump(t, 0.75f, 0.1f) : acc;
      p.rot[UARM_L][0] += -70 * pump * w * E;
      p.rot[FARM_L][0] += -50 * pump * w;
      p.rot[UARM_R][0] += -40 * (mv >= 2 ? pump : acc) * w * E;
      p.rot[FARM_R][0] += -70 * (mv >= 2 ? pump : acc) * w;
      p.rot[WAIST][1] += 14 * swing(t, 2) * w * s;
      p.root[0] += 30 * swing(t, 1) * w * s;
    } else if (st == "house") {
      float eighth = swing(t, 4);
      p.rot[THIGH_L][1] += 25 * eighth * w * E;
      p.rot[THIGH_R][1] += 25 * eighth * w * E;
      p.rot[FOOT_L][1] += -20 * eighth * w;
      p.rot[FOOT_R][1] += -20 * eighth * w;
      p.root[0] += 80 * swing(t, 1) * w * E * s;
      knees(p, 20 * bump(t, 0.375f, 0.1f) * w, 1);
      knees(p, 20 * bump(t, 0.625f, 0.1f) * w, 2);
      p.rot[UARM_L][2] += 25 * swing(t, 2) * w;
      p.rot[UARM_R][2] += 25 * swing(t, 2) * w;
      p.rot[CHEST][1] += 12 * swing(t, 2) * w * s;
    } else if (st == "jazz") {
      float kick = acc * w * E;
      if (s > 0) {
        p.rot[THIGH_L][0] += -70 * kick;
        p.rot[SHIN_L][0] += -20 * kick;
      } else {
        p.rot[THIGH_R][0] += -70 * kick;
        p.rot[SHIN_R][0] += -20 * kick;
      }
      p.rot[UARM_L][2] += 110 * acc * w;
      p.rot[UARM_R][2] += -110 * acc * w;
      p.rot[CHEST][0] += 10 * kick;
      p.rot[WAIST][2] += 8 * swing(t, 1) * w * s;
      p.rot[NECK][2] += 10 * swing(t, 1) * w * s;
    } else if (st == "lock") {
      float lk = hold(t, m.accent / 4.0f, m.accent / 4.0f + 0.12f);
      p.rot[UARM_L][0] += -85 * lk * w * E;
      p.rot[FARM_L][0] += 50 * lk * w;
      p.rot[UARM_R][2] += -60 * lk * w;
      p.rot[FARM_R][1] += 90 * swing(t, 2) * w;
      knees(p, 25 * hold(t, 0.45f, 0.55f) * w, 3);
      p.rot[CHEST][0] += -12 * lk * w;
      p.rot[NECK][1] += 30 * lk * w * s;
    } else if (st == "soul") {
      p.rot[CHEST][2] += 10 * swing(t, 2) * w * E;
      p.rot[CHEST][1] += 8 * swing(t, 1) * w;
      p.root[0] += 90 * swing(t, 1) * w * E * s;
      p.rot[UARM_L][0] += -30 * (1 - std::cos(4 * k_pi * t)) * 0.5f * w;
      p.rot[UARM_R][0] += -30 * (1 - std::cos(4 * k_pi * t)) * 0.5f * w;
      p.rot[NECK][2] += 12 * swing(t, 2) * w;
      knees(p, 15 * bump(t, 0.5f, 0.15f) * w, s > 0 ? 2 : 1);
    } else if (st == "capoeira") {
      p.root[0] += 140 * swing(t, 1) * w * E * s;
      p.rot[WAIST][1] += 20 * swing(t, 1) * w * s;
      p.rot[CHEST][1] += 25 * swing(t, 1) * w * s;
      p.rot[UARM_L][0] += -60 * (0.5f + 0.5f * swing(t, 1) * s) * w;
      p.rot[UARM_R][0] += -60 * (0.5f - 0.5f * swing(t, 1) * s) * w;
      p.rot[THIGH_L][0] += 30 * swing(t, 1) * w * s;
      p.rot[THIGH_R][0] += -30 * swing(t, 1) * w * s;
      p.root[1] += 60 * (1 - std::cos(4 * k_pi * t)) * 0.5f * w;
    } else if (st == "hopping") {
      p.rot[UARM_L][2] += 50 * d * w;
      p.rot[UARM_R][2] += -50 * d * w;
      knees(p, 35 * d * w * E, mv % 2 ? 3 : (s > 0 ? 1 : 2));
      p.rot[CHEST][0] += -8 * d * w;
    } else if (st == "pop") {
      float pop = hold(t, 0.25f, 0.35f) - hold(t, 0.6f, 0.7f);
      p.rot[CHEST][0] += 14 * pop * w * E;
      p.rot[NECK][1] += 45 * hold(t, m.accent / 4.0f, m.accent / 4.0f + 0.1f) * w * s;
      p.rot[UARM_L][2] += 80 * hold(t, 0.2f, 0.45f) * w;
      p.rot[FARM_L][2] += 90 * hold(t, 0.3f, 0.45f) * w;
      p.rot[UARM_R][2] += -80 * hold(t, 0.55f, 0.8f) * w;
      p.rot[FARM_R][2] += -90 * hold(t, 0.65f, 0.8f) * w;
      p.root[0] += 40 * hold(t, 0.4f, 0.6f) * w * s;
    } else { // fan: flowing arm circles
      float a = 2 * k_pi * t * 2;
      p.rot[UARM_L][0] += -50 * std::sin(a) * w * E;
      p.rot[UARM_L][2] += 50 * (1 - std::cos(a)) * 0.5f * w;
      p.rot[UARM_R][0] += 50 * std::sin(a) * w * E;
      p.rot[UARM_R][2] += -50 * (1 - std::cos(a)) * 0.5f * w;
      p.rot[CHEST][1] += 15 * swing(t, 1) * w * s;
      p.root[0] += 60 * swing(t, 1) * w * s;
    }
  }
  if (m.spin) p.rot[ROOT][1] += 360 * (t * t * (3 - 2 * t)); // a whole turn
  // Hands and face on the accents; a blink late in the bar.
  bool on_acc = acc > 0.5f;
  p.hand[0] = on_acc ? m.hand_shape : 0;
  p.hand[1] = on_acc ? (m.hand_shape % 4) + 1 : 0;
  p.face = on_acc ? m.face : (t > 0.82f && t < 0.88f ? 1 : 0);
  return p;
}

// Keys of a channel sampled at every frame: the fewest keys whose straight
// lines stay within one unit of the samples.
std::vector<std::pair<int, s16>> keys_of(const std::vector<s16>& v, bool step) {
  std::vector<std::pair<int, s16>> k = {{0, v[0]}};
  int n = static_cast<int>(v.size());
  if (step) {
    // A step channel's value at frame f is that of the last key before f.
    for (int f = 1; f < n; f++)
      if (v[f] != v[f - 1]) k.push_back({f - 1, v[f]});
    if (k.back().first != n - 1) k.push_back({n - 1, v[n - 1]});
    else if (k.size() == 1) k.push_back({n - 1, v[n - 1]});
    return k;
  }
  int a = 0;
  while (a < n - 1) {
    int b = a + 1;
    for (int c = n - 1; c > a + 1; c--) {
      bool ok = true;
      for (int f = a + 1; f < c && ok; f++) {
        float lin = v[a] + static_cast<float>(v[c] - v[a]) * (f - a) / (c - a);
        ok = std::fabs(lin - v[f]) <= 1.0f;
      }
      if (ok) {
        b = c;
        break;
      }
    }
    k.push_back({b, v[b]});
    a = b;
  }
  return k;
}

void put_wave(std::vector<u8>* out, u8 kind, const std::vector<s16>& samples, bool step) {
  out->push_back(kind);
  out->push_back(0);
  out->push_back(0);
  out->push_back(0);
  le_append16(out, 0); // shift
  le_append16(out, 4); // block 0 starts at the first key
  for (auto [t, d] : keys_of(samples, step)) {
    le_append16(out, static_cast<u16>(t));
    le_append16(out, static_cast<u16>(d));
  }
}

s16 units(float deg) { return static_cast<s16>(std::lround(deg * k_deg)); }

std::vector<u8> motion_bytes(const Motion& m) {
  std::vector<Pose> poses;
  for (int f = 0; f < k_frames; f++) poses.push_back(pose_at(m, static_cast<float>(f) / (k_frames - 1)));
  std::vector<u8> out;
  le_append32(&out, 0);
  le_append16(&out, 17);
  le_append16(&out, k_frames - 1);
  le_append32(&out, MOT_MOTION_HEADER);
  size_t table = out.size();
  out.resize(out.size() + 4 * 17);
  for (int q = 0; q < 17; q++) {
    le_put32(&out[table + 4 * q], static_cast<u32>(out.size()));
    size_t part = out.size();
    bool trans = q == ROOT;
    bool change = q == HAND_L || q == HAND_R || q == HEAD;
    u32 nbwave = 3 + (trans ? 3 : 0) + (change ? 1 : 0);
    out.push_back(static_cast<u8>(q));
    out.push_back(0);
    out.push_back(trans ? 1 : 0);
    out.push_back(0);
    le_append32(&out, nbwave);
    le_append32(&out, MOT_PART_HEADER);
    size_t waves = out.size();
    out.resize(out.size() + 4 * (nbwave + 1));
    u32 w = 0;
    auto wave = [&](u8 kind, const std::vector<s16>& samples, bool step) {
      le_put32(&out[waves + 4 * w++], static_cast<u32>(out.size() - part));
      put_wave(&out, kind, samples, step);
    };
    for (int axis = 0; axis < 3; axis++) {
      std::vector<s16> v;
      // Mirrored in z as the models are: the angles about x and y change sign.
      for (const Pose& p : poses) v.push_back(units(axis < 2 ? -p.rot[q][axis] : p.rot[q][axis]));
      wave(MOT_ROTATE, v, false);
    }
    if (trans)
      for (int axis = 0; axis < 3; axis++) {
        std::vector<s16> v;
        for (const Pose& p : poses) v.push_back(static_cast<s16>(std::lround(axis == 2 ? -p.root[axis] : p.root[axis])));
        wave(MOT_TRANS, v, false);
      }
    if (change) {
      std::vector<s16> v;
      for (const Pose& p : poses) v.push_back(static_cast<s16>(q == HEAD ? p.face : p.hand[q == HAND_L ? 0 : 1]));
      wave(MOT_MODEL, v, true);
    }
  }
  le_put32(&out[0], static_cast<u32>(out.size()));
  return out;
}

bool read_styles(const std::string& path, std::map<std::string, Style>* out, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot read";
    return false;
  }
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    n++;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ws(line);
    std::string dance;
    Style s;
    if (!(ws >> dance >> s.name >> s.seed >> s.energy) || s.energy <= 0 || s.energy > 2) {
      *error = path + ":" + std::to_string(n) + ": expected DANCE STYLE SEED ENERGY";
      return false;
    }
    (*out)[dance] = s;
  }
  return true;
}

// The letters a dance's chains name, in order.
std::string letters_of(const char* dance) {
  std::string l;
  for (const MotsetChain& c : motset_dance_con)
    if (std::string(c.name) == dance)
      for (const char* t : c.tail)
        for (const char* p = t; *p; p++)
          if (l.find(*p) == std::string::npos) l += *p;
  return l;
}

} // namespace

std::vector<u8> doll_motion_set(int set, const std::string& dances_path, std::string* error) {
  std::map<std::string, Style> styles;
  if (!read_styles(dances_path, &styles, error)) return {};
  std::vector<u8> out(4 * MOT_DANCES, 0);
  for (int col = 0; col < 5; col++) {
    std::string dance = motset_dset[set][col];
    if (!styles.count(dance)) {
      *error = dances_path + ": no line for " + dance;
      return {};
    }
    const Style& st = styles[dance];
    int index = -1;
    for (int i = 0; i < MOT_DANCES; i++)
      if (dance == motset_dance_name[i]) index = i;
    std::vector<std::string> names;
    if (col == 0)
      for (const char* n : motset_normal_name) names.push_back(n);
    else
      for (char l : letters_of(dance.c_str())) names.push_back(dance + l);
    // The directory: header, entries, names (16 bytes each), motions.
    u32 dir = static_cast<u32>(out.size());
    le_put32(&out[4 * index], dir);
    out.push_back('M');
    out.push_back('D');
    le_append16(&out, static_cast<u16>(names.size()));
    le_append32(&out, 0);
    size_t entries = out.size();
    out.resize(out.size() + MOT_DIR_ENTRY * names.size());
    for (size_t i = 0; i < names.size(); i++) {
      le_put32(&out[entries + MOT_DIR_ENTRY * i], static_cast<u32>(out.size()) - dir);
      std::string n = names[i];
      n.resize(16, '\0');
      out.insert(out.end(), n.begin(), n.end());
    }
    for (size_t i = 0; i < names.size(); i++) {
      le_put32(&out[entries + MOT_DIR_ENTRY * i + 4], static_cast<u32>(out.size()) - dir);
      Motion m = plan(col == 0 ? "groove" : st.name, st.energy, st.seed * 131u + static_cast<u32>(i) * 17u +
                                                                  static_cast<u32>(set) * (col == 0 ? 1u : 0u));
      if (col == 0 && i == 0) m.moves[0] = m.moves[1] = m.moves[2] = 0; // the opening: a plain groove
      std::vector<u8> mb = motion_bytes(m);
      out.insert(out.end(), mb.begin(), mb.end());
    }
  }
  const char* why = nullptr;
  if (!motset_check(out.data(), static_cast<u32>(out.size()), &why)) {
    *error = "motion set " + std::to_string(set) + ": " + why;
    return {};
  }
  return out;
}
