// The table of the 26 dancer characters: model scale, shadow brightness,
// object list, availability from the start, motion sets, outline scales
// and display name.
#pragma once

#include "platform/types.h"

constexpr int DOLL_CHARAS = 26;
constexpr int DOLL_CHARA_NONE = 26;

struct DollEdge {
  f32 x, y, z;
  u32 disp : 1;
};

struct DollInfo {
  f32 scale;
  f32 shadow_bri;
  u32 chara_lst : 2; // the object list describing the model
  u32 hide : 1;      // available from the start
  const u32* prim_tbl; // 16 per-part words
  const u8* mot_tbl;   // four motion sets
  const DollEdge* edge_info;
  const char* name;
};

extern const DollInfo dancer_info[DOLL_CHARAS];
