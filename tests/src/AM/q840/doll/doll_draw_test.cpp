// The dancer's drawing: the vector-unit kernels by hand-worked values, the
// writers' culling, ADC merging, batching and Z + 2 by their packets, and a
// built character's templates and share indices after its setup.
#include "src/AM/q840/doll/doll_draw.h"

#include "tests/src/AM/q840/doll/doll_reset.h" // doll_test_reset

#include "src/AM/q840/doll/doll_motion.h"     // doll_plan, doll_skeleton_init
#include "src/AM/q840/doll/doll_mem.h"        // DANCER_DATA_ADDR
#include "render/gs_pkt.h"                    // channel 0
#include "src/gs/gs3d.h"                      // the camera
#include "tests/src/AM/q840/doll/doll_files.h" // the built characters

#include "platform/ee/ee.h"
#include "platform/gs/gs.h"

#include <gtest/gtest.h>

#include <cmath>   // INFINITY, NAN
#include <cstring>
#include <iterator> // size
#include <random>
#include <vector>

namespace {

std::vector<gs_qword> chan0() {
  const gs_pkt_chan* ch = gs_pkt_chan_get(0);
  u32 n = ch->offset + ch->pending;
  const gs_qword* q = reinterpret_cast<const gs_qword*>(ee_ptr(ch->base, n * 16));
  return std::vector<gs_qword>(q, q + n);
}

s32 word(const gs_qword& q, int i) { return static_cast<s32>(static_cast<u32>((i < 2 ? q.lo : q.hi) >> (32 * (i & 1)))); }
u32 nloop(const gs_qword& tag) { return static_cast<u32>(tag.lo & 0x7FFF); }
u32 prim(const gs_qword& tag) { return static_cast<u32>(tag.lo >> 47) & 0x7FF; }

class DollDraw : public testing::Test {
protected:
  void SetUp() override {
    doll_test_reset();
    doll_set_prim_tbl(nullptr);
  }
};

TEST_F(DollDraw, KernelsGiveTheHandWorkedValues) {
  // P = (2x, 2y, z, z): X = 2x / z, Y = 2y / z, Z = 1, w = z.
  const libvu0_fmatrix m = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}};
  struct Case {
    float x, y, z;
    s32 out[4];
  };
  static const Case k_xyz[] = {
      {1000, 1500, 2, {16000, 24000, 16, 32}},
      {1000.7f, 100, 2, {16011, 1600, 16, 32}},  // truncated
      {-5, 10, 2, {-80, 160, 16, 0x8000}},       // left of the area
      {4096, 100, 2, {65536, 1600, 16, 0x8000}}, // on its right edge
      {1000, 100, 1, {32000, 3200, 16, 0x8000}}, // w not above 1
  };
  for (const Case& c : k_xyz) {
    SCOPED_TRACE(c.x);
    const libvu0_fvector in[1] = {{c.x, c.y, c.z, 1}};
    libvu0_ivector out[1];
    xyz_make(out, m, in, 1);
    for (int k = 0; k < 4; k++) EXPECT_EQ(out[0][k], c.out[k]) << k;
  }
  // Lights along x, y, z; light 0 red, 1 green, 2 blue, ambient half grey.
  const libvu0_fmatrix light = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}};
  const libvu0_fmatrix colour = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.5f, 0.5f, 1}};
  struct Lit {
    float mat[3], n[3];
    s32 out[4];
  };
  static const Lit k_rgb[] = {
      {{100, 200, 128}, {1, 0, 0}, {150, 100, 64, 127}},
      {{100, 200, 128}, {0, -1, 0}, {50, 100, 64, 127}}, // no negative light
      {{255, 255, 255}, {0.6f, 0, 0.8f}, {255, 127, 255, 127}},
  };
  for (const Lit& c : k_rgb) {
    SCOPED_TRACE(c.n[1]);
    const libvu0_fvector in[2] = {{c.mat[0], c.mat[1], c.mat[2], 127}, {c.n[0], c.n[1], c.n[2], 0}};
    libvu0_ivector out[1];
    rgb_make(out, m, in, light, colour, 1);
    for (int k = 0; k < 4; k++) EXPECT_EQ(out[0][k], c.out[k]) << k;
  }
  // The overlay: light 0 alone gives the alpha, C[1] the colour.
  const libvu0_fvector rows[2] = {{0, 0, 0, 127}, {300, -5, 60, 0}};
  const libvu0_fvector normals[3] = {{0.5f, 0, 0, 0}, {-1, 0, 0, 0}, {0, 1, 0, 0}};
  libvu0_ivector out[3];
  a_make(out, m, normals, light, rows, 3);
  const s32 want[3][4] = {{255, 0, 60, 63}, {255, 0, 60, 0}, {255, 0, 60, 0}};
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 4; k++) EXPECT_EQ(out[i][k], want[i][k]) << i << " " << k;
}

