// The services the text code calls, as a small fake for its tests: system
// texture slots that are registered or not, caller texture slots, the
// direct register sends (counted, and passed on to the GS), and a
// decompression queue that only records what it was given. Also readers of
// what the text code wrote into the packet channels and the layers.
#pragma once

#include "render/gs_pkt.h" // gs_qword
#include "render/render.h" // tex_slot

#include "platform/types.h"

#include <vector>

struct FontEnv {
  tex_slot sys[6];    // system slots 0-5
  int used_slot;      // the last slot tex_use was given, -1 none
  int sends;          // direct register sends
  int clut_sends;     // of them, BITBLTBUF writes aimed at the kanji CLUT
  const u8* lz_src;   // the last queued decompression
  u8* lz_dst;
  u32 lz_cap;
};
extern FontEnv g_font_env;

// Power-on state of memory, the GS, the packet channels and the text code;
// the six system slots registered as the built-in sheets' sizes.
void font_env_reset();

// One GIF packet of a channel or layer: its tag and the quadwords after it.
struct FontPacket {
  u64 tag, regs;
  std::vector<gs_qword> data;
};
std::vector<FontPacket> font_env_packets(int target);
// The glyph packets among them (PRIM set), leaving out the register writes.
std::vector<FontPacket> font_env_glyphs(int target);

s32 qw_int(const gs_qword& q, int i);
f32 qw_float(const gs_qword& q, int i);
// Screen x of a GS X value.
f32 gs_to_screen_x(s32 gs_x);
// Screen y of a GS Y value.
f32 gs_to_screen_y(s32 gs_y);
