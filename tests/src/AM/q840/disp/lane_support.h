// The lanes' test fixture: a clean frame (main memory, packet channels,
// primitive objects and layers, the lane palette's buffer), empty play
// records, and a small chart writer that puts arrow rows into a player's
// records.
#pragma once

#include "src/AM/q840/disp/lane.h"
#include "src/AM/q840/disp/lane_int.h"

#include "render/draw_buf.h" // g_draw_w

#include <gtest/gtest.h>

// Clears the world the lanes read and draw into; player 1 plays single.
void lane_world_reset();

// Appends an arrow row to player p's chart: the panels of `mask`, each a
// freeze of `length` (1/256 beat) when non-zero; returns its record. The
// chart always ends with an END record after the last row.
int lane_chart_row(int p, s32 beat, u32 mask, u32 length = 0);

class LaneTest : public testing::Test {
 protected:
  void SetUp() override { lane_world_reset(); }
};
