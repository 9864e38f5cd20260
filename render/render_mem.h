// The fixed areas of main memory that the renderer's DMA transfers read:
// the packet channels with their tag lists, the sorted layers, the channels'
// data areas, the buffer of the display step's direct sends and the draw
// state's pixel buffers that uploads read. They lie in one block in low
// memory, below the mode modules' program area (0x700000) and away from the
// resident files, the load area and the song audio (0x1874000 to 0x1F00000).
#pragma once

#include "platform/types.h"

constexpr u32 GS_PKT_CHAN_ADDR = 0x00400000;  // 4 channel records (tag lists and counts)
constexpr u32 GS_PKT_LAYER_ADDR = 0x00420000; // 16 sorted layers of 4,096 quadwords
constexpr u32 GS_PKT_DATA0_ADDR = 0x00540000; // 1 MiB shared by channels 0 and 1
constexpr u32 GS_PKT_DATA2_ADDR = 0x00640000; // 128 KiB of channel 2
constexpr u32 GS_PKT_DATA3_ADDR = 0x00660000; // 128 KiB of channel 3
constexpr u32 GS_DIRECT_ADDR = 0x00680000;    // 4 KiB: copies, clears, single register writes
constexpr u32 GS_DIRECT_SIZE = 0x1000;
constexpr u32 DRAW_PIXEL_ADDR = 0x00681000;   // 2 x 1 KiB: the draw state's two pixel buffers
constexpr u32 DRAW_PIXEL_SIZE = 0x400;
constexpr u32 RENDER_MEM_END = DRAW_PIXEL_ADDR + 2 * DRAW_PIXEL_SIZE;
