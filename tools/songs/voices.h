// The synthesiser's instruments (tools/songs/voices.cpp) and its mixer
// (tools/songs/synth.cpp).
#pragma once

#include "tools/dsp/dsp.h"
#include "tools/songs/song.h"

// Renders one drum hit into l and r (at most cap samples); returns its length.
long voice_drum(int drum, const Kit& kit, float vel, SynRng* rng, float* l, float* r, long cap);

// Renders one tonal note: held for hold_s seconds, then released. A
// from_pitch above 0 glides from that note. Returns its length in samples.
long voice_note(const Patch& p, float pitch, float from_pitch, float hold_s, float vel, SynRng* rng, float* l,
                float* r, long cap);

// Renders a whole score on its tempo map into 44.1 kHz stereo samples,
// mastered: mixed, side-chained, reverberated, limited and normalised to
// a peak of `peak` (0..1). The length is the END mark's time plus a short
// tail.
// Peak level of every rendered song: -1.5 dBFS, headroom for the ADPCM round trip.
constexpr float SONG_PEAK = 0.84f;

// The level of a mix's loud stretches: the RMS of both channels in the
// half-second window at the 80th percentile of all windows.
double loud_rms(const SynBus& b);

// With `track_rms`, also the RMS level each track added to the mix.
void synth_render(const Score& score, const TempoMap& map, float peak, std::vector<s16>* left,
                  std::vector<s16>* right, std::vector<float>* track_rms = nullptr);
