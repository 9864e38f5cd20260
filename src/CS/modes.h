// The entry points of the game modes and scenes that the game-mode machine
// and the front end run (challenge, mini-games, training, edit, the attract
// loop, the character select, the demonstration play and the instructor
// animation read), and the game flow's own scenes and services: the mode
// menu and its transitions (mode_menu.cpp, screen_trans.cpp), the staff
// roll, the fade object, the end picture, the colour-table upload and the
// sound-error word (scene_svc.cpp).
#pragma once

#include "data/diet.h"   // diet_reset_all, diet_res_load_step
#include "data/info.h"   // IsNewInfoAtLeastOne
#include "data/minfo.h"  // minfo_banner_register_msel
#include "data/unlock.h" // minfo_menu_hook, minfo_menu_work_clear
#include "platform/types.h"

// The mode menu.
void mode_menu_init();
int mode_menu_step(); // the chosen result 1..13 once the exit has run, else 0
void mode_menu_term();
// Frames since the choice (0..86), and frames without a cursor move.
int mode_menu_exit_count();
int mode_menu_idle_count();
// The quit wipe (64 frames) and the tile dissolve (65 frames).
void quit_wipe_init();
int quit_wipe_step();
void tile_dissolve_init();
int tile_dissolve_step();
// The quit wipe's alpha of strip k (0..31) now.
int quit_wipe_strip_alpha(int k);

// The staff roll: empty in this system, over on its first update.
void csStaffRollInit();
int csStaffRollStep();
void csStaffRollFinish();

// The fade counter object of the fade scenes.
void fade_obj_reset();
void fade_obj_step();
void fade_obj_finish();
int fade_obj_level();
// The fade scenes' hooks, empty in this system.
void fade_obj_hook();
void fade_scene_enter_hook();
void fade_scene_update_hook();
void fade_scene_leave_hook();
// The game-over picture.
void end_picture_init();
void end_picture_disp();
void end_picture_leave_hook();
// A 16-bit colour table of n (at most 260) entries at VRAM (x, y): entry 0
// black, the others white; handed to the (empty) image upload.
void clut_upload_mono(int x, int y, int n);
int add_one(int n);
// The sound-board error word (0 throughout in this system).
int sound_error_get();
int sound_error_poll();
int sound_error_clear();
// The banner loaders' sector steps: no sector read exists in this system
// (the banners come from the resident pack); both answer 0.
int cd_sector_read_stub();
int cd_sector_sync_stub();
// Hooks at fixed points of the flow: the play machine's start (whose
// texture reset empties the sprite registry), the special ending's leave,
// the boot.
void game_start_leave_hook();
void game_start_tex_reset();
void sp_ending_leave_hook();
void boot_hook_stub();
// Counts down up to n frame waits; stops early when the field count runs
// away from the first one by more than `limit`.
int bounded_wait(int n, int limit);

// The attract loop (game-mode state 0).
void attract_flow_init(s32* ctx);
void attract_flow_step(s32* ctx);
void attract_flow_term(s32* ctx);
// The attract loop counter while an attract scene runs, else 0.
int attract_loop_get();

// The modes of the game-mode machine that live elsewhere.
void ChallengeInit();
int ChallengeStep();
void ChallengeFinish();
void MinigameInit();
int MinigameMain();
void MinigameEnd();
void SetPreRead_MgSel();
void train_mode_init();
int train_mode_main();
void train_mode_term();
void SetPreRead_Train();
void edit_init();
int Control_Edit();
void edit_term();
void SetPreRead_Edit();
// The camera system's request word (4 stops it).
void EyeSystemRequest(int code);

// Services of the workout path, the courses and the banners that the front
// end calls (the workout's resource load is data/diet.h's).
void ps2dancerTypicalInit();
void onimode_load_tex_init();
void onimode_set_course_difficulty(int course, int difficulty);
void onimode_set_order_mode(int course, int stage);
int onimode_load_tex_step();

// The character select (front-end state 1).
void chara_select_init(void* work);
int chara_select_step(void* work);
void chara_select_finish(void* work);
// The instructor animation's read (the demonstration play itself is
// src/AM/q840/play/demo.h's).
int sysReadAnimeInit2(int player);
int sysReadAnimeWait2(int player);
