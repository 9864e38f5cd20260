// The instruments: small subtractive and FM voices and noise percussion.
// Each is a function of the time since the note began, played into a note
// buffer by `play` and mixed in at its time.
#include "tools/audio/instruments.h"

#include <algorithm> // min, max, clamp
#include <cmath>     // sin, exp, pow

namespace {

// Adds single notes and noise hits to a sound the caller owns. Most functions set up their
// oscillators, filters and noise as locals, then hand `play` a lambda that turns the time into the
// note into one sample. `play` fills a fresh mono buffer from that lambda and mixes it in with
// gain and pan. The lambdas change the locals they capture, so they must be called once a frame
// and in order. A buffer is usually longer than the note's `dur`, which leaves room for the fade
// after release.
constexpr double PI = 3.14159265358979323846;

// A phase in cycles; `next` gives the current phase and moves it on.
struct Phase {
  double p = 0;
  double next(double dt) {
    double v = p;
    p += dt;
    // Wrapping keeps the phase from growing over a long note and losing precision: 0.9 moved on by
    // 0.25 becomes 0.15.
    p -= std::floor(p);
    return v;
  }
};

// Renders `seconds` of voice(x) (x the time into the note) and mixes it in.
template <typename F> void play(Sound* s, double t, double seconds, double gain, double pan, F voice) {
  Sound n = sound_make(s->rate, 1, seconds);
  // The time comes from the frame index, not from a running sum, so rounding errors do not build
  // up.
  for (size_t i = 0; i < n.frames(); i++) n.ch[0][i] = voice(static_cast<double>(i) / n.rate);
  // A negative start is moved to 0, so the note is shifted and not cut. A start of 0.5 s at a rate
  // of 32000 is frame 16000.
  sound_mix(s, n, static_cast<size_t>(std::max(0.0, t) * s->rate), gain, pan);
}

// A note's tail after it is let go at `dur`: an exponential fade.
double tail(double x, double dur, double fade) { return x > dur ? std::exp(-(x - dur) / fade) : 1.0; }

} // namespace

void ins_bell(Sound* s, double t, double note, double dur, double gain, double pan, double bright) {
  double f = midi_hz(note), rate = s->rate;
  // Sidebands past about 0.35 of the rate would fold back: high notes get
  // a gentler modulation and lose the upper partial.
  double room = 0.35 * rate;
  // At a rate of 32000 `room` is 11200 Hz. Notes up to 800 Hz keep the full index, 1000 Hz gets
  // about 0.73 of it, and from 3200 Hz up the modulation is gone.
  double idx_cap = std::clamp((room - 3.5 * f) / (3.0 * 3.5 * f), 0.0, 1.0);
  // The upper partial fades sooner: at 1200 Hz and a rate of 32000 it has about 0.62 of its
  // strength, and it is silent above about 1383 Hz.
  double upper = std::clamp((room - 8.1 * f) / (2.0 * f), 0.0, 1.0);
  Phase pc, pm, pm2;
  play(s, t, dur + 1.2, gain, pan, [&](double x) {
    double amp = env_decay(x, 0.002, 0.25 + 0.35 * dur) * tail(x, dur, 0.15);
    // The index starts at 1.7 and settles towards 0.15 (before `bright` and the cap), so the
    // strike is rich and the ring is nearly a pure tone.
    double idx = bright * idx_cap * (1.3 * std::exp(-x / 0.08) + 0.15 + 0.25 * std::exp(-x / 0.4));
    double mod = osc_sine(pm.next(3.5 * f / rate)) * idx +
                 0.15 * bright * upper * osc_sine(pm2.next(7.1 * f / rate)) * std::exp(-x / 0.03);
    return amp * std::sin(2 * PI * pc.next(f / rate) + mod);
  });
}

