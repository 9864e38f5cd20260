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

// The opening's work: the runner's phases, the current row and the card
// rows' words. The boot system-data mode reads and moves the first ones.
struct _tag_cOpening {
  s32 StepOpening; // runner phase: 0 resource load, 1 row start, 2 row running, 3 row change, 4 ending
  s32 cWait;       // frames in the current row
  s32 cRepeat[2];
  s32 Step;        // the step inside the current phase
  s32 NextMode;    // the row the opening enters next; 1 ends it
  s32 draw_mcwnd;  // 1: the View draws the card message window, -1: it does not
  s32 msg_id;      // the message that window shows, -1 none
  s32 Cursor[4];   // the rows' cursor words
  s32 Mode;        // the current row
  s32 bDraw;       // 1 while the row's View is called
  s32 Step2;       // sub-step of the resource loads and the card rows (255 finished)
  s32 init_ok;     // 1 once the row's Init has succeeded
  const _tag_cModeData* mode_data_table;
  const _tag_cModeData* mode_data;
  u32 pack_addr[2];  // the decoded logo pictures: address
  u32 pack_size[2];  // and size
  s32 mc_counter;    // frames of the card rows
  s32 is_edit_folder_load_disp; // 0 none, 1 load caption, 2 caption and missing-library text
  s32 mc_ret_init, mc_ret;
  s32 mc_type, mc_free, mc_format;
  s32 mc_cmd, mc_result;
};
extern _tag_cOpening* const pOpening;
// StepOpening = mode; NextMode = next when it is not 0; Step = 0.
void opening_set_next_mode(int mode, int next);
