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

// --- diet_calendar.cpp: day numbers (1 January of year 1 is day 1,
// Gregorian leap years), the console clock's date, the history of days and
// the calorie means
struct DietDate {
  s32 year;
  s32 month; // 1-12
  s32 day;   // 1-31
};
s32 diet_day_number(s32 year, s32 month, s32 day);
// Day numbers below 1 give 1 January of year 1.
void diet_date_from_day(DietDate* out, s32 day_number);
// 0 Sunday .. 6 Saturday.
int diet_weekday(s32 day_number);

// Reads the console clock: init clears the work and names the output; one
// step a frame, 1 once the date is written (after four failed reads the
// date is 2002-01-01).
void diet_clock_init(DietDate* out);
int diet_clock_step();
// Today's day number into diet_work.date, read once; 1 when it is known.
int diet_update_today();
void diet_today_reset();

// At a stage's end: each workout player's stage into its history and means.
void diet_record_stage();
void diet_count_stage(int player);
void diet_song_calorie_add(int player, int row, int seq_kind, u32 calories);
void diet_program_calorie_add(int player, int program, u32 calories);
u32 diet_get_program_calorie(int player, int program);
// Event mode on, the work cleared, both records at their defaults.
void diet_reset_all();

// The history of player p, kept in increasing date order with the empty
// entries after the used ones: the index of a date (1000 when absent), its
// entry (null when absent), an entry for a new date (when the history is
// full the oldest day makes room), the sort, the first and last dates.
int diet_history_index(int player, s32 date);
_tag_cDietHistory* diet_find_history(int player, s32 date);
_tag_cDietHistory* diet_new_history(int player, s32 date);
void diet_sort_history(int player);
s32 diet_first_date(int player);
s32 diet_last_date(int player);

int is_diet_course_play();
void diet_course_clamp();

// --- diet_res_load.cpp: the workout front end's resource load (texture
// bank 3, the workout icon pack, the sound data file, data files 420 and
// 421, the message window's picture), one step a frame. The step is 1 once
// all are in, and on every later call; leave clears its step word, so the
// next step starts the load over; enter does nothing.
void diet_res_load_enter();
int diet_res_load_step();
void diet_res_load_leave();
