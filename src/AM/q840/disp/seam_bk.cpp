// Stand-ins for what the play scene draws behind the lanes until those
// parts are built: the play background, the beginner instructor animation
// and the 3D dancers draw nothing.
#include "src/AM/q840/disp/lane.h"

void play_bk_disp() {}
void back_anime_init() {}
void back_anime_step() {}
void back_anime_disp(int) {}
void ps2dancerSetAllPlayCounter(s32) {}
void ps2dancerDispStep() {}
