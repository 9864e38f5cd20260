// Statistics of charts and songs for chartstat and the catalogue tests
// (tools/songs/chart_stat.cpp): how dense and how varied a chart is, how
// its density follows the music, and fingerprints of a song's audio by
// rhythm and by timbre for comparing songs with each other.
#pragma once

#include "tools/songs/chart.h"

#include <vector> // per-bar values

// Shares of the steps by where they fall in the beat.
enum { NOTE_QUARTER, NOTE_EIGHTH, NOTE_SIXTEENTH, NOTE_OTHER, NOTE_KINDS };

struct ChartStats {
  int steps = 0;            // rows with arrows (a jump is one step)
  double nps = 0.0;         // steps a second over the playable time
  double share[NOTE_KINDS] = {0, 0, 0, 0};
  int jumps = 0;
  int freezes = 0;
  double freeze_min = 0.0, freeze_max = 0.0, freeze_avg = 0.0; // beats
  int freeze_lengths = 0;   // distinct freeze lengths (in sixteenths)
  double gap_bars = 0.0;    // longest stretch without a step or a held freeze
  double gap_s = 0.0;
  double follow = 0.0;      // correlation of steps a bar with the music's loudness a bar
  double second_pad = 0.0;  // share of the arrows on panels 4-7
  int bar_rhythms = 0;      // distinct bar rhythms
};

// The playable bars [go bar, final-hit bar) and their steps per bar.
std::vector<int> chart_bar_steps(const SongHead& h, const Chart& c);

// `loudness` holds one value a bar of the song (any scale, e.g. dB); it
// may be empty (follow stays 0).
void chart_stats(const SongHead& h, const Chart& c, const std::vector<double>& loudness, ChartStats* out);

// The music's loudness a bar from the score alone (dB of the notes'
// summed energy), for when no audio is at hand.
std::vector<double> score_bar_loudness(const SongHead& h, const Score& sc);

// From a song's decoded 44.1 kHz audio: its level and peak, loudness a
// bar (dB RMS), the
// rhythm print (onset strength in three bands at each sixteenth of the
// bar, averaged over the song's bars, unit length) and the timbre print
// (the long-term spectrum in 24 bands, dB about its mean).
struct AudioPrint {
  double loud_db = 0.0, peak_db = 0.0; // the loud stretches' RMS (as the mastering sets it) and the peak, dBFS
  std::vector<double> bar_db;
  std::vector<double> rhythm;
  std::vector<double> timbre;
};
void audio_print(const SongHead& h, const std::vector<s16>& l, const std::vector<s16>& r, AudioPrint* out);

// 1 for the same rhythm, 0 for none shared (cosine of the prints).
double rhythm_likeness(const AudioPrint& a, const AudioPrint& b);
// RMS difference of the timbre prints in dB (0 the same spectrum).
double timbre_distance(const AudioPrint& a, const AudioPrint& b);
