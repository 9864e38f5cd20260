// Charts for the play core's tests and fuzz seeds, written with the chart
// format's own writer (core/chart/chart.h).
#pragma once

#include "platform/types.h"

#include <vector>

// A chart: a tempo map, group-2 marks and step charts.
struct ChartMaker {
  struct Steps {
    u16 param;
    std::vector<u32> beats;
    std::vector<u8> entries;
    std::vector<u16> words;
    Steps& arrow(u32 beat, u8 panels);
    // A freeze marker: the last arrows of `panels` before it are held to `beat`.
    Steps& freeze(u32 beat, u8 panels);
  };
  u16 time_base = 150;
  std::vector<u32> tempo_beats, tempo_times;
  std::vector<u32> event_beats;
  std::vector<u8> event_codes; // group 2 codes
  std::vector<Steps> charts;

  // A plain chart: 16 beat units a music count (1,024 a beat over 64
  // counts) from beat 0 to the END at beat 200; begin and edit origin at 0,
  // go at beat 4, finish at beat 192; no steps yet.
  static ChartMaker plain();
  Steps& steps(u16 param = 0x0114); // single, class 1, difficulty 1
  ChartMaker& event(u32 beat, u8 code);
  std::vector<u8> bytes() const;
};

constexpr u32 BEAT = 1024;
// The plain chart's music count of a beat position.
constexpr s32 plain_mc(u32 beat) { return static_cast<s32>(beat / 16); }
