// The content tools' signal-processing kit: generators, band-limited
// oscillators, envelopes, filters, saturation, the reverb's comb and
// all-pass tank, and the song mixer's stereo bus. Two synthesisers use it:
// the song synthesiser (tools/songs: float samples at 44.1 kHz, the syn_
// pieces) and the sound bank's synthesiser (tools/audio: double samples at
// any rate). What both use is written once, as a template over the sample
// type; where each uses its own form (a filter, a generator, an envelope)
// the kit keeps both, so every sound the build makes stays the same to the
// bit. Everything is deterministic for a given seed; nothing allocates
// except the reverb tank and the bus.
#pragma once

#include "platform/types.h"

#include <cmath>  // sinf, tanf, expf, powf
#include <vector> // delay lines, bus channels

constexpr int SYN_RATE = 44100;
constexpr float SYN_PI = 3.14159265358979f;
constexpr float SYN_TWO_PI = 6.28318530717959f;

// xorshift64* generator: the composer's and the noise sources' randomness.
struct SynRng {
  u64 s;
};

inline void syn_rng_seed(SynRng* r, u64 seed) {
  r->s = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
  if (r->s == 0) r->s = 1;
}
inline u32 syn_rng_next(SynRng* r) {
  r->s ^= r->s >> 12;
  r->s ^= r->s << 25;
  r->s ^= r->s >> 27;
  return static_cast<u32>((r->s * 0x2545F4914F6CDD1Dull) >> 32);
}
// Uniform in [0, 1).
inline float syn_rng_unit(SynRng* r) { return static_cast<float>(syn_rng_next(r) >> 8) * (1.0f / 16777216.0f); }
// Uniform in [-1, 1).
inline float syn_rng_bi(SynRng* r) { return syn_rng_unit(r) * 2.0f - 1.0f; }
// Uniform integer in [0, n).
inline int syn_rng_int(SynRng* r, int n) { return n <= 1 ? 0 : static_cast<int>(syn_rng_next(r) % static_cast<u32>(n)); }
// True with probability p.
inline bool syn_rng_chance(SynRng* r, float p) { return syn_rng_unit(r) < p; }

inline float syn_midi_hz(float note) { return 440.0f * powf(2.0f, (note - 69.0f) / 12.0f); }
inline float syn_db(float db) { return powf(10.0f, db / 20.0f); }

// PolyBLEP residual that rounds off a unit step at phase 0 (t in [0, 1)).
template <typename T> inline T syn_blep(T t, T dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - T(1);
  }
  if (t > T(1) - dt) {
    t = (t - T(1)) / dt;
    return t * t + t + t + T(1);
  }
  return T(0);
}

// Band-limited sawtooth from a phase in [0, 1) and its increment.
template <typename T> inline T syn_saw(T ph, T dt) { return T(2) * ph - T(1) - syn_blep(ph, dt); }

// Band-limited pulse of width pw (its mean is 2 pw - 1).
template <typename T> inline T syn_pulse(T ph, T dt, T pw) {
  T v = ph < pw ? T(1) : T(-1);
  v += syn_blep(ph, dt);
  T t2 = ph - pw;
  if (t2 < T(0)) t2 += T(1);
  v -= syn_blep(t2, dt);
  return v;
}

// Sine of a phase in cycles, from a table with linear interpolation
// (error below 2e-6): the voices' sines are their hottest spot.
constexpr int SYN_SIN_SIZE = 2048;
struct SynSinTable {
  float v[SYN_SIN_SIZE + 1];
  SynSinTable() {
    for (int i = 0; i <= SYN_SIN_SIZE; i++) v[i] = sinf(SYN_TWO_PI * static_cast<float>(i) / SYN_SIN_SIZE);
  }
};
inline float syn_sin1(float cycles) {
  static const SynSinTable t;
  float x = (cycles - floorf(cycles)) * SYN_SIN_SIZE;
  int i = static_cast<int>(x);
  if (i >= SYN_SIN_SIZE) i = SYN_SIN_SIZE - 1;
  float f = x - static_cast<float>(i);
  return t.v[i] + (t.v[i + 1] - t.v[i]) * f;
}

inline float syn_tri(float ph) { return ph < 0.5f ? 4.0f * ph - 1.0f : 3.0f - 4.0f * ph; }

inline float syn_wrap(float ph) { return ph - floorf(ph); }

// Zero-delay-feedback state-variable filter (trapezoidal integration), so
// the cutoff may move without blowing up. Set the cutoff with syn_svf_set
// (a tangent: at control rate), then run it every sample.
struct SynSvf {
  float ic1, ic2;
  float a1, a2, a3, q;
};

struct SynSvfOut {
  float lp, bp, hp;
};

// q: resonance as 1/Q (2 = none, towards 0 = self-oscillation).
inline void syn_svf_set(SynSvf* f, float cutoff_hz, float q) {
  if (cutoff_hz > 0.45f * SYN_RATE) cutoff_hz = 0.45f * SYN_RATE;
  if (cutoff_hz < 10.0f) cutoff_hz = 10.0f;
  float g = tanf(SYN_PI * cutoff_hz / SYN_RATE);
  f->q = q;
  f->a1 = 1.0f / (1.0f + g * (g + q));
  f->a2 = g * f->a1;
  f->a3 = g * f->a2;
}

inline void syn_svf_init(SynSvf* f, float cutoff_hz, float q) {
  f->ic1 = f->ic2 = 0.0f;
  syn_svf_set(f, cutoff_hz, q);
}

