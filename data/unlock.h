// The unlock rules: hidden songs, courses and dancers become available by
// rule ids (id i is bit i-1 of SaveData.HideFlag and HideNewFlag), by the
// count of songs played, and all at once by a challenge-mode event;
// dancers by their bits in HideDoll and HideNewDoll.
#pragma once

#include "platform/types.h"

// The rule engine (the play flow calls it with 0 after every stage): every
// rule whose predicate holds fires once. A non-zero argument fires none.
void unlock_rule_check(int arg);
// A new unlock every four songs played: rule ids 1-45 in order, then a
// random dancer.
void unlock_by_play_count();
void unlock_all();
// Makes one random dancer available: 1, or 0 when no candidate was left.
int unlock_dancer_random();
// The first group of four random-dancer candidates for `available`
// dancers already made available (0, 4, 8, ... 20).
int unlock_dancer_group(int available);
// id 44 (already 1), or every third id from 3 to 42 but 12 (already 0).
int unlock_is_dancer_id(int id, int already);
int unlock_is_set(int id);
int minfo_all_unlocked();
int unlock_all_dancers_available();
int unlock_count_nonstop_passed();
int unlock_count_oni_passed();
// Asks the lesson module: only while it is the loaded mode module.
int lesson_all_cleared();
void minfo_menu_hook();
void minfo_menu_work_clear();
