// GS state, fade and display: the GS start-up, the display step of every
// frame begin (display position, field or zoomed copy, clear, register
// defaults), the register shadows, the scissor, the text state, the clear
// colour and the full-screen fade.
#pragma once

#include "platform/dma/dma.h" // sceDmaChan
#include "platform/types.h"

// VRAM of the picture, in frame-buffer pages of 2,048 words.
constexpr u32 GS_DISP_PAGE = 0;   // display buffer: one field, 640 by 224, PSMCT32
constexpr u32 GS_DRAW_PAGE = 80;  // drawing buffer: the frame, 640 by 448, PSMCT32
constexpr u32 GS_DRAW_TBP = 2560; // the drawing buffer as a texture (block)
constexpr u32 GS_ZBUF_PAGE = 220; // depth buffer, 640 by 448, PSMZ16S

// The text state the text printers read.
struct gs_font_state {
  u32 r, g, b, a;
  s32 z; // priority of text
  f32 scale_x, scale_y;
};

struct gs_fade_state {
  u32 r, g, b;  // 255 for a white fade, 0 for black
  f32 alpha;    // 0 to 128
  s32 tag;      // left by the starter for others to read
  s16 dir;      // -1 idle, 0 fading to transparent, 1 fading to opaque
  s16 white;
  f32 speed;    // alpha per step
  s32 z;
};

struct gs_disp_state {
  sceDmaChan* dma[3]; // DMA channels 0, 1 and 2
  s32 field;          // the last frame wait's field value (1 on the even field)
  s32 clear_on;       // colour clear of the drawing buffer at each flip
  s32 disp_x, disp_y; // screen position offsets
  s32 flicker;        // filter of the field copy
  s32 noclear;        // coming flips that clear only the depth buffer
  u8 clr_r, clr_g, clr_b, clr_a;
  s32 en2_count;      // flips since start-up, counted up to 4
};

// The zoomed copy of the next flip: destination corners in centred pixels,
// source corners in drawing-buffer texels, in the order 0 top left, 1 top
// right, 2 bottom left, 3 bottom right.
struct gs_zoom_rec {
  s32 dx[4], dy[4];
  s32 su[4], sv[4];
  u8 alpha;
  u8 bright;
  u8 active;
};

// A rectangle in centred pixels.
struct gs_rect16 {
  s16 x, y, w, h;
};

// gs_disp.cpp: start-up, the display step, direct sends.
void gs_init();
void gs_state_defaults();
void gs_flip();
void gs_frame_end();
void gs_pmode_circuit2_off();
sceDmaChan* gs_dma_handle(int n);
// One register written to the GS at once, outside the packet channels.
void gs_reg_send_now(u64 value, int reg);
void gs_set_clear_color(u8 r, u8 g, u8 b, u8 a);
void gs_set_noclear_frames(int n);
void gs_set_field_mode(int v);
void gs_set_disp_x(int x);
void gs_set_disp_y(int y);
void gs_zoom_set(const s32* u, const s32* v, u8 bright, u8 alpha);
gs_disp_state* gs_disp_get();
gs_zoom_rec* gs_zoom_get();

// gs_state.cpp: register shadows, scissor, text state, hooks.
u64 gs_reg_get(int reg);
void gs_reg_set(u64 value, int reg);
void gs_regs_reset();
void gs_scissor_full(int target);
void gs_scissor_rect(const gs_rect16* rect, int target);
void font_state_reset();
void font_set_rgba(u32 r, u32 g, u32 b, u32 a);
void font_set_grey(u32 v);
void font_set_alpha(u32 a);
void font_set_z(s32 z);
void font_set_scale(f32 x, f32 y);
gs_font_state* font_state_get();
int gs_stub_true();
void gs_stub_nop(int a, int b);

// gs_fade.cpp: the full-screen fade.
void gs_fade_reset();
void gs_fade_start(int dir, int white, int tag);
void gs_fade_start_far(int dir, int white, int tag);
int gs_fade_step();
void gs_fade_disp();
int gs_fade_get_tag();
gs_fade_state* gs_fade_get();