void ins_epiano(Sound* s, double t, double note, double dur, double gain, double pan) {
  double f = midi_hz(note), rate = s->rate;
  Phase pc, pm;
  play(s, t, dur + 0.6, gain, pan, [&](double x) {
    double amp = env_decay(x, 0.003, 0.9) * tail(x, dur, 0.12);
    // The modulator runs at the carrier's own frequency, which keeps the sidebands on harmonics of
    // the note. The index falls from 1.35 towards 0.15.
    double mod = osc_sine(pm.next(f / rate)) * (1.2 * std::exp(-x / 0.25) + 0.15);
    double c = pc.next(f / rate);
    return amp * (std::sin(2 * PI * c + mod) + 0.15 * std::sin(4 * PI * c));
  });
}

void ins_pluck(Sound* s, double t, double note, double dur, double gain, double pan, double cutoff) {
  double dt = midi_hz(note) / s->rate;
  // The second oscillator starts 0.37 of a cycle ahead, so the two waves do not begin in step.
  Phase p1, p2{0.37};
  Svf flt;
  play(s, t, dur + 0.3, gain, pan, [&](double x) {
    double amp = env_decay(x, 0.002, 0.18 + 0.3 * dur) * tail(x, dur, 0.05);
    double v = 0.6 * osc_saw(p1.next(dt), dt) + 0.4 * osc_square(p2.next(dt * 1.003), dt * 1.003, 0.3);
    // With the default cutoff of 3000 the filter opens at 3200 Hz, is near 1300 Hz after 0.12 s
    // and closes towards 200 Hz.
    return amp * flt.run(v, 200 + cutoff * std::exp(-x / 0.12), 1.4, s->rate, 0);
  });
}

void ins_lead(Sound* s, double t, double note, double dur, double gain, double pan) {
  double f = midi_hz(note);
  Phase p1, p2{0.5};
  Svf flt;
  play(s, t, dur + 0.25, gain, pan, [&](double x) {
    double amp = env_adsr(x, 0.01, 0.15, 0.7, dur, 0.18);
    // Vibrato at 5.5 Hz moves the pitch by 0.4 percent, about 7 cents, and grows over the first
    // 0.3 s, so short notes stay nearly steady.
    double vib = 1.0 + 0.004 * std::sin(2 * PI * 5.5 * x) * std::min(1.0, x / 0.3);
    double dt = f * vib / s->rate;
    double v = 0.5 * osc_square(p1.next(dt), dt, 0.45) + 0.5 * osc_saw(p2.next(dt * 1.005), dt * 1.005);
    return amp * flt.run(v, 1800 + 2200 * std::exp(-x / 0.2), 1.2, s->rate, 0);
  });
}

void ins_bass(Sound* s, double t, double note, double dur, double gain, double cutoff) {
  double dt = midi_hz(note) / s->rate;
  Phase p, ps;
  Svf flt;
  play(s, t, dur + 0.08, gain, 0, [&](double x) {
    double amp = env_adsr(x, 0.004, 0.12, 0.75, dur, 0.05);
    double saw = osc_saw(p.next(dt), dt);
    // The sine bypasses the filter, so the fundamental stays present while the saw's cutoff falls
    // towards 120 Hz.
    return amp * (0.7 * flt.run(saw, 120 + cutoff * std::exp(-x / 0.09), 1.8, s->rate, 0) + 0.5 * osc_sine(ps.next(dt)));
  });
}

void ins_sub(Sound* s, double t, double note, double dur, double gain) {
  double dt = midi_hz(note) / s->rate;
  Phase p;
  play(s, t, dur + 0.05, gain, 0, [&](double x) { return env_adsr(x, 0.005, 0.1, 0.9, dur, 0.04) * osc_sine(p.next(dt)); });
}

