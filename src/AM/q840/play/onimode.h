// Course records as the course table and the save data's course orders
// hold them, and the course table lookup.
#pragma once

#include "platform/types.h"

#include <cstddef> // offsetof

// Stage slots of a course.
constexpr u32 ONI_STAGE_MAX = 20;

// One stage of a course.
struct oni_mode {
  u32 link_num;     // the song's edit number in the low 16 bits; 0 = filled at load
  u8 seq_kind;      // chart kind: low nibble course difficulty 0, high nibble 1
  u8 seq_transfer;  // turn setting
  u8 sp_music;      // 1 or 2 = the song stays unseen until played
  u8 add_life;      // lives added when the stage starts
  u32 hidden : 2;
  u32 thinout : 1;
  u32 free : 1;
  u32 soft : 1;
  u32 boost : 2;
  u32 speed : 5;
  u32 scroll : 2;
  u32 freeze : 1;
  u32 vivid : 2;
  u32 anime : 2;
  u32 dark : 1;
  u32 pad : 12;
};

struct oni_course {
  u32 course_allnum;     // stage slots, at most ONI_STAGE_MAX
  u32 course_defnum;
  s16 avairable_level;   // 0 = always available, else the unlock rule id
  s16 order;             // display order
  s16 start_life;
  s16 flag;              // 18 = order course; 2-12 = nonstop course from song lists
  u32 stage;             // stages to play
  s32 single_steps;
  s32 double_steps;
  oni_mode mode[ONI_STAGE_MAX];
};

static_assert(sizeof(oni_mode) == 12);
static_assert(sizeof(oni_course) == 268);
static_assert(offsetof(oni_course, stage) == 16);
static_assert(offsetof(oni_course, mode) == 28);

// The course row of a course id 1-36; null for any other id.
oni_course* onimode_get_course_list(int id);

// The playing course's lives: at its start, and added when stage `stage`
// starts.
int onimode_get_start_life();
int onimode_get_add_life(int stage);

// Whether course list `list` was passed in style column `style` (0 single,
// 1 double): courses with lives (lists 0-11), and the nonstop lists 15-26
// as the unlock rules count them.
int is_oni_course_passed(int list, int style);
int is_non_course_passed_for_secret(int list, int style);

struct music_info;
// The course being played: the players' charts and options of stage
// `stage`, the song of a stage (null past the last), the stages it plays,
// the banner of a coming song, the course's load when the front end is
// left, and the record id (1-64) of a course at a difficulty.
void onimode_set_playmode(int stage, int difficulty);
music_info* onimode_get_mip(int stage);
int onimode_get_real_stage_num(int course);
void onimode_ta_load(int dance_num);
void onimode_course_load(int course);
int onimode_get_irid(int course, int difficulty);
// The course option check of the front end's enter in nonstop and workout
// course play.
void onimode_nonstop_option_check();
