// The primitive executor: z sequences per layer, where opaque and
// semi-transparent records land, the blend of each semi-transparency mode,
// and the texture coordinates of the quads.
#include "render/prim.h"

#include "render/gs_pkt.h"
#include "render/gs_state.h"
#include "tests/render/prim_probe.h"
#include "tests/render/tex_fake.h"

#include "platform/gs/gs.h"

#include <gtest/gtest.h>

namespace {

class Prim : public testing::Test {
protected:
  // The tests expect z numbers to start at the layer's base and index events from 0, so each one
  // relies on this reset to clear what an earlier test left behind.
  void SetUp() override { probe_frame_reset(); }
};

prim_rec rect_rec(int semi) {
  prim_rec r = {};
  r.code = PRIM_RECT;
  r.r = 10, r.g = 20, r.b = 30;
  r.semi = static_cast<u8>(semi);
  // Position, then size: x -100 plus width 40 puts the right edge at -60, and y -50 plus height 20
  // puts the bottom at -30.
  r.rect = {-100, -50, 40, 20};
  return r;
}

// A quad over texels 0..w-1 by 0..h-1 of slot 0, on screen at (0, 0).
prim_rec quad_rec(int code, int w, int h) {
  prim_rec q = {};
  q.code = static_cast<u16>(code);
  q.tex = 0;
  q.r = 100, q.g = 110, q.b = 120;
  // Corners run left to right, then top to bottom. Screen corners reach w and h while texel
  // coordinates stop at w - 1 and h - 1, so a 32-wide quad ends at u 31.
  const int xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h};
  const int us[4] = {0, w - 1, 0, w - 1}, vs[4] = {0, 0, h - 1, h - 1};
  prim_tv* tv[4] = {&q.ft4.v[0], &q.ft4.v[1], &q.ft4.v[2], &q.ft4.v[3]};
  if (code == PRIM_GT4) {
    tv[0] = &q.gt4.v0;
    for (int k = 1; k < 4; k++) {
      prim_gv& g = q.gt4.g[k - 1];
      // Red is pushed past a byte so that only its low bits can give the expected colour: vertex 1
      // holds 0x10A, which must come out as 10.
      g.r = static_cast<s16>(0x100 + 10 * k), g.g = static_cast<s16>(20 * k), g.b = static_cast<s16>(30 * k);
      tv[k] = &g.t;
    }
  }
  // The last member is handed back its own value, so assigning the whole vertex leaves that word
  // as it was.
  for (int k = 0; k < 4; k++) *tv[k] = {static_cast<s16>(xs[k]), static_cast<s16>(ys[k]), static_cast<s16>(us[k]),
                                        static_cast<s16>(vs[k]), tv[k]->word};
  return q;
}

// Blended records of layer n land in sorted layer 15 - n, opaque ones in channel 0, and both draw
// their z from the one count of layer n.
TEST_F(Prim, ZCountsPerLayerAndPicksTheSortedLayer) {
  prim_rec semi = rect_rec(1);
  prim_rec opaque = rect_rec(0);
  prim_rec none = {};
  prim_exec(3, &semi);
  prim_exec(3, &semi);
  prim_exec(3, &none);   // takes a number, draws nothing
  prim_exec(16, &semi);  // no such layer: nothing, no number
  prim_exec(-1, &semi);
  prim_exec(3, &opaque);
  prim_exec(0, &opaque);
  prim_exec(8, &opaque);

  std::vector<ProbeEvent> l12 = probe_prims(probe_layer(12));
  ASSERT_EQ(l12.size(), 2u);
  EXPECT_EQ(l12[0].v[0].z, 0xFFFFC000u);
  EXPECT_EQ(l12[1].v[0].z, 0xFFFFC001u);
  EXPECT_EQ(l12[0].v[0].a, 0x40);
  // In the GS PRIM value 5 is a triangle fan and 0x40 turns blending on; the opaque rectangle
  // below has the fan alone.
  EXPECT_EQ(l12[0].prim, 0x45u); // fan with blending

  std::vector<ProbeEvent> ch0 = probe_prims(probe_channel(0));
  ASSERT_EQ(ch0.size(), 3u);
  // Two blended records and the empty one took 0, 1 and 2, so this is number 3. Had layers 16 or
  // -1 counted here, it would be higher.
  EXPECT_EQ(ch0[0].v[0].z, 0xFFFFC003u);
  EXPECT_EQ(ch0[0].v[0].a, 0x80);
  EXPECT_EQ(ch0[0].prim, 0x5u);
  EXPECT_EQ(ch0[1].v[0].z, 0xFFFFF000u); // layer 0: front-most, negative
  EXPECT_EQ(ch0[2].v[0].z, 0x7000u);     // layer 8: the first positive one
  const float want[4][2] = {{-100, -50}, {-60, -50}, {-60, -30}, {-100, -30}};
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(ch0[0].v[k].x, want[k][0]);
    EXPECT_EQ(ch0[0].v[k].y, want[k][1]);
  }

  // The count outlives a packet reset, so both are needed: one takes z back to the base, the other
  // drops the queued primitives so that index 0 is the new record.
  prim_z_reset();
  gs_pkt_reset();
  prim_exec(3, &opaque);
  EXPECT_EQ(probe_prims(probe_channel(0))[0].v[0].z, 0xFFFFC000u);
}

