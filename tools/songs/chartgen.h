// The chart generator (tools/songs/chartgen.cpp): charts seeded from the
// onsets of a composed score.
#pragma once

#include "tools/songs/chart.h"

// One chart of a style and level; `density` scales the steps every level
// takes (1 = the levels' own densities).
void chart_generate(const SongHead& h, const Score& score, int style, int level, float density, Chart* out);
// Every chart a song carries (k_chart_keys), in that order.
void chart_generate_all(const SongHead& h, const Score& score, float density, std::vector<Chart>* charts);
