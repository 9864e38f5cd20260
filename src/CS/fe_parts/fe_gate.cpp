// The stage-chip arithmetic of the front end and the per-player pad gates:
// a player's buttons count only once that player has entered, and his
// decide and cancel presses only from his 21st frame in the game on.
#include "src/CS/fe_parts/fe_parts.h"

#include "core/pad.h"                // pad_trigger, pad_held
#include "src/AM/q840/play/game_w.h" // chips, players

namespace {

constexpr u32 GATE_FRAMES = 21;

bool settled(int p) { return fe_player_active(p) && g_game_w.player[p].play_time >= GATE_FRAMES; }

} // namespace

int fe_stages_left(int style) {
  const G_GAME_W_& g = g_game_w;
  int left = g.start_chip + g.extra_chip - g.use_chip - g.lost_chip;
  int n;
  if (style == 2 || style == 5)
    n = left / 2;
  else if (style < 0)
    n = 1;
  else
    n = left;
  return n == 0 ? 1 : n;
}

int fe_player_active(int p) { return (p == 0 || p == 1) && g_game_w.player[p].select != 0; }

int fe_decide_trg(int p) { return settled(p) && (pad_trigger(p) & (PAD_START | PAD_CIRCLE)) ? 1 : 0; }
int fe_cancel_trg(int p) { return settled(p) && (pad_trigger(p) & PAD_CROSS) ? 1 : 0; }
int fe_right_trg(int p) { return fe_player_active(p) && (pad_trigger(p) & PAD_RIGHT) ? 1 : 0; }
int fe_left_trg(int p) { return fe_player_active(p) && (pad_trigger(p) & PAD_LEFT) ? 1 : 0; }
int fe_right_on(int p) { return fe_player_active(p) && (pad_held(p) & PAD_RIGHT) ? 1 : 0; }
int fe_left_on(int p) { return fe_player_active(p) && (pad_held(p) & PAD_LEFT) ? 1 : 0; }
