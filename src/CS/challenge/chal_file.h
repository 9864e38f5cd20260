// The challenge data file (pack file 417), as mkchal writes it and the
// challenge mode reads it: an offset pack (core/lz/pack.h) of 57 LZ-B
// items. Item 0 is the message block; items 1 to 48 are the mode's
// pictures, registered as sprites 173 to 220; items 49 to 56 are the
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

#include "core/lz/pack.h"    // ofs_pack_item
#include "render/tcb/tcb.h" // picture types
#include "platform/types.h"

constexpr int CHAL_FILE_NUMBER = 417;
constexpr u32 CHAL_FILE_SECTORS = 497;
constexpr u32 CHAL_FILE_AREA = CHAL_FILE_SECTORS * 2048;
// The set-up queues the font bank this far into the shared load area, right
// behind the data file, so the file may not reach it.
constexpr u32 CHAL_FONT_BANK_OFFSET = 1376256;

constexpr int CHAL_ITEMS = 57;
constexpr int CHAL_ITEM_MESSAGES = 0;
constexpr int CHAL_ITEM_PICTURE_FIRST = 1;
constexpr int CHAL_PICTURES = 48;
constexpr int CHAL_ITEM_CHART_FIRST = 49; // special chart n is item 48 + n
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

// The pictures, items 1 to 48: item, sprite, size, picture type, what it
// shows.
struct ChalPicture {
  int item;
  int sprite;
  int w, h;
  u32 type; // render/tcb picture type
  const char* name;
};
inline constexpr ChalPicture k_chal_pictures[CHAL_PICTURES] = {
    {1, 173, 288, 32, TCB_T8, "title plate"},
    {2, 174, 256, 96, TCB_T8, "style menu frame"},
    {3, 175, 256, 96, TCB_T8, "level menu frame"},
    {4, 176, 192, 256, TCB_T8, "menu items, 96 by 32 cells"},
    {5, 177, 256, 48, TCB_T8, "18-pixel digits and the board's arrows"},
    {6, 178, 640, 448, TCB_T4, "select background"},
    {7, 179, 640, 448, TCB_T4, "select background, second colourway"},
    {8, 180, 640, 448, TCB_T4, "versus play background"},
    {9, 181, 304, 448, TCB_T4, "style menu panel"},
    {10, 182, 330, 352, TCB_T8, "board frame and its two arrow tabs"},
    {11, 183, 640, 118, TCB_T4, "task text strip"},
    {12, 184, 66, 66, TCB_T8, "cursor frame"},
    {13, 185, 304, 232, TCB_T8, "information panel"},
    {14, 186, 304, 232, TCB_T8, "versus information panel"},
    {15, 187, 48, 200, TCB_T8, "locked faces"},
    {16, 188, 250, 250, TCB_T8, "open faces 1-25"},
    {17, 189, 250, 250, TCB_T8, "open faces 26-50"},
    {18, 190, 250, 250, TCB_T8, "open faces 1-25, second side"},
    {19, 191, 250, 250, TCB_T8, "open faces 26-50, second side"},
    {20, 192, 250, 250, TCB_T8, "cleared board, upper half"},
    {21, 193, 250, 250, TCB_T8, "cleared board, lower half"},
    {22, 194, 250, 250, TCB_T8, "cleared board upper half, second side"},
    {23, 195, 250, 250, TCB_T8, "cleared board lower half, second side"},
    {24, 196, 256, 160, TCB_T8, "blind plate"},
    {25, 197, 232, 188, TCB_T8, "the two players' characters"},
    {26, 198, 256, 128, TCB_T8, "style menu backdrop"},
    {27, 199, 248, 48, TCB_T8, "wide panel, a line still closed"},
    {28, 200, 248, 48, TCB_T8, "wide panel, second side"},
    {29, 201, 248, 48, TCB_T8, "wide panel, records"},
    {30, 202, 248, 48, TCB_T8, "wide panel, erase"},
    {31, 203, 136, 96, TCB_T8, "button words"},
    {32, 204, 640, 144, TCB_T8, "subject banner and 48-pixel digits"},
    {33, 205, 256, 64, TCB_T8, "stars and the length bar"},
    {34, 206, 640, 158, TCB_T8, "stage result header band"},
    {35, 207, 256, 64, TCB_T8, "result plate"},
    {36, 208, 176, 144, TCB_T8, "win, lose and draw plates"},
    {37, 209, 128, 128, TCB_T8, "player 2 failed"},
    {38, 210, 128, 128, TCB_T8, "player 2 passed"},
    {39, 211, 128, 128, TCB_T8, "player 1 failed"},
    {40, 212, 128, 128, TCB_T8, "player 1 passed"},
    {41, 213, 256, 128, TCB_T8, "CLEAR stamp"},
    {42, 214, 256, 128, TCB_T8, "FAILED stamp"},
    {43, 215, 128, 160, TCB_T8, "set length labels"},
    {44, 216, 168, 24, TCB_T8, "stage cells: cell n shows game n - 1"},
    {45, 217, 320, 96, TCB_T8, "set won by player 1"},
    {46, 218, 320, 96, TCB_T8, "set won by player 2"},
    {47, 219, 320, 96, TCB_T8, "set drawn"},
    {48, 220, 192, 240, TCB_T8, "state, style and chart labels"},
};
