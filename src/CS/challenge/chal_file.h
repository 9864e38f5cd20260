// The challenge data file (pack file 417), as mkchal writes it and the
// challenge mode reads it: an offset pack (core/lz/pack.h) of 56 LZ-B
// items. Item 0 is the message block; items 1 to 47 are the mode's
// pictures, registered as sprites 173 to 219; items 48 to 55 are the
// special charts 1 to 8, each an edit chart (a 16-byte header whose first
// word is the offset of the freeze block, the step bytes in play bit
// order, then one freeze byte per step).
//
// The decoded message block begins with a table of u32 offsets from the
// block's start, one per message id, with no count: the table ends where
// the first text begins. Each text is ASCII (or two-byte Shift-JIS) ending
// in a zero byte. A blank is where a line may break; a line holds width / 11
// characters. Every word is little-endian.
//
// Both sides read through the checked lookups below, which refuse an id
// past the table, an offset past the block and a text without its end.
#pragma once

#include "core/lz/pack.h" // ofs_pack_item
#include "platform/types.h"

constexpr int CHAL_FILE_NUMBER = 417;
constexpr u32 CHAL_FILE_SECTORS = 497;
constexpr u32 CHAL_FILE_AREA = CHAL_FILE_SECTORS * 2048;
// The set-up queues the font bank this far into the shared load area, right
// behind the data file, so the file may not reach it.
constexpr u32 CHAL_FONT_BANK_OFFSET = 1376256;

constexpr int CHAL_ITEMS = 56;
constexpr int CHAL_ITEM_MESSAGES = 0;
constexpr int CHAL_ITEM_PICTURE_FIRST = 1;
constexpr int CHAL_PICTURES = 47;
constexpr int CHAL_ITEM_CHART_FIRST = 48; // special chart n is item 47 + n
constexpr int CHAL_CHARTS = 8;
constexpr int CHAL_SPRITE_FIRST = 173; // item k is sprite 172 + k
constexpr u32 CHAL_CHART_HEADER = 16;
constexpr u32 CHAL_CHART_STEPS_MAX = 2080; // the play core reads no more steps

// Message ids.
constexpr int CHAL_MESSAGES = 97;
enum ChalMessage {
  CHAL_MSG_LEVEL_FIRST = 1, // 1 to 5: the judgement levels, best to a miss
  CHAL_MSG_VS_TASK_FIRST = 8, // 8 to 14: the versus games' tasks, kind + 8
  CHAL_MSG_GUIDE_LOCKED = 16,
  CHAL_MSG_GUIDE_UNLOCKABLE = 17,
  CHAL_MSG_GUIDE_ERASE = 20,
  CHAL_MSG_GUIDE_RECORDS = 21,
  CHAL_MSG_SUBJECT = 22, // the label of a row of the record lists
  CHAL_MSG_ASK_UNLOCK = 27,
  CHAL_MSG_NOTICE_UNLOCK = 28,
  CHAL_MSG_NOTICE_SECOND_HALF = 29,
  CHAL_MSG_ASK_ERASE = 31,
  CHAL_MSG_ASK_ERASE_AGAIN = 32,
  CHAL_MSG_ERASED = 33,
  CHAL_MSG_HEAD_PLAYS = 34,
  CHAL_MSG_HEAD_FIRST_CLEAR = 38,
  CHAL_MSG_ROLL_CLEAR_COUNT = 39,
  CHAL_MSG_ROLL_CLEAR_TIME = 40,
  CHAL_MSG_TOTAL = 41,
  CHAL_MSG_ROLL_END = 43,
  CHAL_MSG_TASK_BASE = 46, // subject task text mess n is message 46 + n
  CHAL_MSG_TASK_FIRST = 47,
  CHAL_MSG_TASK_LAST = 96,
};

// The pixel width a message is drawn in and the lines it may use (a line
// holds width / 11 characters); {0, 0} for an id no screen draws.
struct ChalMessageBox {
  int width;
  int lines;
};
inline ChalMessageBox chal_message_box(int id) {
  if (id >= CHAL_MSG_LEVEL_FIRST && id < CHAL_MSG_LEVEL_FIRST + 5) return {110, 1}; // inside a versus task
  if (id >= CHAL_MSG_VS_TASK_FIRST && id < CHAL_MSG_VS_TASK_FIRST + 7) return {580, 4}; // escapes grow the text
  if (id >= CHAL_MSG_TASK_FIRST && id <= CHAL_MSG_TASK_LAST) return {580, 6};
  switch (id) {
    case CHAL_MSG_GUIDE_LOCKED:
    case CHAL_MSG_GUIDE_UNLOCKABLE:
    case CHAL_MSG_GUIDE_ERASE:
    case CHAL_MSG_GUIDE_RECORDS: return {580, 6};
    case CHAL_MSG_SUBJECT: return {100, 1};
    case CHAL_MSG_ASK_UNLOCK: return {400, 2};
    case CHAL_MSG_NOTICE_UNLOCK: return {270, 4};
    case CHAL_MSG_NOTICE_SECOND_HALF: return {300, 3};
    case CHAL_MSG_ASK_ERASE:
    case CHAL_MSG_ASK_ERASE_AGAIN: return {320, 2};
    case CHAL_MSG_ERASED: return {360, 3};
    case CHAL_MSG_HEAD_PLAYS:
    case CHAL_MSG_HEAD_FIRST_CLEAR: return {300, 1};
    case CHAL_MSG_ROLL_CLEAR_COUNT:
    case CHAL_MSG_ROLL_CLEAR_TIME: return {88, 1};
    case CHAL_MSG_TOTAL: return {100, 1};
    case CHAL_MSG_ROLL_END: return {300, 1};
    default: return {0, 0};
  }
}

// Item `index` of the data file: false when the table does not hold it or
// it lies outside the file.
inline bool chal_file_item(const u8* file, u32 file_len, int index, PackItem* item) {
  if (index < 0 || index >= CHAL_ITEMS) return false;
  return ofs_pack_item(file, file_len, static_cast<u32>(index), item);
}

// Message `id` of a decoded block of `block_len` bytes: its text and length
// (without the zero byte), or false when the id lies past the table or its
// text does not end inside the block.
inline bool chal_message_find(const u8* block, u32 block_len, int id, const char** text, u32* len) {
  PackItem it;
  if (id < 0 || !ofs_pack_item(block, block_len, static_cast<u32>(id), &it)) return false;
  for (u32 i = 0; i < it.avail; i++)
    if (block[it.offset + i] == 0) {
      *text = reinterpret_cast<const char*>(block + it.offset);
      *len = i;
      return true;
    }
  return false;
}

// The pictures: size and picture type of each item 1 to 47.
struct ChalPicture {
  int item;
  int w, h;
  u32 type; // render/tcb picture type
  const char* name;
};
extern const ChalPicture k_chal_pictures[CHAL_PICTURES];