// The projection as the unit defines it, one vertex at a time.
void xyz_reference(s32 out[4], const libvu0_fmatrix m, const float* in) {
  const libvu0_fvector v = {in[0], in[1], in[2], 1.0f};
  libvu0_fvector p;
  libvu0_apply_matrix(p, m, v);
  float x = p[0] / p[3], y = p[1] / p[3], z = p[2] / p[3];
  out[0] = libvu0_ftoi(16.0f * x);
  out[1] = libvu0_ftoi(16.0f * y);
  out[2] = libvu0_ftoi(16.0f * z);
  bool off = x <= 0.0f || x >= 4096.0f || y <= 0.0f || y >= 4096.0f || p[3] <= 1.0f;
  out[3] = off ? 0x8000 : libvu0_ftoi(16.0f * p[3]);
}

// The two lightings as the unit defines them, one vertex at a time: the
// intensities through the light matrix (none below 0), then the colour
// rows, the byte limits on r, g, b.
s32 byte_of(float v) {
  s32 i = libvu0_ftoi(v);
  return i < 0 ? 0 : (i > 255 ? 255 : i);
}

void rgb_reference(s32 out[4], const float* mat, const float* nv, const libvu0_fmatrix light,
                   const libvu0_fmatrix color) {
  float d[3], c[4];
  for (int k = 0; k < 3; k++) {
    d[k] = nv[0] * light[0][k] + nv[1] * light[1][k] + nv[2] * light[2][k];
    if (d[k] < 0.0f) d[k] = 0.0f;
  }
  for (int k = 0; k < 4; k++)
    c[k] = (d[0] * color[0][k] + d[1] * color[1][k] + d[2] * color[2][k] + color[3][k]) * mat[k];
  for (int k = 0; k < 3; k++) out[k] = byte_of(c[k]);
  out[3] = libvu0_ftoi(c[3]);
}

void a_reference(s32 out[4], const float* nv, const libvu0_fmatrix light, const libvu0_fvector* rows) {
  float d = nv[0] * light[0][0] + nv[1] * light[1][0] + nv[2] * light[2][0];
  if (d < 0.0f) d = 0.0f;
  for (int k = 0; k < 4; k++) {
    float c = d * rows[0][k] + rows[1][k];
    out[k] = k < 3 ? byte_of(c) : libvu0_ftoi(c);
  }
}

TEST_F(DollDraw, TheLightingsMatchTheUnitsDefinitionToTheBit) {
  std::mt19937 rng(113);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), big(-400.0f, 400.0f);
  libvu0_fmatrix light, color;
  for (auto& row : light)
    for (float& e : row) e = unit(rng);
  for (auto& row : color)
    for (float& e : row) e = big(rng);
  const libvu0_fvector rows[2] = {{big(rng), big(rng), big(rng), big(rng)}, {big(rng), big(rng), big(rng), big(rng)}};
  // Entry 0 the material, then the normals; a NaN normal among them.
  std::vector<libvu0_fvector> in(1 + 500);
  in[0][0] = 200, in[0][1] = 128, in[0][2] = 64, in[0][3] = 127;
  for (size_t i = 1; i < in.size(); i++) in[i][0] = unit(rng), in[i][1] = unit(rng), in[i][2] = unit(rng), in[i][3] = 0;
  in[7][1] = NAN;
  const int n = static_cast<int>(in.size()) - 1;
  std::vector<libvu0_ivector> rgb(n), alpha(n);
  rgb_make(rgb.data(), light, in.data(), light, color, n);
  a_make(alpha.data(), light, in.data() + 1, light, rows, n);
  for (int i = 0; i < n; i++) {
    s32 want_rgb[4], want_a[4];
    rgb_reference(want_rgb, in[0], in[1 + i], light, color);
    a_reference(want_a, in[1 + i], light, rows);
    for (int k = 0; k < 4; k++) {
      ASSERT_EQ(rgb[i][k], want_rgb[k]) << "vertex " << i << " word " << k;
      ASSERT_EQ(alpha[i][k], want_a[k]) << "vertex " << i << " word " << k;
    }
  }
}

