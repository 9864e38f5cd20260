// The 52 pictures of the mini-game select screen, drawn with the picture
// toolkit, in their texture slots (src/CS/minigame/mg_sel_file.h).
#pragma once

#include "tools/pic/pic.h"

struct MgSelArt {
  Pic pic;
  u32 type; // the picture file's pixel type
  const char* name;
};

std::vector<MgSelArt> mgsel_pictures();
