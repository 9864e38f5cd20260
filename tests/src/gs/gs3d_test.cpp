// The 3D layer: the projection and camera by hand-worked screen positions,
// the runs by their exact packets (tag, ST, clamped colour, XYZ2 with the
// ADC history), the lit layout, the channel's room, frd and dist3d.
#include "src/gs/gs3d.h"

#include "render/gs_pkt.h"

#include "platform/ee/ee.h"
#include "platform/gs/gs.h"

#include <gtest/gtest.h>

#include <cstring> // memcpy
#include <vector>

namespace {

constexpr int CH = 0;

std::vector<gs_qword> chan_data(int c) {
  const gs_pkt_chan* ch = gs_pkt_chan_get(c);
  u32 n = ch->offset + ch->pending;
  const gs_qword* q = reinterpret_cast<const gs_qword*>(ee_ptr(ch->base, n * 16));
  return std::vector<gs_qword>(q, q + n);
}

s32 word(const gs_qword& q, int i) {
  u64 h = i < 2 ? q.lo : q.hi;
  return static_cast<s32>(static_cast<u32>(h >> (32 * (i & 1))));
}

float fword(const gs_qword& q, int i) {
  s32 w = word(q, i);
  float f;
  std::memcpy(&f, &w, 4);
  return f;
}

class Gs3d : public testing::Test {
protected:
  void SetUp() override {
    host_ee_reset();
    host_gs_reset();
    gs_pkt_bind();
    gsInit3d();
    // Camera at (0, 0, -25) looking at the origin; 500 screen units at
    // distance 1, so 20 per world unit at the origin.
    gs3d->eye_p[0] = gs3d->eye_p[1] = gs3d->eye_p[2] = 0;
    gs3dSetFrustum(0, 0, 1, 500);
    gs3dSetRenderUnitMatrix();
  }
  // Screen position of a world point through local_screen.
  static void screen(float x, float y, float z, float* sx, float* sy, float* sw) {
    const libvu0_fvector p = {x, y, z, 1};
    libvu0_fvector o;
    libvu0_apply_matrix(o, gs3d->local_screen, p);
    *sx = o[0] / o[3];
    *sy = o[1] / o[3];
    *sw = o[3];
  }
};

TEST_F(Gs3d, ProjectionAndCameraPlacePoints) {
  struct Case {
    const char* name;
    float rot_y; // cam_rot.y
    float x, y, z;
    float sx, sy, sw;
  };
  static const Case k_cases[] = {
      {"origin at the centre", 0, 0, 0, 0, 2048, 2048, 25},
      {"right and down", 0, 1, 2, 0, 2068, 2048 + 37.6f, 25},
      {"nearer is larger", 0, 1, 0, -20, 2148, 2048, 5},
      {"camera turned half about the origin", 3.14159265f, 1, 0, 0, 2028, 2048, 25},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs3d->cam_rot[1] = c.rot_y;
    gs3dSetRenderUnitMatrix();
    float sx, sy, sw;
    screen(c.x, c.y, c.z, &sx, &sy, &sw);
    EXPECT_NEAR(sx, c.sx, 1e-2f);
    EXPECT_NEAR(sy, c.sy, 1e-2f);
    EXPECT_NEAR(sw, c.sw, 1e-3f);
  }
  // cam_zd follows the looked-at point; the model matrix moves the model.
  gs3d->cam_rot[1] = 0;
  libvu0_fmatrix lw;
  libvu0_unit_matrix(lw);
  lw[3][0] = 1;
  gs3dSetRenderMatrix(lw);
  EXPECT_FLOAT_EQ(gs3d->cam_zd[2], 1.0f);
  EXPECT_EQ(gs3d->cam_zd[3], 0.0f);
  float sx, sy, sw;
  screen(0, 0, 0, &sx, &sy, &sw);
  EXPECT_NEAR(sx, 2068, 1e-2f);
}

TEST_F(Gs3d, TexturedRunIsOnePackedPacket) {
  u32 prim = GS_PRIM_TRISTRIP | 1u << PRIM_IIP.pos | 1u << PRIM_TME.pos;
  gs3dBegin(CH, GS3D_VCT, prim);
  // The setters in any order per vertex.
  gs3dColor(300, -5, 12.7f, 200);
  gs3dVertex(0, 0, 0);
  gs3dTexture(0.5f, 0.25f);
  gs3dTexture(1, 1);
  gs3dVertex(1, 2, 0);
  gs3dColor(1, 2, 3, 4);
  gs3dEnd();
  std::vector<gs_qword> d = chan_data(CH);
  ASSERT_EQ(d.size(), 7u);
  EXPECT_EQ(d[0].lo, gs_gif_tag(2, 1, 1, prim, GIF_FLG_PACKED, 3));
  EXPECT_EQ(d[0].hi, u64{GS_ST} | u64{GS_RGBAQ} << 4 | u64{GS_XYZ2} << 8);
  // ST = (u, v, 1) / w.
  EXPECT_FLOAT_EQ(fword(d[1], 0), 0.5f / 25);
  EXPECT_FLOAT_EQ(fword(d[1], 1), 0.25f / 25);
  EXPECT_FLOAT_EQ(fword(d[1], 2), 1.0f / 25);
  // Colour limited to 0-255 and truncated; alpha as given.
  EXPECT_EQ(word(d[2], 0), 255);
  EXPECT_EQ(word(d[2], 1), 0);
  EXPECT_EQ(word(d[2], 2), 12);
  EXPECT_EQ(word(d[2], 3), 200);
  // XYZ2 in 12.4 (within the last bit of the division by w).
  EXPECT_NEAR(word(d[3], 0), 2048 * 16, 1);
  EXPECT_NEAR(word(d[3], 1), 2048 * 16, 1);
  EXPECT_EQ(word(d[3], 3), 25 * 16);
  EXPECT_NEAR(word(d[6], 0), 2068 * 16, 1);
  EXPECT_NEAR(word(d[6], 1), (2048 + 37.6) * 16, 1);
  EXPECT_GT(word(d[6], 2), 16);
  EXPECT_LT(word(d[6], 2), 65536);
  EXPECT_EQ(word(d[5], 3), 4);

  // An empty run is a tag alone.
  gs3dBegin(CH, GS3D_VC, GS_PRIM_TRISTRIP);
  gs3dEnd();
  d = chan_data(CH);
  ASSERT_EQ(d.size(), 8u);
  EXPECT_EQ(d[7].lo, gs_gif_tag(0, 1, 1, GS_PRIM_TRISTRIP, GIF_FLG_PACKED, 2));
  EXPECT_EQ(d[7].hi, u64{GS_RGBAQ} | u64{GS_XYZ2} << 4);
}

TEST_F(Gs3d, OutVerticesCarryAdcForThreeVertices) {
  // With the centre moved to the GS origin, a world point (x, y, 0) lands
  // at (20 x, 18.8 y): x = 0 or y = 0 is exactly on an edge.
  gs3dSetFrustum(-2048, -2048, 1, 500);
  gs3dSetRenderUnitMatrix();
  struct Vtx {
    float x, y, z;
  };
  struct Case {
    const char* name;
    Vtx out;     // the one vertex put in place of vertex `at`
    int at;
    u32 adc;     // bit i: vertex i carries ADC
  };
  static const Case k_cases[] = {
      {"all inside", {10, 10, 0}, 0, 0},
      {"on the left edge", {0, 10, 0}, 2, 0x1C},
      {"on the top edge", {10, 0, 0}, 0, 0x07},
      {"past the right edge", {205, 10, 0}, 4, 0x30},
      {"past the bottom edge", {10, 218, 0}, 1, 0x0E},
      {"behind the near plane", {10, 10, -24.5f}, 3, 0x38},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    gs_pkt_reset();
    gs3dBegin(CH, GS3D_VC, GS_PRIM_TRISTRIP);
    for (int i = 0; i < 6; i++) {
      Vtx v = i == c.at ? c.out : Vtx{10.0f + i, 10.0f + (i & 1), 0};
      gs3dVertex(v.x, v.y, v.z);
      gs3dColor(10, 20, 30, 128);
    }
    gs3dEnd();
    std::vector<gs_qword> d = chan_data(CH);
    ASSERT_EQ(d.size(), 13u);
    for (int i = 0; i < 6; i++) {
      SCOPED_TRACE(i);
      s32 w = word(d[2 + 2 * i], 3);
      if (c.adc >> i & 1)
        EXPECT_EQ(w, 0x8000);
      else
        EXPECT_NE(w, 0x8000);
    }
  }
}

TEST_F(Gs3d, LitLayoutScalesTheColourByTheLights) {
  gs3dSetLightVector(0, 0, 0, 4); // travels away from the camera
  gs3dSetLightVector(1, 0, 1, 0);
  gs3dSetLightVector(2, 1, 0, 0);
  gs3dSetLightColor(0, 0.5f, 0.5f, 0.5f, 0);
  gs3dSetLightColor(1, 0, 0, 0, 0);
  gs3dSetLightColor(2, 0, 0, 0, 0);
  gs3dSetLightAmbient(0.25f, 0.25f, 0.25f, 1);
  gs3dSetRenderUnitMatrix();
  struct Case {
    const char* name;
    float nz; // the normal's z
    s32 r;
  };
  static const Case k_cases[] = {{"facing the light", -1, 150}, {"facing away", 1, 50}};
  gs3dBegin(CH, GS3D_VNCT, GS_PRIM_TRISTRIP);
  for (int i = 0; i < 2; i++) {
    gs3dVertex(0, 0, 0);
    gs3dColor(200, 100, 2000, 128);
    gs3dTexture(0, 0);
  }
  // No operation stores a normal: the drawing writes them into the records.
  for (int i = 0; i < 2; i++) {
    float* n = gs3d_scratch()[i * 4 + 1];
    n[0] = n[1] = 0;
    n[2] = k_cases[i].nz;
  }
  gs3dEnd();
  std::vector<gs_qword> d = chan_data(CH);
  ASSERT_EQ(d.size(), 7u);
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE(k_cases[i].name);
    const gs_qword& rgba = d[2 + 3 * i];
    EXPECT_EQ(word(rgba, 0), k_cases[i].r);
    EXPECT_EQ(word(rgba, 1), k_cases[i].r / 2);
    EXPECT_EQ(word(rgba, 2), 255);
    EXPECT_EQ(word(rgba, 3), 128);
  }
}

