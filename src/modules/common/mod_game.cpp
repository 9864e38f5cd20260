// The mini-games' shared flow (mod_game.h).
#include "src/modules/common/mod_game.h"

#include "data/savedata.h" // RequestAutoSave

namespace {

constexpr s32 BLINK_FRAMES = 20;

} // namespace

int mod_game_frame(ModGame* g, void (*start)(), void (*step)()) {
  // Back is tested before the state, so neither start nor step runs in the frame that leaves.
  if (mod_back()) return 1;
  g->timer++;
  switch (g->state) {
    case MOD_GAME_READY:
      if (mod_decide()) {
        g->state = MOD_GAME_PLAY;
        // Cleared before start runs; the first step comes in the next frame, with the timer at 1.
        g->timer = 0;
        start();
      }
      break;
    case MOD_GAME_PLAY:
      step();
      break;
    default:
      if (mod_decide()) return 1;
      break;
  }
  return 0;
}

void mod_game_over(ModGame* g, s32 score, s32* high) {
  // Only a higher score counts: equalling the high score neither changes it nor asks for a save.
  g->new_high = score > *high;
  if (g->new_high) {
    *high = score;
    RequestAutoSave = 1;
  }
  g->state = MOD_GAME_OVER;
  g->timer = 0;
}

void mod_game_end_banner(const ModBase* b, const ModGame* g, f32 y, ModColour panel, int t_end, int t_new_high,
                         int t_return) {
  mod_panel(-150, y, 300, 40, panel, 110);
  // Frames 0-19 show the end text, 20-39 the new-high text, and so on in turn.
  bool blink = g->new_high && (g->timer / BLINK_FRAMES) % 2;
  mod_text_at(0, y + 12, MOD_FONT_16, {255, 240, 80}, true, mod_text(b, blink ? t_new_high : t_end));
  mod_guide(mod_text(b, t_return));
}
