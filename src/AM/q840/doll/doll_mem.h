// Where the dancers' data lies in main memory: the typical data block at
// the top of the scenes' load area (it shares its memory only with the
// beginner mode's background animation data), the doll pack in the memory
// song's area, and the pack numbers of the dancers' files.
#pragma once

#include "core/mem_map.h"                 // LOAD_AREA_ADDR, SD_MEM_SONG_ADDR
#include "src/AM/q840/doll/fmt/doll_fmt.h" // sizes

constexpr u32 DANCER_DATA_BYTES = 1710800;
constexpr u32 DANCER_DATA_ADDR = 0x1640000;
constexpr u32 DANCER_DATA_END = DANCER_DATA_ADDR + DANCER_DATA_BYTES;
static_assert(DANCER_DATA_ADDR % 16 == 0, "the dancer data block is 16-byte aligned");
static_assert(DANCER_DATA_ADDR >= LOAD_AREA_ADDR && DANCER_DATA_END <= MOD_ENDLESS_DATA_ADDR,
              "the dancer data block lies inside the load area, below the endless mode's data");

// The built-in floor picture is copied here for its texture slot.
constexpr u32 DOLL_FLOOR_ADDR = (DANCER_DATA_END + 0xFFF) & ~0xFFFu;
constexpr u32 DOLL_FLOOR_BYTES = 0x10000;
static_assert(DOLL_FLOOR_ADDR + DOLL_FLOOR_BYTES <= MOD_ENDLESS_DATA_ADDR,
              "the floor picture lies above the data block, below the endless mode's data");

// The doll pack, read whole into the memory song's area.
constexpr u32 DOLL_PACK_ADDR = SD_MEM_SONG_ADDR;
static_assert(DOLL_PACK_ADDR + DOLL_PACK_SECTORS * DISC_SECTOR_SIZE <= SD_SONG_HEAD_ADDR,
              "the doll pack fits the memory song's area");

// The read buffer of one packed character pack.
constexpr u32 DOLL_READ_BYTES = DOLL_CHARA_PACK_SECTORS * DISC_SECTOR_SIZE;

// Pack numbers on the disc.
constexpr u32 DOLL_CHARA_FILE0 = 73;  // characters 0-25: 73-98
constexpr u32 DOLL_MOT_FILE0 = 185;   // motion sets 0-7: 185-192
constexpr u32 DOLL_PACK_FILE = 193;
