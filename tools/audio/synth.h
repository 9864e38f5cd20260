// The content tools' synthesiser kit: a sound buffer, oscillators,
// envelopes, filters, a reverb and an echo, and the finishing steps (fades,
// trimming, normalising, conversion to 16 bits). Everything is plain double
// arithmetic with a seeded generator, so a build makes the same bank every
// time.
#pragma once

#include "platform/types.h"

#include <vector> // samples

struct Sound {
  int rate = 44100;
  int channels = 1;
  std::vector<double> ch[2];
  size_t frames() const { return ch[0].size(); }
  double seconds() const { return static_cast<double>(frames()) / rate; }
};

Sound sound_make(int rate, int channels, double seconds);
// Grows the sound (with silence) to hold at least `frames` frames.
void sound_reserve(Sound* s, size_t frames);
// Mixes `src` (mono or stereo) into `dst` from frame `at` with a gain and,
// for a mono source into a stereo sound, a pan from -1 (left) to 1.
void sound_mix(Sound* dst, const Sound& src, size_t at, double gain, double pan = 0.0);

// A small deterministic generator (uniform in [-1, 1) and [0, 1)).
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
double osc_square(double phase, double dt, double width = 0.5);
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

// A stereo room (parallel combs into allpasses); `size` 0..1, `wet` gain.
void fx_reverb(Sound* s, double size, double damp, double wet);
// An echo of `time` seconds with feedback; stereo sounds ping-pong.
void fx_echo(Sound* s, double time, double feedback, double wet);
// Soft saturation on every sample: tanh(drive x) / tanh(drive).
void fx_saturate(Sound* s, double drive);

void sound_fade(Sound* s, double in_seconds, double out_seconds);
// Drops leading and trailing frames below `threshold` (keeping `pad` seconds).
void sound_trim(Sound* s, double threshold, double pad);
// Scales so the peak lies at `peak_db` below full scale.
void sound_normalise(Sound* s, double peak_db);
// Loudness as the RMS of every channel in dB of full scale, and a gain.
double sound_rms_db(const Sound& s);
void sound_gain_db(Sound* s, double db);
// Removes a DC offset: a 20 Hz high pass (one-shot sounds), or the mean
// (loops, where a filter's start would leave a seam).
void fx_dc_block(Sound* s);
void fx_remove_mean(Sound* s);
// A smooth gain riding down loud parts (speech, crowds): `amount` 0..1.
void fx_level(Sound* s, double amount);
// One channel as 16-bit PCM (rounded, clipped).
std::vector<s16> sound_pcm(const Sound& s, int channel);
// Resamples to `rate` (windowed sinc).
Sound sound_resample(const Sound& s, int rate);
