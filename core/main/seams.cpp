// Each part above the play machine offers one install call that fills its
// own entries of the play machine's upward table; this is where they meet.
// A part not yet built keeps the table's stand-ins.
#include "core/main/seams.h"

void game_seams_install() {}
