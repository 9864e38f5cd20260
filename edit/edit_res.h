// The edit resource file (data-pack file 423, LZ-B) as far as the library
// uses it: a table of parts (u32 magic "EDRS", u32 part count, then per
// part u32 offset and u32 size from the file's start) holding the message
// block, the library folder's icon.sys and output.ico, and the export
// save's icon palette and three frames, then, when the file has them, the
// edit screens' pictures in registration order (EDIT_RES_PICTURES parts).
// The file comes from the disc: a part is taken only when it lies within
// the file and has its exact size; a picture part only when it lies within
// the file.
#pragma once

#include "platform/types.h"

constexpr u32 EDIT_RES_MAGIC = 0x53524445; // "EDRS"
enum EditResPart {
  EDIT_RES_MESSAGES,
  EDIT_RES_ICON_SYS,
  EDIT_RES_ICON,
  EDIT_RES_EXPORT_PALETTE,
  EDIT_RES_EXPORT_FRAMES,
  EDIT_RES_PARTS,
};
constexpr int EDIT_RES_PICTURES = 52;
// The exact size of each part.
u32 edit_res_part_size(int part);

// Takes the decoded file: the message block, the icons and the export icon
// then come from it (they point into `file`, which must stay). False, and
// the game's own copies kept, when the file is damaged.
bool edit_res_take(const u8* file, u32 size);
// The pictures the taken file holds (0 or EDIT_RES_PICTURES), and picture
// n's offset from the file's start and its size (false outside).
int edit_res_picture_count();
bool edit_res_picture(int n, u32* offset, u32* size);
// Forgets a taken file (the built-in copies again).
void edit_res_forget();
// The message block (the built-in card messages until a file is taken).
const u8* edit_res_messages();
// The export icon: 32 bytes of palette, 3 x 128 bytes of frames.
const u8* edit_res_export_palette();
const u8* edit_res_export_frames();
