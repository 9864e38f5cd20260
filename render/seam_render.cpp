// Stand-in for the font and 3D modules until they are built: nothing is
// drawn.
#include "render/render.h"

void font_init() {}
void font_kanji_frame_reset() {}
u32 font_kanji_list(int) { return 0; }
void font_tex_slot_set(int) {}
void gsInit3d() {}
