// Each part above the play machine offers one install call that fills its
// own entries of the play machine's upward table; this is where they meet.
// A part not yet built keeps the table's stand-ins.
#include "core/main/seams.h"

#include "src/CS/fe_flow.h" // front_end_seam_install

void game_seams_install() { front_end_seam_install(); }
