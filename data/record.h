// The records a stage leaves in the system save data: the song record of
// the chart played, the course record of a course, the play counters and
// the players' new-record flags (bits 0 and 1 of usr_work[2], which the
// result screens read); and the tests that decide whether a new result
// replaces a stored one.
#pragma once

#include "data/savedata.h"
#include "platform/types.h"

// The record slot of player p (style * 5 + difficulty), -1 for a chart kind
// that keeps no record.
int savedata_record_slot(int player);
// 1 when the new result replaces the song record: a grade of 0 never does,
// an unplayed slot (old grade 0) always does; else the higher score, then
// the lower grade, then the longer combo; a full tie keeps the record.
int savedata_song_better(u32 old_score, u32 old_bonus, u32 old_combo, u32 old_level, u32 new_score, u32 new_bonus,
                         u32 new_combo, u32 new_level);
// 1 when the new result replaces column c of a course record.
int savedata_course_better(const _tag_cKMB8OniRecord1* record, int c, u32 score, u32 time, u32 combo, u32 stage,
                           u32 misses, u32 level);
// After a stage outside course play, and after a course stage.
void savedata_update_song_record();
void savedata_update_course_record();
// The course record of the course being played, null when the mode keeps
// none (or the id lies outside the record table).
_tag_cKMB8OniRecord1* savedata_course_record();
