// Stand-ins for the 3D dancers the play scene draws behind the lanes until
// the dancers are built: they draw nothing.
#include "src/AM/q840/disp/lane.h"

void ps2dancerSetAllPlayCounter(s32) {}
void ps2dancerDispStep() {}
void ps2dancerBreakDataArea() {}
