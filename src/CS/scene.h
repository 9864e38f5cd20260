// The scene machines: every screen is one state of a machine of three
// parallel tables (enter, update, leave) over a state word. All machines
// keep their state words in one run of 32-bit words, the scene context;
// each is handed a pointer into it and treats the word it points at as its
// state. The scene bodies' work area follows the state words.
//
//   word 0  the top machine's state
//   word 2  the game-mode state (0..17)
//   word 3  the attract or play machine's state
//   word 4  the front-end state, or the attract loop counter
//   word 5  the scene work area
#pragma once

#include "platform/types.h"

struct SceneMachine {
  const char* name;                           // in the console trace
  void (*const* enter)(s32* ctx, int old);    // once when the state is entered
  int (*const* update)(s32* ctx);             // each frame: the next state
  void (*const* leave)(s32* ctx, int next);   // once when the state is left
  int states;
};

// The whole run: the state words and the work area.
constexpr int SCENE_CTX_WORDS = 5;
constexpr int SCENE_WORK_BYTES = 64 * 1024;
s32* scene_ctx();
// The work area (word 5).
void* scene_work();

// Stores `first` and runs its enter (given `first` as the old state).
void scene_begin(const SceneMachine& m, s32* ctx, int first);
// The update; on a change the old state's leave, then the new one's
// enter, both while the state word still holds the old state; then the
// state word takes the new one.
void scene_step(const SceneMachine& m, s32* ctx);
// The current state's leave (given the current state).
void scene_end(const SceneMachine& m, s32* ctx);

// Empty table entries.
void scene_enter_none(s32*, int);
void scene_leave_none(s32*, int);