inline SynSvfOut syn_svf_run(SynSvf* f, float x) {
  float v3 = x - f->ic2;
  float v1 = f->a1 * f->ic1 + f->a2 * v3;
  float v2 = f->ic2 + f->a2 * f->ic1 + f->a3 * v3;
  f->ic1 = 2.0f * v1 - f->ic1;
  f->ic2 = 2.0f * v2 - f->ic2;
  SynSvfOut o;
  o.lp = v2;
  o.bp = v1;
  o.hp = x - f->q * v1 - v2;
  return o;
}

// The same filter at a fixed cutoff.
typedef SynSvf SynSvfFixed;
inline void syn_svf_fixed_init(SynSvfFixed* f, float cutoff_hz, float q) { syn_svf_init(f, cutoff_hz, q); }
inline SynSvfOut syn_svf_fixed(SynSvfFixed* f, float x) { return syn_svf_run(f, x); }

// Attack-decay-sustain-release level at time t (seconds) of a note held for
// `hold` seconds; linear attack, exponential decay and release.
inline float syn_adsr(float t, float a, float d, float s, float r, float hold) {
  auto held = [&](float u) {
    if (u < a) return u / a;
    u -= a;
    return s + (1.0f - s) * expf(-u / d);
  };
  if (t < hold) return held(t);
  float lv = held(hold);
  return lv * expf(-(t - hold) / r);
}

// Soft saturation.
// A rational tanh, close enough for saturation and much cheaper.
inline float syn_tanh(float x) {
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

inline float syn_drive(float x, float amount) {
  if (amount <= 0.0f) return x;
  float k = 1.0f + amount * 4.0f;
  return syn_tanh(x * k) / syn_tanh(k);
}

// The reverb tank: eight damped feedback combs in parallel into four
// all-passes in series (Schroeder-Moorer), with the delay lengths tuned at
// 44.1 kHz. `spread` lengthens every line (a stereo pair takes 0 and 23),
// `scale` fits them to another rate.
template <typename T> struct SynComb {
  std::vector<T> buf;
  size_t at = 0;
  T store = T(0);
  T run(T in, T feedback, T damp) {
    T out = buf[at];
    store = out * (T(1) - damp) + store * damp;
    buf[at] = in + store * feedback;
    if (++at == buf.size()) at = 0;
    return out;
  }
};

template <typename T> struct SynAllpass {
  std::vector<T> buf;
  size_t at = 0;
  T run(T in) {
    T b = buf[at];
    T out = b - in;
    buf[at] = in + b * T(0.5);
    if (++at == buf.size()) at = 0;
    return out;
  }
};

constexpr int SYN_ROOM_COMBS = 8;
constexpr int SYN_ROOM_ALLPASSES = 4;
constexpr int SYN_ROOM_SPREAD = 23;

template <typename T> struct SynRoom {
  SynComb<T> comb[SYN_ROOM_COMBS];
  SynAllpass<T> all[SYN_ROOM_ALLPASSES];
  void init(int spread, double scale) {
    static const int k_comb[SYN_ROOM_COMBS] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int k_all[SYN_ROOM_ALLPASSES] = {556, 441, 341, 225};
    for (int i = 0; i < SYN_ROOM_COMBS; i++)
      comb[i] = {std::vector<T>(static_cast<size_t>((k_comb[i] + spread) * scale), T(0))};
    for (int i = 0; i < SYN_ROOM_ALLPASSES; i++)
      all[i] = {std::vector<T>(static_cast<size_t>((k_all[i] + spread) * scale), T(0))};
  }
  T run(T x, T feedback, T damp) {
    T y = T(0);
    for (SynComb<T>& c : comb) y += c.run(x, feedback, damp);
    for (SynAllpass<T>& a : all) y = a.run(y);
    return y;
  }
};

// A stereo mix bus of float samples.
struct SynBus {
  std::vector<float> l, r;
};

inline void syn_bus_init(SynBus* b, size_t frames) {
  b->l.assign(frames, 0.0f);
  b->r.assign(frames, 0.0f);
}

// The sound bank's pieces, in double precision at the sound's own rate
// (defined in dsp.cpp).

// xorshift32: uniform in [-1, 1) and [0, 1).
struct Rng {
  u32 s;
  explicit Rng(u32 seed) : s(seed ? seed : 1) {}
  u32 next_u32();
  double bipolar();
  double unit();
};

double midi_hz(double note);
// Band-limited waveforms at phase 0..1 with phase step `dt` (cycles a sample).
double osc_saw(double phase, double dt);
double osc_square(double phase, double dt, double width = 0.5); // no offset at any width
double osc_tri(double phase);
double osc_sine(double phase);

// Envelopes of time t in seconds.
double env_ar(double t, double attack, double release_start, double release);
double env_adsr(double t, double attack, double decay, double sustain, double gate, double release);
double env_decay(double t, double attack, double decay); // attack, then exp(-t/decay)

// A state-variable filter (Chamberlin, twice oversampled): low, band and
// high outputs; cutoff may move every sample.
struct Svf {
  double low = 0, band = 0;
  double run(double in, double cutoff_hz, double q, int rate, int mode); // mode 0 low, 1 band, 2 high
};
// One-pole low and high pass.
struct OnePole {
  double z = 0;
  double low(double in, double cutoff_hz, int rate);
  double high(double in, double cutoff_hz, int rate);
};
