// The position of a file on the disc: one little-endian 64-bit word.
//
//   bits  0-15  file number: 1 to DISC_LAST_NUMBER for files of the data
//               pack; 0 = the sector below counts from the start of the disc
//   bits 16-39  start sector; for a non-zero number it counts from the
//               pack's first sector
//   bits 40-63  length in 2,048-byte sectors
//
// The content compiler writes the data pack's table with these records and
// the disc reader reads them; both take the layout from here.
#pragma once

#include "platform/types.h"

constexpr u32 DISC_SECTOR_SIZE = 2048;
constexpr u32 DISC_LAST_NUMBER = 700; // the highest number of a pack file
constexpr u32 DISC_MAX_SECTORS = 0xFFFFFF; // largest start sector and length

struct DiscFileEntry {
  u64 word;
};
static_assert(sizeof(DiscFileEntry) == 8);

constexpr DiscFileEntry disc_entry_make(u32 number, u32 sector, u32 length) {
  return {static_cast<u64>(number & 0xFFFF) | static_cast<u64>(sector & 0xFFFFFF) << 16 |
          static_cast<u64>(length & 0xFFFFFF) << 40};
}
constexpr u32 disc_entry_number(const DiscFileEntry& e) { return static_cast<u32>(e.word & 0xFFFF); }
constexpr u32 disc_entry_sector(const DiscFileEntry& e) { return static_cast<u32>(e.word >> 16 & 0xFFFFFF); }
constexpr u32 disc_entry_length(const DiscFileEntry& e) { return static_cast<u32>(e.word >> 40 & 0xFFFFFF); }
