// Stand-in for the play machine until it is built: the game starts and is
// over at once, so the game-mode machine passes straight on to its save.
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/play_flow.h"

void play_flow_init(s32* ctx) {
  g_game_w.state = 29;
  ctx[0] = 17;
}

int play_flow_step(s32*) { return 1; }

void play_flow_finish(s32*) {}