TEST_F(DollDraw, TheProjectionMatchesTheUnitsDefinitionToTheBit) {
  // P = (x, y, 0, z): the edges, w at 1 and 0, non-numbers and saturation.
  const libvu0_fmatrix plain = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}};
  const float inf = INFINITY, nan = NAN;
  const libvu0_fvector k_edges[] = {
      {0, 5, 2, 1},     {8192, 5, 2, 1},  {5, 0, 2, 1},     {5, 8192, 2, 1},   {8191.9f, 8191.9f, 2, 1},
      {5, 5, 1, 1},     {5, 5, 1.0001f, 1}, {5, 5, 0, 1},   {0, 0, 0, 1},      {5, 5, -2, 1},
      {nan, 5, 2, 1},   {5, nan, 2, 1},   {5, 5, nan, 1},   {inf, 5, 2, 1},    {-inf, 5, 2, 1},
      {1e30f, 5, 2, 1}, {5, -1e30f, 2, 1}, {5, 5, 1e30f, 1}, {5, 5, -1e-30f, 1}, {268435456.0f, 5, 2, 1},
  };
  // A camera-like projection over vertices in front of, beside and behind it.
  const libvu0_fmatrix camera = {{1400.0f, 3.5f, 0.25f, 0.002f},
                                 {-2.0f, 1316.0f, 0.5f, -0.001f},
                                 {2048.0f, 2032.0f, 12.0f, 1.0f},
                                 {61440.0f, 60960.0f, 65520.0f, 30.0f}};
  std::vector<libvu0_fvector> sweep(2003); // four a step, and three left over
  std::mt19937 rng(33);
  std::uniform_real_distribution<float> xy(-100.0f, 100.0f), z(-60.0f, 60.0f);
  for (auto& v : sweep) v[0] = xy(rng), v[1] = xy(rng), v[2] = z(rng), v[3] = 1;
  struct Case {
    const char* name;
    const float (*m)[4];
    const libvu0_fvector* in;
    size_t n;
  };
  const Case k_cases[] = {{"edges", plain, k_edges, std::size(k_edges)},
                          {"edges one at a time", plain, k_edges + 17, 3},
                          {"sweep", camera, sweep.data(), sweep.size()}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<libvu0_ivector> out(c.n);
    xyz_make(out.data(), c.m, c.in, static_cast<int>(c.n));
    for (size_t i = 0; i < c.n; i++) {
      s32 want[4];
      xyz_reference(want, c.m, c.in[i]);
      for (int k = 0; k < 4; k++) ASSERT_EQ(out[i][k], want[k]) << "vertex " << i << " word " << k;
    }
  }
}

// Four corners: A, B, C wind as a culling pass of kind 1 draws; D lies on
// the line through A and B.
const libvu0_ivector k_wk[5] = {{100, 100, 50, 40}, {200, 100, 60, 40}, {100, 200, 70, 40}, {300, 100, 80, 40},
                                {150, 150, 90, 0x8000}};

TEST_F(DollDraw, CullingDrawsOneWindingAndNeverALine) {
  struct Case {
    u16 face[3];
    int cull;
    bool drawn;
  };
  static const Case k_cases[] = {
      {{0, 1, 2}, 1, true},  {{0, 2, 1}, 1, false}, {{0, 2, 1}, 2, true}, {{0, 1, 2}, 2, false},
      {{0, 1, 3}, 1, false}, {{0, 1, 3}, 2, false}, {{0, 1, 3}, 0, true}, {{0, 2, 1}, 0, true},
      {{4, 1, 2}, 0, false}, // a corner off the area: merged ADC
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.face[0] << c.face[1] << c.face[2] << " cull " << c.cull);
    gs_pkt_reset();
    doll_region_view r{c.face, nullptr, 1, k_wk, nullptr};
    ASSERT_EQ(drawG3core(r, c.cull, 10, 20, 30, 0xFFFFFFFFu), 6u);
    std::vector<gs_qword> q = chan0();
    ASSERT_EQ(q.size(), 6u);
    EXPECT_EQ(prim(q[0]), 0x8Bu);
    EXPECT_EQ(word(q[1], 0), 10);
    EXPECT_EQ(nloop(q[2]), 3u);
    EXPECT_EQ(word(q[5], 3) & 0x8000, c.drawn ? 0 : 0x8000);
    EXPECT_EQ(word(q[3], 3) & 0x8000, c.face[0] == 4 ? 0x8000 : 0); // only the third corner is merged
  }
}

