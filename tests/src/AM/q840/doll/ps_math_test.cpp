// The skeleton's fixed-point library and hierarchy walk by hand-worked
// values: the trigonometry at the quarter turns, the rounding toward zero of
// the products, the round trip of the conversions, and which nodes PsGsGetLs
// recomputes.
#include "src/AM/q840/doll/ps_math.h"

#include <gtest/gtest.h>

namespace {

// Checks the fixed-point routines against worked integers, where 4096 stands for 1.0 and also for
// a full turn. Outputs are often filled beforehand with marker values, so a test sees both what a
// call writes and what it leaves alone. The hierarchy tests share Chain, whose nodes keep a cached
// world matrix in workm and a flg saying it is current; calling PsGsGetLs twice on one chain shows
// when that cache is used.
TEST(PsMath, TrigonometryTruncates) {
  struct Case {
    s32 a, cos, sin;
  };
  // 512 is 45 degrees: 0.70711 * 4096 = 2896.3, cut to 2896. The sine of -512 must be -2896;
  // rounding down would give -2897.
  static const Case k_cases[] = {
      {0, 4096, 0}, {1024, 0, 4096}, {2048, -4096, 0}, {3072, 0, -4096}, {512, 2896, 2896}, {-512, 2896, -2896},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(ps1rcos(c.a), c.cos);
    EXPECT_EQ(ps1rsin(c.a), c.sin);
  }
}

TEST(PsMath, RotationMatrix) {
  struct Case {
    const char* name;
    PsSVector r;
    s16 m[3][3];
  };
  static const Case k_cases[] = {
      {"zero angles", {0, 0, 0, 0}, {{4096, 0, 0}, {0, 4096, 0}, {0, 0, 4096}}},
      {"quarter about z", {0, 0, 1024, 0}, {{0, -4096, 0}, {4096, 0, 0}, {0, 0, 4096}}},
      {"quarter about x", {1024, 0, 0, 0}, {{4096, 0, 0}, {0, 0, -4096}, {0, 4096, 0}}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    PsMatrix m{};
    // A marker in the translation: PsRotMatrix may write only the 3x3 part.
    m.t[0] = 77;
    EXPECT_EQ(PsRotMatrix(&c.r, &m), &m);
    for (int i = 0; i < 3; i++)
      for (int k = 0; k < 3; k++) EXPECT_EQ(m.m[i][k], c.m[i][k]) << i << "," << k;
    EXPECT_EQ(m.t[0], 77);
  }
  PsMatrix t{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {10, 11, 12}};
  // Source and destination are the same matrix, so swapping must not read cells already
  // overwritten. The translation stays as it was.
  TransposeMatrix(&t, &t);
  EXPECT_EQ(t.m[0][1], 4);
  EXPECT_EQ(t.m[2][0], 3);
  EXPECT_EQ(t.t[2], 12);
}

TEST(PsMath, ProductsAndAveragesRoundTowardZero) {
  struct Case {
    const char* name;
    PsSVector a, b;
    s32 wa, wb;
    PsSVector want;
  };
  // Each component is (a * wa + b * wb) / 4096. For -1 at half weight that is -0.5, which must
  // give 0, while an arithmetic shift would give -1. In the third case y is (-4096 * 1024 + 4096 *
  // 3072) / 4096 = 2048.
  static const Case k_cases[] = {
      {"all of a", {-1, 0, 0, 0}, {0, 0, 0, 0}, 4096, 0, {-1, 0, 0, 0}},
      {"half a minus one is zero", {-1, 0, 0, 0}, {0, 0, 0, 0}, 2048, 2048, {0, 0, 0, 0}},
      {"a quarter of each", {4096, -4096, 100, 0}, {0, 4096, 100, 0}, 1024, 3072, {1024, 2048, 100, 0}},
      {"past s16 saturates", {32767, 0, 0, 0}, {32767, 0, 0, 0}, 4096, 4096, {32767, 0, 0, 0}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // The 9 in pad must survive, as the average covers only x, y and z.
    PsSVector out{0, 0, 0, 9};
    LoadAverageShort12(&c.a, &c.b, c.wa, c.wb, &out);
    EXPECT_EQ(out.vx, c.want.vx);
    EXPECT_EQ(out.vy, c.want.vy);
    EXPECT_EQ(out.vz, c.want.vz);
    EXPECT_EQ(out.pad, 9);
  }
  // x cross y is z; a small cross product rounds toward zero both ways.
  PsVector x{4096, 0, 0, 0}, y{0, 4096, 0, 0}, o{};
  OuterProduct12(&x, &y, &o);
  EXPECT_EQ(o.vz, 4096);
  PsVector a{3, 0, 0, 0}, b{0, 1000, -1000, 0};
  OuterProduct12(&a, &b, &o);
  EXPECT_EQ(o.vx, 0);
  EXPECT_EQ(o.vy, 0); // 3000 / 4096
  EXPECT_EQ(o.vz, 0); // 3000 / 4096
  // With a factor of 1.0 the products divide exactly: y is -(4096 * -6000) / 4096 = 6000, so
  // components above 4096 are not clamped to unit length.
  PsVector p{4096, 0, 0, 0}, q{0, 6000, -6000, 0};
  OuterProduct12(&p, &q, &o);
  EXPECT_EQ(o.vy, 6000);
  EXPECT_EQ(o.vz, 6000);
}

TEST(PsMath, NormalisationThroughFloats) {
  struct Case {
    const char* name;
    PsSVector in;
    int ok;
    PsSVector want;
  };
  // The vector 300, 400 has length 500, so x is 0.6 * 4096 = 2457.6, cut to 2457, and y is 3276.8,
  // cut to 3276. A zero vector has no direction: the call returns 0 and the preset 11, 12, 13
  // remain.
  static const Case k_cases[] = {
      {"axis", {0, -3, 0, 0}, 1, {0, -4096, 0, 0}},
      {"three four five", {300, 400, 0, 0}, 1, {2457, 3276, 0, 0}},
      {"zero vector leaves the output", {0, 0, 0, 0}, 0, {11, 12, 13, 0}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    PsSVector out{11, 12, 13, 0};
    EXPECT_EQ(VectorNormalSS(&c.in, &out), c.ok);
    EXPECT_EQ(out.vx, c.want.vx);
    EXPECT_EQ(out.vy, c.want.vy);
    EXPECT_EQ(out.vz, c.want.vz);
  }
}

TEST(PsMath, ConversionsRoundTrip) {
  // Elements are divided by 4096, which a float holds exactly for any s16, so even -1 and -32768
  // come back unchanged. Translations are carried over unscaled.
  PsMatrix m{{{4096, -1, 2000}, {-4096, 1, 3}, {0, 12345, -32768}}, {-7, 100000, 3}};
  libvu0_fmatrix f;
  convert_matrix_ps2dx(f, &m);
  EXPECT_FLOAT_EQ(f[0][2], 2000.0f / 4096.0f);
  EXPECT_EQ(f[0][3], 0.0f);
  EXPECT_EQ(f[3][1], 100000.0f);
  EXPECT_EQ(f[3][3], 1.0f);
  PsMatrix back{};
  convert_matrix_dx2ps(f, &back);
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) EXPECT_EQ(back.m[i][k], m.m[i][k]) << i << "," << k;
  for (int k = 0; k < 3; k++) EXPECT_EQ(back.t[k], m.t[k]);
  // Translations lose their fractions toward zero; elements saturate.
  f[3][0] = -2.75f;
  // 9.0 * 4096 = 36864 is past the s16 limit, so it must clamp to 32767 instead of wrapping to a
  // negative value.
  f[1][1] = 9.0f;
  convert_matrix_dx2ps(f, &back);
  EXPECT_EQ(back.t[0], -2);
  EXPECT_EQ(back.m[1][1], 32767);
}

// root -> mid -> leaf, each moved along x by its own amount.
struct Chain {
  _GsCOORDINATE2 root{}, mid{}, leaf{};
  Chain() {
    GsInitCoordinate2(nullptr, &root);
    GsInitCoordinate2(&root, &mid);
    GsInitCoordinate2(&mid, &leaf);
    root.coord.t[0] = 100;
    mid.coord.t[0] = 20;
    mid.coord.m[0][0] = 8192; // mid stretches its children's x by 2
    leaf.coord.t[0] = 3;
  }
};

TEST(PsMath, WorldMatrixWalksDownFromTheRoot) {
  Chain c;
  libvu0_fmatrix mat;
  PsGsGetLs(&c.leaf, mat);
  // Only the leaf's 3 is stretched by mid's scale; mid's own 20 is placed by the root, which has
  // none.
  EXPECT_FLOAT_EQ(mat[3][0], 100 + 20 + 2 * 3);
  EXPECT_FLOAT_EQ(mat[0][0], 2.0f);
  EXPECT_EQ(c.root.flg, 1u);
  EXPECT_EQ(c.mid.flg, 1u);
  EXPECT_EQ(c.leaf.flg, 1u);
  EXPECT_EQ(c.leaf.workm.t[0], 126);
  EXPECT_EQ(c.mid.workm.t[0], 120);

  // A flagged node keeps its workm even when its coord changed.
  c.mid.coord.t[0] = 50;
  // Only the leaf is recomputed, from mid's stored 120: 120 + 2 * 3 = 126. Had mid been rebuilt
  // with its new 50, the result would be 156.
  c.leaf.flg = 0;
  PsGsGetLs(&c.leaf, mat);
  EXPECT_FLOAT_EQ(mat[3][0], 126);
}

TEST(PsMath, FullyFlaggedChainGivesTheStoredWorldMatrix) {
  struct Case {
    const char* name;
    bool root_only;
  };
  static const Case k_cases[] = {{"leaf of a flagged chain", false}, {"the root alone", true}};
  for (const Case& k : k_cases) {
    SCOPED_TRACE(k.name);
    Chain c;
    libvu0_fmatrix mat;
    _GsCOORDINATE2* node = k.root_only ? &c.root : &c.leaf;
    // The first call flags the whole chain, leaving the second nothing to recompute; it must still
    // fill the caller's matrix from the stored one.
    PsGsGetLs(node, mat);
    for (auto& row : mat)
      for (float& v : row) v = -999.0f; // a stale matrix in the caller's hands
    PsGsGetLs(node, mat);
    EXPECT_FLOAT_EQ(mat[3][0], k.root_only ? 100.0f : 126.0f);
    EXPECT_FLOAT_EQ(mat[1][1], 1.0f);
    EXPECT_FLOAT_EQ(mat[3][3], 1.0f);
  }
}

TEST(PsMath, RotationBuildersStartFromTheIdentity) {
  libvu0_fmatrix m;
  // Fives in every cell expose any the builder fails to set.
  for (auto& row : m)
    for (float& v : row) v = 5.0f;
  CreateRotMatrixY(m, 0.0f);
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 4; k++) EXPECT_FLOAT_EQ(m[i][k], i == k ? 1.0f : 0.0f);
  CreateRotMatrixZ(m, 1.5707964f);
  EXPECT_NEAR(m[0][1], 1.0f, 1e-6f);
  EXPECT_NEAR(m[1][0], -1.0f, 1e-6f);
  // The z turn is still in m here; multiplying it by the x turn on the right would leave m[1][2]
  // at 0, not 1.
  CreateRotMatrixX(m, 1.5707964f);
  EXPECT_NEAR(m[1][2], 1.0f, 1e-6f);
}

} // namespace