TEST_F(Gs3d, RunPastTheChannelsRoomIsLeftOut) {
  const int n = gs3d_run_capacity(GS3D_VCT);
  EXPECT_EQ(n, 341);
  int runs = 0;
  for (;;) {
    u32 before = gs_pkt_room(CH);
    gs3dBegin(CH, GS3D_VCT, GS_PRIM_TRISTRIP);
    for (int i = 0; i < n; i++) {
      gs3dVertex(0, 0, 0);
      gs3dColor(1, 1, 1, 1);
      gs3dTexture(0, 0);
    }
    gs3dEnd();
    if (gs_pkt_room(CH) == before) break; // left out whole
    ASSERT_EQ(before - gs_pkt_room(CH), static_cast<u32>(3 * n + 1));
    ASSERT_LT(++runs, 1000);
  }
  EXPECT_LT(gs_pkt_room(CH), static_cast<u32>(3 * n + 1));
}

TEST(Gs3dMath, FrdAndDist3d) {
  struct Case {
    float a, b, want;
  };
  static const Case k_cases[] = {{7.5f, 5, 5}, {-7.5f, 5, -5}, {4.99f, 5, 0}, {10, 5, 10}, {-0.5f, 0.25f, -0.5f}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.a);
    EXPECT_FLOAT_EQ(frd(c.a, c.b), c.want);
  }
  const libvu0_fvector v = {3, -4, 12, 99};
  EXPECT_FLOAT_EQ(dist3d(v), 13);
}

} // namespace
