// The fixed areas of main memory that the renderer's DMA transfers read:
// the packet channels with their tag lists, the sorted layers, the channels'
// data areas, the buffer of the display step's direct sends, the draw
// state's pixel buffers that uploads read and the kanji CLUT's upload. On
// the console they are the program's own static buffers, so they lie in
// the program's part of main memory (below the mode modules' area at
// 0x700000), away from the resident files, the load area and the song
// audio areas (0x1874000 to 0x1F00000).
#pragma once

#include "platform/types.h"

constexpr u32 RENDER_MEM_BASE = 0x00100000;
constexpr u32 GS_PKT_CHAN_ADDR = RENDER_MEM_BASE + 0x000000;  // 4 channel records (tag lists and counts)
constexpr u32 GS_PKT_LAYER_ADDR = RENDER_MEM_BASE + 0x020000; // 16 sorted layers of 4,096 quadwords
constexpr u32 GS_PKT_DATA0_ADDR = RENDER_MEM_BASE + 0x140000; // 1 MiB shared by channels 0 and 1
constexpr u32 GS_PKT_DATA2_ADDR = RENDER_MEM_BASE + 0x240000; // 128 KiB of channel 2
constexpr u32 GS_PKT_DATA3_ADDR = RENDER_MEM_BASE + 0x260000; // 128 KiB of channel 3
constexpr u32 GS_DIRECT_ADDR = RENDER_MEM_BASE + 0x280000;    // 4 KiB: copies, clears, single register writes
constexpr u32 GS_DIRECT_SIZE = 0x1000;
constexpr u32 DRAW_PIXEL_ADDR = RENDER_MEM_BASE + 0x281000;   // 2 x 1 KiB: the draw state's two pixel buffers
constexpr u32 DRAW_PIXEL_SIZE = 0x400;
constexpr u32 FONT_CLUT_ADDR = RENDER_MEM_BASE + 0x281800;    // 66 quadwords: the kanji CLUT's chain tag, image tag, 256 colours
constexpr u32 FONT_CLUT_SIZE = 66 * 16;
constexpr u32 RENDER_MEM_END = FONT_CLUT_ADDR + FONT_CLUT_SIZE;

// The four built-in pictures of the system fonts are part of the program:
// they lie in the program's own part of main memory, below the mode
// modules' area at 0x700000.
constexpr u32 TEX_SYS_PICT_ADDR = 0x00600000; // 64 KiB
constexpr u32 TEX_SYS_PICT_SIZE = 0x10000;

static_assert(RENDER_MEM_END <= TEX_SYS_PICT_ADDR, "the renderer's buffers end below the font pictures");
