// Hands the play machine the functions of the parts above it (the play
// screen, the HUD and results, the front end) through its upward table.
#pragma once

// Once at the game start, before the first frame; the game's boot and the
// headless harnesses call it.
void game_seams_install();
