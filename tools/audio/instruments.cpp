// The instruments: small subtractive and FM voices and noise percussion.
#include "tools/audio/instruments.h"

#include <algorithm> // min, max
#include <cmath>     // sin, exp, pow

namespace {

constexpr double PI = 3.14159265358979323846;

// A mono note buffer at the sound's rate, mixed in at its time.
Sound note_buf(const Sound& s, double seconds) { return sound_make(s.rate, 1, seconds); }

void place(Sound* s, const Sound& n, double t, double gain, double pan) {
  sound_mix(s, n, static_cast<size_t>(std::max(0.0, t) * s->rate), gain, pan);
}

} // namespace

void ins_bell(Sound* s, double t, double note, double dur, double gain, double pan, double bright) {
  double len = dur + 1.2;
  Sound n = note_buf(*s, len);
  double f = midi_hz(note), pc = 0, pm = 0, pm2 = 0;
  // Sidebands past about 0.35 of the rate would fold back: high notes get
  // a gentler modulation and lose the upper partial.
  double room = 0.35 * n.rate;
  double idx_cap = std::clamp((room - 3.5 * f) / (3.0 * 3.5 * f), 0.0, 1.0);
  double upper = std::clamp((room - 8.1 * f) / (2.0 * f), 0.0, 1.0);
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    double amp = env_decay(x, 0.002, 0.25 + 0.35 * dur) * (x > dur ? std::exp(-(x - dur) / 0.15) : 1.0);
    double idx = bright * idx_cap * (1.8 * std::exp(-x / 0.08) + 0.15 + 0.25 * std::exp(-x / 0.4));
    double mod = osc_sine(pm) * idx + 0.3 * bright * upper * osc_sine(pm2) * std::exp(-x / 0.03);
    n.ch[0][i] = amp * std::sin(2 * PI * pc + mod);
    pc += f / n.rate;
    pm += 3.5 * f / n.rate;
    pm2 += 7.1 * f / n.rate;
    pc -= std::floor(pc);
    pm -= std::floor(pm);
    pm2 -= std::floor(pm2);
  }
  place(s, n, t, gain, pan);
}

void ins_epiano(Sound* s, double t, double note, double dur, double gain, double pan) {
  Sound n = note_buf(*s, dur + 0.6);
  double f = midi_hz(note), pc = 0, pm = 0;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    double amp = env_decay(x, 0.003, 0.9) * (x > dur ? std::exp(-(x - dur) / 0.12) : 1.0);
    double mod = osc_sine(pm) * (1.2 * std::exp(-x / 0.25) + 0.15);
    n.ch[0][i] = amp * (std::sin(2 * PI * pc + mod) + 0.15 * std::sin(4 * PI * pc));
    pc += f / n.rate;
    pm += f / n.rate;
    pc -= std::floor(pc);
    pm -= std::floor(pm);
  }
  place(s, n, t, gain, pan);
}

void ins_pluck(Sound* s, double t, double note, double dur, double gain, double pan, double cutoff) {
  Sound n = note_buf(*s, dur + 0.3);
  double f = midi_hz(note), p1 = 0, p2 = 0.37;
  Svf flt;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    double amp = env_decay(x, 0.002, 0.18 + 0.3 * dur) * (x > dur ? std::exp(-(x - dur) / 0.05) : 1.0);
    double dt = f / n.rate;
    double v = 0.6 * osc_saw(p1, dt) + 0.4 * osc_square(p2, dt * 1.003, 0.3);
    double cut = 200 + cutoff * std::exp(-x / 0.12);
    n.ch[0][i] = amp * flt.run(v, cut, 1.4, n.rate, 0);
    p1 += dt;
    p2 += dt * 1.003;
    p1 -= std::floor(p1);
    p2 -= std::floor(p2);
  }
  place(s, n, t, gain, pan);
}

