// Stand-in for the renderer until it is built: nothing is drawn, and the
// frame end keeps its pacing (GS path, then the frame wait).
#include "render/render.h"

#include "core/vsync.h"           // vsync_wait
#include "platform/graph/graph.h" // sceGsResetGraph, sceGsSyncPath

void gs_init() { sceGsResetGraph(0, SCE_GS_INTERLACE, SCE_GS_NTSC, SCE_GS_FRAME); }
void gs_state_defaults() {}
void gs_flip() {}
void gs_pmode_circuit2_off() {}
void gs_fade_disp() {}

void gs_frame_end() {
  sceGsSyncPath(0, 0);
  vsync_wait();
}

void gs_pkt_bind() {}
void gs_pkt_reset() {}
void gs_pkt_flush() {}
void tex_clear_all() {}
void tex_sys_init() {}
void vram_reset() {}
void tex_frame_reset() {}
void tex_sys_resend() {}
int tex_register(u32, int) { return 1; }
void font_init() {}
void font_kanji_frame_reset() {}
void draw_buffer_swap() {}
void draw_env_boot() {}
void prim_z_reset() {}
