// The 3D dancers as the save data's defaults call them.
#pragma once

#include "platform/types.h"

// Marks the starting characters available in SaveData.HideDoll.
void ps2dancerInitHide();

// The dancers' data: the doll pack decoded at `pack_addr` once a game
// (step until 1), the number of dancers entered, and each stage's dancers
// loaded at `addr` (step until 1), set up and given their camera.
void ps2dancerPdataLoadInit(u32 pack_addr);
int ps2dancerPdataLoadStep();
int ps2dancerGetEntryNum();
void ps2dancerLoadInit(u32 addr);
int ps2dancerLoadStep();
void ps2dancerSetup();
void ps2dancerCameraInit(float x, float y, float z);