void ins_lead(Sound* s, double t, double note, double dur, double gain, double pan) {
  Sound n = note_buf(*s, dur + 0.25);
  double f = midi_hz(note), p1 = 0, p2 = 0.5;
  Svf flt;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    double amp = env_adsr(x, 0.01, 0.15, 0.7, dur, 0.18);
    double vib = 1.0 + 0.004 * std::sin(2 * PI * 5.5 * x) * std::min(1.0, x / 0.3);
    double dt = f * vib / n.rate;
    double v = 0.5 * osc_square(p1, dt, 0.45) + 0.5 * osc_saw(p2, dt * 1.005);
    n.ch[0][i] = amp * flt.run(v, 1800 + 2200 * std::exp(-x / 0.2), 1.2, n.rate, 0);
    p1 += dt;
    p2 += dt * 1.005;
    p1 -= std::floor(p1);
    p2 -= std::floor(p2);
  }
  place(s, n, t, gain, pan);
}

void ins_bass(Sound* s, double t, double note, double dur, double gain, double cutoff) {
  Sound n = note_buf(*s, dur + 0.08);
  double f = midi_hz(note), p = 0, ps = 0;
  Svf flt;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    double amp = env_adsr(x, 0.004, 0.12, 0.75, dur, 0.05);
    double dt = f / n.rate;
    double v = osc_saw(p, dt);
    double cut = 120 + cutoff * std::exp(-x / 0.09);
    n.ch[0][i] = amp * (0.7 * flt.run(v, cut, 1.8, n.rate, 0) + 0.5 * osc_sine(ps));
    p += dt;
    ps += dt;
    p -= std::floor(p);
    ps -= std::floor(ps);
  }
  place(s, n, t, gain, 0);
}

void ins_sub(Sound* s, double t, double note, double dur, double gain) {
  Sound n = note_buf(*s, dur + 0.05);
  double f = midi_hz(note), p = 0;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    n.ch[0][i] = env_adsr(x, 0.005, 0.1, 0.9, dur, 0.04) * osc_sine(p);
    p += f / n.rate;
    p -= std::floor(p);
  }
  place(s, n, t, gain, 0);
}

void ins_pad(Sound* s, double t, const double* notes, int count, double dur, double gain, double cutoff) {
  for (int k = 0; k < count; k++) {
    for (int d = 0; d < 3; d++) {
      Sound n = note_buf(*s, dur + 0.8);
      double detune = (d - 1) * 0.006;
      double f = midi_hz(notes[k]) * (1.0 + detune), p = d * 0.31;
      Svf flt;
      for (size_t i = 0; i < n.frames(); i++) {
        double x = static_cast<double>(i) / n.rate;
        double amp = env_adsr(x, 0.35, 0.5, 0.8, dur, 0.7);
        double dt = f / n.rate;
        n.ch[0][i] = amp * flt.run(osc_saw(p, dt), cutoff * (0.8 + 0.2 * std::sin(2 * PI * 0.3 * x)), 0.9, n.rate, 0);
        p += dt;
        p -= std::floor(p);
      }
      place(s, n, t, gain / (count * 1.8), (d - 1) * 0.7);
    }
  }
}

void ins_strings(Sound* s, double t, const double* notes, int count, double dur, double gain) {
  for (int k = 0; k < count; k++) {
    for (int d = 0; d < 4; d++) {
      Sound n = note_buf(*s, dur + 1.0);
      double f = midi_hz(notes[k]) * (1.0 + (d - 1.5) * 0.004), p = d * 0.23;
      Svf flt;
      for (size_t i = 0; i < n.frames(); i++) {
        double x = static_cast<double>(i) / n.rate;
        double amp = env_adsr(x, 0.25, 0.3, 0.85, dur, 0.9);
        double vib = 1.0 + 0.003 * std::sin(2 * PI * (5.0 + 0.3 * d) * x);
        double dt = f * vib / n.rate;
        n.ch[0][i] = amp * flt.run(osc_saw(p, dt), 3200, 0.8, n.rate, 0);
        p += dt;
        p -= std::floor(p);
      }
      place(s, n, t, gain / (count * 2.2), (d - 1.5) * 0.45);
    }
  }
}

void ins_brass(Sound* s, double t, double note, double dur, double gain, double pan) {
  Sound n = note_buf(*s, dur + 0.3);
  double f = midi_hz(note), p1 = 0, p2 = 0.2;
  Svf flt;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    double amp = env_adsr(x, 0.03, 0.2, 0.75, dur, 0.2);
    double dt = f / n.rate;
    double v = 0.5 * osc_saw(p1, dt) + 0.5 * osc_saw(p2, dt * 1.004);
    double cut = 500 + 3500 * std::min(1.0, x / 0.06) * (0.6 + 0.4 * std::exp(-x / 0.3));
    n.ch[0][i] = amp * flt.run(v, cut, 1.1, n.rate, 0);
    p1 += dt;
    p2 += dt * 1.004;
    p1 -= std::floor(p1);
    p2 -= std::floor(p2);
  }
  place(s, n, t, gain, pan);
}

