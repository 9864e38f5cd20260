// What the play machine's files share: the state handlers of the stage
// and result states, and the small tests of the mode the game is in.
#pragma once

#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/play_flow.h"

// Stage load (2), count-in (3), song end (5): play_stage.cpp.
void play_load_init(s32* ctx, int prev);
int play_load_step(s32* ctx);
void play_load_finish(s32* ctx, int next);
void play_countin_init(s32* ctx, int prev);
int play_countin_step(s32* ctx);
void play_songend_init(s32* ctx, int prev);
int play_songend_step(s32* ctx);
void play_songend_finish(s32* ctx, int next);
// Result (6): play_result.cpp.
void play_result_init(s32* ctx, int prev);
int play_result_step(s32* ctx);
void play_result_finish(s32* ctx, int next);

// The scene work of the context.
inline void* play_ctx_work(s32* ctx) { return ctx + PLAY_CTX_WORK; }

// A player whose style plays (neither 0 nor the double partner slot 7).
inline bool flow_active(int p) {
  int s = g_game_w.player[p].mode.style;
  return s != 0 && s != 7;
}
inline bool flow_course() { return g_game_w.oni_nonstop_mode > 0; }
inline bool flow_event() { return g_game_w.event_mode != 0; }
inline bool flow_endless() { return (g_game_w.endless_flag & 0x01) != 0; }
inline bool flow_workout() { return g_game_w.diet_flg != 0; }
// A later stage of a course (its song was fetched during the stage before).
inline bool flow_course_later() { return flow_course() && g_game_w.stage > 0; }
// Workout course play: workout mode on a nonstop course.
inline bool flow_workout_course() { return g_game_w.diet_flg > 0 && g_game_w.oni_nonstop_mode == 2; }
// The beginning of the shared load area, where every scene's bump area starts.
u8* play_load_area();
// The last result of play_step_main in count-in, play and song end.
extern int g_play_last_result;
