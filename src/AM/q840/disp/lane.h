// The step lanes of the play screen: the lanes' places for every layout,
// the step zone, the arrow walk with its scroll, appearance and colour
// rules, the freeze arrows, the judgement words, the combo count, the
// bursts, the lane palette, and the play scene that draws background,
// dancers, lanes and HUD in order.
//
// Needs: the play records (g_game_w, g_each_w), the 2D primitive layer
// (objects, layers, the sprite pool), the sprite registry, the packet
// channels for the palette send, the pad's vibration, the save data's
// options.
// Leaves out: the HUD, the backgrounds and the dancers (their own parts,
// called through the names below), the camera game's hand lanes.
#pragma once

#include "platform/types.h"

// --- lane_driver.cpp: lanes and step zone
void step_lane_init();
void step_lane_disp();
void step_lane_finish();
s32 lane_get_disp_nct(int p);
void lane_reset_disp_nct(int p);
s32 lane_get_scroll_speed(int p);
// a x b / c without 32-bit overflow: the operands are shifted down to fit.
s32 lane_muldiv(s32 a, s32 b, s32 c);
// 2^n - a - b.
s32 lane_pow2_minus_sum(s32 a, s32 b, int n);

// --- arrow_walk.cpp: the arrows
void lane_arrow_init();
int lane_arrow_disp(int obj, int count, int p);
// The screen y of a row d beat units after player p's current beat, by the
// scroll speed, the boost option and the reverse scroll.
int lane_row_y(int p, s32 d);

// --- judge_effects.cpp: words, combo, bursts, the intro ramp
int lane_judge_disp(int obj, int count, int p);
int lane_flash_disp(int obj, int count, int p);
int lane_combo_disp(int obj, int count, int p);
int lane_burst_disp(int obj, int count, int p);
void lane_flash_set(int p, int panels, int kind);
void judge_burst_push(int p, int record, int code, int mask);
void judge_burst_push_all(int p, int record, int code);
s32 lane_intro_level();

// --- palette_lane.cpp: the lane palette (CLUT slot 3)
void lane_palette_build(s32 pos);

// --- freeze_draw.cpp: freeze arrows
int lane_freeze_disp(int obj, int count, int p, int x, int top, int tail, int lane, int hold, int mode, int fade);
int lane_freeze_body(int layer, int layer_count, int x, int top, int tail, int mode, int u, int v, int pal,
                     int blend);
int lane_freeze_glow(int pool, int x, int top, int tail, int dir, int edge, int shift, int u, int v, int pal,
                     int blend);
int lane_glow_quad(int slot, int x, int y, int w, int h, int tw, int th, int pal, int blend, int prio, int u, int v,
                   int upper, int lower);

// --- play_screen.cpp: the play scene and the seam install
void play_screen_init();
void play_screen_disp();
void play_screen_finish();
void play_screen_clip_set();
void play_screen_clip_reset();
// Hands the play screen's entries to the play machine's upward table.
void play_screen_seam_install();

// --- what the play scene calls of the parts beside it (the HUD, the
// backgrounds, the beginner animation, the dancers).
void play_hud_disp();
void hud_gauge_init();
void hud_set_course_life(int p, int lives);
const u16* hud_course_life_get(int p);
extern s32 hud_lose_player;
extern s32 hud_lose_timer;
void play_bk_disp();
void back_anime_init();
void back_anime_step();
void back_anime_disp(int brightness);
void ps2dancerSetAllPlayCounter(s32 counter);
void ps2dancerDispStep();
// The challenge's lane arrangement and colour rule.
int chal_get_arrow_pos_pattern();
int chal_get_step_mark_color();
