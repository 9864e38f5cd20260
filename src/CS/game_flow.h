// The game flow as the system's spine calls it, and the other modes' boot
// hooks.
#pragma once

#include "src/CS/fe_parts/fe_parts.h" // fe_bar_show and the other front-end helpers
#include "platform/types.h"

// Power-on: what the game flow keeps from one run to the next starts again.
void game_flow_power_on();
void game_flow_init();
void game_flow_step();
// The game-mode machine on its context word (word 2 of the scene context).
void mode_flow_init(s32* ctx);
void mode_flow_step(s32* ctx);
// The game-mode state now (0..17).
int mode_flow_state();
// Game-mode state 1's update: the mode menu's result as the next mode.
int mode_menu_update(s32* ctx);
// The mode a menu result leads to, with the flags it sets (0 stays).
int mode_menu_next(int result);
// 1 when the coming arcade stage is the last one.
int fe_is_last_stage();

void train_boot();
void movie_index_build();
void onimode_boot();

void EyeSystemCreate();
void EyeSystemFunc();
void EyeSystemReset();

// The three-word record each mode reads with its own layout.
extern u32 usr_work[3];

// One row of a mode table: Init (called each frame until it returns 1 or
// more), Control and Update (once a frame), View (the drawing), a level.
struct _tag_cModeData {
  s32 (*Init)();
  s32 (*Control)();
  void (*View)();
  s32 (*Update)();
  s32 level;
};

// The opening's work, as far as the boot system-data mode uses it.
struct _tag_cOpening {
  s32 StepOpening; // the opening's own step (its mode row)
  s32 cWait;       // frames in the current mode
  s32 cRepeat[2];
  s32 Step;        // the step inside the current mode
  s32 NextMode;    // the mode the opening enters next
  s32 draw_mcwnd;  // 1: the View draws the card message window, -1: it does not
  s32 msg_id;      // the message that window shows, -1 none
};
extern _tag_cOpening* const pOpening;
// StepOpening = mode; NextMode = next when it is not 0; Step = 0.
void opening_set_next_mode(int mode, int next);
