// The game-state record g_game_w, shared by every scene.
//
// Members stand in the record's order; each module adds the members it
// uses at their place in that order. Nothing stores the record as bytes.
#pragma once

#include "platform/types.h"

struct G_GAME_W_ {
  s16 state;            // scene code of the current scene
  s8 oni_nonstop_mode;  // 0 arcade game, 1 course with lives, 2 nonstop course
  s8 beginner_mode;     // beginner play
  s32 demoloop_ct;      // attract loop counter
  s32 menu_num;         // mode menu cursor
  u8 edit_name[12];     // name of the edit being played
  u8 caution_flg;       // the caution screen is still to be shown
  u8 lib_loaded;        // the edit list is loaded
  u8 lesson_flag;       // lesson play
  u8 oni_order_step;    // course order editing in the music select
  u8 eyetoy_flag;       // camera play bits
  s32 rloadtex_num;     // texture bank in the bank area (0 = none)
  s32 eyetoy_catchy_flag;
  s32 eyetoy_movie_flag;
};

extern G_GAME_W_ g_game_w;
