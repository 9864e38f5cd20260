// The smoke scene's picture at probe points: the colours of opaque shapes,
// sprite texels, shading, the order of the sorted layers, the additive
// layer and the standing fade, as the display shows them.
#include "tests/render/smoke_picture.h"

#include <gtest/gtest.h>

#include <algorithm> // max

namespace {

struct SmokeScene {
  static constexpr const char* bin = RENDER_SMOKE_BIN;
  static constexpr const char* name = "render_smoke";
  static constexpr int frames = 12, shot = 10;
};
class Smoke : public SmokeSuite<SmokeScene> {};

TEST_F(Smoke, ProbesShowTheScene) {
  struct Case {
    const char* name;
    int x, y;
    int r, g, b;
  };
  // Every colour is the drawn one dimmed by the quarter-black fade.
  static const Case k_cases[] = {
      {"background", 600, 20, 18, 24, 72},
      {"red rectangle", 80, 60, 165, 30, 30},
      {"green rectangle", 220, 60, 30, 150, 45},
      {"sprite, white cell", 324, 28, 191, 191, 191},
      {"sprite, orange cell", 332, 28, 191, 96, 0},
      {"stretched sprite, white cell", 436, 40, 191, 191, 191},
      {"stretched sprite, orange cell", 468, 40, 191, 96, 0},
      {"red square alone, half over the background", 380, 320, 104, 12, 36},
      {"red square over the blue one drawn before it", 480, 380, 95, 0, 95},
      {"blue square alone", 560, 430, 0, 0, 191},
      {"additive grey square", 300, 384, 66, 72, 120},
  };
  ASSERT_EQ(s_pic.w, 640);
  ASSERT_EQ(s_pic.h, 448);
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    const unsigned char* p = s_pic.at(c.x, c.y);
    EXPECT_NEAR(p[0], c.r, 3);
    EXPECT_NEAR(p[1], c.g, 3);
    EXPECT_NEAR(p[2], c.b, 3);
  }
}

TEST_F(Smoke, ShadingAndLinesReachTheirPixels) {
  // Gouraud triangle: each corner's colour dominates near it.
  struct Corner {
    const char* name;
    int x, y, channel;
  };
  static const Corner k_corners[] = {{"red corner", 30, 220, 0}, {"green corner", 130, 220, 1}, {"blue corner", 80, 132, 2}};
  for (const Corner& c : k_corners) {
    SCOPED_TRACE(c.name);
    const unsigned char* p = s_pic.at(c.x, c.y);
    for (int ch = 0; ch < 3; ch++) {
      if (ch == c.channel) continue;
      EXPECT_GT(p[c.channel], p[ch] + 60);
    }
  }
  // The white line at y 40 (row 264) and the shaded one at y 60 (row 284):
  // a one-pixel line lands on one of the rows around its coordinate.
  auto brightest = [](int x, int y, int ch) {
    int best = 0;
    for (int r = y - 1; r <= y + 1; r++) best = std::max(best, static_cast<int>(s_pic.at(x, r)[ch]));
    return best;
  };
  EXPECT_NEAR(brightest(600, 264, 0), 191, 3);
  EXPECT_NEAR(brightest(600, 264, 2), 191, 3);
  EXPECT_GT(brightest(10, 284, 0), brightest(10, 284, 2) + 100);  // yellow end
  EXPECT_GT(brightest(630, 284, 2), brightest(630, 284, 0) + 100); // cyan end
}

} // namespace
