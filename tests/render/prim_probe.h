// What the 2D primitive layer drew, read back from the packet channels and
// sorted layers: each register write and each primitive with its colour,
// vertices (in screen pixels) and texture coordinates; and a small texture
// and sprite-registry double whose slots have chosen sizes.
#pragma once

#include "platform/types.h"

#include <vector>

struct tex_bind;

struct ProbeVertex {
  float x, y; // screen pixels
  u32 z;
  float s, t; // ST, or UV in texels for sprites
  u8 r, g, b, a;
};

struct ProbeEvent {
  bool is_reg;    // a register write, else a primitive
  u32 reg;        // register number
  u64 value;
  u32 prim;       // PRIM value of a primitive
  std::vector<ProbeVertex> v;
};

// The events of packet channel c or of sorted layer l, in order.
std::vector<ProbeEvent> probe_channel(int c);
std::vector<ProbeEvent> probe_layer(int l);
// Only the primitives.
std::vector<ProbeEvent> probe_prims(const std::vector<ProbeEvent>& ev);

// The double: slots 0..15 are registered with a picture of w by h (rw, rh
// rounded up to powers of two) unless w is 0; tex_use copies them and makes
// the slot current; tex_set_clut calls are recorded.
struct ProbeTex {
  int w[16], h[16];
  std::vector<u32> clut_calls; // the CLUT blocks given, in order
  int clut_slot;               // the slot of the last call
};
extern ProbeTex g_probe_tex;
void probe_reset();
// A clean frame: main memory, the packet channels and register shadows,
// the double, the z counters, buffer 0 and freshly initialised objects,
// layers and overlay.
void probe_frame_reset();
// Sprite registry entries 0..15 of the double.
tex_bind* probe_entry(int n);
