// The course part of the music select: the course list and its entry, the
// course menu, the stage preview timing and the order cursor, and the
// course screens' drawing.
#pragma once

#include "platform/types.h"

struct msel_work;

// The list's filler after fewer than three courses; the wheel never stops
// on it.
constexpr u16 MSEL_COURSE_FILLER = 255;

// The course ids of the mode's list: workout 31-36, nonstop 16-30, else 1-15.
void msel_course_range(int* first, int* last);
// The available courses of the range by their order, a filler after fewer
// than three.
void msel_course_build_list(msel_work* w);
// The entry: preview counters, the course under the cursor, the pictures.
void msel_course_init(msel_work* w);
// The name plates (sprite 238 + id) and the random-course picture (348)
// from the course picture file.
void msel_course_register_pictures();
// Rows of the stage window: 4 for nonstop courses outside the workout, 10.
int msel_course_stage_rows();
// One frame of the stage preview, and its restart after a course change.
void msel_course_preview_step(msel_work* w);
void msel_course_preview_restart(msel_work* w);
// The course menu's UP (-1) or DOWN (+1): 1 when the row changed.
int msel_course_menu_move(msel_work* w, int dir, bool order_course);
// A move of the order cursor by `move` over n stages and `rows` rows: the
// stage, the cursor row (1 to rows), the window's top; `scroll` is 1 when
// the window scrolls up, -1 down, else 0.
int msel_order_move(int* stage, int* cursor, int* top, int n, int rows, int move, int* scroll);
// One frame of the course list's own input (UP/DOWN course menu, course
// follow); called by the update instead of the difficulty step.
void msel_course_update(msel_work* w);
// The wheel may stop on this list position.
bool msel_course_stop_ok(const msel_work* w, s32 target);
// CIRCLE decides a course once its stages are shown; the decision marks
// the course decided, and the leave hands the course and its difficulty
// on.
bool msel_course_decide_ok(const msel_work* w);
void msel_course_decided(msel_work* w);
void msel_course_finish(msel_work* w);

// msel_course_order.cpp: the order editing. The start (CIRCLE on an order
// course's second row), one frame of its steps (true when the frame's
// input is its own; `last_wheel_target` is the wheel's target before this
// frame's wheel input), and the option window with its drawing (1 once it
// has closed).
void msel_course_order_start(msel_work* w);
bool msel_course_order_update(msel_work* w, s32 last_wheel_target);
int msel_option_window(msel_work* w);
void msel_option_window_disp(msel_work* w);

// msel_course_disp.cpp: the course screens' titles, the carousel, the
// course panel, the order header, the course detail and the course menu
// window.
int msel_course_disp(msel_work* w, int obj, int prim, int t, int d);
void msel_course_title_disp(msel_work* w, int t, int d);
int msel_order_title_disp(msel_work* w, int obj, int prim, int t, int d);
// Forgets the course banners registered by an earlier entry.
void msel_course_disp_reset();
int msel_course_panel_disp(msel_work* w, int obj, int prim, int t, int d);
int msel_course_detail_disp(msel_work* w, int obj, int prim, int t, int d);
int msel_course_menu_disp(msel_work* w, int obj, int prim, int t, int d);
struct music_info;
// The stage menu window of the order editing, for the stage's song (none)
// in style column D.
int msel_stage_menu_disp(msel_work* w, int obj, int prim, int t, int d, const music_info* song, int D);
int msel_stage_has_options(int course, int stage);
// The badge of a step kind (1-4, 0 for beginner single and the rest).
int msel_course_badge(int kind, bool dbl);
// A name plate's cut by the carousel's window: the columns cut off at the
// left and the width drawn.
void msel_course_plate_clip(int x, int* cut, int* width);
