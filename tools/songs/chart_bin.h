// The compiled chart's writer from a song source, and a whole-item parser
// for the inspectors and the tests, over the one layout of core/chart. The
// parser checks every size and count against the item's length.
#pragma once

#include "core/chart/chart.h" // the layout
#include "tools/songs/chart.h"

#include <vector> // bytes

// The chart key of a style and level: the step chunk's param.
u16 chart_key_param(int style, int level);

// The chunk chain of a song's chart-pack item.
std::vector<u8> chart_compile(const SongSource& s);

// A parsed item, for the inspectors and the tests.
struct ParsedEvent {
  u32 beat;
  u8 group, code;
};
struct ParsedStep {
  u32 beat;
  u8 arrows;     // 0 for a freeze marker
  u16 freeze;    // the marker's word
};
struct ParsedChart {
  u16 param;
  std::vector<ParsedStep> steps;
};
struct ParsedItem {
  u16 time_base;
  std::vector<u32> tempo_beat, tempo_time;
  std::vector<ParsedEvent> events;
  std::vector<ParsedChart> charts;
};

// False with a message when the data is not a well-formed chain (sizes,
// counts, ascending beats, markers matched by freeze words, tempo map and
// event chunk present).
bool chart_parse(const u8* data, size_t size, ParsedItem* out, std::string* err);
