// The rendering services the frame loop, the run reset and the game step
// call: the packet channels, GS state, draw double buffer, texture slots,
// VRAM allocator and 2D primitives from their own headers, and the services
// of the sprite registry, font and 3D modules gathered here until each has
// its own header.
#pragma once

#include "render/draw_buf.h" // g_draw_w, draw_env_boot, draw_buffer_swap
#include "render/gs_pkt.h"   // packet channels and sorted layers
#include "render/gs_prim.h"  // 2D primitive submitters
#include "render/gs_state.h" // GS start-up, display step, shadows, fade
#include "render/prim.h"     // 2D primitives, objects, layers, printers
#include "render/tex.h"      // texture slots and the VRAM allocator

#include "platform/types.h"

// Fonts: the per-frame reset and the address of glyph upload list n, which
// ends with a ret tag.
void font_init();
void font_kanji_frame_reset();
u32 font_kanji_list(int n);

// A sprite registry entry; member names are the system's own.
struct tex_bind {
  s16 id;     // texture slot, -1 when not bound
  s16 type;   // picture kind of the PS1-style primitives
  s16 px, py; // position of the picture in the PS1-style picture space
  s16 pw, ph; // picture size in pixels
  s16 clut;   // CLUT mode of the PS1-style primitives
  u8 sub_x, sub_y;
  const char* name;
  s16 state;  // 1 when loaded and bound
  s16 cx, cy; // CLUT position
};

// Registry entry n (0..348), null outside.
tex_bind* spr_get(int n);

// The 3D renderer.
void gsInit3d();
