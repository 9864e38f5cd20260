// The card-save scene that runs after a game or a mode ends: its
// preparation, the workout-data save mode and the system-data save mode.
// It writes the system data only when auto-save is on and the data
// changed, and the workout records that changed.
#pragma once

#include "platform/types.h"
#include "src/CS/game_flow.h" // _tag_cModeData

void mcsave_scene_init();
int mcsave_scene_step(); // 1 when done
void mcsave_scene_end();
// Sets the scene's state and, when next_mode is not 0, the mode it
// switches to next (1: finish).
void mcsave_scene_set_mode(int state, int next_mode);
// The scene's decisions and its message, for its modes.
int mcsave_scene_save_system();
int mcsave_scene_save_workout();
void mcsave_scene_set_message(int id, int show);
extern const _tag_cModeData mcsave_mode_table[4];
