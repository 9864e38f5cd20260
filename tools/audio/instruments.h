// The instruments the effects and the music tracks are played on. Each
// renders one note into a sound at time `t` (seconds) with a gain and a pan
// (-1 left .. 1 right; ignored for a mono sound). Notes are MIDI numbers.
#pragma once

#include "tools/audio/synth.h" // Sound

// Pitched.
void ins_bell(Sound* s, double t, double note, double dur, double gain, double pan, double bright = 1.0);
void ins_epiano(Sound* s, double t, double note, double dur, double gain, double pan);
void ins_pluck(Sound* s, double t, double note, double dur, double gain, double pan, double cutoff = 3000);
void ins_lead(Sound* s, double t, double note, double dur, double gain, double pan);
void ins_bass(Sound* s, double t, double note, double dur, double gain, double cutoff = 900);
void ins_sub(Sound* s, double t, double note, double dur, double gain);
void ins_pad(Sound* s, double t, const double* notes, int count, double dur, double gain, double cutoff = 2200);
void ins_strings(Sound* s, double t, const double* notes, int count, double dur, double gain);
void ins_brass(Sound* s, double t, double note, double dur, double gain, double pan);
void ins_organ(Sound* s, double t, double note, double dur, double gain, double pan);
// A tone gliding from note a to b (blips, sirens), square or sine.
void ins_glide(Sound* s, double t, double a, double b, double dur, double gain, double pan, bool square);

// Percussion.
void ins_kick(Sound* s, double t, double gain);
void ins_snare(Sound* s, double t, double gain, double pan = 0);
void ins_clap(Sound* s, double t, double gain, double pan = 0, u32 seed = 1);
void ins_hat(Sound* s, double t, double gain, bool open, double pan = 0, u32 seed = 2);
void ins_crash(Sound* s, double t, double gain, double pan = 0);
void ins_shaker(Sound* s, double t, double gain, double pan = 0, u32 seed = 3);
void ins_tom(Sound* s, double t, double note, double gain, double pan = 0);
void ins_wood(Sound* s, double t, double note, double gain, double pan = 0);
// Filtered noise sweeping from f0 to f1 Hz (whooshes, swishes).
void ins_sweep(Sound* s, double t, double dur, double f0, double f1, double q, double gain, double pan = 0,
               u32 seed = 4);
// A low body thump gliding down from `hz`.
void ins_thump(Sound* s, double t, double hz, double dur, double gain);
// A crowd: a bed of voices (formant noise) with clapping; `mood` 1 cheers,
// 0 murmurs, -1 groans.
void ins_crowd(Sound* s, double t, double dur, double gain, double mood, double claps, u32 seed);
