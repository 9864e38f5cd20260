// The rendering services the frame loop, the run reset and the game step
// call: the packet channels, GS state, draw double buffer, texture slots,
// VRAM allocator, text and 2D primitives from their own headers, and the
// services of the 3D modules gathered here until they have their own.
#pragma once

#include "render/draw_buf.h" // g_draw_w, draw_env_boot, draw_buffer_swap
#include "render/font.h"     // text, the glyph lists of the layers
#include "render/gs_pkt.h"   // packet channels and sorted layers
#include "render/gs_prim.h"  // 2D primitive submitters
#include "render/gs_state.h" // GS start-up, display step, shadows, fade
#include "render/prim.h"     // 2D primitives, objects, layers, printers
#include "render/tex.h"      // texture slots and the VRAM allocator

#include "platform/types.h"

// The 3D renderer.
void gsInit3d();
