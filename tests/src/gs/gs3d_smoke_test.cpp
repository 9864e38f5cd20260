// The 3D smoke scene's picture at probe points: the background, the
// upright strip where it stands above the floor, the floor's texels near
// the camera, its fade with distance, and the strip's lower part hidden by
// the floor in front of it.
#include "tests/render/smoke_picture.h"

#include <gtest/gtest.h>

namespace {

struct Gs3dSmokeScene {
  static constexpr const char* bin = GS3D_SMOKE_BIN;
  static constexpr const char* name = "gs3d_smoke";
  static constexpr int frames = 12, shot = 10;
};
class Gs3dSmoke : public SmokeSuite<Gs3dSmokeScene> {};

constexpr int BG_R = 24, BG_G = 32, BG_B = 96;

TEST_F(Gs3dSmoke, ProbesShowTheScene) {
  ASSERT_EQ(s_pic.w, 640);
  ASSERT_EQ(s_pic.h, 448);
  struct Case {
    const char* name;
    int x, y;
    int r, g, b;
  };
  static const Case k_cases[] = {
      {"background above the horizon", 100, 100, BG_R, BG_G, BG_B},
      {"strip above the floor line", 320, 200, 220, 40, 40},
      {"strip in front of the far floor", 320, 245, 220, 40, 40},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    const unsigned char* p = s_pic.at(c.x, c.y);
    EXPECT_NEAR(p[0], c.r, 3);
    EXPECT_NEAR(p[1], c.g, 3);
    EXPECT_NEAR(p[2], c.b, 3);
  }
}

TEST_F(Gs3dSmoke, FloorIsTexturedFadedAndHidesTheStrip) {
  // Near the camera the floor is almost opaque: its white and orange texels
  // (both red 255) over the blue background.
  const unsigned char* near = s_pic.at(100, 365);
  EXPECT_GT(near[0], 200);
  EXPECT_GT(near[1], 100);
  // Both texel colours show across a near row.
  bool white = false, orange = false;
  for (int x = 0; x < 640; x++) {
    const unsigned char* p = s_pic.at(x, 365);
    white |= p[1] > 200 && p[2] > 150;
    orange |= p[1] > 90 && p[1] < 150 && p[2] < 60;
  }
  EXPECT_TRUE(white);
  EXPECT_TRUE(orange);
  // Far away it has faded to little more than the background.
  const unsigned char* far = s_pic.at(100, 241);
  EXPECT_GT(far[0], BG_R + 10);
  EXPECT_LT(far[0], BG_R + 70);
  EXPECT_LT(far[0], near[0]);
  // Under the floor line the strip is behind the floor: floor colours, no red.
  const unsigned char* hidden = s_pic.at(320, 300);
  EXPECT_GT(hidden[1], 100);
  // Beside the strip the same row shows the floor, not the background.
  const unsigned char* beside = s_pic.at(100, 300);
  EXPECT_GT(beside[0], 180);
}

} // namespace
