// What the driver's operations share: the start-and-poll rule for libmc
// calls, the error maps with the common completion rule, named jumps and
// the two card-check steps. Only the driver's own files include it.
#pragma once

#include "data/mcd.h"

// An error map: driver code for libmc results 0, -1, ..., -10 (and below).
typedef s32 McErrorMap[11];

// The result of a start: accepted (ticks 0, next step next frame) or not
// (stay and try again).
s32 mcd_started(McOpContext* c, int start_result);
// Starts the calls (the re-check counter set to 0 first). GetInfo, GetDir,
// Mkdir and Open count as started without a call when the pair has a -1.
s32 mcd_start_getinfo(McOpContext* c);
s32 mcd_start_getdir(McOpContext* c, const char* name, int mode, int max, sceMcTblGetDir* table);
s32 mcd_start_mkdir(McOpContext* c, const char* name);
s32 mcd_start_open(McOpContext* c, const char* name, int mode);
s32 mcd_start_call(McOpContext* c, int start_result); // any other call, already made
bool mcd_pair_unset(const McOpContext* c);

// Polls the pending call: MCD_STEP_STAY while it runs, -1 to go back to
// the starting step, MCD_STEP_NEXT with *result once it is answered.
s32 mcd_poll(McOpContext* c, int expected_func, int* result);

// The common completion rule: for a negative result, its map entry (with
// the slot record updated for a changed, unformatted or missing card); a
// code other than 0 becomes the result code and the step code jumps to
// the finish step (*jump). Returns true when the step is over that way.
bool mcd_fail_by_map(McOpContext* c, const McErrorMap map, int result, s32* jump);
// mcd_poll, then the common completion rule: MCD_STEP_NEXT with *result
// when the call succeeded, else the step code to return.
s32 mcd_poll_mapped(McOpContext* c, int expected_func, const McErrorMap map, int* result);
// The step code that continues at `target` (searched in the table).
s32 mcd_jump_to(McOpContext* c, McStepFn target);
s32 mcd_jump_finish(McOpContext* c);
// Ends with `code`: stores it and jumps to the finish step.
s32 mcd_finish_with(McOpContext* c, s32 code);

// The card-check steps: start GetInfo; poll it and judge the slot.
s32 mcd_step_info_start(McOpContext* c);
s32 mcd_step_info_check(McOpContext* c);           // unformatted cards refused
s32 mcd_step_info_check_format(McOpContext* c);    // unformatted cards allowed
s32 mcd_step_nop(McOpContext* c);                  // advances at once

// The driver's listing buffer (MCD_LIST_ENTRIES entries) and its second
// path buffer (MCD_PATH2 bytes).
sceMcTblGetDir* mcd_list_buffer();
char* mcd_path2();

