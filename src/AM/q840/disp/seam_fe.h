// The front-end helpers the result screens call: stand-ins in seam_fe.cpp
// until the front end's shared helpers are built.
#pragma once

// A full-screen transition: closing covers the screen as time runs; kind 0
// fade, 1 horizontal wipe, 2 closing bars; colour 0 black, 1 white, 2 red,
// 3 light blue.
void fe_wipe_draw(int closing, int kind, int colour, int time, int duration);
// The guide bar of a guide kind, sliding with time; returns count.
int fe_bar_disp(int obj, int count, int kind, int time, int duration);
// The front end's two-layer background; returns count.
int fe_back_disp(int obj, int count);
// Pad gates: only for a player who has entered.
int fe_decide_trg(int p);
int fe_cancel_trg(int p);
int fe_right_trg(int p);
int fe_left_trg(int p);
