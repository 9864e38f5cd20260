// What the play core and the play machine ask of the parts of the game above
// them: the play screen (lanes, HUD, the screen's start, frame and close, the
// background and the beginner animation, the result screens, the special
// ending), the front end (its machine, which runs inside the play
// machine's state 1, the game-end picture and the sound error state) and
// the game's spine (the texture-bank load).
//
// Those parts are built on the play core, so they cannot be called from it
// by name: each hands its functions in with play_seam_set when the game
// starts. Until one does, its entries are the stand-ins of play_seam.cpp:
// nothing is shown, the lane queries answer as lanes that show nothing
// would, and screens that wait for the players report that they are done.
#pragma once

#include "platform/types.h"

struct PlaySeam {
  // The play screen.
  void (*play_screen_init)();
  void (*play_screen_finish)();
  // One frame of play: background or beginner animation, dancers, lanes, HUD.
  void (*play_screen_disp)();
  // Takes the clip rectangles off primitive layers 0, 1, 3 and 4.
  void (*play_screen_clip_reset)();
  void (*play_bk_stop)();
  void (*play_anime_init)();
  void (*play_anime_step)();
  void (*play_anime_finish)();
  void (*play_anime_set_inst_mode)();
  void (*play_anime_step_inst)();
  // The song's background data: `len` bytes at `bk_data` (null: none).
  void (*stage_bk_setup)(u8* bk_data, u32 len);
  // The lanes alone, for the demonstration's own auto-player.
  void (*step_lane_init)();
  void (*step_lane_disp)();
  void (*step_lane_finish)();
  // A judgement burst (code, record) on the panels of `mask` of player p.
  void (*judge_burst_push)(int p, int record, int code, int mask);
  void (*judge_burst_push_all)(int p, int record, int code);
  // kind 2 a freeze held to the end, 3 one let go.
  void (*lane_flash_set)(int p, int mask, int kind);
  // The lowest record the lanes still show for player p.
  int (*lane_get_disp_nct)(int p);
  // Never 0: the frame step divides by it.
  int (*lane_get_scroll_speed)(int p);
  void (*marker_anime_reset)(int p);
  // The HUD.
  void (*hud_set_course_life)(int p, int lives);
  void (*hud_light_rect_clear)();
  void (*play_hud_load_disp)();
  void (*play_hud_demo_disp)(int clock);
  void (*play_hud_gauge_init)();
  // The beginner background animation.
  void (*back_anime_init)();
  void (*back_anime_set_inst_mode)();
  void (*back_anime_step)();
  void (*back_anime_disp)(int brightness);
  void (*back_anime_set_normal_anime)(int p);
  void (*back_anime_finish)();
  // The result screens and the special ending, on the scene work of the
  // play machine's context; the disp and step calls return 4 when done.
  void (*result_init)(void* work);
  int (*result_disp)(void* work);
  void (*result_reset_combo)();
  int (*course_result_disp)(void* work);
  void (*special_ending_disp_init)(void* work);
  int (*special_ending_disp_step)(void* work);
  // The front end's machine, keeping its state in ctx[1]; step returns 1
  // once the front end is done.
  void (*fe_flow_init)(s32* ctx);
  int (*fe_flow_step)(s32* ctx);
  void (*fe_flow_term)(s32* ctx);
  // The game-end picture.
  void (*end_picture_init)();
  void (*end_picture_disp)();
  // The front end: the sound error state word, its poll and its clear.
  int (*sound_error_get)();
  void (*sound_error_poll)();
  void (*sound_error_clear)();
  // The stage load's reads: the song's background picture (picture number
  // = dance number - 1) into `dst`, 1 when the read was taken, -1 when
  // refused (call again), and its wait (1 once it has arrived, -1 when
  // there was no picture to read, 0 while it is on its way); a player's
  // beginner animation data, its start (1 when taken) and wait (1 once in
  // memory, which also sets that player's load flag).
  int (*sysSetMusicBk)(u32 dst, int picture);
  int (*sysWaitMusicBk)();
  int (*sysReadAnimeInit2)(int p);
  int (*sysReadAnimeWait2)(int p);
  // The front end: resets the picture table when the dancer data loads.
  void (*game_start_tex_reset)();
  // The game's spine: one step of loading texture bank n into the bank
  // area (1 once it is in).
  int (*tex_bank_load)(int bank);
  // The play screen: puts the clip rectangles on the primitive layers the
  // lanes draw on (the edit mode's judged runs).
  void (*play_screen_clip_set)();
  // The front end: 1 when player p pressed decide this frame.
  int (*fe_decide_trg)(int p);
  // The HUD of a play frame alone (the challenge mode draws its own
  // background).
  void (*play_hud_disp)();
  // The challenge results: readies the stage result's longer work at
  // `work` (cleared, its page started, its record check run) and gives the
  // bytes the caller's bump pointer advances by; result_disp draws it.
  int (*result_work_init_chal)(void* work);
  // The training mode: 1 while its result pop-up is open (the result
  // display leaves out its edit-name line then).
  u8 (*train_is_menu_open)();
};

// The entries in use.
const PlaySeam& play_seam();
// Takes the non-null entries of `s` (null entries keep what they were), so
// each part can hand in only its own: `PlaySeam s{}; s.play_screen_disp = f;`.
void play_seam_set(const PlaySeam& s);
// Every entry back to its stand-in.
void play_seam_reset();
