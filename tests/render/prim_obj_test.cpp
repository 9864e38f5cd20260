// Primitive objects, primitive layers and the sprite pool: drawing order,
// the object-wide setters, the ring of a layer and the pool's texel
// alignment.
#include "render/prim.h"

#include "render/draw_buf.h"
#include "render/gs_pkt.h"
#include "render/spr.h"
#include "tests/render/prim_probe.h"


#include <gtest/gtest.h>

namespace {

// Objects, layers and z counters are global, so each test starts from a fresh frame; the exact z
// values below count on the counters restarting.
class Pools : public testing::Test {
protected:
  void SetUp() override { probe_frame_reset(); }
};

// Fills records 0..n-1 of an object as opaque quads of slot 0 at x = 10 i.
void fill_obj(int obj, int n) {
  pobj_set_kind(obj, POBJ_KIND_RAW);
  for (int i = 0; i < n; i++) {
    pobj_prim_set_xywh(obj, i, 10 * i, 0, 8, 8);
    pobj_prim_set_tex(obj, i, 0);
    pobj_prim_set_uvwh(obj, i, 0, 0, 8, 8, 0, -1);
    pobj_prim_set_rgb(obj, i, 5, 5, 5);
  }
  // Set last, because pobj_set_kind with the raw kind puts the count back to 0.
  pobj_set_count(obj, n);
}

// The first vertex's x of each primitive on channel 0, in drawing order. It identifies the record,
// since record i is placed at 10 i.
std::vector<float> drawn_x() {
  std::vector<float> xs;
  for (const ProbeEvent& e : probe_prims(probe_channel(0))) xs.push_back(e.v[0].x);
  return xs;
}

TEST_F(Pools, ObjectDrawsItsLastRecordFirstAndItsHeaderTakesANumber) {
  fill_obj(2, 3);
  pobj_set_layer(2, 6);
  pobj_disp(2);
  EXPECT_EQ(drawn_x(), (std::vector<float>{20, 10, 0}));
  // Numbers rise in drawing order: the three records take 0xFFFF9000 to 0xFFFF9002, and record 0,
  // drawn last, has the highest.
  EXPECT_EQ(probe_prims(probe_channel(0))[2].v[0].z, 0xFFFF9002u);

  // The header switch writes both banks; drawn, it takes one number.
  pobj_enable_header(2, 0, 0, 320, 240);
  EXPECT_EQ(pobj_get(1, 2)->header_on[0], 1u);
  pobj_disp(2);
  prim_rec r = {};
  r.code = PRIM_RECT;
  prim_exec(6, &r);
  // The second draw uses four numbers, 0xFFFF9003 to 0xFFFF9006, for three records and the header,
  // which leaves 0xFFFF9007 for this rectangle.
  EXPECT_EQ(probe_prims(probe_channel(0)).back().v[0].z, 0xFFFF9007u);
  pobj_enable_header(2, -1, 0, 0, 0);
  EXPECT_EQ(pobj_get(1, 2)->header_on[0], 0u);

  // Kind 15 empties the object but keeps its records; kind 19 stops it.
  gs_pkt_reset();
  pobj_set_kind(2, POBJ_KIND_RAW);
  // A count of -1 serves as a query: the call returns the current count.
  EXPECT_EQ(pobj_set_count(2, -1), 0);
  pobj_set_count(2, 3);
  pobj_disp(2);
  EXPECT_EQ(drawn_x().size(), 3u);
  pobj_set_kind(2, POBJ_KIND_RESET);
  const prim_obj* o = pobj_get(0, 2);
  EXPECT_EQ(o->kind, POBJ_KIND_NONE);
  EXPECT_EQ(o->layer, 15);
  EXPECT_EQ(o->clut_x, -1);
  // With a count given, the empty drawing below comes from the kind, not from an empty object.
  pobj_set_count(2, 3);
  gs_pkt_reset();
  pobj_disp(2);
  EXPECT_TRUE(drawn_x().empty());
}

TEST_F(Pools, ObjectColourChangesOnlyTheUsedRecordsAndOnlyOnAChange) {
  pobj_set_kind(0, POBJ_KIND_RAW);
  pobj_set_color(0, 128, 128, 128); // count 0: only remembered
  fill_obj(0, 3);
  pobj_set_count(0, 2);
  const prim_obj* o = pobj_get(0, 0);
  struct Case {
    const char* name;
    int r, g, b;
    u8 want0, want2;
  };
  // The cases share one object and run in order. fill_obj wrote 5 straight into the records while
  // the remembered colour stayed 128, so the first case shows that an equal colour skips the
  // write. In the last, the count is 2: record 0 becomes 1 and record 2 keeps 5.
  const Case k_cases[] = {
      {"the remembered colour again", 128, 128, 128, 5, 5},
      {"a component of 256: remembered, not written", 256, 0, 0, 5, 5},
      {"a component of -1", 1, -1, 3, 5, 5},
      {"a new colour: records 0..count-1", 1, 2, 3, 1, 5},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    pobj_set_color(0, c.r, c.g, c.b);
    EXPECT_EQ(o->r, c.r);
    EXPECT_EQ(o->g, c.g);
    EXPECT_EQ(o->prims[0].r, c.want0);
    EXPECT_EQ(o->prims[2].r, c.want2);
  }
}

TEST_F(Pools, BlendSwitchesSemiTransparencyOfTheUsedRecords) {
  fill_obj(1, 3);
  pobj_set_count(1, 2);
  const prim_obj* o = pobj_get(0, 1);
  struct Case {
    int b;
    s8 blend;
    u8 semi0, semi2;
  };
  // An object that is off holds a negative blend: switching off from mode 1 stores -2, and a
  // further negative request leaves it. Record 2 lies past the count of 2 and stays opaque.
  const Case k_cases[] = {
      {2, 2, 1, 0},   // on, from the initial -8
      {1, 1, 1, 0},   // between two modes only the value changes
      {-1, -2, 0, 0}, // off, remembering mode 1
      {-5, -2, 0, 0}, // already off: nothing
      {2, 2, 1, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.b);
    pobj_set_blend(1, c.b);
    EXPECT_EQ(o->blend, c.blend);
    EXPECT_EQ(o->prims[0].semi, c.semi0);
    EXPECT_EQ(o->prims[2].semi, c.semi2);
  }
}

TEST_F(Pools, ClutPositionsRewriteTheRecordsOfARawObject) {
  fill_obj(3, 3);
  pobj_set_count(3, 2);
  const prim_obj* o = pobj_get(0, 3);
  pobj_set_clut(3, 32, 480);
  // The CLUT word has y from bit 6 up and x / 16 below it: 480 << 6 is 30720, plus 32 / 16 = 2.
  EXPECT_EQ(static_cast<u16>(o->prims[1].ft4.v[0].word), 30722);
  EXPECT_EQ(o->prims[2].ft4.v[0].word, 0);
  // The marker 7 shows whether the next call rewrites the record.
  pobj_prim_set_clut(3, 1, 7);
  pobj_set_clut(3, 32, 480); // the same position: nothing
  EXPECT_EQ(o->prims[1].ft4.v[0].word, 7);
  // Record 200 is far past the count of 2, so its clearing shows that position (0, 0) reaches
  // beyond the used records, as (32, 480) did not.
  pobj_prim_set_clut(3, 200, 9);
  pobj_set_clut(3, 0, 0); // clears all 256
  EXPECT_EQ(o->prims[1].ft4.v[0].word, 0);
  EXPECT_EQ(o->prims[200].ft4.v[0].word, 0);

  pobj_set_kind(4, POBJ_KIND_RESET); // kind 0: the position is only remembered
  pobj_prim_set_clut(4, 0, 7);
  pobj_set_count(4, 1);
  pobj_set_clut(4, 0, 0);
  EXPECT_EQ(pobj_get(0, 4)->prims[0].ft4.v[0].word, 7);
  EXPECT_EQ(pobj_get(0, 4)->clut_y, 0);
}

// Fills elements 0..n-1 of a layer as opaque sprites of slot 0 at x = 10 i.
void fill_layer(int layer, int n) {
  prim_layer_open(layer, 1);
  for (int i = 0; i < n; i++) {
    prim_layer_set_xy(layer, i, 10 * i, 0);
    prim_layer_set_tex(layer, i, 0);
    prim_layer_set_uvwh(layer, i, 0, 0, 8, 8, 0, -1);
  }
  prim_layer_count(layer, n);
}

TEST_F(Pools, LayerDrawsItsRingFromTheElementBeforeStart) {
  struct Case {
    const char* name;
    int open, start;
    std::vector<float> want;
  };
  // Drawing runs downward from start - 1, wraps from 0 to count - 1 and ends at start itself: with
  // start 2 and count 5 the elements go 1, 0, 4, 3, 2.
  const Case k_cases[] = {
      {"start 2", 1, 2, {10, 0, 40, 30, 20}},
      {"start 0", 1, 0, {40, 30, 20, 10, 0}},
      {"closed", 0, 2, {}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_pkt_reset();
    fill_layer(4, 5);
    prim_layer_open(4, c.open);
    prim_layer_count(4, 5);
    prim_layer_start(4, c.start);
    prim_layer_disp(4);
    EXPECT_EQ(drawn_x(), c.want);
  }
}

TEST_F(Pools, LayerSemiTransparencyPerElementAndLayerWide) {
  fill_layer(0, 3);
  const prim_layer* l = prim_layer_get(0, 0);
  // Mode 0 is a real blend mode and -1 means opaque, so the last argument is not a plain on or off
  // flag.
  prim_layer_set_uvwh(0, 0, 1, 2, 3, 4, 9, 0);
  EXPECT_EQ(l->elem[0].rec.semi, 1);
  EXPECT_EQ(l->elem[0].rec.sprt.abr, 0);
  EXPECT_EQ(l->elem[0].rec.sprt.clut, 9);
  prim_layer_set_uvwh(0, 1, 1, 2, 3, 4, 9, -1);
  EXPECT_EQ(l->elem[1].rec.semi, 0);
  EXPECT_EQ(l->elem[1].rec.sprt.abr, -1);

  prim_layer_set_blend(0, 1);
  EXPECT_EQ(l->elem[2].rec.semi, 1);
  prim_layer_count(0, 2);
  prim_layer_set_blend(0, -1);
  EXPECT_EQ(l->blend, -2);
  EXPECT_EQ(l->elem[1].rec.semi, 0);
  EXPECT_EQ(l->elem[2].rec.semi, 1); // past the count: untouched
}

TEST_F(Pools, SpritePoolAlignsTheTexelStart) {
  struct Case {
    const char* name;
    int clut, px, u_ofs, x, tw;
    int want_u, want_x, want_w;
  };
  // u is px + u_ofs rounded down to the mode's step; x moves left by the remainder, and the width
  // grows by it before being rounded up. In 2-texel mode u 3 becomes 2, x 50 becomes 49, and 6 + 1
  // = 7 becomes 8. Rounding 6 alone would lose the last texel.
  const Case k_cases[] = {
      {"4-texel mode", 0, 0, 5, 100, 10, 4, 99, 12},
      {"4-texel mode, aligned", 0, 8, 0, 100, 10, 8, 100, 12},
      {"4-texel mode, width already a multiple", 0, 2, 0, 100, 6, 0, 98, 8},
      {"2-texel mode", 1, 0, 3, 50, 6, 2, 49, 8},
      {"no alignment", 2, 0, 5, 100, 10, 5, 100, 10},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    tex_bind e = *probe_entry(1);
    e.clut = static_cast<s16>(c.clut);
    e.px = static_cast<s16>(c.px);
    e.py = 7;
    EXPECT_EQ(sprite_set(3, 15, -1, 1, 2, 3, c.x, -20, 0, 0, &e, c.u_ofs, 1, c.tw, 9), 4);
    const prim_rec* p = sprite_pool_get(3);
    EXPECT_EQ(p->code, PRIM_SPRT);
    EXPECT_EQ(p->tex, 1);
    EXPECT_EQ(p->sprt.u, c.want_u);
    EXPECT_EQ(p->sprt.v, 8);
    EXPECT_EQ(p->sprt.x, c.want_x);
    EXPECT_EQ(p->sprt.w, c.want_w);
    EXPECT_EQ(p->sprt.h, 9);
    EXPECT_EQ(p->semi, 0);
  }
  // Any mode but -1 is semi-transparent; slots past the pool use slot 0.
  EXPECT_EQ(sprite_set_abr(300, 15, -2, 9, 9, 9, 0, 0, probe_entry(1), 0, 0, 16, 16), 301);
  EXPECT_EQ(sprite_pool_get(0)->semi, 1);
  EXPECT_EQ(sprite_pool_get(300), sprite_pool_get(0));
  // A negative width takes the entry's.
  tex_bind e = *probe_entry(2);
  e.pw = 24;
  e.ph = 10;
  sprite_set_grey(5, 15, 100, 0, 0, &e, 0, 0, -1, 6);
  EXPECT_EQ(sprite_pool_get(5)->sprt.w, 24);
  EXPECT_EQ(sprite_pool_get(5)->sprt.h, 6);
  EXPECT_EQ(sprite_pool_get(5)->r, 100);
  std::vector<ProbeEvent> p = probe_prims(probe_channel(0));
  EXPECT_EQ(p.back().v[1].x - p.back().v[0].x, 24); // drawn as wide as its texture
}

TEST_F(Pools, BanksFollowTheDrawBuffer) {
  fill_obj(5, 2);
  // Objects and sprites have one bank per draw buffer, and the setters work on the bank buffer_id
  // names. fill_obj filled bank 0, so bank 1 still shows its initial records.
  g_draw_w.buffer_id = 1;
  EXPECT_EQ(pobj_set_count(5, -1), 0);
  EXPECT_EQ(pobj_get(1, 5)->kind, POBJ_KIND_NONE);
  EXPECT_EQ(pobj_get(1, 5)->prims[0].code, PRIM_FT4);
  EXPECT_EQ(pobj_get(1, 5)->prims[0].tex, -1);
  sprite_pool_get(0)->r = 77;
  g_draw_w.buffer_id = 0;
  EXPECT_EQ(pobj_set_count(5, -1), 2);
  EXPECT_NE(sprite_pool_get(0)->r, 77);
}

} // namespace