TEST_F(Prim, JoinedLinesShareTheirEnds) {
  prim_rec r = {};
  r.code = PRIM_LINE3;
  r.r = 200;
  // Four x, y points make three lines; line i starts at index 2 * i and ends where line i + 1
  // starts.
  r.lines = {{-10, -20, 30, -20, 30, 40, -10, 40}};
  prim_exec(15, &r);
  std::vector<ProbeEvent> p = probe_prims(probe_channel(0));
  ASSERT_EQ(p.size(), 3u);
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p[i].prim, 0x1u);
    EXPECT_EQ(p[i].v[0].x, r.lines.xy[2 * i]);
    EXPECT_EQ(p[i].v[0].y, r.lines.xy[2 * i + 1]);
    EXPECT_EQ(p[i].v[1].x, r.lines.xy[2 * i + 2]);
    EXPECT_EQ(p[i].v[1].y, r.lines.xy[2 * i + 3]);
    EXPECT_EQ(p[i].v[1].z, 0u); // every line takes the record's one z
  }
}

TEST_F(Prim, QuadTextureCoordinatesCoverWholeTexels) {
  g_probe_tex.w[0] = 32;
  g_probe_tex.h[0] = 16;
  prim_rec ft = quad_rec(PRIM_FT4, 32, 16);
  prim_rec gt = quad_rec(PRIM_GT4, 32, 16);
  prim_exec(15, &ft);
  prim_exec(15, &gt);
  std::vector<ProbeEvent> p = probe_prims(probe_channel(0));
  ASSERT_EQ(p.size(), 2u);
  // Vertices arrive as a fan: 0, 1, 3, 2.
  const float e = 0.00001f;
  // The flat quad keeps its near edge and moves the far one half a texel out: u 31 becomes 31.5 /
  // 32. The gouraud quad instead pulls every edge inwards by e.
  const float ft_st[4][2] = {{0, 0}, {31.5f / 32, 0}, {31.5f / 32, 15.5f / 16}, {0, 15.5f / 16}};
  const float gt_st[4][2] = {{e, e}, {31.0f / 32 - e, e}, {31.0f / 32 - e, 15.0f / 16 - e}, {e, 15.0f / 16 - e}};
  const u8 gt_r[4] = {100, 10, 30, 20}; // vertex 0 from the header, then the low bytes
  for (int k = 0; k < 4; k++) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(p[0].v[k].s, ft_st[k][0]);
    EXPECT_FLOAT_EQ(p[0].v[k].t, ft_st[k][1]);
    EXPECT_FLOAT_EQ(p[1].v[k].s, gt_st[k][0]);
    EXPECT_FLOAT_EQ(p[1].v[k].t, gt_st[k][1]);
    EXPECT_EQ(p[1].v[k].r, gt_r[k]);
    EXPECT_EQ(p[1].v[k].a, 0x80);
  }
  EXPECT_EQ(p[0].prim, 0x15u);
  EXPECT_EQ(p[1].prim, 0x1Du);
}

