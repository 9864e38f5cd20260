// The fixed areas of main memory: where the mode modules run, where the
// resident files, the texture banks and the modules' data files are read,
// the shared load area, and the song audio's areas. Every address is
// written here once; the readers and the content compiler take them from
// here. (The renderer's own buffers lie below the modules' area, in
// render/render_mem.h, and so do the card scenes', in data/mc_mem.h.)
#pragma once

#include "core/disc_entry.h" // DISC_SECTOR_SIZE
#include "platform/types.h"

// The mode modules' images run here, their zero areas included.
constexpr u32 OVL_LOAD_ADDR = 0x700000;
constexpr u32 OVL_LOAD_END = 0x720000;

// The resident files, in address order; each area reaches to the next.
constexpr u32 RES_MODULE_DATA_ADDR = OVL_LOAD_END; // file 397: the card window's picture
constexpr u32 RES_SYSPICT_FONT_ADDR = 0x721800;    // file 398: texture slot 252
constexpr u32 RES_SYSPICT_SYMBOL_ADDR = 0x728000;  // file 399: texture slot 253
constexpr u32 RES_FONT_BANK_ADDR = 0x72C000;       // file 401: glyph bank 0, LZ-A packed
constexpr u32 RES_KANJI_PALETTE_ADDR = 0x84C000;   // file 402
constexpr u32 RES_SPRITE_PACK_ADDR = 0x84C800;     // file 404: sprites 0-38
constexpr u32 TEX_BANK_ADDR = 0x8C0800;            // the current texture bank: sprites 39 and up
constexpr u32 RES_BANNER_PACK_ADDR = 0xA18800;     // file 409: the song banners
constexpr u32 RES_CHART_PACK_ADDR = 0xBE4800;      // file 410: the step charts by dance number
constexpr u32 RES_BK_PACK_ADDR = 0xC6D800;         // file 411: the background data by dance number
// The room of the card message window's picture in file 397.
constexpr u32 RES_WINDOW_PICT_ROOM = 0x1280;
// The shared load area of the mode modules and the scenes' pictures.
constexpr u32 LOAD_AREA_ADDR = 0xC72400;

constexpr u32 TEX_BANK_BYTES = RES_BANNER_PACK_ADDR - TEX_BANK_ADDR;
constexpr u32 RES_CHART_PACK_BYTES = RES_BK_PACK_ADDR - RES_CHART_PACK_ADDR;
constexpr u32 RES_BK_PACK_BYTES = LOAD_AREA_ADDR - RES_BK_PACK_ADDR;

// The song audio's areas: everything from the memory song up to the end.
constexpr u32 SD_MEM_SONG_ADDR = 0x1874000;  // a memory song, loaded whole
constexpr u32 SD_SONG_HEAD_ADDR = 0x1CFB800; // a streamed song's header
constexpr u32 SD_RING_ADDR = 0x1CFC000;      // the ring: two 1 MB halves
constexpr u32 SD_RING_HALF = 0x100000;
constexpr u32 SD_RING_BYTES = 2 * SD_RING_HALF;
constexpr u32 SD_RING_END = SD_RING_ADDR + SD_RING_BYTES;
constexpr u32 SD_SONG_AREA_END = 0x1F00000;

// Where the mode modules' data files go (0: a module without one). Most
// share the memory song's area; the run mini-game's goes to the load area.
constexpr u32 MOD_DATA_ADDR = SD_MEM_SONG_ADDR;
constexpr u32 MOD_ENDLESS_DATA_ADDR = 0x17F4000;
// The course picture file of the course screens, at the top of the memory
// song's area (no course plays a memory song).
constexpr u32 ONI_TEX_ADDR = 0x1C00000;
constexpr u32 ONI_TEX_BYTES = SD_SONG_HEAD_ADDR - ONI_TEX_ADDR;
constexpr u32 MOD_BLOCK_DATA_ADDR = 0x974800; // inside the texture-bank area
// The camera games' data file: in the program's own memory between the font
// pictures and the modules' area, where no screen of the song flow it plays
// reads anything, so it stays whole from the module's start to its end.
constexpr u32 MOD_CAMERA_DATA_ADDR = 0x610000;
constexpr u32 MOD_CAMERA_DATA_END = OVL_LOAD_ADDR;
// Edit mode's resource file: read coded at the top of the memory song's
// area and decoded at its start (edit mode plays no memory song).
constexpr u32 EDIT_FILE_ADDR = ONI_TEX_ADDR;
constexpr u32 EDIT_FILE_BYTES = ONI_TEX_BYTES;
constexpr u32 EDIT_RES_ADDR = SD_MEM_SONG_ADDR;
constexpr u32 EDIT_RES_BYTES = EDIT_FILE_ADDR - EDIT_RES_ADDR;

// The bytes of an area from `addr` to `next`, in whole sectors.
constexpr u32 mem_area_sectors_bytes(u32 addr, u32 next) {
  return (next - addr) / DISC_SECTOR_SIZE * DISC_SECTOR_SIZE;
}