// Detuned saws through a low pass, spread across the stereo field.
void ins_pad(Sound* s, double t, const double* notes, int count, double dur, double gain, double cutoff) {
  for (int k = 0; k < count; k++) {
    for (int d = 0; d < 3; d++) {
      // The three layers sit 0.6 percent below, on and above the note, panned -0.7, 0 and 0.7.
      // Dividing the gain by `count` stops a bigger chord from being louder: three notes give gain
      // / 5.4 a layer.
      double dt = midi_hz(notes[k]) * (1.0 + (d - 1) * 0.006) / s->rate;
      Phase p{d * 0.31};
      Svf flt;
      play(s, t, dur + 0.8, gain / (count * 1.8), (d - 1) * 0.7, [&](double x) {
        double amp = env_adsr(x, 0.35, 0.5, 0.8, dur, 0.7);
        // The cutoff sways between 0.6 and 1.0 of `cutoff` about every 3.3 s, so 2200 moves
        // between 1320 and 2200 Hz.
        return amp * flt.run(osc_saw(p.next(dt), dt), cutoff * (0.8 + 0.2 * std::sin(2 * PI * 0.3 * x)), 0.9, s->rate, 0);
      });
    }
  }
}

void ins_strings(Sound* s, double t, const double* notes, int count, double dur, double gain) {
  for (int k = 0; k < count; k++) {
    for (int d = 0; d < 4; d++) {
      // Offsets of -1.5, -0.5, 0.5 and 1.5 steps put no layer exactly on the note; the outer ones
      // are 0.6 percent away.
      double f = midi_hz(notes[k]) * (1.0 + (d - 1.5) * 0.004);
      Phase p{d * 0.23};
      Svf flt;
      play(s, t, dur + 1.0, gain / (count * 2.2), (d - 1.5) * 0.45, [&](double x) {
        double amp = env_adsr(x, 0.25, 0.3, 0.85, dur, 0.9);
        // The vibrato runs from 5.0 to 5.9 Hz across the layers, so they drift against each other
        // and do not swing as one.
        double dt = f * (1.0 + 0.003 * std::sin(2 * PI * (5.0 + 0.3 * d) * x)) / s->rate;
        return amp * flt.run(osc_saw(p.next(dt), dt), 3200, 0.8, s->rate, 0);
      });
    }
  }
}

void ins_brass(Sound* s, double t, double note, double dur, double gain, double pan) {
  double dt = midi_hz(note) / s->rate;
  Phase p1, p2{0.2};
  Svf flt;
  play(s, t, dur + 0.3, gain, pan, [&](double x) {
    double amp = env_adsr(x, 0.03, 0.2, 0.75, dur, 0.2);
    double v = 0.5 * osc_saw(p1.next(dt), dt) + 0.5 * osc_saw(p2.next(dt * 1.004), dt * 1.004);
    // The cutoff climbs from 500 Hz to about 3750 Hz in 0.06 s, then settles near 2600 Hz: the
    // tone opens after the attack.
    double cut = 500 + 3500 * std::min(1.0, x / 0.06) * (0.6 + 0.4 * std::exp(-x / 0.3));
    return amp * flt.run(v, cut, 1.1, s->rate, 0);
  });
}

void ins_organ(Sound* s, double t, double note, double dur, double gain, double pan) {
  double dt = midi_hz(note) / s->rate;
  Phase p;
  play(s, t, dur + 0.1, gain, pan, [&](double x) {
    double c = p.next(dt);
    // Whole multiples of the wrapped phase stay continuous where it wraps. The weights add up to
    // 1.87, so dividing by 1.9 keeps the sum just under 1.
    double v = osc_sine(c) + 0.5 * osc_sine(2 * c) + 0.25 * osc_sine(3 * c) + 0.12 * osc_sine(4 * c);
    return env_adsr(x, 0.01, 0.05, 0.9, dur, 0.08) * v / 1.9;
  });
}