TEST_F(Prim, SemiTransparencyModesSetTheLayersBlend) {
  const u64 none = ~0ull;
  struct Case {
    const char* name;
    int code, semi, mode;
    bool in_layer;
    u64 blend_before; // ALPHA_1 written before the primitive, or none
    u8 alpha;
    u8 r_after;
  };
  // The low byte of ALPHA_1 picks the formula and the bits from 32 up hold the fixed factor, where
  // 0x80 is one. Mode 0 mixes half and half with 0x40, mode 1 adds, mode 2 subtracts the source
  // from the destination. Mode 3 takes its factor from r, 64 here, and the record's colour ends as
  // a neutral 128.
  const Case k_cases[] = {
      {"sprite, mode 0", PRIM_SPRT, 1, 0, true, 0x4000000064ull, 0x80, 64},
      {"sprite, mode 1", PRIM_SPRT, 1, 1, true, 0x8000000068ull, 0x80, 64},
      {"quad, mode 2", PRIM_FT4, 1, 2, true, 0x80000000A1ull, 0x80, 64},
      {"quad, mode 3 blends by r", PRIM_FT4, 1, 3, true, 0x64ull | 64ull << 32, 0x80, 128},
      {"gouraud quad, mode 3", PRIM_GT4, 1, 3, true, 0x64ull | 64ull << 32, 0x80, 128},
      {"quad, mode 3 off stays opaque", PRIM_FT4, 0, 3, false, none, 0x80, 64},
      {"sprite, mode 4 with semi off: alpha r", PRIM_SPRT, 0, 4, true, none, 64, 128},
      {"quad, mode 4: the default blend", PRIM_FT4, 1, 4, true, none, 0x80, 64},
      {"sprite, mode -1 semi on: the default blend", PRIM_SPRT, 1, -1, true, none, 0x80, 64},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_pkt_reset();
    prim_rec p = quad_rec(c.code, 16, 16);
    if (c.code == PRIM_SPRT) p.sprt = {0, 0, 0, 0, 0, 16, 16, 0, 0};
    p.r = p.g = p.b = 64;
    // Colour and semi flag are filled in before the mode is set, since modes 3 and 4 turn r into a
    // factor or an alpha.
    p.semi = static_cast<u8>(c.semi);
    if (c.code == PRIM_SPRT) prim_spr_set_abr(&p, c.mode);
    if (c.code == PRIM_FT4) prim_ft4_set_abr(&p, c.mode);
    if (c.code == PRIM_GT4) prim_gt4_set_abr(&p, c.mode);
    prim_exec(4, &p);
    EXPECT_EQ(p.r, c.r_after);
    EXPECT_EQ(p.b, c.r_after);
    std::vector<ProbeEvent> ev = probe_layer(11);
    std::vector<ProbeEvent> ch0 = probe_prims(probe_channel(0));
    if (!c.in_layer) {
      EXPECT_TRUE(ev.empty());
      ASSERT_EQ(ch0.size(), 1u);
      EXPECT_EQ(ch0[0].v[0].r, 64);
      continue;
    }
    EXPECT_TRUE(ch0.empty());
    size_t i = 0;
    if (c.blend_before != none) {
      ASSERT_GE(ev.size(), 1u);
      EXPECT_TRUE(ev[0].is_reg);
      EXPECT_EQ(ev[0].reg, static_cast<u32>(GS_ALPHA_1));
      EXPECT_EQ(ev[0].value, c.blend_before);
      i = 1;
    }
    // The primitive and the closing ALPHA_1 write follow any leading one: three events with a
    // blend of its own, two without.
    ASSERT_EQ(ev.size(), i + 2);
    EXPECT_FALSE(ev[i].is_reg);
    EXPECT_EQ(ev[i].v[0].a, c.alpha);
    // The layer's blend goes back to the shadow.
    EXPECT_TRUE(ev[i + 1].is_reg);
    EXPECT_EQ(ev[i + 1].reg, static_cast<u32>(GS_ALPHA_1));
    EXPECT_EQ(ev[i + 1].value, gs_reg_get(GS_ALPHA_1));
  }
}

TEST_F(Prim, TexturedRecordsNeedARegisteredSlot) {
  prim_rec s = {};
  s.code = PRIM_SPRT;
  s.tex = -1;
  // The 3 and the 5 add up to the CLUT offset of 8 checked at the end, while the 5 alone picks the
  // palette within slot 2.
  s.sprt = {10, 20, 0, 0, 3, 16, 16, 5, 0};
  prim_exec(15, &s); // unusable slot: nothing drawn, no CLUT set, a number taken
  EXPECT_TRUE(probe_channel(0).empty());
  EXPECT_TRUE(g_probe_tex.clut_calls.empty());
  s.tex = 2;
  g_fake_tex.slots[2].pal256 = true;
  prim_exec(15, &s);
  std::vector<ProbeEvent> ev = probe_channel(0);
  ASSERT_EQ(ev.size(), 3u); // the palette's two TEX0 writes, then the sprite
  EXPECT_EQ(ev[1].value, FAKE_TEX0_PALETTE + 2 * 16 + 5);
  std::vector<ProbeEvent> p = probe_prims(ev);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].prim, 0x116u);
  // The refused record used up z 0 of layer 15, so the first sprite drawn has 1.
  EXPECT_EQ(p[0].v[0].z, 1u);
  EXPECT_EQ(p[0].v[0].x, 10);
  EXPECT_EQ(p[0].v[1].x, 26);
  // The CLUT is set once the slot is resident.
  ASSERT_EQ(g_probe_tex.clut_calls.size(), 1u);
  EXPECT_EQ(g_probe_tex.clut_calls[0], PRIM_CLUT_BASE + 8);
  EXPECT_EQ(g_probe_tex.clut_slot, 2);
}

} // namespace
