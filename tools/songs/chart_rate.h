// Foot ratings and groove-radar values of a chart (tools/songs/chart_rate.cpp).
//
// The radar's five values on the display's full scales:
//   voltage (max_spm, full 640): the most steps in any four beats, as steps
//     a minute at that place's tempo;
//   stream (avg_spm, full 374): steps a minute over the playable time;
//   air (avg_jpm, full 67): jumps a minute;
//   chaos (chaos_v, full 3832): off-beat steps a minute, weighted by how far
//     off the beat they fall (eighth 1, triplet 2, sixteenth 2.5) and by how
//     fast they come;
//   freeze (freez_v, full 8000): ten thousand times the share of the
//     playable beats spent holding a freeze.
// The foot rating (1-10) comes from one difficulty model of the same
// measures: the average and peak step rates, the off-beat steps, the
// jumps and the held time, so a fast dense chart rates high.
#pragma once

#include "tools/songs/chart.h"

enum { RADAR_VOLTAGE, RADAR_STREAM, RADAR_AIR, RADAR_CHAOS, RADAR_FREEZE, RADAR_COUNT };
extern const int k_radar_full[RADAR_COUNT];

struct ChartRating {
  int feet;
  int radar[RADAR_COUNT];
  int steps, jumps, freezes;
};

void chart_rate(const SongHead& h, const Chart& c, ChartRating* out);