void ins_organ(Sound* s, double t, double note, double dur, double gain, double pan) {
  Sound n = note_buf(*s, dur + 0.1);
  double f = midi_hz(note), p = 0;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    double amp = env_adsr(x, 0.01, 0.05, 0.9, dur, 0.08);
    n.ch[0][i] = amp * (osc_sine(p) + 0.5 * osc_sine(2 * p) + 0.25 * osc_sine(3 * p) + 0.12 * osc_sine(4 * p)) / 1.9;
    p += f / n.rate;
    p -= std::floor(p);
  }
  place(s, n, t, gain, pan);
}

void ins_glide(Sound* s, double t, double a, double b, double dur, double gain, double pan, bool square) {
  Sound n = note_buf(*s, dur);
  double p = 0;
  OnePole lp;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    double note = a + (b - a) * std::min(1.0, x / dur);
    double dt = midi_hz(note) / n.rate;
    double v = square ? osc_square(p, dt, 0.5) * 0.6 : osc_sine(p);
    if (square) v = lp.low(v, 4000, n.rate);
    n.ch[0][i] = env_ar(x, 0.003, dur * 0.6, dur * 0.4) * v;
    p += dt;
    p -= std::floor(p);
  }
  place(s, n, t, gain, pan);
}

void ins_kick(Sound* s, double t, double gain) {
  Sound n = note_buf(*s, 0.45);
  double p = 0;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    double f = 48 + 110 * std::exp(-x / 0.035);
    double click = std::exp(-x / 0.002) * 0.3;
    n.ch[0][i] = env_decay(x, 0.001, 0.16) * osc_sine(p) + click * osc_sine(p * 7);
    p += f / n.rate;
    p -= std::floor(p);
  }
  place(s, n, t, gain, 0);
}

void ins_snare(Sound* s, double t, double gain, double pan) {
  Sound n = note_buf(*s, 0.3);
  Rng rng(7);
  Svf flt;
  double p = 0;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    double noise = flt.run(rng.bipolar(), 3500, 0.8, n.rate, 1);
    double tone = osc_sine(p) * std::exp(-x / 0.05);
    n.ch[0][i] = env_decay(x, 0.001, 0.09) * (1.4 * noise + 0.6 * tone);
    p += (185 + 60 * std::exp(-x / 0.02)) / n.rate;
    p -= std::floor(p);
  }
  place(s, n, t, gain, pan);
}

void ins_clap(Sound* s, double t, double gain, double pan, u32 seed) {
  Sound n = note_buf(*s, 0.35);
  Rng rng(seed);
  Svf flt;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    double e = 0;
    for (int k = 0; k < 3; k++) e = std::max(e, env_decay(x - k * 0.011, 0.0005, 0.006));
    e = std::max(e, 0.6 * env_decay(x - 0.033, 0.001, 0.07));
    n.ch[0][i] = e * flt.run(rng.bipolar(), 1300, 1.5, n.rate, 1) * 2.2;
  }
  place(s, n, t, gain, pan);
}

void ins_hat(Sound* s, double t, double gain, bool open, double pan, u32 seed) {
  Sound n = note_buf(*s, open ? 0.4 : 0.08);
  Rng rng(seed);
  Svf flt;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    n.ch[0][i] = env_decay(x, 0.0005, open ? 0.12 : 0.018) * flt.run(rng.bipolar(), 7500, 0.9, n.rate, 2);
  }
  place(s, n, t, gain, pan);
}

void ins_crash(Sound* s, double t, double gain, double pan) {
  Sound n = note_buf(*s, 2.2);
  Rng rng(11);
  Svf flt;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    n.ch[0][i] = env_decay(x, 0.001, 0.6) * flt.run(rng.bipolar(), 5500, 0.7, n.rate, 2);
  }
  place(s, n, t, gain, pan);
}

