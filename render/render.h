// The rendering services the frame loop, the run reset and the game step
// call: the packet channels, GS state, draw double buffer, texture slots,
// VRAM allocator and 2D primitives from their own headers, and the services
// of the font and 3D modules gathered here until each has its own header.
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
// Records the slot font_tex_load filled (nothing draws with it).
void font_tex_slot_set(int slot);

// The 3D renderer.
void gsInit3d();
