// What the play core asks of the parts of the game above it: the play
// screen (the lanes' cursors and speed, bursts and flashes, the screen's
// start and close, the background and the beginner animation, the course
// lives shown) and the front end's sound error state.
//
// Those parts are built on the play core, so they cannot be called from it
// by name: each hands its functions in with play_seam_set when it starts.
// Until one does, its entries are the stand-ins of play_seam.cpp: nothing is
// shown, and the lane queries answer as lanes that show nothing would.
#pragma once

#include "platform/types.h"

struct PlaySeam {
  // The play screen.
  void (*play_screen_init)();
  void (*play_screen_finish)();
  void (*play_bk_stop)();
  void (*play_anime_init)();
  void (*play_anime_step)();
  void (*play_anime_finish)();
  void (*stage_bk_setup)(u8* bk_data);
  // A judgement burst (code, record) on the panels of `mask` of player p.
  void (*judge_burst_push)(int p, int record, int code, int mask);
  void (*judge_burst_push_all)(int p, int record, int code);
  // kind 2 a freeze held to the end, 3 one let go.
  void (*lane_flash_set)(int p, int mask, int kind);
  // The lowest record the lanes still show for player p.
  int (*lane_get_disp_nct)(int p);
  // Never 0: the frame step divides by it.
  int (*lane_get_scroll_speed)(int p);
  void (*hud_set_course_life)(int p, int lives);
  // The front end: the sound error state word and its poll.
  int (*sound_error_get)();
  void (*sound_error_poll)();
};

// The entries in use.
const PlaySeam& play_seam();
// Takes the non-null entries of `s` (null entries keep what they were).
void play_seam_set(const PlaySeam& s);
// Every entry back to its stand-in.
void play_seam_reset();
