// The HUD and result tests' fixture: fresh game records and save data, one
// single player on a stage, the packet channels bound so that drawing has
// somewhere to go (pictures that are not loaded draw nothing), and the pad
// words of both ports set by the test.
#pragma once

#include "src/AM/q840/play/game_w.h"

#include <gtest/gtest.h>

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // One frame: the frame counters move on and the frame's packets start
  // again.
  void frame();
  // The newly pressed word of a port for the coming frames.
  void press(int port, u32 trig);

  g_each_w& p1() { return g_game_w.player[0]; }
  g_each_w& p2() { return g_game_w.player[1]; }
};
