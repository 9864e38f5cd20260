// The writer of the mini-game select data's text block (the layout in
// src/CS/minigame/mg_sel_file.h) and of the whole select data file: the
// 52 pictures as a file pack with the text block as its 53rd record's data.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

struct MgSelTextSrc {
  s32 colour = 0, size = 0, x = 0, y = 0;
  std::vector<std::string> lines; // Shift-JIS (or ASCII) bytes
};
struct MgSelPicSrc {
  u8 no;
  s32 x, y;
};
struct MgSelEntrySrc {
  MgSelTextSrc message;
  s32 w = 0, h = 0; // the rules window
  std::vector<MgSelPicSrc> pics;
  std::vector<MgSelTextSrc> texts;
};

// The text block of up to 14 entries.
std::vector<u8> mgsel_text_build(const std::vector<MgSelEntrySrc>& entries);
// The select data file: the pictures (each a picture file) and the block.
std::vector<u8> mgsel_file_build(const std::vector<std::vector<u8>>& pictures, const std::vector<u8>& text_block);