TEST_F(DollDraw, TexturedFacesBatchByTheirAttributeWord) {
  const u16 faces[9] = {0, 1, 2, 0, 1, 2, 0, 1, 2};
  // Texels: the first face in the first quarter, the others in the second.
  const u8 texels[18] = {10, 10, 20, 20, 30, 30, 100, 10, 120, 20, 110, 30, 110, 5, 120, 6, 127, 7};
  const libvu0_ivector lw[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  doll_region_view r{faces, texels, 3, k_wk, lw};
  u32 tbl[16];
  for (u32& w : tbl) w = 0x80;
  struct Case {
    u32 quarter1;
    std::vector<u32> batches; // corners
  };
  const Case k_cases[] = {{0x80, {9}}, {0x00, {3, 6}}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.quarter1);
    tbl[1] = c.quarter1;
    doll_set_prim_tbl(tbl);
    gs_pkt_reset();
    drawGT3(r, 0, 0xFFFFFFFFu, 102);
    std::vector<gs_qword> q = chan0();
    ASSERT_GE(q.size(), 2u);
    EXPECT_EQ(word(q[1], 0), 102);
    EXPECT_EQ(word(q[1], 3), 127);
    size_t at = 2;
    for (u32 n : c.batches) {
      ASSERT_LT(at, q.size());
      EXPECT_EQ(nloop(q[at]), n);
      at += 1 + 2 * n;
    }
    EXPECT_EQ(at, q.size());
    EXPECT_EQ(prim(q[2]), 0x80u | 0x11Bu);
    EXPECT_EQ(word(q[3], 0), 160); // UV in 12.4
    EXPECT_EQ(word(q[3], 1), 160);
    // The lit writer: UV, RGBAQ, XYZ2 with Z + 2, no antialiasing under the mask.
    gs_pkt_reset();
    drawGT3L(r, 0, ~0x80u);
    q = chan0();
    EXPECT_EQ(prim(q[0]), 0x11Bu);
    EXPECT_EQ(word(q[2], 0), 1);
    EXPECT_EQ(word(q[3], 2), 52);
  }
  // A region without faces: the flat writer its colour packet only, the lit one nothing.
  doll_region_view none{faces, texels, 0, k_wk, lw};
  gs_pkt_reset();
  EXPECT_EQ(drawGT3(none, 1, 0xFFFFFFFFu, 128), 2u);
  EXPECT_EQ(drawGT3L(none, 1, 0xFFFFFFFFu), 0u);
}

TEST_F(DollDraw, WireFrameDrawsThreeLinesAFace) {
  const u16 face[3] = {4, 1, 2};
  doll_region_view r{face, nullptr, 1, k_wk, nullptr};
  ASSERT_EQ(drawLcore(r, 192, 192, 192, 0xFFFFFFFFu), 9u);
  std::vector<gs_qword> q = chan0();
  EXPECT_EQ(prim(q[0]), 1u);
  EXPECT_EQ(prim(q[2]), 0x89u);
  EXPECT_EQ(nloop(q[2]), 6u);
  const int order[6] = {4, 1, 1, 2, 2, 4};
  for (int k = 0; k < 6; k++) {
    EXPECT_EQ(word(q[3 + k], 0), k_wk[order[k]][0]) << k;
    EXPECT_EQ(word(q[3 + k], 3) & 0x8000, 0x8000) << k; // every line of the face left out
  }
}

u32 rd32(u32 a) {
  u32 v;
  std::memcpy(&v, ee_ptr(a, 4), 4);
  return v;
}

class DollModel : public DollDraw {
protected:
  void SetUp() override {
    DollDraw::SetUp();
    model = doll_pack_item_of(doll_file(doll_chara_file(5)), 1);
    ASSERT_FALSE(model.empty());
    addr = doll_mdl_addr(0);
    std::memcpy(ee_ptr(addr, static_cast<u32>(model.size())), model.data(), model.size());
    DANCER_CTRL_W_& c = *doll_ctrl();
    c.nmd_buff[0] = addr;
    c.chr_id[0] = 5;
    c.chr_num = 1;
    doll_skeleton_init(doll_coord(0));
    dancer_model_setup(0, 5);
  }
  // Draws one frame of slot 0 seen from 60 units in front.
  void draw(int toon, int shadow) {
    gs_pkt_reset();
    DANCER_CTRL_W_& c = *doll_ctrl();
    c.shadow = static_cast<s8>(shadow);
    c.bright = 80;
    pre_draw_dancer_model(0);
    gs3dSetFrustum(0, -16, 1, 1400);
    gs3d->cam_p[0] = 0, gs3d->cam_p[1] = -10, gs3d->cam_p[2] = 60;
    gs3d->eye_p[0] = 0, gs3d->eye_p[1] = -10, gs3d->eye_p[2] = 0;
    draw_dancer_model(0, toon);
  }
  Bytes model;
  u32 addr = 0;
};

