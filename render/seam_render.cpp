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
void gs_pkt_flush() {}
void tex_clear_all() {}
void tex_sys_init() {}
void vram_reset() {}
void tex_frame_reset() {}
void tex_sys_resend() {}
void font_init() {}
void font_kanji_frame_reset() {}
void draw_buffer_swap() {}
void draw_env_boot() {}
void prim_z_reset() {}

// Packets written straight into a channel land in a scratch area that each
// frame's reset empties; nothing is sent.
namespace {
u64 g_chan_data[65536 * 2];
int g_chan_used;
} // namespace

G_DRAW_W_ g_draw_w;

u64* gs_pkt_ptr(int) { return g_chan_data + 2 * g_chan_used; }
// The stand-in keeps no more than half its area, so a caller that never
// resets cannot run off its end.
void gs_pkt_advance(int, int n) { g_chan_used = g_chan_used + n > 32768 ? 0 : g_chan_used + n; }
void gs_pkt_reset() { g_chan_used = 0; }
void gs_set_layer(u32, int) {}
void gs_layer_blend(int) {}
void gs_layer_blend_reset() {}
void gs_sprite(const gs_sprite_rec*) {}
void gs_rect(const gs_rect_rec*) {}
int tex_use(tex_slot*, int) { return -1; }
