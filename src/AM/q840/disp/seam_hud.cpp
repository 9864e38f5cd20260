// Stand-ins for the play HUD while it is built beside the lanes: no HUD is
// drawn, the gauge display has nothing to reset, the lives display keeps
// only the lives.
#include "src/AM/q840/disp/lane.h"

namespace {
u16 g_course_life[2][5];
}

s32 hud_lose_player = -1;
s32 hud_lose_timer = 0;

void play_hud_disp() {}
void hud_gauge_init() {}
void hud_set_course_life(int p, int lives) {
  u16* r = g_course_life[p & 1];
  r[0] = static_cast<u16>(lives);
  for (int k = 1; k < 5; k++) r[k] = 0;
}
const u16* hud_course_life_get(int p) { return g_course_life[p & 1]; }
