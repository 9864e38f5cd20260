// The fixed areas of main memory that the resident files and the texture
// banks are read into, with the pack file each one takes. The resident
// loader reads by this table and checks each file against its area; the
// content compiler refuses a disc whose pack areas would not fit them.
#pragma once

#include "core/disc_entry.h" // DISC_SECTOR_SIZE
#include "platform/types.h"

struct ResidentArea {
  u32 file;  // pack file number
  u32 addr;  // first byte of the area
  u32 bytes; // the area's size: up to the next area, in whole sectors
};

constexpr u32 RES_SECTORS(u32 n) { return n * DISC_SECTOR_SIZE; }

// In load order; the texture bank (step 7) has its own rows below.
constexpr ResidentArea k_resident_areas[] = {
    {397, 0x720000, RES_SECTORS(3)},   // for the mode modules
    {398, 0x721800, RES_SECTORS(13)},  // system picture, texture slot 252
    {399, 0x728000, RES_SECTORS(8)},   // system picture, texture slot 253
    {401, 0x72C000, RES_SECTORS(576)}, // glyph bank 0, LZ-A packed
    {402, 0x84C000, RES_SECTORS(1)},   // kanji palette
    {404, 0x84C800, RES_SECTORS(232)}, // resident sprite pack
    {409, 0xA18800, RES_SECTORS(920)}, // song banner pack
    {410, 0xBE4800, RES_SECTORS(274)}, // chart pack
    {411, 0xC6D800, RES_SECTORS(9)},   // background-data pack
};

// The first resident file: the card message window's picture, then from
// this offset the camera games' texts.
constexpr u32 RES_WINDOW_PICT_ROOM = 0x1280;

// Texture banks 1 to 3 share one area, below the banner pack.
constexpr u32 TEX_BANK_ADDR = 0x8C0800;
constexpr u32 TEX_BANK_BYTES = 0xA18800 - TEX_BANK_ADDR;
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
