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

// Course ids run 1-36; course id n is row n - 1 of course_list.
constexpr int ONI_COURSE_MAX = 36;
// The course table, compiled from the course catalogue.
extern oni_course course_list[ONI_COURSE_MAX];

// Course flags and the course kinds by id.
constexpr s16 ONI_FLAG_ORDER = 18;   // a player-built order course
constexpr s16 ONI_FLAG_LIST_MIN = 2; // nonstop courses filled from song lists
constexpr s16 ONI_FLAG_LIST_MAX = 12;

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
int onimode_set_playmode(int stage, int difficulty);
music_info* onimode_get_mip(int stage);
int onimode_get_real_stage_num(int course);
void onimode_ta_load(int dance_num);
void onimode_course_load(int course);
int onimode_get_irid(int course, int difficulty);
// The course option check of the front end's enter in nonstop and workout
// course play.
void onimode_nonstop_option_check();

// The course work: the current course, a pointer per course id to its row,
// the chart kinds of the current course's stages (both nibbles), the
// course picture load's state and whether random courses respect the
// dancers.
struct oni_cource_work {
  s32 id;
  s32 init_ok;
  oni_course* course[ONI_COURSE_MAX + 1]; // index = course id; slot 0 empty
  s32 tex_kind;
  s32 tex_load_step;
  u8 seqkind_tab[ONI_STAGE_MAX];
  s32 dancer_flag;
};
extern oni_cource_work oni_work;
extern oni_cource_work* oni_w;
// The course being played, copied at load and changed by its set-ups.
extern oni_course playing_course_work;

// The random-course speed table (speed values by index).
constexpr u8 ONI_SPEED_TAB[8] = {0, 1, 2, 3, 4, 6, 10, 16};

void onimode_boot();
void onimode_set_course_difficulty(int id, int difficulty);
music_info* onimode_get_disp_mip(int id, int stage);
int onimode_get_stage_allnum(int id);
int onimode_get_stage_num(int id);
int onimode_get_steps(int ignored, int style);
int onimode_get_order(int id);
int onimode_course_avairable(int id);
int onimode_is_course_data(int id);
int onimode_is_course_order(int id);
int onimode_is_course_cs_random(int id);
int onimode_get_onicourse_id();
oni_cource_work* onimode_get_onicourse_work();
int onimode_get_seqkind(int stage, int difficulty);
void onimode_set_seqkind(int id, int stage, int kind);
void onimode_set_linknum(int id, int stage, const music_info* song);
void onimode_set_order_stage(int id, int n);
void onimode_set_order_mode(int id, int stage);
void onimode_get_order_mode(int id, int stage);
void onimode_load_tex_init();
int onimode_load_tex_step();
void onimode_setup_nonstop_course();

// The course picture files: the lives, nonstop and workout courses'
// pictures. Each starts with an {size, offset} table of 8-byte entries (the
// name plates, then the random-course picture) and holds a second such
// table ONI_TEX_BANNER_TABLE bytes in (the banners, offsets from that
// table's start).
constexpr u32 ONI_TEX_FILE_LIVES = 99;
constexpr u32 ONI_TEX_FILE_NONSTOP = 100;
constexpr u32 ONI_TEX_FILE_WORKOUT = 194;
constexpr u32 ONI_TEX_BANNER_TABLE = 2048;
// The picture at entry `k` of the table `table_off` bytes into the loaded
// course picture file: its address, or 0 when the entry or the picture
// lies outside the file. `size` receives the picture's bytes.
u32 onimode_tex_entry(u32 table_off, int k, u32* size);
// The bytes of the course picture file now in its area (a test's file).
void onimode_tex_set_loaded(u32 bytes);
// The course picture file now in its area and its bytes, or null (and 0)
// when none was read.
const u8* onimode_tex_file(u32* bytes);
