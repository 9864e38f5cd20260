// The game start and the per-frame game step.
#pragma once

void system_boot();
void game_step();
void game_work_boot();
// Clears the frame counter and the resident-file loaded flags, then game_work_boot.
void sys_counters_boot();
