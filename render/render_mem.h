// The fixed areas of main memory that the renderer's DMA transfers read:
// the packet channels with their tag lists, the sorted layers, the channels'
// data areas, the buffer of the display step's direct sends, the draw
// state's pixel buffers that uploads read, the kanji CLUT's upload and the
// built-in pictures of the system fonts. They lie in one block below the
// top of main memory, away from the areas the resident files, the load area
// and the song ring use.
#pragma once

#include "platform/types.h"

constexpr u32 GS_PKT_CHAN_ADDR = 0x01C00000;  // 4 channel records (tag lists and counts)
constexpr u32 GS_PKT_LAYER_ADDR = 0x01C20000; // 16 sorted layers of 4,096 quadwords
constexpr u32 GS_PKT_DATA0_ADDR = 0x01D40000; // 1 MiB shared by channels 0 and 1
constexpr u32 GS_PKT_DATA2_ADDR = 0x01E40000; // 128 KiB of channel 2
constexpr u32 GS_PKT_DATA3_ADDR = 0x01E60000; // 128 KiB of channel 3
constexpr u32 GS_DIRECT_ADDR = 0x01E80000;    // 4 KiB: copies, clears, single register writes
constexpr u32 GS_DIRECT_SIZE = 0x1000;
constexpr u32 DRAW_PIXEL_ADDR = 0x01E81000;   // 2 x 1 KiB: the draw state's two pixel buffers
constexpr u32 DRAW_PIXEL_SIZE = 0x400;
constexpr u32 FONT_CLUT_ADDR = 0x01E81800;    // 66 quadwords: the kanji CLUT's chain tag, image tag, 256 colours
constexpr u32 FONT_CLUT_SIZE = 66 * 16;
constexpr u32 TEX_SYS_PICT_ADDR = 0x01E82000; // 64 KiB: the four built-in font pictures
constexpr u32 TEX_SYS_PICT_SIZE = 0x10000;
constexpr u32 RENDER_MEM_END = TEX_SYS_PICT_ADDR + TEX_SYS_PICT_SIZE;
