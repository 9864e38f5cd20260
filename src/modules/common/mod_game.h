// The flow the mini-games share: the ready screen, the game itself, and its
// end, where the save data's high score is raised when beaten.
#pragma once

#include "src/modules/common/mod_screen.h" // ModBase, ModColour

enum { MOD_GAME_READY, MOD_GAME_PLAY, MOD_GAME_OVER };

struct ModGame {
  s32 state;
  s32 timer;    // frames in the state
  s32 new_high; // the game that ended beat the high score
};

// One frame of the flow around the game's own start and step (decide
// starts, back leaves at any time, decide leaves once the game is over): 1
// when the module is to end.
int mod_game_frame(ModGame* g, void (*start)(), void (*step)());
// The game is over with `score`; `*high` is raised to it when beaten.
void mod_game_over(ModGame* g, s32 score, s32* high);
// The end of the game: its word, or the new-high one blinking, on a panel
// at y; and the guide line.
void mod_game_end_banner(const ModBase* b, const ModGame* g, f32 y, ModColour panel, int t_end, int t_new_high,
                         int t_return);
