// The rendering services the frame loop, the run reset and the game step
// call: the packet channels, GS state and draw double buffer from their own
// headers, and the services of the texture, font and primitive modules
// gathered here until each has its own header.
#pragma once

#include "render/draw_buf.h" // g_draw_w, draw_env_boot, draw_buffer_swap
#include "render/gs_pkt.h"   // packet channels and sorted layers
#include "render/gs_prim.h"  // 2D primitive submitters
#include "render/gs_state.h" // GS start-up, display step, shadows, fade

#include "platform/types.h"

// Textures and VRAM.
void tex_clear_all();
void tex_sys_init();
void vram_reset();
void tex_frame_reset();
void tex_sys_resend();
// What the flattening of the layers asks of the texture slots: the current
// slot (-1 none, -2 after a glyph-list call) and palette, residency, a
// repeated upload, and selection on a target.
int tex_cur_slot();
int tex_cur_palette();
int tex_resident(int slot);
int tex_reupload(int slot, int target);
void tex_select_on(int slot, int target);
int tex_select_palette(int slot, int target, int palette);

// Fonts: the per-frame reset and the address of glyph upload list n, which
// ends with a ret tag.
void font_init();
void font_kanji_frame_reset();
u32 font_kanji_list(int n);

// Primitives and the 3D renderer.
void prim_z_reset();
void gsInit3d();
