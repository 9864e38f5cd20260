// The difficulty select (front-end state 2): each playing player moves a
// cursor over the four difficulties and, past the right end, over the
// nonstop course and the course with lives; the choice goes into the
// players' chart kinds or the course settings. The screen shows the
// front end's background and its guide bar only. No rule of the front end
// leads here; gamesim --fe-state 2 enters it.
#pragma once

#include "platform/types.h"

// The scene's work (cleared on entry), on the front end's scene work area.
struct diff_sel_work {
  s32 cursor[2];       // 0-3 difficulties, 4 nonstop course, 5 course with lives
  s32 decided[2];      // 0 not yet; 1 on the decision, then counted up to 60
  s32 enter_time;      // s_counter at entry
  s32 decide_time;     // s_counter once every playing player is confirmed, -1 before
  s32 saved_select[2]; // the players' select words at entry
  s32 saved_cursor[2]; // the last cursor below 4, restored when the courses are left
  s32 course_menu;     // 1 while the cursors are on the course entries
  s32 course_anim;     // 0 or 30 idle; 1-29 while switching
  s32 lock;            // 0, or counting 1..30 once switching is locked
};

// The chart kind of a difficulty cursor 0-3.
int diff_sel_kind(int cursor);

void difficulty_select_init(void* work);
// 0 intro, 1 waiting, 2 decided this frame, 3 decided, 4 finished.
int difficulty_select_update(void* work);
void difficulty_select_finish(void* work);
// The choice into the players' records (on the finishing frame).
void difficulty_commit(void* work);
