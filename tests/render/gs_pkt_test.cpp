// The packet layer by its exact bytes: the submitters' GIF packets, the
// sorted-layer choice, the register writes, the flattening of the layers
// into channel 1 and the end-of-frame send's tag lists.
#include "render/gs_pkt.h"
#include "render/render_mem.h"
#include "render/gs_prim.h"
#include "render/gs_state.h"
#include "render/render.h"
#include "render/render_mem.h" // the channels' fixed areas
#include "tests/render/tex_fake.h"

#include "platform/dma/dma.h"
#include "platform/ee/ee.h"
#include "platform/gs/gs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

typedef std::vector<gs_qword> Qws;

// A GIF tag written out from its bit positions.
gs_qword gif(u32 nloop, u32 pre, u32 prim, u32 nreg, u64 regs) {
  // Bit 15 is EOP, set on each tag built here. FLG stays 0, which is PACKED.
  u64 lo = nloop | 1ull << 15 | u64{pre} << 46 | u64{prim} << 47 | u64{nreg} << 60;
  return {lo, regs};
}
gs_qword ints(s32 a, s32 b, s32 c, s32 d) {
  // The casts through u32 keep a negative value from spreading its sign bits over the neighbouring
  // word.
  return {static_cast<u32>(a) | u64{static_cast<u32>(b)} << 32, static_cast<u32>(c) | u64{static_cast<u32>(d)} << 32};
}
gs_qword floats(f32 a, f32 b, f32 c, f32 d) {
  gs_qword q;
  const f32 v[4] = {a, b, c, d};
  std::memcpy(&q, v, 16);
  return q;
}
// The A+D form: the value in the low half, the register's address in the high half.
gs_qword ad(u64 value, u32 reg) { return {value, reg}; }
const gs_qword k_ad_tag = gif(1, 0, 0, 1, 0xE);

// What a channel holds from the start of its data area.
Qws chan_data(int c) {
  const gs_pkt_chan* ch = gs_pkt_chan_get(c);
  // Both counts are added so that the data reads back whole even after part of it has been closed
  // into DMA tags, as flattening does in channel 1.
  u32 n = ch->offset + ch->pending;
  const gs_qword* q = reinterpret_cast<const gs_qword*>(ee_ptr(ch->base, n * 16));
  return Qws(q, q + n);
}

Qws layer_data(int l) {
  const gs_sort_layer* s = gs_layer_get(l);
  return Qws(s->data, s->data + s->count);
}

Qws tags(int c) {
  const gs_pkt_chan* ch = gs_pkt_chan_get(c);
  return Qws(ch->tags, ch->tags + ch->count);
}

// A DMA source-chain tag: the quadword count at bit 0, the ID at bit 28, the address at bit 32.
// The tests use ID 0 (refe, which ends the chain), 1 (cnt), 3 (ref) and 5 (call).
gs_qword tag(u32 id, u32 qwc, u32 addr) { return {qwc | u64{id} << 28 | u64{addr} << 32, 0}; }

void expect_qws(const Qws& got, const Qws& want) {
  // A wrong length ends this helper before the loop could index past the shorter list; the calling
  // test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    SCOPED_TRACE(testing::Message() << "quadword " << i);
    EXPECT_EQ(got[i].lo, want[i].lo) << std::hex << got[i].lo << " want " << want[i].lo;
    EXPECT_EQ(got[i].hi, want[i].hi) << std::hex << got[i].hi << " want " << want[i].hi;
  }
}

// A coordinate in pixels from the screen centre. GS values are sixteenths of a pixel around 2048,
// so f(-320) comes out as (2048 - 320) * 16 = 27648.
gs_xy f(f32 v) {
  gs_xy x;
  x.fd = v;
  return x;
}
// A coordinate already in GS units, for records whose flags have 0x200.
gs_xy i(s32 v) {
  gs_xy x;
  x.id = v;
  return x;
}

class Packets : public testing::Test {
protected:
  void SetUp() override {
    // The resets come before the bind, and layer 0 is chosen last, so tests that write to the
    // current layer without choosing one can look for the result in layer 0.
    host_ee_reset();
    host_gs_reset();
    fake_tex_reset();
    gs_pkt_bind();
    gs_regs_reset();
    gs_set_layer(0, 0);
  }
};

