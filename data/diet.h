// The workout records as the save data's defaults and the play logic call
// them.
#pragma once

// Resets player p's workout record to its defaults.
void diet_set_default(int player);

// Player p's workout record: the body weight, the daily targets (seconds
// when the target is time, kcal when it is calories, else 0) and whether a
// workout course is chosen.
int diet_get_weight(int player);
int diet_get_target_time(int player);
int diet_get_target_calorie(int player);
int diet_get_course_flag(int player);
