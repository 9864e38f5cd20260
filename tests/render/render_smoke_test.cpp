// The smoke scene's picture at probe points: the colours of opaque shapes,
// sprite texels, shading, the order of the sorted layers, the additive
// layer and the standing fade, as the display shows them.
#include <gtest/gtest.h>

#include <png.h> // png_image_begin_read_from_file

#include <algorithm> // max
#include <cstdlib>   // system
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

bool read_png(const std::string& path, Picture* p) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  p->w = static_cast<int>(image.width);
  p->h = static_cast<int>(image.height);
  p->rgba.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, p->rgba.data(), 0, nullptr) != 0;
}

class Smoke : public testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string path = testing::TempDir() + "render_smoke.png";
    std::string cmd = std::string(RENDER_SMOKE_BIN) + " --headless --frames 12 --shot 10:" + path + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(read_png(path, &s_pic));
  }
  static Picture s_pic;
};
Picture Smoke::s_pic;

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
