// Resident files, the game start and the game-work boot.
#pragma once

#include "platform/types.h"

// The fixed areas the resident files are read into, and their sizes in
// sectors of 2,048 bytes (the area a file may fill).
constexpr u32 RES_SECTOR = 2048;
constexpr u32 RES_SYSPICT_FONT_ADDR = 0x721800; // file 398, 13 sectors: texture slot 252
constexpr u32 RES_SYSPICT_FONT_SECTORS = 13;
constexpr u32 RES_SYSPICT_SYMBOL_ADDR = 0x728000; // file 399, 1 sector: texture slot 253
constexpr u32 RES_SYSPICT_SYMBOL_SECTORS = 1;
constexpr u32 RES_SPRITE_PACK_ADDR = 0x84C800; // file 404, 226 sectors: sprites 0-38
constexpr u32 RES_SPRITE_PACK_SECTORS = 226;
constexpr u32 RES_TEX_BANK_ADDR = 0x8C0800; // the current texture bank: sprites 39 and up
// Texture banks 1-3 are files 403, 405 and 406.
constexpr u32 RES_TEX_BANK_FILES[3] = {403, 405, 406};
constexpr u32 RES_TEX_BANK_SECTORS[3] = {378, 92, 682};

void resident_load();
void resident_load_reset();
void game_work_init();
