// What the challenge tests share: a clean game record and work, a chart of
// steps written straight into player 1's records, and the captured sound
// requests.
#pragma once

#include "src/CS/challenge/chal.h"

#include <vector>

// One step of a fixture chart: its panels (bit k panel k), its beat
// position and how many music counts off its time it was hit (MISS: not
// hit).
struct ChalStep {
  u32 panels;
  s32 beat;
  s32 error;
};
constexpr s32 CHAL_MISS = 100000;
constexpr s32 CHAL_UNJUDGED = 200000;

// Clears g_game_w, the work, the save data and the captured requests;
// player 1 plays alone.
void chal_fixture_reset();
// Writes the steps as player 1's chart (records 0.. then the END record).
void chal_fixture_chart(int player, const std::vector<ChalStep>& steps);
// Makes the versus slot's condition list the given one and plays it.
void chal_fixture_subject(const ChalJudgeItem* list);
// The sound requests since the last reset.
extern std::vector<u32> g_chal_sounds;
