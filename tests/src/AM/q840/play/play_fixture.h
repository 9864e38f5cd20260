// What the play core's tests share: charts written with the chart format's
// own writer, and a fixture that resets the game's records, sets one player
// up, loads a chart (directly or through the resident chart pack, as the
// stage start reads it) and steps frames at chosen song clock readings with
// chosen panels pressed.
#pragma once

#include "src/AM/q840/play/play.h"

#include <gtest/gtest.h>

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

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Sets the chart up as the set-up's caller would; the chart's bytes stay
  // with the fixture.
  int set_up(const ChartMaker& m);
  // The stage start over the chart, read from the resident chart pack.
  void stage(const ChartMaker& m);
  // One frame of play at song clock `clock`, the frame counters moving on.
  int step(s32 clock);
  // Frames at the clock of music count `mc` (the counter follows it).
  int step_at_mc(s32 mc) { return step(mc + 1); }
  // The mapped panel words of a port: held and newly pressed (0-3 the
  // player's LEFT, DOWN, UP, RIGHT).
  void pads(int port, u32 held, u32 trig);
  void release_all();

  g_each_w& p1() { return g_game_w.player[0]; }
  play_w& w1() { return g_game_w.player[0].play_work; }
  sequence& rec(int i) { return g_game_w.player[0].sequence_buff[i]; }
  // The first arrow record at beat position `beat` of player p.
  int record_at(u32 beat, int p = 0);

  std::vector<u8> chart_;
};
