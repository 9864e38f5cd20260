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

// Fonts.
void font_init();
void font_kanji_frame_reset();

// Draw double buffer and primitives.
void draw_buffer_swap();
void draw_env_boot();
void prim_z_reset();

// Used by the utilities (core/util.h): writing packets straight into a
// channel, the sorted layers' blend, two primitive submitters, texture
// selection and the draw state's cancel flag.

// The next free data quadword of a channel (two 64-bit halves each), and
// the count of quadwords written there.
u64* gs_pkt_ptr(int channel);
void gs_pkt_advance(int channel, int n);

void gs_set_layer(u32 priority, int n);
void gs_layer_blend(int mode); // 0 half, 1 add, 2 subtract, 3 source alpha
void gs_layer_blend_reset();

// A coordinate: a float in screen units, or GS units with draw flag 0x200.
union gs_coord {
  f32 fd;
  s32 id;
};

struct gs_sprite_rec {
  gs_coord x0, y0;
  u32 z0;
  f32 w, h; // pixels
  f32 u, v; // texels
  u8 r0, g0, b0, a0;
  s32 flg;
};

struct gs_rect_rec {
  gs_coord x0, y0;
  u32 z0;
  f32 w, h;
  u8 r0, g0, b0, a0;
  s32 flg;
};

void gs_sprite(const gs_sprite_rec* rec);
void gs_rect(const gs_rect_rec* rec);

struct tex_slot {
  u32 addr, pict_addr, clut_addr;
  u64 regTex0, size, flg;
  f32 rw, rh;
  u16 pict_size, clut_size;
  u16 w, h;
  u16 tbw, tw, th;
  u16 psm, cpsm;
  u16 colors;
};

// Makes a slot resident and current, copying it to dst; -1 when the slot is
// not registered.
int tex_use(tex_slot* dst, int slot);

// The draw state record; members stand in its order, each module adding
// those it uses.
struct G_DRAW_W_ {
  s8 cancel_flag; // the frame's drawing is cancelled
};
extern G_DRAW_W_ g_draw_w;
