// Resident files, the game start and the game-work boot.
#pragma once

void resident_load();
void resident_load_reset();
void game_work_init();