void ins_glide(Sound* s, double t, double a, double b, double dur, double gain, double pan, bool square) {
  Phase p;
  OnePole lp1, lp2;
  play(s, t, dur, gain, pan, [&](double x) {
    // The glide is even in semitones, not in Hz: from 60 to 72 it passes 66 halfway through `dur`.
    double dt = midi_hz(a + (b - a) * std::min(1.0, x / dur)) / s->rate;
    double c = p.next(dt);
    // A square softened by two poles: a buzz, not a rasp.
    double v = square ? lp2.low(lp1.low(osc_square(c, dt, 0.5) * 0.6, 2800, s->rate), 2800, s->rate) : osc_sine(c);
    return env_ar(x, 0.003, dur * 0.6, dur * 0.4) * v;
  });
}

void ins_kick(Sound* s, double t, double gain) {
  Phase p;
  play(s, t, 0.45, gain, 0, [&](double x) {
    // The pitch drops from 158 Hz towards 48 Hz. The added seventh harmonic dies within a few
    // milliseconds and serves as the beater's click.
    double c = p.next((48 + 110 * std::exp(-x / 0.035)) / s->rate);
    return env_decay(x, 0.001, 0.16) * osc_sine(c) + 0.3 * std::exp(-x / 0.002) * osc_sine(c * 7);
  });
}

void ins_snare(Sound* s, double t, double gain, double pan) {
  Rng rng(7);
  Svf flt;
  Phase p;
  play(s, t, 0.3, gain, pan, [&](double x) {
    double noise = flt.run(rng.bipolar(), 3500, 0.8, s->rate, 1);
    double tone = osc_sine(p.next((185 + 60 * std::exp(-x / 0.02)) / s->rate)) * std::exp(-x / 0.05);
    return env_decay(x, 0.001, 0.09) * (1.4 * noise + 0.6 * tone);
  });
}

void ins_clap(Sound* s, double t, double gain, double pan, u32 seed) {
  Rng rng(seed);
  Svf flt;
  play(s, t, 0.35, gain, pan, [&](double x) {
    double e = 0;
    // Three short bursts 11 ms apart, then a longer one at 33 ms. Taking the maximum instead of
    // the sum keeps overlapping bursts from piling up.
    for (int k = 0; k < 3; k++) e = std::max(e, env_decay(x - k * 0.011, 0.0005, 0.006));
    e = std::max(e, 0.6 * env_decay(x - 0.033, 0.001, 0.07));
    return e * flt.run(rng.bipolar(), 1300, 1.5, s->rate, 1) * 2.2;
  });
}

// Filtered noise through an envelope: hats, crashes, shakers.
void noise_hit(Sound* s, double t, double len, double gain, double pan, u32 seed, double cutoff, double q, int mode,
               double attack, double decay) {
  // The noise depends on `seed` alone, so equal arguments repeat the same hit; callers vary the
  // seed to avoid that.
  Rng rng(seed);
  Svf flt;
  play(s, t, len, gain, pan, [&](double x) { return env_decay(x, attack, decay) * flt.run(rng.bipolar(), cutoff, q, s->rate, mode); });
}

void ins_hat(Sound* s, double t, double gain, bool open, double pan, u32 seed) {
  noise_hit(s, t, open ? 0.4 : 0.08, gain, pan, seed, 7500, 0.9, 2, 0.0005, open ? 0.12 : 0.018);
}

void ins_crash(Sound* s, double t, double gain, double pan) { noise_hit(s, t, 2.2, gain, pan, 11, 5500, 0.7, 2, 0.001, 0.6); }

void ins_shaker(Sound* s, double t, double gain, double pan, u32 seed) {
  noise_hit(s, t, 0.09, gain, pan, seed, 6000, 1.0, 1, 0.02, 0.025);
}

void ins_tom(Sound* s, double t, double note, double gain, double pan) {
  double f0 = midi_hz(note);
  Phase p;
  play(s, t, 0.5, gain, pan, [&](double x) {
    return env_decay(x, 0.001, 0.18) * osc_sine(p.next(f0 * (1.0 + 0.5 * std::exp(-x / 0.04)) / s->rate));
  });
}

