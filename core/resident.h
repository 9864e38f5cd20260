// Resident files, the game start, the texture-bank switch, the loading
// overlay and the game-work boot.
#pragma once

#include "core/mem_map.h" // the areas the files are read into
#include "platform/types.h"

// The sizes in sectors of 2,048 bytes of the sprite pack and of texture
// banks 1-3, as their readers take them.
constexpr u32 RES_SECTOR = DISC_SECTOR_SIZE;
constexpr u32 RES_SPRITE_PACK_SECTORS = 226; // file 404
constexpr u32 RES_TEX_BANK_ADDR = TEX_BANK_ADDR;
constexpr u32 RES_TEX_BANK_SECTORS[3] = {378, 92, 682};

// One step per frame of top-level task 3: the resident files, the game
// start, then the game step every frame.
void resident_load();
// Step 0 and the loading ring's phase 0.
void resident_load_reset();
// 1 from the first game start of the power-on on.
int resident_game_started();

// The ten loaded flags, 0-9: set when a file's read starts, so a file is
// read once per power-on.
void res_loaded_set(int n);
int res_loaded_test(int n);
void res_loaded_clear(int n);
void res_loaded_clear_all(); // power-on

// Switches the texture bank (1-3) in the bank area; call every frame until
// it returns 1. 0 while the read runs, 255 while another read keeps the
// reader busy or for a bank outside 1-3.
int tex_bank_load(int bank);
// Starts reading bank 1-3 unless it is current; 1 when it is current or its
// read was started, 0 when refused or out of range. Never waits.
int tex_bank_request(int bank);

// The "NOW LOADING" overlay, every frame once the game has started.
void now_loading_disp();

// The resets of the game work records between games.
void game_work_reset();
void game_work_init();
void usr_work_reset();