void ins_shaker(Sound* s, double t, double gain, double pan, u32 seed) {
  Sound n = note_buf(*s, 0.09);
  Rng rng(seed);
  Svf flt;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    n.ch[0][i] = env_ar(x, 0.02, 0.03, 0.05) * flt.run(rng.bipolar(), 6000, 1.0, n.rate, 1);
  }
  place(s, n, t, gain, pan);
}

void ins_tom(Sound* s, double t, double note, double gain, double pan) {
  Sound n = note_buf(*s, 0.5);
  double p = 0, f0 = midi_hz(note);
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    double f = f0 * (1.0 + 0.5 * std::exp(-x / 0.04));
    n.ch[0][i] = env_decay(x, 0.001, 0.18) * osc_sine(p);
    p += f / n.rate;
    p -= std::floor(p);
  }
  place(s, n, t, gain, pan);
}

void ins_wood(Sound* s, double t, double note, double gain, double pan) {
  Sound n = note_buf(*s, 0.12);
  double p = 0, f = midi_hz(note);
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    n.ch[0][i] = env_decay(x, 0.0005, 0.025) * (osc_sine(p) + 0.4 * osc_sine(p * 2.76));
    p += f / n.rate;
    p -= std::floor(p);
  }
  place(s, n, t, gain, pan);
}

void ins_sweep(Sound* s, double t, double dur, double f0, double f1, double q, double gain, double pan, u32 seed) {
  Sound n = note_buf(*s, dur);
  Rng rng(seed);
  Svf flt;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    double k = x / dur;
    double f = f0 * std::pow(f1 / f0, k);
    double e = std::sin(PI * std::min(1.0, k)) * std::sin(PI * std::min(1.0, k));
    n.ch[0][i] = e * flt.run(rng.bipolar(), f, q, n.rate, 1);
  }
  place(s, n, t, gain, pan);
}

void ins_thump(Sound* s, double t, double hz, double dur, double gain) {
  Sound n = note_buf(*s, dur);
  double p = 0;
  for (size_t i = 0; i < n.frames(); i++) {
    double x = static_cast<double>(i) / n.rate;
    double f = hz * (0.45 + 0.55 * std::exp(-x / (dur * 0.25)));
    n.ch[0][i] = env_decay(x, 0.002, dur * 0.3) * osc_sine(p);
    p += f / n.rate;
    p -= std::floor(p);
  }
  place(s, n, t, gain, 0);
}

void ins_crowd(Sound* s, double t, double dur, double gain, double mood, double claps, u32 seed) {
  Rng rng(seed);
  // Voices: bands of noise at vowel formants, each with its own swell.
  const double formants[3][2] = {{700, 1200}, {500, 900}, {400, 2100}};
  int voices = 14;
  for (int v = 0; v < voices; v++) {
    double start = t + rng.unit() * 0.25 * dur;
    double len = dur * (0.55 + 0.4 * rng.unit());
    Sound n = note_buf(*s, len);
    Svf a, b;
    const double* fm = formants[v % 3];
    double shift = 0.85 + 0.3 * rng.unit();
    double pitch_drift = mood < 0 ? -0.35 : mood > 0 ? 0.12 : 0.0;
    for (size_t i = 0; i < n.frames(); i++) {
      double x = static_cast<double>(i) / n.rate;
      double k = x / len;
      double glide = 1.0 + pitch_drift * k;
      double e = std::pow(std::sin(PI * k), 1.5);
      double in = rng.bipolar();
      n.ch[0][i] = e * (a.run(in, fm[0] * shift * glide, 6, n.rate, 1) + 0.6 * b.run(in, fm[1] * shift * glide, 7, n.rate, 1));
    }
    place(s, n, start, gain * (mood == 0 ? 0.5 : 0.8) / std::sqrt(voices), rng.bipolar() * 0.8);
  }
  int count = static_cast<int>(claps * dur);
  for (int c = 0; c < count; c++) {
    double at = t + rng.unit() * dur * 0.85;
    double fade = 1.0 - (at - t) / dur;
    ins_clap(s, at, gain * 0.22 * (0.4 + 0.6 * rng.unit()) * fade, rng.bipolar() * 0.9, rng.next_u32());
  }
}
