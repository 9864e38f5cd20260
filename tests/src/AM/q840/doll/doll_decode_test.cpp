// The body decode: the channels between their keys, the two formats
// agreeing, the blend's short-way twist and zero direction, the head's model
// change, and on the built motion sets every dance's parts decoding into
// rotations with chains joining without a jump, and their blends.
#include "src/AM/q840/doll/doll_decode.h"

#include "src/AM/q840/doll/fmt/doll_fmt.h"    // motset_check
#include "tests/src/AM/q840/doll/doll_files.h" // the built files
#include "tests/src/AM/q840/doll/mset_maker.h"

#include <gtest/gtest.h>

#include <algorithm> // std::max
#include <cmath>     // std::sqrt
#include <cstdlib>   // abs
#include <string>

namespace {

TEST(DollDecode, ChannelsInterpolateBetweenKeys) {
  MkWave w{0, 2, {{0, 400}, {10, 400}, {20, 0}, {300, -1200}, {600, 40}}};
  MkMotion m{"normal_00", 600, {{0, {w, mk_const(0, 0, 600), mk_const(0, 0, 600)}}}};
  std::vector<u8> f = mk_mset({{0, {m}}});
  MsetView v{f.data(), static_cast<u32>(f.size())};
  const char* why = nullptr;
  ASSERT_TRUE(motset_check(f.data(), v.size, &why)) << why;
  u32 wave = mset_wave(v, mset_part(v, mset_dir_motion(v, mset_dance(v, 0), 0), 0), 0);
  struct Case {
    s32 frame;
    s16 want, step;
  };
  static const Case k_cases[] = {
      {0, 100, 100},  {5, 100, 100}, // equal neighbours: no division
      {10, 100, 100}, {15, 50, 100}, {20, 0, 100}, // the step keeps the key before
      {17, 30, 100},  // (0 - 400 >> 2) x 7 / 10 + 100 = 30
      {160, -150, 0}, // -300 x 140 / 280, toward zero
      {299, -298, 0}, {300, -300, 0}, {450, -145, -300}, {600, 10, -300},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(decodeBody(v, wave, 600, c.frame), c.want);
    EXPECT_EQ(decodeStep(v, wave, 600, c.frame), c.step);
  }
}

// Rows of a node's rotation as 4.12 values.
void expect_close(const PsMatrix& a, const PsMatrix& b, int tol) {
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) EXPECT_NEAR(a.m[i][k], b.m[i][k], tol) << i << "," << k;
}

TEST(DollDecode, TheTwoFormatsAgree) {
  struct Case {
    s16 x, y, z;
  };
  static const Case k_cases[] = {{0, 0, 0}, {300, 0, 0}, {0, 700, 0}, {0, 0, -500}, {200, -900, 350}, {-1000, 1500, 900}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
    PsMatrix r{}, vec{};
    PsSVector rot{c.x, c.y, c.z, 0};
    decodeRotateFormat(&r, nullptr, &rot);
    PsSVector dir{ps_sat16(-ps1rsin(c.z)), ps_sat16((ps1rcos(c.z) * ps1rcos(c.x)) >> 12),
                  ps_sat16((ps1rcos(c.z) * ps1rsin(c.x)) >> 12), 0};
    decodeVectorFormat(&vec, nullptr, &dir, c.y);
    expect_close(r, vec, 24);
  }
}

TEST(DollDecode, BlendTurnsTheTwistTheShortWay) {
  _GsCOORDINATE2 s1{}, s2{}, dst{};
  GsInitCoordinate2(nullptr, &s1);
  GsInitCoordinate2(nullptr, &s2);
  GsInitCoordinate2(nullptr, &dst);
  mimeAnimation_local(&dst, &s1, &s2, 0, 100, 4000, 2048, 2048);
  PsMatrix want{}, wrong{};
  PsSVector up{0, 4096, 0, 0};
  decodeVectorFormat(&want, nullptr, &up, 4098);
  decodeVectorFormat(&wrong, nullptr, &up, 2050);
  expect_close(dst.coord, want, 2);
  EXPECT_GT(std::abs(dst.coord.m[0][0] - wrong.m[0][0]), 4000);
  // Opposite directions blended half and half keep the first direction.
  s1.coord.m[0][1] = 4096, s1.coord.m[1][1] = 0, s1.coord.m[2][1] = 0;
  s2.coord.m[0][1] = -4096, s2.coord.m[1][1] = 0, s2.coord.m[2][1] = 0;
  mimeAnimation_local(&dst, &s1, &s2, 0, 0, 0, 2048, 2048);
  PsSVector x{4096, 0, 0, 0};
  decodeVectorFormat(&want, nullptr, &x, 0);
  expect_close(dst.coord, want, 2);
  // With no first direction either, the bone stays along its axis.
  s1.coord.m[0][1] = 0, s2.coord.m[0][1] = 0;
  mimeAnimation_local(&dst, &s1, &s2, 0, 0, 0, 2048, 2048);
  decodeVectorFormat(&want, nullptr, &up, 0);
  expect_close(dst.coord, want, 2);
  EXPECT_EQ(dst.coord.m[1][1], 4096);
}

