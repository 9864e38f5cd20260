// The system record g_sys_w: frame counters, the loading overlay's flags,
// the players who joined and the vertical blanks per frame.
#pragma once

#include "platform/types.h"

#include <ctime> // struct tm

struct _InputData;

struct G_INPUT_W_ {
  _InputData* dp;
  u8 buffer[16];
};

struct G_SYS_W_ {
  G_INPUT_W_ input_w;  // kept in the layout; nothing reads or writes it
  struct tm start_tm;  // date and time a game started (popularity periods)
  u32 v_counter;       // frames since game start
  u64 v_counter2;      // 64-bit frame word of the play flow
  u32 s_counter;       // frames since game start, reset by some scenes
  s32 u_counter;       // per-scene frame clock: 0 on every scene entry
  s32 read_time;       // frames counted by the loading overlay
  s32 start_time;      // frames after which the loading overlay appears
  u8 read_flag;        // 1 = a long load runs this frame (set again each frame)
  u8 entry_bit;        // bit per player who joined the game
  s8 vpf;              // vertical blanks per frame
  u8 pad[5];
};

extern G_SYS_W_ g_sys_w;
