// Stand-in for the 3D dancers' loads until the dancers are built: no doll
// pack to decode and no dancer entered, so the stage load skips them.
#include "src/AM/q840/doll/doll.h"

void ps2dancerPdataLoadInit(u32) {}
int ps2dancerPdataLoadStep() { return 1; }
int ps2dancerGetEntryNum() { return 0; }
void ps2dancerLoadInit(u32) {}
int ps2dancerLoadStep() { return 1; }
void ps2dancerSetup() {}
void ps2dancerCameraInit(float, float, float) {}
