// The stage result screen (with its total page after a game of two stages
// or more), the course result screen of a course with lives, and the
// panels and records they share.
//
// Needs: the play records, the sprite registry, the front-end helpers
// (fade, background, guide bar, pad gates), the banner cache's reset
// calls, sound requests. Leaves out: merging the records into the save
// data (the play machine's result-state entry does it first).
//
// Declarations are grouped by the file that defines them.
#pragma once

#include "platform/types.h"

// The running result screen's work, owned by the caller's scene context.
struct result_work {
  s32 status;          // 0 at the start of every frame
  s32 open_mark;       // s_counter at which the page opens; page time t = s_counter - open_mark
  s32 close_mark;      // -1 while open, else s_counter at which closing started
  s32 total_next;      // 1: the total page follows
  s32 total_page;      // 0 stage page, 1 total page
  s32 phase;           // 1 opening and open, 2 closing, 0 held closed
  s32 new_record[2];   // 1 NEW RECORD, -1 not, -10 not decided
  s32 cheer[2];        // 1 when the grade is AA or better
  s32 bob_count[2];    // 0..36: the letter's breathing
  s32 shrink_count[2]; // 0..24: how far a beaten player's letter has shrunk
  s32 count_up[2];     // 0..180: the bonus count-up
  s32 grade_settle;    // 0..48: frames since the grade came fully in
  s32 blink;           // 0..3: the full-combo mark's step
};
static_assert(sizeof(result_work) == 72);

// --- result_disp.cpp: the stage result.
void result_init(result_work* w);
void result_work_init(result_work* w);
// The challenge results' longer copy of the work: three words of its own
// behind the record, in a buffer of RESULT_WORK_CHAL_BYTES; the size is
// the result.
constexpr int RESULT_WORK_CHAL_BYTES = 96;
int result_work_init_chal(void* addr);
int result_disp(result_work* w);
void result_reset_combo();
void result_voice_play(result_work* w);
void result_panels_disp(result_work* w, int dir, int time, int duration);
void result_grade_disp(result_work* w, int dir, int time, int duration);
// The voice number result_voice_play asks for, -1 for none.
int result_voice_choice(const result_work* w);
// The shown grade index of player p: 0 AAA .. 5, 6 failed, 55 not playing.
int result_grade_index(const result_work* w, int p);
// The count-up's shown score from the score S and bonus B.
u32 result_count_value(u32 s, u32 b, int count_up);
// Whether the final stage of a normal game is reached.
bool result_final_stage();

// --- result_course.cpp: the course result with lives.
int course_result_disp(result_work* w);
void course_result_panels_disp(result_work* w, int time, int duration);
// A player's dance points and the course's maximum.
s32 course_result_points(int p);
s32 course_result_max(int p);
// The ring's shown angle (4,096 a turn, -1,024 the top) at page time t.
int course_result_ring_angle(s32 points, s32 max, int t, bool open);

// --- result_panel.cpp: records, banners, digits.
void result_record_flags(result_work* w);
int result_new_record_disp(result_work* w, int dir, int time, int duration);
int result_extra_banner_disp(result_work* w, int obj, int first);
void result_banner_disp(result_work* w, int obj, int* count, int* layer3_count, int time, int duration);
int result_time_disp(result_work* w, int obj, int first, int x, int y, int p, int p2, u32 time);
void result_calorie_disp(result_work* w);
int result_number_disp(result_work* w, int obj, int first, int x, int y, int p, int p2, s32 value, int digits,
                       int a, int b, int big);
int result_stage_count(int which);
// Registers picture 161: the song's banner, or the course picture of a
// course id from the course picture file (`course_file`, `record` the
// record index); false when neither can be read.
bool result_banner_register(int course_record);
// The record of the course picture file that holds the current course's
// picture: id - 1 in a course with lives, id - 16 in a nonstop course, id
// - 31 in the workout file of workout course play; -1 outside courses.
int result_course_record();
// The course picture file the course mode read, and its length (0 none).
extern const u8* result_course_file;
extern u32 result_course_file_len;
// The course's stage count and its step total for a style.
int result_course_stages();
int result_course_steps(bool doubles);
// A full-screen fade of the result pages, by the wipe of the front end.
void result_fade(bool closing, int time, int duration);
