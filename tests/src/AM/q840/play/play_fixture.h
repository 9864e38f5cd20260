// The play core's test fixture: it resets the game's records, sets one
// player up, loads a chart (directly or through the resident chart pack, as
// the stage start reads it) and steps frames at chosen song clock readings
// with chosen panels pressed.
#pragma once

#include "src/AM/q840/play/play.h"
#include "tests/src/AM/q840/play/chart_maker.h"

#include <gtest/gtest.h>

#include <vector>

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
