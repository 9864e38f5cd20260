// The per-stage option window of the course order editing: its rows and
// texts, the availability masks, the value steps and the copies between
// the window's values and a player's options.
#pragma once

#include "platform/types.h"

struct music_info;
struct play_mode;

constexpr int MSEL_OPT_ROWS = 9;
extern const char* const MSEL_OPT_NAMES[MSEL_OPT_ROWS][6];
extern const u8 MSEL_OPT_COUNTS[MSEL_OPT_ROWS];
extern const u8 MSEL_OPT_SPEEDS[6];

// One bit per value of each row: the turns but OFF and MIRROR go in double
// play, CHALLENGE always, and the steps the stage's song has no chart for
// (a stage without a song has every chart).
void msel_opt_masks(const music_info* song, bool dbl, u8 masks[MSEL_OPT_ROWS]);
// A step of +1 or -1 from `value` over `count` values, on to the next
// available one in the same direction; the old value when none is.
int msel_opt_step(int value, int step, int count, u8 mask);
// The window's values from a player's options and the stage's kind, and
// back (a shuffle draws its turn from the seed).
void msel_opt_read(const play_mode& m, int stage_kind, int values[MSEL_OPT_ROWS]);
void msel_opt_write(const int values[MSEL_OPT_ROWS], play_mode& m, u32 shuffle_seed);
// The kind written back for a stage: BEGINNER when the song has that
// chart, else the first kind the song has.
int msel_opt_stage_kind(const music_info* song, bool dbl, int kind);
// The DEFAULT row: every row but the steps back to its default.
void msel_opt_defaults(int values[MSEL_OPT_ROWS]);
// One frame of the window's size or alpha toward its target: a sixth of
// the way, at least 4, never past it. 1 once there.
int msel_opt_approach(int* v, int target);
