// The front end's machine (fe_flow.cpp) and the scene bodies it runs: the
// style select (style_sel.cpp), the pre-select (pre_select.cpp), the option
// select (option_sel.cpp, option_rows.cpp), the stage announcement
// (stage_intro.cpp); the music select is select/'s. Each body is handed the scene work
// area; its update returns 4 finished, 3 running, 2 a choice fixed this
// frame, 1 waiting for input, 0 intro.
#pragma once

#include "platform/types.h"

// The machine, on the play machine's context (the state in ctx[1]).
void fe_flow_init(s32* ctx);
int fe_flow_step(s32* ctx); // 1 once the front end is done
void fe_flow_term(s32* ctx);
// Tools and tests: the machine starts in `state` (0-11) in place of its
// own first state; -1 goes back to the rules.
void fe_flow_set_first_state(int state);
// The next state after a body of `state` finished; may change flags.
int fe_next_scene(int state);
// The style select's leave: the chosen style into the players' records.
void fe_style_commit(void* work);
// Fills the front end's entries of the play machine's upward table.
void front_end_seam_install();

void style_select_init(void* work);
int style_select_update(void* work);
void style_select_finish(void* work);

void pre_select_init(void* work);
int pre_select_update(void* work);
void pre_select_finish(void* work);
void pre_select_reset_player(int p);


void option_select_init(void* work);
int option_select_update(void* work);
void option_select_finish(void* work);

void stage_intro_init(void* work);
int stage_intro_update(void* work);
void stage_intro_finish(void* work);
// The announcement's sprite for the stage about to be played; 0 when its
// number lies past the picture table.
int stage_intro_picture();

// The demonstration's players: player d plays single on the beginner chart
// with the lanes and the gauge shown, the other is off; the normal gauge.
void demo_players_set(int d);
