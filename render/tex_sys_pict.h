// The four built-in pictures of system fonts 0-3: picture files held in the
// program itself (8 by 8, 8 by 12, 12 by 12 and 16 by 16 glyph sheets,
// 4-bit with 256-colour CLUTs). The content tools draw them and write them
// as generated source (tools/sysfont), which the game compiles.
#pragma once

#include "platform/types.h"

struct tex_sys_pict {
  const u8* data;
  u32 size;
};

constexpr int TEX_SYS_PICTS = 4;
extern const tex_sys_pict k_tex_sys_pict[TEX_SYS_PICTS];
