// The game record as the play and HUD tests start from it: everything
// cleared, the default options, the frame counters at 1000, the upward
// calls at their stand-ins, both players on the basic single chart with no
// edit chart, and player 1 playing a stage.
#pragma once

#include "platform/types.h"

void test_game_reset(u32 u_counter);
