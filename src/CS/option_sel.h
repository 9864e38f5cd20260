// The option select's rows and work, shared by its control (option_sel.cpp)
// and its display (option_rows.cpp).
#pragma once

#include "platform/types.h"

constexpr int OPTION_ROWS = 10;
constexpr int OPTION_VALUES = 10;
constexpr int OPTION_NAME = 11;
constexpr int OPTION_STEP_MAX = 5;
enum { OPT_CAMERA, OPT_SPEED, OPT_BOOST, OPT_APPEAR, OPT_TURN, OPT_OTHER, OPT_SCROLL, OPT_FREEZE, OPT_STEP, OPT_OK };

struct OptionRow {
  s32 count;                            // values offered
  s32 value[2];                         // each player's value index
  const char* label;
  char names[OPTION_VALUES][OPTION_NAME]; // an empty name ends the list
};
extern OptionRow option_rows[OPTION_ROWS];
// The chart kind of each STEP value.
extern u8 option_step_kinds[OPTION_STEP_MAX];

struct OptionSelWork {
  s32 cursor[2];   // each player's row
  s32 enter_time;
  s32 decide_time; // -1 until confirmed
  s32 flash[4];    // per player the left and right arrow flashes: -1 idle, 0..8
};

// Sets player p's value of a row (kept inside the row), as the players'
// presses would.
void option_value_set(int p, int row, int value);
// One LEFT (-1) or RIGHT (+1) of player p on a row.
void option_value_step(int p, int row, int step);
// The STEP row cannot change (a fixed nonstop course or an edit chart).
bool option_step_fixed();
// The header, the banner, the row labels and both players' panels.
int option_rows_disp(const OptionSelWork& w, int obj, int count, int time, int duration, bool at_rest);
