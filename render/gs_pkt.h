// The packet channels and the sorted layers: everything drawn in a frame is
// appended here as GIF packets and sent to the GS once, at the end of the
// frame. Channels 0 to 3 are DMA tag lists over data areas in main memory;
// the sixteen sorted layers hold blended drawing by priority and are sent
// between channels 0 and 2 through channel 1.
#pragma once

#include "platform/gs/gs.h" // GIF tag fields
#include "platform/types.h"

// One 128-bit GIF or DMA quadword as two little-endian halves.
struct gs_qword {
  u64 lo;
  u64 hi;
};

// Draw targets, the low four bits of every draw request's flags.
enum {
  GS_TARGET_CH0 = 0,
  GS_TARGET_CH1 = 1, // written only by the flattening of the layers
  GS_TARGET_CH2 = 2,
  GS_TARGET_CH3 = 3,
  GS_TARGET_LAYER = 4, // the layer selected last by gs_set_layer
  GS_TARGET_COUNT = 5,
};

// Draw flags.
constexpr s32 GS_FLG_TARGET = 0x00F;   // bits 0-3: the draw target
constexpr s32 GS_FLG_PALETTE = 0x0F0;  // bits 4-7: the 16-colour palette of a 4-bit texture
constexpr s32 GS_FLG_SEMI = 0x100;     // alpha blending; with target 0, drawn in the layers
constexpr s32 GS_FLG_GS_UNITS = 0x200; // coordinates are GS 12.4 integers
constexpr s32 GS_FLG_CTXT2 = 0x800;    // drawing context 2 (sprites and textured quads)

constexpr u32 GS_PKT_CHANNELS = 4;
constexpr u32 GS_PKT_TAG_SLOTS = 1280;
constexpr u32 GS_PKT_DATA01_QWC = 65536; // channels 0 and 1 together
constexpr u32 GS_PKT_DATA23_QWC = 8192;  // channel 2, and channel 3
constexpr u32 GS_LAYERS = 16;
constexpr u32 GS_LAYER_QWC = 4096;

// A GIF tag's first doubleword.
constexpr u64 gs_gif_tag(u32 nloop, u32 eop, u32 pre, u32 prim, u32 flg, u32 nreg) {
  return gs_val(GIFTAG_NLOOP, nloop) | gs_val(GIFTAG_EOP, eop) | gs_val(GIFTAG_PRE, pre) |
         gs_val(GIFTAG_PRIM, prim) | gs_val(GIFTAG_FLG, flg) | gs_val(GIFTAG_NREG, nreg);
}

// The system's marks in GIF tag bits the GIF does not read, for the
// flattening of the layers: a redirected textured primitive's texture slot
// + 1 and its palette; the first glyph of a string, whose upload list is
// called before it, and the string's number.
constexpr GsField GIFMARK_SLOT{16, 8};
constexpr GsField GIFMARK_PALETTE{24, 4};
constexpr GsField GIFMARK_GLYPHS{28, 1};
constexpr GsField GIFMARK_STRING{29, 8};

// One packet channel; the record lives in main memory since DMA reads its
// tag list. The next free data quadword is at base + (offset + pending) * 16.
struct gs_pkt_chan {
  gs_qword tags[GS_PKT_TAG_SLOTS]; // DMA tags, and the inline quadword after a cnt tag
  u32 base;                        // address of the data area
  u32 count;                       // tag slots used
  u32 pending;                     // data quadwords no tag covers yet
  u32 offset;                      // data quadwords already covered by tags
};

// One sorted layer, sent by reference from where its packets lie.
struct gs_sort_layer {
  gs_qword data[GS_LAYER_QWC]; // PACKED GIF packets in call order
  u32 count;                   // quadwords used
  u32 pad[3];
};

// gs_pkt.cpp: channel control.
void gs_pkt_bind();
void gs_pkt_reset();
// Next free data quadword of a channel, for callers that write whole GIF
// packets in place; gs_pkt_advance commits n of them.
gs_qword* gs_pkt_ptr(int channel);
void gs_pkt_advance(int channel, u32 n);
// Quadwords a target can still take (the current layer for target 4);
// gs_pkt_reserve is true when n fit, and reports the full target otherwise.
u32 gs_pkt_room(int target);
bool gs_pkt_reserve(int target, u32 n);
// n quadwords in a row of a target, taken at once for the caller to fill;
// null (the full target reported) when they do not fit.
gs_qword* gs_pkt_take(int target, u32 n);
void gs_pkt_close(int channel);
void gs_pkt_ref(u32 addr, u32 qwc, int channel);
void gs_pkt_ref_image(u32 addr, u32 qwc, int channel);
// Sends a 256-colour CLUT (16 x 16 PSMCT32 words at `addr` in main memory)
// to VRAM block `block` through the channel: the transfer registers, then
// the words by reference.
void gs_pkt_send_clut256(u32 block, u32 addr, int channel);
void gs_pkt_flush();
void gs_pkt_send_raw();
void gs_layers_flatten();
// Read access for the display step's checks and for tests.
gs_pkt_chan* gs_pkt_chan_get(int channel);
gs_sort_layer* gs_layer_get(int layer);
int gs_layer_current();

// A PACKED quadword of four 32-bit words, the first lowest.
constexpr gs_qword gs_qword_ints(s32 a, s32 b, s32 c, s32 d) {
  return {static_cast<u32>(a) | static_cast<u64>(static_cast<u32>(b)) << 32,
          static_cast<u32>(c) | static_cast<u64>(static_cast<u32>(d)) << 32};
}

// gs_pkt.cpp: the sorted layers and the per-target quadword writers.
void gs_set_layer(u32 priority, u32 n);
void gs_put_qword(int target, u64 lo, u64 hi);
void gs_put_ints(int target, s32 a, s32 b, s32 c, s32 d);
void gs_put_floats(int target, f32 a, f32 b, f32 c, f32 d);

// gs_pkt.cpp: register writes.
void gs_set_reg(u64 value, int reg, int target);
void gs_layer_blend(int mode);
void gs_layer_blend_reset();
void gs_ztest_set(int method);
void gs_ztest_reset();
// Float to integer as the vector unit converts: truncation, saturated.
inline s32 gs_ftoi(f32 v) {
  if (v != v) return 0; // NaN
  if (v >= 2147483520.0f) return 0x7FFFFFFF;
  if (v <= -2147483648.0f) return static_cast<s32>(0x80000000u);
  return static_cast<s32>(v);
}
inline s32 gs_coord_x(f32 x) { return gs_ftoi((2048.0f + x) * 16.0f); }
inline s32 gs_coord_y(f32 y) { return gs_ftoi((2048.0f + y) * 16.0f); }
