// The fixed areas of main memory that the resident files and the texture
// banks are read into, with the pack file each one takes. The resident
// loader reads by this table and checks each file against its area; the
// content compiler refuses a disc whose pack areas would not fit them.
#pragma once

#include "core/disc_entry.h" // DISC_SECTOR_SIZE
#include "core/mem_map.h"    // the areas' addresses
#include "platform/types.h"

struct ResidentArea {
  u32 file;  // pack file number
  u32 addr;  // first byte of the area
  u32 bytes; // the area's size: up to the next area, in whole sectors
};

// An area from `addr` up to the next one, in whole sectors.
constexpr ResidentArea res_area(u32 file, u32 addr, u32 next) { return {file, addr, mem_area_sectors_bytes(addr, next)}; }

// In load order; the texture bank (step 7) has its own rows below.
constexpr ResidentArea k_resident_areas[] = {
    res_area(397, RES_MODULE_DATA_ADDR, RES_SYSPICT_FONT_ADDR),    // for the mode modules
    res_area(398, RES_SYSPICT_FONT_ADDR, RES_SYSPICT_SYMBOL_ADDR), // system picture, texture slot 252
    res_area(399, RES_SYSPICT_SYMBOL_ADDR, RES_FONT_BANK_ADDR),    // system picture, texture slot 253
    res_area(401, RES_FONT_BANK_ADDR, RES_KANJI_PALETTE_ADDR),     // glyph bank 0, LZ-A packed
    res_area(402, RES_KANJI_PALETTE_ADDR, RES_SPRITE_PACK_ADDR),   // kanji palette
    res_area(404, RES_SPRITE_PACK_ADDR, TEX_BANK_ADDR),            // resident sprite pack
    res_area(409, RES_BANNER_PACK_ADDR, RES_CHART_PACK_ADDR),      // song banner pack
    res_area(410, RES_CHART_PACK_ADDR, RES_BK_PACK_ADDR),          // chart pack
    res_area(411, RES_BK_PACK_ADDR, LOAD_AREA_ADDR),               // background-data pack
};

// Texture banks 1 to 3 share one area (TEX_BANK_ADDR), below the banner pack.
constexpr u32 k_tex_bank_files[3] = {403, 405, 406};

// No two areas overlap, and each ends where the next begins or before.
constexpr bool resident_areas_ordered() {
  u32 end = 0;
  for (const ResidentArea& a : k_resident_areas) {
    if (a.addr < end) return false;
    end = a.addr + a.bytes;
    if (a.addr < TEX_BANK_ADDR + TEX_BANK_BYTES && TEX_BANK_ADDR < end) return false;
  }
  return true;
}
static_assert(resident_areas_ordered());
