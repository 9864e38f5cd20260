// The play machine: one arcade game from its first frame to its last, run
// by the game-mode machine on its game context (ctx[0] the play state,
// ctx[1] the front end's state, the scene work from ctx[2] on).
//
// The states: 0 dancer data, 1 front end, 2 stage load, 3 count-in, 4 play,
// 5 song end, 6 result, 7 game-end picture, 8 end of game, 15 special
// ending, 16 texture-bank reload, 17 finished (9-14 are never entered).
#pragma once

#include "platform/types.h"

enum {
  PLAY_ST_DANCER = 0,
  PLAY_ST_FRONT_END = 1,
  PLAY_ST_LOAD = 2,
  PLAY_ST_COUNT_IN = 3,
  PLAY_ST_PLAY = 4,
  PLAY_ST_SONG_END = 5,
  PLAY_ST_RESULT = 6,
  PLAY_ST_END_PICTURE = 7,
  PLAY_ST_GAME_END = 8,
  PLAY_ST_SPECIAL_ENDING = 15,
  PLAY_ST_RELOAD = 16,
  PLAY_ST_FINISHED = 17,
  PLAY_STATES = 18,
};

// Words of the context the game-mode machine hands in: the two state words
// and the scene work of the result screens and the special ending.
constexpr int PLAY_CTX_WORK = 2;
constexpr int PLAY_CTX_WORDS = 64;

// Enter: resets the game and enters the first state (scene code 29).
void play_flow_init(s32* ctx);
// One frame; 1 once the machine has reached its final state 17 (at once
// when a quit was asked for), else 0.
int play_flow_step(s32* ctx);
// Leave: the current state's leave, then the players' entry fields, the
// song and stage fields and the dancer flags back to their rest values.
void play_flow_finish(s32* ctx);

// --- play_flow.cpp: the per-player resets and the two hold checks
void player_game_work_clear(int player);
void player_mode_reset(int player);
// Holding CROSS past 60 frames asks to quit the mode (when usr_work[0]
// allows it; 0 then, else 1).
int play_check_quit_hold();
// 1 once a playing player has held START for 61 frames.
int play_check_force_exit();

// --- play_stage.cpp: the stage bookkeeping
// The stages a stage costs when the front end is left.
void play_stage_charge();
// The stage announcement; the request sent, or 0.
u32 play_stage_voice();
void play_stage_eval_finish();
// Stages still to play: start + extra - used - lost.
int play_stages_left();

// --- play_result.cpp: results, groove bonus, extra stage, check code
int play_calc_groov_bonus(int player);
int play_check_extra_stage();
void play_extra_stage_setup();
void play_course_check_code();
int play_course_record_id(int player);
