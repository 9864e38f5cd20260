// The select data file's text block: its check (every offset, count,
// picture number and string inside the block and the tables) and the
// reads the screen's drawing makes of a checked block.
#pragma once

#include "platform/types.h"

// A line of a text or a message.
struct MgSelText {
  s32 colour;  // the colour flag
  s32 size;    // the size flag (0 when a message)
  s32 x, y;    // a text's place (0 when a message)
  u32 lines;
  const char* line[16];
};

struct MgSelPic {
  u8 no;
  s32 x, y;
};

// 1 when the block of `len` bytes is whole: its header, every entry below
// ndata and everything they point at lie inside it.
int mg_sel_str_check(const u8* blk, u32 len);
// The checked file: 1 when the file of `len` bytes holds the text block
// word and a text block that passes the check; *blk is set to it.
int mg_sel_file_check(const u8* file, u32 len, const u8** blk, u32* blk_len);

// Reads of a checked block; an entry at or past ndata has nothing.
int mg_sel_str_has(const u8* blk, int id);
int mg_sel_str_size(const u8* blk, int id, s32* w, s32* h);
int mg_sel_str_message(const u8* blk, int id, MgSelText* out);
u32 mg_sel_str_pictures(const u8* blk, int id);
MgSelPic mg_sel_str_picture(const u8* blk, int id, u32 i);
u32 mg_sel_str_texts(const u8* blk, int id);
int mg_sel_str_text(const u8* blk, int id, u32 i, MgSelText* out);
