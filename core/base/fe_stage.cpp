// The front end's stage-count test: whether the coming arcade stage is the
// last one, from the stage chips of the game. It reads only the game record,
// so it sits with it: the song lists below the front end ask it too.
#include "src/CS/game_flow.h"

#include "src/AM/q840/play/game_w.h" // g_game_w chips

int fe_is_last_stage() {
  const G_GAME_W_& g = g_game_w;
  int left = g.start_chip + g.extra_chip - g.use_chip - g.lost_chip;
  return left < 2 && g.lost_chip == 0;
}