void ins_wood(Sound* s, double t, double note, double gain, double pan) {
  double dt = midi_hz(note) / s->rate;
  Phase p;
  play(s, t, 0.12, gain, pan, [&](double x) {
    double c = p.next(dt);
    return env_decay(x, 0.0005, 0.025) * (osc_sine(c) + 0.4 * osc_sine(c * 2.76));
  });
}

void ins_sweep(Sound* s, double t, double dur, double f0, double f1, double q, double gain, double pan, u32 seed) {
  Rng rng(seed);
  Svf flt;
  play(s, t, dur, gain, pan, [&](double x) {
    double k = std::min(1.0, x / dur);
    // The squared sine is 0 at both ends and 1 in the middle, so the sweep starts and stops
    // without a click.
    double e = std::sin(PI * k) * std::sin(PI * k);
    // The centre moves by equal ratios, from 200 to 3200 Hz through 800 at the midpoint, so both
    // frequencies must be above 0.
    return e * flt.run(rng.bipolar(), f0 * std::pow(f1 / f0, k), q, s->rate, 1);
  });
}

void ins_thump(Sound* s, double t, double hz, double dur, double gain) {
  Phase p;
  play(s, t, dur, gain, 0, [&](double x) {
    // The pitch falls from `hz` towards 0.45 of it, and the times scale with `dur`, so a longer
    // thump also drops more slowly.
    return env_decay(x, 0.002, dur * 0.3) * osc_sine(p.next(hz * (0.45 + 0.55 * std::exp(-x / (dur * 0.25))) / s->rate));
  });
}

void ins_crowd(Sound* s, double t, double dur, double gain, double mood, double claps, u32 seed) {
  Rng rng(seed);
  // Voices: bands of noise at vowel formants, each with its own swell.
  const double formants[3][2] = {{700, 1200}, {500, 900}, {400, 2100}};
  const int voices = 14;
  // Groans slide down by 35 percent over a voice, cheers rise by 12 percent and murmurs hold.
  double drift = mood < 0 ? -0.35 : mood > 0 ? 0.12 : 0.0;
  for (int v = 0; v < voices; v++) {
    // A voice starts in the first quarter and lasts at most 0.95 of `dur`, so the bed can run to
    // about 1.2 of `dur`.
    double start = t + rng.unit() * 0.25 * dur;
    double len = dur * (0.55 + 0.4 * rng.unit());
    double shift = 0.85 + 0.3 * rng.unit();
    double pan = rng.bipolar() * 0.8;
    const double* fm = formants[v % 3];
    Svf a, b;
    // Independent noises add in power, so dividing by the root of the voice count keeps the
    // loudness about the same if that count changes.
    play(s, start, len, gain * (mood == 0 ? 0.5 : 0.6) / std::sqrt(voices), pan, [&](double x) {
      double k = x / len;
      double glide = 1.0 + drift * k;
      double in = rng.bipolar();
      // The base must not go negative, since `pow` would then give NaN; k has to stay between 0
      // and 1.
      return std::pow(std::sin(PI * k), 1.5) *
             (a.run(in, fm[0] * shift * glide, 6, s->rate, 1) + 0.6 * b.run(in, fm[1] * shift * glide, 7, s->rate, 1));
    });
  }
  // `claps` is a rate per second: 8 over 2.5 s gives 20, and a product below 1 gives none.
  int count = static_cast<int>(claps * dur);
  for (int c = 0; c < count; c++) {
    double at = t + rng.unit() * dur * 0.85;
    // Later claps are quieter; the last possible one, at 0.85 of `dur`, keeps 0.15 of the level.
    double fade = 1.0 - (at - t) / dur;
    ins_clap(s, at, gain * 0.3 * (0.4 + 0.6 * rng.unit()) * fade, rng.bipolar() * 0.9, rng.next_u32());
  }
}
