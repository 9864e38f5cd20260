// The banner cache: song and course pictures kept in frame-buffer slots,
// one table of slots per picture kind, and a step-wise loader of the one
// large preview picture. Displays say which pictures they want, a load
// pass per kind puts each missing one into a free slot, and the displays
// look a picture up by id. A state word limits the loading to one step a
// frame while the music select's wheel moves.
//
// The disc's sector reads and the frame-buffer uploads are empty services
// here, so the cache keeps ids and moves no pixels: the screens draw their
// pictures from the resident banner pack.
#pragma once

#include "platform/types.h"

// Picture kinds; 1 and 3 share one table.
enum { BANNER_KIND_TA = 1, BANNER_KIND_NM = 2, BANNER_KIND_COURSE_TA = 3, BANNER_KIND_COURSE_NM = 4,
       BANNER_KIND_COURSE_IN = 5 };
constexpr u64 BANNER_STEP_RAN = 0x10000;  // a load step ran since the last reset
constexpr u64 BANNER_ONE_STEP = 0x20000;  // one step a frame
constexpr s32 BANNER_DONE = -100;         // banner_request: the preview is in
constexpr u8 BANNER_NONE = 255;

struct banner_slot {
  u8 loaded; // id of the picture the slot holds, 255 none
  u8 wanted; // id a display wants at this table position, 255 none
};

int banner_init();
int banner_load_reset();
int banner_slots_reset();
void banner_sub_ids_clear();
u64 banner_state_get();
u64 banner_state_set(u64 word);
s32 banner_current_id();
int banner_load_busy(int id, int sub, int kind);
int banner_find_slot(int id, int kind, int sub);
int banner_load_kind(int kind);
s32 banner_request(s32 step, int id, int course);

// For the tests: the table of a kind (null for other kinds) and its length.
banner_slot* banner_table(int kind, int* n);
// Records a want (the display's side of a table position).
void banner_want(int kind, int index, int id, int sub);
// The load pointer: the shared load area's start after a reset.
u32 banner_load_pointer();