TEST(DollDecode, HeadReportsItsModelChangePlusOne) {
  MkMotion m = mk_rest("normal_00", 30);
  m.parts[16].waves.push_back(mk_const(10, 0, 30));
  m.parts[13].waves.push_back({10, 0, {{0, 2}, {15, 3}, {30, 3}}});
  std::vector<u8> f = mk_mset({{0, {m}}});
  MsetView v{f.data(), static_cast<u32>(f.size())};
  const char* why = nullptr;
  ASSERT_TRUE(motset_check(f.data(), v.size, &why)) << why;
  u32 md = mset_dir_motion(v, mset_dance(v, 0), 0);
  _GsCOORDINATE2 n{};
  GsInitCoordinate2(nullptr, &n);
  EXPECT_EQ(decodeAnimation(v, md, &n, 15, 10), 1);
  EXPECT_EQ(decodeAnimation(v, md, &n, 12, 14), 2);
  EXPECT_EQ(decodeAnimation(v, md, &n, 12, 15), 2);
  EXPECT_EQ(decodeAnimation(v, md, &n, 12, 16), 3);
  EXPECT_EQ(decodeAnimation(v, md, &n, 0, 10), 0);
}

// Every node's local transform of a motion at a frame (the body root and
// parts 0-15).
struct Pose {
  PsMatrix m[17];
};

Pose decode_pose(MsetView v, u32 md, s32 frame) {
  Pose p{};
  for (int q = 0; q < 17; q++) {
    _GsCOORDINATE2 n{};
    GsInitCoordinate2(nullptr, &n);
    decodeAnimation(v, md, &n, q - 1, frame);
    p.m[q] = n.coord;
  }
  return p;
}

// The largest change of a rotation element or translation between poses.
int pose_jump(const Pose& a, const Pose& b) {
  int worst = 0;
  for (int q = 0; q < 17; q++) {
    for (int i = 0; i < 3; i++) {
      worst = std::max(worst, std::abs(a.m[q].t[i] - b.m[q].t[i]));
      for (int k = 0; k < 3; k++) worst = std::max(worst, std::abs(a.m[q].m[i][k] - b.m[q].m[i][k]));
    }
  }
  return worst;
}

// Each decoded rotation's columns are unit vectors at right angles.
void expect_rotation(const Pose& p) {
  for (int q = 0; q < 17; q++)
    for (int c = 0; c < 3; c++)
      for (int d = c; d < 3; d++) {
        double dot = 0;
        for (int i = 0; i < 3; i++) dot += double(p.m[q].m[i][c]) * p.m[q].m[i][d];
        ASSERT_NEAR(dot / 4096.0, c == d ? 4096.0 : 0.0, 80.0) << "part " << q << " columns " << c << "," << d;
      }
}

TEST(DollDecode, TheBuiltDancesDecodeAndTheirChainsJoinWithoutAJump) {
  for (int set = 0; set < 8; set++) {
    SCOPED_TRACE("set " + std::to_string(set));
    Bytes f = doll_file("motion" + std::to_string(set) + ".bin");
    MsetView v{f.data(), static_cast<u32>(f.size())};
    const char* why = nullptr;
    ASSERT_TRUE(motset_check(v.f, v.size, &why)) << why;
    for (int i = 0; i < MOT_DANCES; i++) {
      u32 dir = mset_dance(v, i);
      for (int k = 0; k < mset_dir_count(v, dir); k++) {
        u32 md = mset_dir_motion(v, dir, k);
        s32 last = mset_nbframe(v, md);
        for (s32 fr = 0; fr <= last; fr += 7) expect_rotation(decode_pose(v, md, fr));
        expect_rotation(decode_pose(v, md, last));
      }
    }
    doll_chain_joins(set, f, [&](u32 a, u32 b) {
      // The largest step from one frame to the next within the bars.
      int within = 0;
      for (u32 m : {a, b}) {
        s32 last = mset_nbframe(v, m);
        Pose prev = decode_pose(v, m, 0);
        for (s32 fr = 1; fr <= last; fr++) {
          Pose now = decode_pose(v, m, fr);
          within = std::max(within, pose_jump(prev, now));
          prev = now;
        }
      }
      s32 last_a = mset_nbframe(v, a);
      EXPECT_LE(pose_jump(decode_pose(v, a, (4095 * last_a) >> 12), decode_pose(v, b, 0)), within);
      EXPECT_GT(within, 16) << "the dance moves";
      // Half way through the fade into b the blend is a rotation too.
      Pose mid = decode_pose(v, b, 0);
      for (int q = 0; q < DOLL_PARTS; q++) {
        _GsCOORDINATE2 n{};
        GsInitCoordinate2(nullptr, &n);
        mimeAnimation(v, &n, b, 0, a, last_a, q, 2048);
        mid.m[q + 1] = n.coord;
      }
      expect_rotation(mid);
    });
  }
}

} // namespace
