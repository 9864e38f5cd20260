// The score check code: three 16-bit numbers that the course result shows
// beside a player's final score, from the score, a 24-bit tag of the course
// and the player's settings, and the month.
#pragma once

#include "platform/types.h"

#include <ctime> // struct tm

// Writes the code of today's month; returns 0.
int score_check_code(u32 score, u32 tag, u32* out_fold, u32* out_low, u32* out_high);
// The same for a given month index (months since January 2001).
int score_check_code_month(u32 score, u32 tag, u32 month_index, u32* out_fold, u32* out_low,
                           u32* out_high);
// Months since January 2001 of a date; 99 for 99 and above and for any
// earlier date.
u32 score_check_month_index(const struct tm& date);
// Today's date for the check code.
void score_check_today(struct tm* date);
