// The sound bank's double-precision pieces of the kit.
#include "tools/dsp/dsp.h"

#include <algorithm> // max, min

namespace {

// Computes the sound bank's noise, waveforms, envelopes and filters one sample at a time, with
// state held only in the generator and filter objects, so each voice or channel needs its own.
constexpr double PI = 3.14159265358979323846;

} // namespace

// State 0 would stay 0 for ever, which is why the constructor swaps it for 1.
u32 Rng::next_u32() {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}
double Rng::bipolar() { return (next_u32() >> 8) / 8388608.0 - 1.0; }
double Rng::unit() { return (next_u32() >> 8) / 16777216.0; }

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double osc_saw(double phase, double dt) { return syn_saw(phase, dt); }

// Takes away the pulse's mean: at width 0.25 that is -0.5, so the levels become 1.5 and -0.5.
double osc_square(double phase, double dt, double width) { return syn_pulse(phase, dt, width) - (2.0 * width - 1.0); }

double osc_tri(double phase) { return 1.0 - 4.0 * std::fabs(phase - 0.5); }
double osc_sine(double phase) { return std::sin(2.0 * PI * phase); }

double env_ar(double t, double attack, double release_start, double release) {
  if (t < 0) return 0;
  double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  if (t > release_start) a *= std::max(0.0, 1.0 - (t - release_start) / release);
  return a;
}

double env_adsr(double t, double attack, double decay, double sustain, double gate, double release) {
  if (t < 0) return 0;
  double v;
  if (t < attack)
    v = t / attack;
  else if (t < attack + decay)
    v = 1.0 - (1.0 - sustain) * (t - attack) / decay;
  else
    v = sustain;
  if (t > gate) {
    // Release starts from the level reached at the gate, even in mid-attack. Passing gate + 1
    // keeps the inner call out of this branch, so it recurses once.
    double at_gate = env_adsr(gate, attack, decay, sustain, gate + 1.0, release);
    v = at_gate * std::max(0.0, 1.0 - (t - gate) / release);
  }
  return v;
}

double env_decay(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

double Svf::run(double in, double cutoff_hz, double q, int rate, int mode) {
  // Each sample takes two steps, hence twice the rate; the cap holds f below about 0.74.
  double f = 2.0 * std::sin(PI * std::min(cutoff_hz, rate * 0.24) / (2.0 * rate));
  double damp = 1.0 / std::max(q, 0.5);
  double high = 0;
  for (int i = 0; i < 2; i++) {
    low += f * band;
    high = in - low - damp * band;
    band += f * high;
  }
  return mode == 0 ? low : mode == 1 ? band : high;
}

double OnePole::low(double in, double cutoff_hz, int rate) {
  double a = 1.0 - std::exp(-2.0 * PI * cutoff_hz / rate);
  z += a * (in - z);
  return z;
}

// Advances z through low, so call just one of the two per sample.
double OnePole::high(double in, double cutoff_hz, int rate) { return in - low(in, cutoff_hz, rate); }
