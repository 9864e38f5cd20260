// Edit mode's message block: 179 records of 448 bytes in 17 groups, each a
// Shift-JIS text whose lines end with "#"; the drawing of a message as
// centred lines, of the card-job messages, of the yes/no widget and of the
// quit/retry choice. The game carries its own copy of the card messages
// (groups 3, 13 and 16), which the opening draws from and the edit
// resource file is built with.
#pragma once

#include "platform/types.h"

constexpr int EDIT_MSG_RECORD = 448;
constexpr int EDIT_MSG_RECORDS = 179;
constexpr int EDIT_MSG_GROUPS = 17;
constexpr int EDIT_MSG_BLOCK = EDIT_MSG_RECORD * EDIT_MSG_RECORDS; // 80,192
constexpr int EDIT_MSG_CARD = 13;  // the card jobs
constexpr int EDIT_MSG_PULLED = 3; // the card pulled on the library screens
constexpr int EDIT_MSG_YESNO = 16; // the two words of every yes/no widget

// Records of each group.
extern const u8 edit_msg_group_count[EDIT_MSG_GROUPS];
int edit_msg_index(int index, int group);          // record number, -1 outside the groups
const u8* edit_msg_addr(int record, const u8* block); // block + record x 448
// The card messages built into the game, as a whole block (the other
// groups empty).
const u8* edit_msg_builtin();
// Writes that block (EDIT_MSG_BLOCK bytes) to `out`.
void edit_msg_block_build(u8* out);
// The lines of a record: the starts and lengths of up to 14 lines ended by
// "#"; 0 when the record holds none or 15 and more (then nothing is drawn).
int edit_msg_lines(const u8* record, int* starts, int* lengths);

// Where a message of `lines` lines of `group` goes in the present context
// (the library screens' slide, the sequence editor's quick save, training):
// the first line's y (the next lines 22 below each other) and its priority.
int edit_msg_place(int group, int lines, s32* z);
// Draws message `index` of `group` (block null: the built-in copy).
void edit_msg_draw(int index, int group, const u8* block);
// Message `index` of the card group; nothing while the music select runs
// its library check.
void edit_card_msg_draw(int index, const u8* block);
// The yes/no widget: the two words of group 16 at x - 88 (choice 1) and
// x + 44 (choice 0), the chosen one bright and blinking.
void edit_yesno_draw(const u8* block, f32 x, f32 y, s32 z, int choice);
// "終了" at x + 88 and "リトライ" at x - 88; highlighted 0 quit, 1 retry.
void edit_lib_quit_retry_draw(f32 x, f32 y, s32 z, int highlighted);
