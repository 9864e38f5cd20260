// The rendering services the frame loop, the run reset and the game step
// call, gathered until each has its own module.
#pragma once

#include "platform/types.h"

// GS state, fade and display.
void gs_init();
void gs_state_defaults();
void gs_flip();
void gs_pmode_circuit2_off();
void gs_fade_disp();
// Waits for the GS path, then for the next frame boundary.
void gs_frame_end();
// Display position offsets and the field copy's filter (1 when v > 0).
void gs_set_disp_x(int x);
void gs_set_disp_y(int y);
void gs_set_field_mode(int v);

// Packet channels.
void gs_pkt_bind();
void gs_pkt_reset();
void gs_pkt_flush();

// Textures and VRAM.
void tex_clear_all();
void tex_sys_init();
void vram_reset();
void tex_frame_reset();
void tex_sys_resend();
// Registers the picture at main-memory address `addr` as texture slot
// `slot`; 1 when the picture was read.
int tex_register(u32 addr, int slot);

// Fonts.
void font_init();
void font_kanji_frame_reset();

// Draw double buffer and primitives.
void draw_buffer_swap();
void draw_env_boot();
void prim_z_reset();
