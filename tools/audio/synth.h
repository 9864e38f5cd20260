// The sound bank's sound buffer and the steps over whole sounds: mixing, a
// reverb and an echo, and the finishing steps (fades, trimming,
// normalising, conversion to 16 bits), built on the oscillators, envelopes
// and filters of the signal-processing kit. Everything is plain double
// arithmetic with a seeded generator, so a build makes the same bank every
// time.
#pragma once

#include "platform/types.h"
#include "tools/dsp/dsp.h" // oscillators, envelopes, filters, generator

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
