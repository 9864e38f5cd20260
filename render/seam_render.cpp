// Stand-in for the texture, font, primitive and 3D modules until they are
// built: no texture is ever current or uploaded, and nothing is drawn.
#include "render/render.h"

void tex_clear_all() {}
void tex_sys_init() {}
void vram_reset() {}
void tex_frame_reset() {}
void tex_sys_resend() {}
int tex_cur_slot() { return -1; }
int tex_cur_palette() { return -1; }
int tex_resident(int) { return 1; }
int tex_reupload(int, int) { return 0; }
void tex_select_on(int, int) {}
int tex_select_palette(int, int, int) { return 0; }
void font_init() {}
void font_kanji_frame_reset() {}
u32 font_kanji_list(int) { return 0; }
void prim_z_reset() {}
void gsInit3d() {}
