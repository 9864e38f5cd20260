// The front end's shared helpers the music select calls: the light
// streaks, the full-screen transition, the guide bar, the two-layer
// background, the stage chips and the per-player pad gates. The front end
// builds them (src/CS/fe_parts); until they are in, stand-ins live in
// select/seam_fe.cpp.
#pragma once

#include "platform/types.h"

void fe_lines_init(int z);
void fe_lines_move(int z);
void fe_lines_draw();
void fe_wipe_draw(int closing, int kind, int colour, int time, int duration);
int fe_bar_disp(int obj, int count, int kind, int time, int duration);
void fe_bar_blink_reset();
int fe_back_disp(int obj, int count);
int fe_stages_left(int style);
int fe_decide_trg(int p);
int fe_cancel_trg(int p);
int fe_right_trg(int p);
int fe_left_trg(int p);
int fe_right_on(int p);
int fe_left_on(int p);
int fe_player_active(int p);