TEST_F(Packets, SubmittersWriteTheirExactPackets) {
  static const gs_vertex_rec k_verts[3] = {
      {f(-10), f(-20), 5, 1, 2, 3, 4}, {f(30), f(-20), 6, 5, 6, 7, 8}, {f(0), f(40), 7, 9, 10, 11, 12}};
  static const gs_point_rec k_points[3] = {{f(-320), f(-224), 1}, {f(0), f(0), 2}, {f(10), f(20), 3}};
  struct Case {
    const char* name;
    void (*draw)();
    Qws want;
  };
  // In the flags the low bits choose the channel, 0x100 blends, 0x200 means GS units and 0x800
  // asks for context 2. The wanted PRIM values add up from the primitive type, 8 for Gouraud, 0x10
  // for texture, 0x40 for blending, 0x100 for UV coordinates and 0x200 for context 2.
  const Case k_cases[] = {
      {"sprite, screen units",
       [] {
         // The first texel is 0 * 16 + 1 and the end 16 * 16 = 256; the far corner is 27648 + 16 *
         // 16 = 27904.
         gs_sprite_rec r = {f(-320), f(-224), 100, 16, 16, 0, 0, 10, 20, 30, 40, 2};
         gs_sprite(&r);
       },
       {gif(1, 0, 0, 1, 0x1), ints(10, 20, 30, 40), gif(2, 1, 0x116, 2, 0x53), ints(1, 1, 0, 0),
        ints(27648, 29184, 100, 0), ints(256, 256, 0, 0), ints(27904, 29440, 100, 0)}},
      {"sprite, GS units: no half texel, size in pixels",
       [] {
         gs_sprite_rec r = {i(27648), i(29184), 100, 16, 16, 0, 0, 10, 20, 30, 40, 0x202};
         gs_sprite(&r);
       },
       {gif(1, 0, 0, 1, 0x1), ints(10, 20, 30, 40), gif(2, 1, 0x116, 2, 0x53), ints(0, 0, 0, 0),
        ints(27648, 29184, 100, 0), ints(256, 256, 0, 0), ints(27904, 29440, 100, 0)}},
      {"sprite, blended in channel 2, context 2",
       [] {
         // U runs from 4 * 16 + 1 = 65 to (4 + 2) * 16 = 96, and V from 8 * 16 + 1 = 129 to (8 +
         // 2) * 16 = 160.
         gs_sprite_rec r = {f(0), f(0), 1, 2, 2, 4, 8, 128, 128, 128, 128, 0x902};
         gs_sprite(&r);
       },
       {gif(1, 0, 0, 1, 0x1), ints(128, 128, 128, 128), gif(2, 1, 0x356, 2, 0x53), ints(65, 129, 0, 0),
        ints(32768, 32768, 1, 0), ints(96, 160, 0, 0), ints(32800, 32800, 1, 0)}},
      {"scaled sprite: two corners, one texture rectangle",
       [] {
         // The drawn size comes from the two corners and not from the 8 by 4 texels, and each
         // corner keeps its own depth, 5 and 6.
         gs_sprite_scaled_rec r = {f(-320), f(-224), f(-300), f(-200), 5, 6, 8, 4, 2, 3, 1, 2, 3, 4, 2};
         gs_sprite_scaled(&r);
       },
       {gif(1, 0, 0, 1, 0x1), ints(1, 2, 3, 4), gif(2, 1, 0x116, 2, 0x53), ints(33, 49, 0, 0),
        ints(27648, 29184, 5, 0), ints(160, 112, 0, 0), ints(27968, 29568, 6, 0)}},
      {"rectangle, negative height extends upward",
       [] {
         // The corners go round the outline because the primitive is a fan. The height gives 32768
         // - 5 * 16 = 32688.
         gs_rect_rec r = {f(0), f(0), 7, 10, -5, 1, 2, 3, 4, 2};
         gs_rect(&r);
       },
       {gif(1, 0, 0, 1, 0x1), ints(1, 2, 3, 4), gif(4, 1, 5, 1, 0x5), ints(32768, 32768, 7, 0),
        ints(32928, 32768, 7, 0), ints(32928, 32688, 7, 0), ints(32768, 32688, 7, 0)}},
      {"rectangle, GS units: w 16 is one pixel; no context 2",
       [] {
         // The flags hold 0x800, yet PRIM stays 5: rectangles do not pass the context on.
         gs_rect_rec r = {i(32768), i(32768), 7, 16, 32, 1, 2, 3, 4, 0xA02};
         gs_rect(&r);
       },
       {gif(1, 0, 0, 1, 0x1), ints(1, 2, 3, 4), gif(4, 1, 5, 1, 0x5), ints(32768, 32768, 7, 0),
        ints(32784, 32768, 7, 0), ints(32784, 32800, 7, 0), ints(32768, 32800, 7, 0)}},
      {"flat textured quad: vertices 0, 1, 3, 2",
       [] {
         // The record lists the corners row by row, while a fan needs them in outline order, so
         // the last two swap. The depths 1, 2, 4, 3 make the swap visible.
         gs_quad_ft_rec r = {f(-10), f(-10), f(10), f(-10), f(-10), f(10), f(10), f(10), 1, 2, 3, 4,
                             0.0f,   0.0f,   1.0f,  1.0f,   0.0f,   1.0f,  0.0f,  1.0f,  1.0f,
                             1.0f,   1.0f,   1.0f,  9,      8,      7,     6,     2};
         gs_quad_ft(&r);
       },
       {gif(1, 1, 0x15, 9, 0x525252521), ints(9, 8, 7, 6), floats(0, 0, 1, 0), ints(32608, 32608, 1, 0),
        floats(1, 0, 1, 0), ints(32928, 32608, 2, 0), floats(1, 1, 1, 0), ints(32928, 32928, 4, 0),
        floats(0, 1, 1, 0), ints(32608, 32928, 3, 0)}},
      {"Gouraud textured quad",
       [] {
         // Here each vertex has its own colour, and ST stands before it: in PACKED mode the GIF
         // keeps the Q of an ST and writes it with the next RGBAQ.
         gs_quad_gt_rec r = {f(-10), f(-10), f(10), f(-10), f(-10), f(10), f(10), f(10), 1, 2, 3, 4, 0.0f,
                             0.0f,   1.0f,   1.0f,  0.0f,   1.0f,   0.0f,  1.0f,  1.0f,  1.0f, 1.0f, 1.0f,
                             1,      1,      1,     1,      2,      2,     2,     2,     3,    3,    3,    3,
                             4,      4,      4,     4,      0x802};
         gs_quad_gt(&r);
       },
       {gif(4, 1, 0x21D, 3, 0x512), floats(0, 0, 1, 0), ints(1, 1, 1, 1), ints(32608, 32608, 1, 0),
        floats(1, 0, 1, 0), ints(2, 2, 2, 2), ints(32928, 32608, 2, 0), floats(1, 1, 1, 0), ints(4, 4, 4, 4),
        ints(32928, 32928, 4, 0), floats(0, 1, 1, 0), ints(3, 3, 3, 3), ints(32608, 32928, 3, 0)}},
      {"triangle",
       [] {
         // One loop of four registers: a single colour serves all three vertices.
         gs_tri_rec r = {f(0), f(0), f(1), f(0), f(0), f(1), 1, 2, 3, 5, 6, 7, 8, 2};
         gs_tri(&r);
       },
       {gif(1, 1, 3, 4, 0x5551), ints(5, 6, 7, 8), ints(32768, 32768, 1, 0), ints(32784, 32768, 2, 0),
        ints(32768, 32784, 3, 0)}},
      {"Gouraud triangle",
       [] {
         // Three loops of two registers, since each vertex brings its own colour.
         gs_tri_g_rec r = {f(0), f(0), f(1), f(0), f(0), f(1), 1, 2, 3, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 2};
         gs_tri_g(&r);
       },
       {gif(3, 1, 0xB, 2, 0x51), ints(1, 1, 1, 1), ints(32768, 32768, 1, 0), ints(2, 2, 2, 2),
        ints(32784, 32768, 2, 0), ints(3, 3, 3, 3), ints(32768, 32784, 3, 0)}},
      {"Gouraud triangle list",
       [] {
         gs_vertex_list l = {k_verts, 3, 2};
         gs_tri_list_g(&l);
       },
       {gif(3, 1, 0xB, 2, 0x51), ints(1, 2, 3, 4), ints(32608, 32448, 5, 0), ints(5, 6, 7, 8),
        ints(33248, 32448, 6, 0), ints(9, 10, 11, 12), ints(32768, 33408, 7, 0)}},
      {"line",
       [] {
         gs_line_rec r = {f(-320), f(-224), f(320), f(224), 1, 2, 9, 9, 9, 9, 2};
         gs_line(&r);
       },
       {gif(1, 1, 1, 3, 0x551), ints(9, 9, 9, 9), ints(27648, 29184, 1, 0), ints(37888, 36352, 2, 0)}},
      {"Gouraud line, blended in its channel",
       [] {
         // Flag 0x100 sets blending, but only drawing aimed at channel 0 moves to a sorted layer,
         // so this stays in channel 2.
         gs_line_g_rec r = {f(0), f(0), f(1), f(1), 1, 2, 1, 1, 1, 1, 2, 2, 2, 2, 0x102};
         gs_line_g(&r);
       },
       {gif(2, 1, 0x49, 2, 0x51), ints(1, 1, 1, 1), ints(32768, 32768, 1, 0), ints(2, 2, 2, 2),
        ints(32784, 32784, 2, 0)}},
      {"line strip, one colour",
       [] {
         // The loop count is the number of points, so the colour cannot share their packet and
         // gets one of its own.
         gs_line_strip_rec r = {k_points, 7, 7, 7, 7, 3, 2};
         gs_line_strip(&r);
       },
       {gif(1, 0, 0, 1, 0x1), ints(7, 7, 7, 7), gif(3, 1, 2, 1, 0x5), ints(27648, 29184, 1, 0),
        ints(32768, 32768, 2, 0), ints(32928, 33088, 3, 0)}},
      {"Gouraud line strip",
       [] {
         // The array has three vertices and the list asks for two; the third must not appear.
         gs_vertex_list l = {k_verts, 2, 2};
         gs_line_strip_g(&l);
       },
       {gif(2, 1, 0xA, 2, 0x51), ints(1, 2, 3, 4), ints(32608, 32448, 5, 0), ints(5, 6, 7, 8),
        ints(33248, 32448, 6, 0)}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // Each case is compared from the start of channel 2, so what the case before wrote must go
    // first.
    gs_pkt_reset();
    c.draw();
    expect_qws(chan_data(2), c.want);
  }
}

TEST_F(Packets, VertexListsOfNoneOrTooManyVerticesDrawNothing) {
  static const gs_point_rec k_points[1] = {{f(0), f(0), 1}};
  gs_line_strip_rec none = {k_points, 1, 1, 1, 1, 0, 2};
  gs_line_strip(&none);
  // NLOOP has 15 bits, so 0x8000 vertices would not fit in one tag. The array holds a single
  // point, so the refusal has to come before the vertices are read.
  gs_line_strip_rec too_many = {k_points, 1, 1, 1, 1, 0x8000, 2};
  gs_line_strip(&too_many);
  EXPECT_TRUE(chan_data(2).empty());
}

TEST_F(Packets, BlendedChannel0DrawingGoesToTheLayerOfItsPriority) {
  struct Case {
    const char* name;
    u32 z;
    u32 fill_from, fill_to, fill; // layers given `fill` quadwords first
    int layer;
    bool written;
  };
  // The layer is bits 12 to 15 of the priority. A rectangle takes 7 quadwords and the sum must
  // stay below 4,096: 4,088 + 7 = 4,095 fits, 4,089 + 7 = 4,096 moves up a layer.
  static const Case k_cases[] = {
      {"priority 0x3000", 0x3000, 0, 0, 0, 3, true},
      {"only the low 16 bits choose", 0x13000, 0, 0, 0, 3, true},
      {"layer 3 holds 4,090: next layer up", 0x3000, 3, 3, 4090, 4, true},
      {"layer 3 holds 4,089: the room must be below 4,096", 0x3000, 3, 3, 4089, 4, true},
      {"layer 3 holds 4,088: it still fits", 0x3000, 3, 3, 4088, 3, true},
      {"layers 3 to 15 full: layer 15, nothing written", 0x3000, 3, 15, 4096, 15, false},
      {"top priority", 0xFFFF, 0, 0, 0, 15, true},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_pkt_reset();
    // Only the count is raised, which is enough to make a layer look full; its contents stay as
    // they were.
    for (u32 l = c.fill_from; l <= c.fill_to && c.fill; l++) gs_layer_get(static_cast<int>(l))->count = c.fill;
    u32 before = gs_layer_get(c.layer)->count;
    gs_rect_rec r = {f(0), f(0), c.z, 4, 4, 1, 2, 3, 4, 0x100};
    gs_rect(&r);
    EXPECT_EQ(gs_layer_current(), c.layer);
    // The seven are the colour's tag and value, the drawing tag and four vertices.
    EXPECT_EQ(gs_layer_get(c.layer)->count - before, c.written ? 7u : 0u);
    EXPECT_TRUE(chan_data(0).empty());
    if (c.written) {
      // The drawing tag follows the colour packet, hence + 2. Its PRIM is a fan, 5, plus 0x40 for
      // blending.
      EXPECT_EQ(gs_layer_get(c.layer)->data[before + 2].lo >> 47 & 0x7FF, 0x45u);
    }
  }
}

TEST_F(Packets, RedirectedTexturedDrawingCarriesItsSlotAndPalette) {
  g_fake_tex.cur = 7;
  gs_sprite_rec r = {f(0), f(0), 0x2000, 4, 4, 0, 0, 1, 2, 3, 4, 0x150};
  gs_sprite(&r);
  // The palette is selected where the caller asked, in channel 0.
  EXPECT_EQ(g_fake_tex.last_palette_target, 0);
  const gs_qword first = gs_layer_get(2)->data[0];
  // The slot is stored plus one, 7 as 8, so that 0 can mean no texture. The GIF ignores these tag
  // bits, which leaves them free to carry notes to the flattening step.
  EXPECT_EQ(first.lo >> 16 & 0xFF, 8u);
  EXPECT_EQ(first.lo >> 24 & 0xF, 5u);
  // Drawing that stays in its channel carries nothing.
  gs_pkt_reset();
  // The same sprite aimed at channel 2: it is drawn in call order with the texture already
  // selected, so it needs no note.
  r.flg = 0x152;
  gs_sprite(&r);
  EXPECT_EQ(chan_data(2)[0].lo >> 16 & 0xFFF, 0u);
}

TEST_F(Packets, LayerBlendAndDepthTestRegisterValues) {
  struct Case {
    const char* name;
    void (*write)();
    int target;
    Qws want;
  };
  // ALPHA works out (A - B) * C + D, with a fixed C of 0x80 standing for one. Blend 0 has 0x40,
  // half the difference between source and destination added to the destination; blend 2 subtracts
  // the source from the destination.
  static const Case k_cases[] = {
      {"blend 0: half and half", [] { gs_layer_blend(0); }, 4, {k_ad_tag, ad(0x4000000064, GS_ALPHA_1)}},
      {"blend 1: additive", [] { gs_layer_blend(1); }, 4, {k_ad_tag, ad(0x8000000068, GS_ALPHA_1)}},
      {"blend 2: subtractive", [] { gs_layer_blend(2); }, 4, {k_ad_tag, ad(0x80000000A1, GS_ALPHA_1)}},
      {"blend 3: source alpha", [] { gs_layer_blend(3); }, 4, {k_ad_tag, ad(0x44, GS_ALPHA_1)}},
      {"blend 4: nothing", [] { gs_layer_blend(4); }, 4, {}},
      {"blend reset: the shadow", [] { gs_layer_blend_reset(); }, 4, {k_ad_tag, ad(0x44, GS_ALPHA_1)}},
      {"depth test always", [] { gs_ztest_set(1); }, 0, {k_ad_tag, ad(0x2000D, GS_TEST_1)}},
      {"depth test reset: the shadow", [] { gs_ztest_reset(); }, 0, {k_ad_tag, ad(0x5000D, GS_TEST_1)}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_pkt_reset();
    c.write();
    // Target 4 is the current sorted layer, which SetUp left at layer 0.
    expect_qws(c.target == 4 ? layer_data(0) : chan_data(0), c.want);
  }
}

TEST_F(Packets, ImageReferenceAndInPlaceWriting) {
  gs_qword* p = gs_pkt_ptr(0);
  p[0] = gif(1, 0, 0, 1, 0xE);
  p[1] = ad(0, GS_TEXFLUSH);
  // Quadwords written through the pointer count only once the channel is advanced by their number;
  // closing then puts them under a DMA tag, ahead of the image.
  gs_pkt_advance(0, 2);
  gs_pkt_close(0);
  gs_pkt_ref_image(0x00300000, 40, 0);
  // The inline GIF tag after the cnt tag is an IMAGE tag (FLG 2, bits 58-59).
  const gs_qword image = {40ull | 1ull << 15 | 2ull << 58 | 1ull << 60, 0};
  // The cnt tag sends the one quadword after it in the tag list, so the IMAGE tag needs no room in
  // the data area. Its loop count must equal the 40 quadwords of the ref that follows.
  expect_qws(tags(0), {tag(3, 2, GS_PKT_DATA0_ADDR), tag(1, 1, 0), image, tag(3, 40, 0x00300000)});
}

TEST_F(Packets, AFullChannelRefusesWholePacketsAndWritesNothingPastItsArea) {
  // Five quadwords stay free, too few for the 7 of a rectangle, so the rectangle must leave no
  // part of itself behind. Single quadwords still go in until the area is full, and the other five
  // of the ten are dropped.
  for (u32 n = 0; n < GS_PKT_DATA23_QWC - 5; n++) gs_put_qword(3, n, 0);
  gs_rect_rec r = {f(0), f(0), 1, 4, 4, 1, 2, 3, 4, 3};
  gs_rect(&r);
  EXPECT_EQ(gs_pkt_chan_get(3)->pending, GS_PKT_DATA23_QWC - 5);
  for (int n = 0; n < 10; n++) gs_put_qword(3, 0xAB, 0);
  EXPECT_EQ(gs_pkt_chan_get(3)->pending, GS_PKT_DATA23_QWC);
  EXPECT_EQ(reinterpret_cast<gs_qword*>(ee_ptr(GS_DIRECT_ADDR, 16))->lo, 0u);
}

// Flattening: the layers reach channel 1 by reference, and texture
// changes between packets cost register writes in channel 1 only.
class Flatten : public Packets {
protected:
  // The priority chooses the layer and the flags, blended in channel 0, send the sprite there.
  // Each sprite adds 7 quadwords, which the tag counts below rely on.
  void blended_sprite(u32 z, int slot, int palette) {
    g_fake_tex.cur = slot;
    gs_sprite_rec r = {f(0), f(0), z, 4, 4, 0, 0, 128, 128, 128, 128, 0x100 | palette << 4};
    gs_sprite(&r);
  }
  // Channel 1 starts where channel 0's data ends, so its base is read after flattening and not
  // kept from before.
  u32 ch1() { return gs_pkt_chan_get(1)->base; }
  u32 layer_addr(int l) { return ee_addr(gs_layer_get(l)->data); }
};

TEST_F(Flatten, StartsWithNoTextureCurrent) {
  // Channel 0 leaves slot 5 with palette 0 current in call order; the
  // layers are drawn after the whole of channel 0, so slot 5 is selected
  // again in channel 1 before its first blended sprite.
  tex_select_on(5, 0);
  blended_sprite(0x1000, 5, 0);
  gs_layers_flatten();
  // Three register writes of two quadwords make the 6 of the first tag. The palette value is slot
  // * 16 + palette, here 5 * 16 + 0 = 80.
  expect_qws(chan_data(1), {k_ad_tag, ad(FAKE_TEX0_SELECT + 5, GS_TEX0_1), k_ad_tag,
                            ad(FAKE_TEX0_CLUT_LOAD + 5, GS_TEX0_1), k_ad_tag, ad(FAKE_TEX0_PALETTE + 80, GS_TEX0_1)});
  expect_qws(tags(1), {tag(3, 6, ch1()), tag(3, 7, layer_addr(1))});
}

TEST_F(Flatten, SplitsRunsOnlyWhereTheTextureChanges) {
  blended_sprite(0x1000, 5, 0);
  blended_sprite(0x1000, 5, 0);
  blended_sprite(0x1000, 5, 3);
  // An untextured rectangle carries no slot, so it can join the run of the sprite before it.
  gs_rect_rec r = {f(0), f(0), 0x1000, 4, 4, 1, 1, 1, 1, 0x100};
  gs_rect(&r);
  gs_layers_flatten();
  // The first two sprites share one run of 14 quadwords. The third changes only the palette, so
  // the slot is not selected again: two writes suffice, ending in 5 * 16 + 3 = 83.
  expect_qws(chan_data(1), {k_ad_tag, ad(FAKE_TEX0_SELECT + 5, GS_TEX0_1), k_ad_tag,
                            ad(FAKE_TEX0_CLUT_LOAD + 5, GS_TEX0_1), k_ad_tag, ad(FAKE_TEX0_PALETTE + 80, GS_TEX0_1),
                            k_ad_tag, ad(FAKE_TEX0_CLUT_LOAD + 5, GS_TEX0_1), k_ad_tag,
                            ad(FAKE_TEX0_PALETTE + 83, GS_TEX0_1)});
  // The second block of writes starts after the first six quadwords, at byte 96. The last run is
  // the third sprite and the rectangle, 7 + 7.
  expect_qws(tags(1), {tag(3, 6, ch1()), tag(3, 14, layer_addr(1)), tag(3, 4, ch1() + 96),
                       tag(3, 14, layer_addr(1) + 14 * 16)});
}

TEST_F(Flatten, ReuploadsATextureNoLongerResident) {
  g_fake_tex.slots[9] = {false, false};
  blended_sprite(0x2000, 9, 0);
  gs_layers_flatten();
  // The transfer registers must reach the GS before the image and the texture select after it, so
  // channel 1's data is split at byte 32 with the image reference in between.
  expect_qws(chan_data(1), {k_ad_tag, ad(FAKE_BITBLT + 9, GS_BITBLTBUF), k_ad_tag, ad(FAKE_TEX0_SELECT + 9, GS_TEX0_1)});
  expect_qws(tags(1), {tag(3, 2, ch1()), tag(3, 4, FAKE_IMAGE_ADDR + 9 * 0x1000), tag(3, 2, ch1() + 32),
                       tag(3, 7, layer_addr(2))});
}

TEST_F(Flatten, CallsTheGlyphListOfAStringAndForgetsTheTexture) {
  blended_sprite(0x3000, 5, 0);
  gs_set_layer(0x3000, 2);
  // Bit 28 marks a packet that needs a glyph list and the bits from 29 give the list's number,
  // here 3.
  gs_put_qword(4, gif(1, 0, 0, 1, 0xE).lo | 1ull << 28 | 3ull << 29, 0xE);
  gs_put_qword(4, 0, GS_TEXFLUSH);
  blended_sprite(0x3000, 5, 0);
  gs_layers_flatten();
  EXPECT_EQ(g_fake_tex.cur, 5);
  // The call comes just before the marked packet, so the glyphs are uploaded before it is drawn.
  // The list may replace what the GS had selected, so slot 5 is set up again in full for the
  // second sprite though it did not change.
  expect_qws(tags(1), {tag(3, 6, ch1()), tag(3, 7, layer_addr(3)), tag(5, 0, FAKE_GLYPH_LIST_ADDR + 3 * 0x100),
                       tag(3, 2, layer_addr(3) + 7 * 16), tag(3, 6, ch1() + 96), tag(3, 7, layer_addr(3) + 9 * 16)});
}

TEST_F(Flatten, FlushSendsChannelsInOrderEndingEachChain) {
  gs_rect_rec opaque = {f(0), f(0), 1, 4, 4, 1, 1, 1, 1, 0};
  gs_rect(&opaque);
  // The blended rectangles are submitted with layer 7 before layer 2, to show that flattening goes
  // by layer and not by call order.
  gs_rect_rec blended = {f(0), f(0), 0x7000, 4, 4, 1, 1, 1, 1, 0x100};
  gs_rect(&blended);
  blended.z0 = 0x2000;
  gs_rect(&blended);
  gs_pkt_flush();
  // Channel 1's data starts right after channel 0's.
  EXPECT_EQ(ch1(), gs_pkt_chan_get(0)->base + 7 * 16);
  // The last reference of each chain becomes a refe, which ends the transfer after its data.
  // Channel 1 therefore has a ref for layer 2 and a refe for layer 7, and channels with no data
  // get no tags.
  expect_qws(tags(0), {tag(0, 7, gs_pkt_chan_get(0)->base)});
  expect_qws(tags(1), {tag(3, 7, layer_addr(2)), tag(0, 7, layer_addr(7))});
  EXPECT_TRUE(tags(2).empty());
  EXPECT_TRUE(tags(3).empty());
  // The next frame begins with every count at zero and keeps the layer.
  gs_pkt_reset();
  for (int c = 0; c < 4; c++) EXPECT_EQ(gs_pkt_chan_get(c)->count + gs_pkt_chan_get(c)->pending, 0u);
  // Layer 2 was chosen by the last blended rectangle, and the reset leaves that choice alone.
  EXPECT_EQ(gs_layer_current(), 2);
}

} // namespace
