// A small texture service for the packet tests: slots that are resident or
// not and 4-bit with a 256-colour CLUT or not, a current slot and palette,
// and register writes that name the slot, so the flattening's choices can
// be read back from channel 1.
#pragma once

#include "platform/types.h"

struct FakeTexSlot {
  bool resident;
  bool pal256; // 4-bit with a 256-colour CLUT: palettes are selected
};

struct FakeTex {
  FakeTexSlot slots[16];
  int cur;
  int cur_pal;
  int last_palette_target; // target of the last tex_select_palette
};

extern FakeTex g_fake_tex;
void fake_tex_reset();

// Values the fake writes to TEX0_1 and BITBLTBUF.
constexpr u64 FAKE_TEX0_SELECT = 0x1000; // + slot
constexpr u64 FAKE_TEX0_CLUT_LOAD = 0x2000; // + slot
constexpr u64 FAKE_TEX0_PALETTE = 0x3000; // + slot * 16 + palette
constexpr u64 FAKE_BITBLT = 0x4000; // + slot
constexpr u32 FAKE_IMAGE_ADDR = 0x00100000; // + slot * 0x1000, 4 quadwords
constexpr u32 FAKE_GLYPH_LIST_ADDR = 0x00200000; // + n * 0x100
