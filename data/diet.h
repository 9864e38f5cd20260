// The workout records: each player's record with its daily history, the
// shadow copy that holds it as last loaded or saved, the workout work
// area, and the defaults.
#pragma once

#include "platform/types.h"

#include <cstddef> // offsetof

constexpr int DIET_HISTORY_DAYS = 1000;
constexpr s32 DIET_HISTORY_EMPTY = 0x57300000; // later than any real day number

struct _tag_cDietHistory {
  s32 date; // day number
  s32 weight;
  s32 calorie;
  s32 play_count;
  s32 play_time; // seconds
};

struct _tag_cDietData {
  s32 weight;
  s32 norm_type;    // 1 calories, 2 time, other none
  s32 norm_time;    // minutes
  s32 norm_calorie;
  s32 course;
  _tag_cDietHistory history[DIET_HISTORY_DAYS];
  s32 check_sum_val; // the integrity value of the bytes before it, written by the card save
};
constexpr u32 DIET_DATA_SIZE = 20024;
constexpr u32 DIET_DATA_SUM_BYTES = 20020; // the bytes the integrity value covers
static_assert(sizeof(_tag_cDietHistory) == 20);
static_assert(sizeof(_tag_cDietData) == DIET_DATA_SIZE);
static_assert(offsetof(_tag_cDietData, history) == 20);
static_assert(offsetof(_tag_cDietData, check_sum_val) == DIET_DATA_SUM_BYTES);

struct DietPlayerWork {
  s32 active;
  s32 play_time;
  s32 calorie;
  s32 play_time_per_music;
  s32 calorie_per_music;
  s32 play_time_norm;
  s32 calorie_norm;
  s32 daily_data_index;
  s32 diet_data_load_flag;     // the record is known to match the card
  s32 diet_set_data_load_flag;
  s32 diet_data_change_flag;
  s32 diet_data_save_flag;     // the record is to be saved
  s32 diet_set_data_save_flag;
  s32 music_play_count;
};

struct _tag_cDietWork {
  s32 step;
  s32 result;
  s32 date;
  s32 not_first;
  u32 am_local_dec_addr;
  DietPlayerWork player[2];
};

extern _tag_cDietData diet_data[2];
extern _tag_cDietData diet_data_shadow[2];
extern _tag_cDietWork diet_work;

// Resets player p's workout record, and its shadow with it, to the defaults.
void diet_set_default(int player);

// Player p's figures for play: the body weight, the daily targets (seconds
// when the target is time, kcal when it is calories, else 0) and whether a
// workout course is chosen.
int diet_get_weight(int player);
int diet_get_target_time(int player);
int diet_get_target_calorie(int player);
int diet_get_course_flag(int player);
