// The vector unit's operations by their results on small hand-worked cases:
// the conversions at their limits, the row convention of the products, the
// camera, projection and light matrices.
#include "platform/vu0/vu0.h"

#include <gtest/gtest.h>

#include <cmath>  // NAN, INFINITY, ldexp
#include <limits> // numeric_limits

namespace {

void expect_vec(const float* got, const float* want, float tol) {
  for (int i = 0; i < 4; i++) EXPECT_NEAR(got[i], want[i], tol) << "component " << i;
}

TEST(Vu0, ConversionsTruncateAndSaturate) {
  struct Case {
    const char* name;
    float f;
    int frac;
    s32 want;
  };
  static const Case k_cases[] = {
      {"positive truncates down", 2.9f, 0, 2},
      {"negative truncates up", -2.9f, 0, -2},
      {"four fraction bits", 1.99f, 4, 31},
      {"negative with fraction bits", -0.07f, 4, -1},
      {"too large saturates", 3.0e9f, 0, std::numeric_limits<s32>::max()},
      {"too small saturates", -3.0e9f, 0, std::numeric_limits<s32>::min()},
      {"fraction bits push past the range", 2.0e8f, 4, std::numeric_limits<s32>::max()},
      {"infinity", INFINITY, 0, std::numeric_limits<s32>::max()},
      {"minus infinity", -INFINITY, 0, std::numeric_limits<s32>::min()},
      {"not a number", NAN, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(libvu0_ftoi_fixed(c.f, c.frac), c.want);
    // The host's four-lane form, the case in one lane among others.
    alignas(16) s32 lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes),
                    host_vu0_ftoi4(_mm_setr_ps(1.5f, std::ldexp(c.f, c.frac), -7.9f, 0.0f)));
    EXPECT_EQ(lanes[1], c.want);
    EXPECT_EQ(lanes[0], 1);
    EXPECT_EQ(lanes[2], -7);
  }
}

TEST(Vu0, ProductsFollowTheRowConvention) {
  // a translates by (10, 20, 30); b scales x by 2. mul(a, b) applies b first.
  libvu0_fmatrix a, b, m;
  libvu0_unit_matrix(a);
  a[3][0] = 10, a[3][1] = 20, a[3][2] = 30;
  libvu0_unit_matrix(b);
  b[0][0] = 2;
  libvu0_mul_matrix(m, a, b);
  libvu0_fvector p = {1, 1, 1, 1}, out;
  libvu0_apply_matrix(out, m, p);
  const float want[4] = {12, 21, 31, 1};
  expect_vec(out, want, 1e-5f);
  // The output may be an input.
  libvu0_mul_matrix(a, a, b);
  libvu0_apply_matrix(out, a, p);
  expect_vec(out, want, 1e-5f);
}

TEST(Vu0, RotationsTurnEachRow) {
  struct Case {
    const char* name;
    void (*rot)(libvu0_fmatrix, const libvu0_fmatrix, float);
    libvu0_fvector p, want; // p's image under the identity turned a quarter
  };
  static const Case k_cases[] = {
      {"x: y goes to z", libvu0_rot_matrix_x, {0, 1, 0, 1}, {0, 0, 1, 1}},
      {"y: z goes to x", libvu0_rot_matrix_y, {0, 0, 1, 1}, {1, 0, 0, 1}},
      {"z: x goes to y", libvu0_rot_matrix_z, {1, 0, 0, 1}, {0, 1, 0, 1}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    libvu0_fmatrix m;
    libvu0_unit_matrix(m);
    c.rot(m, m, 1.5707964f);
    libvu0_fvector out;
    libvu0_apply_matrix(out, m, c.p);
    expect_vec(out, c.want, 1e-6f);
  }
}

TEST(Vu0, CameraMatrixCarriesTheWorldIntoTheCamera) {
  // A camera at (0, 0, -25) looking along +z with y down: the world is only
  // moved; a camera at (10, 0, 0) looking along -x turns it.
  struct Case {
    const char* name;
    libvu0_fvector p, zd, w, want;
  };
  static const Case k_cases[] = {
      {"straight ahead", {0, 0, -25, 1}, {0, 0, 1, 0}, {1, 2, 3, 1}, {1, 2, 28, 1}},
      {"from the side", {10, 0, 0, 1}, {-1, 0, 0, 0}, {0, 2, 3, 1}, {3, 2, 10, 1}},
  };
  const libvu0_fvector yd = {0, 1, 0, 1};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    libvu0_fmatrix m;
    libvu0_camera_matrix(m, c.p, c.zd, yd);
    libvu0_fvector out;
    libvu0_apply_matrix(out, m, c.w);
    expect_vec(out, c.want, 1e-4f);
  }
}

TEST(Vu0, ViewScreenDepthRunsFromNearToFar) {
  libvu0_fmatrix m;
  libvu0_view_screen_matrix(m, 500, 1, 0.94f, 2048, 2048, 1, 4095.9375f, 1, 65536);
  struct Case {
    const char* name;
    libvu0_fvector p;
    float x, y, z;
  };
  static const Case k_cases[] = {
      {"centre at the near plane", {0, 0, 1, 1}, 2048, 2048, 4095.9375f},
      {"centre at the far plane", {0, 0, 65536, 1}, 2048, 2048, 1},
      {"off centre", {10, -20, 100, 1}, 2048 + 50, 2048 - 94, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    libvu0_fvector out;
    libvu0_apply_matrix(out, m, c.p);
    EXPECT_FLOAT_EQ(out[3], c.p[2]);
    EXPECT_NEAR(out[0] / out[3], c.x, 1e-3f);
    EXPECT_NEAR(out[1] / out[3], c.y, 1e-3f);
    if (c.z != 0) {
      EXPECT_NEAR(out[2] / out[3], c.z, 1e-2f);
    }
  }
}

TEST(Vu0, LightMatricesGiveIntensitiesThenColour) {
  // Light 0 travels along +z (unnormalised), 1 along -y, 2 along +x.
  const libvu0_fvector l0 = {0, 0, 5, 0}, l1 = {0, -1, 0, 0}, l2 = {1, 0, 0, 0};
  libvu0_fmatrix nl;
  libvu0_normal_light_matrix(nl, l0, l1, l2);
  const libvu0_fvector n = {0, 0, -1, 0}; // faces light 0
  libvu0_fvector d;
  libvu0_apply_matrix(d, nl, n);
  const float want_d[4] = {1, 0, 0, 0};
  expect_vec(d, want_d, 1e-6f);

  const libvu0_fvector c0 = {100, 0, 0, 0}, c1 = {0, 50, 0, 0}, c2 = {0, 0, 20, 0}, amb = {5, 6, 7, 128};
  libvu0_fmatrix lc;
  libvu0_light_color_matrix(lc, c0, c1, c2, amb);
  const libvu0_fvector i = {0.5f, 1, 0, 1};
  libvu0_fvector col;
  libvu0_apply_matrix(col, lc, i);
  const float want_c[4] = {55, 56, 7, 128};
  expect_vec(col, want_c, 1e-4f);
}

} // namespace