TEST_F(DollModel, SetupMapsOnceAndLaysOutTheTemplates) {
  const dancer_model_w& md = *doll_model(0);
  EXPECT_EQ(rd32(addr + 4), 1u);
  const s32 entry[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 23, 28};
  for (int p = 0; p < 17; p++) EXPECT_EQ(md.entry[p], entry[p]) << p;
  // Mapping a mapped model changes only the share indices.
  std::memcpy(ee_ptr(addr + 16, 4), "\7\0\0\0", 4);
  Bytes before(ee_ptr(addr, static_cast<u32>(model.size())), ee_ptr(addr, 1) + model.size());
  NMDMapModelingData(addr);
  EXPECT_EQ(rd32(addr + 16), 0u);
  std::memset(before.data() + 16, 0, 4);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), ee_ptr(addr, 1)));
  // Each object's block follows the last: per region a header, then two
  // identical records per face with the preset's texel words.
  u32 expect = md.packet;
  for (int o = 0; o < md.entry[16]; o++) {
    SCOPED_TRACE(o);
    ASSERT_EQ(md.obj[o].packet, expect);
    ASSERT_EQ(md.obj[o].tmd, addr + 32 + 12 * static_cast<u32>(o));
    u32 table = rd32(md.obj[o].tmd), n = rd32(md.obj[o].tmd + 4);
    u32 h = md.obj[o].packet;
    for (u32 i = 0; i < n; i++) {
      u32 reg = table + 48 * i;
      u32 type = rd32(reg) & 0xFF, nprim = rd32(reg + 44), presets = rd32(reg + 40);
      ASSERT_EQ(rd32(h + 4), nprim);
      u32 size = type == 0x34 ? 40 : 28;
      for (u32 f = 0; f < nprim; f++) {
        u32 rec = h + 8 + 2 * size * f;
        ASSERT_EQ(rd32(rec), type);
        ASSERT_EQ(0, std::memcmp(ee_ptr(rec, size), ee_ptr(rec + size, size), size));
        if (type == 0x34) {
          for (u32 k = 0; k < 3; k++) ASSERT_EQ(rd32(rec + 12 + 12 * k), rd32(presets + 12 * f + 4 * k)) << f;
        }
      }
      u32 end = h + 8 + 2 * size * nprim;
      ASSERT_EQ(rd32(h), i + 1 < n ? end : 0u);
      h = end;
    }
    expect = h;
  }
  EXPECT_LE(expect - md.packet, 116720u);
}

TEST_F(DollModel, TheStylesPublishTheSameShareIndices) {
  u8* change = doll_plan(0)->model_change;
  change[0] = 5;  // a part with one object
  change[15] = 9; // past the faces
  draw(1, 1);
  EXPECT_EQ(change[0], 0);
  EXPECT_EQ(change[15], 4);
  u32 toon_v = rd32(addr + 16), toon_n = rd32(addr + 20);
  EXPECT_GT(toon_v, 0u);
  EXPECT_LE(toon_v, 96u);
  EXPECT_GT(chan0().size(), 1000u);
  draw(0, 0);
  EXPECT_EQ(rd32(addr + 16), toon_v);
  EXPECT_EQ(rd32(addr + 20), toon_n);
  // Without the overlay the toon style lights nothing, so publishes no normal.
  draw(1, 0);
  EXPECT_EQ(rd32(addr + 16), toon_v);
  EXPECT_EQ(rd32(addr + 20), 0u);
}

TEST_F(DollModel, ADancerNearerThanTwelveIsNotDrawn) {
  doll_ctrl()->playmode = 4;
  struct Case {
    float oz;
    bool drawn;
  };
  static const Case k_cases[] = {{12.0f, true}, {11.99f, false}, {-11.99f, false}, {40.0f, true}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.oz);
    ps2dancerSetSelOfs(0, 0, -10, c.oz);
    draw(1, 0);
    EXPECT_EQ(doll_model(0)->hide, c.drawn ? 0 : 1);
    EXPECT_EQ(chan0().size() > 100, c.drawn);
  }
}

} // namespace
