// Each part above the play machine offers one install call that fills its
// own entries of the play machine's upward table; this is where they meet.
// A part not yet built keeps the table's stand-ins.
#include "core/main/seams.h"

#include "src/AM/q840/disp/hud.h" // play_hud_seam_install

void game_seams_install() { play_hud_seam_install(); }
