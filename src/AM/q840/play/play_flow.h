// The play machine: one arcade game from its first frame to its last, run
// by the game-mode machine on its game context (ctx[0] the play state,
// ctx[1] the front end's state, the scene work from ctx[2] on).
#pragma once

#include "platform/types.h"

// Enter: resets the game and enters the first state (scene code 29).
void play_flow_init(s32* ctx);
// One frame; 1 once the machine has reached its final state 17 (at once
// when a quit was asked for), else 0.
int play_flow_step(s32* ctx);
// Leave: the current state's leave, then the players' entry fields, the
// song and stage fields and the dancer flags back to their rest values.
void play_flow_finish(s32* ctx);
