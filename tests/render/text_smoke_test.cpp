// The text screen's picture in bands: the "NOW LOADING" letters in the
// overlay's colour, the Shift-JIS lines in the colours of their palettes,
// a symbol in its own colour, and clear background between the lines.
#include "tests/render/smoke_picture.h"

#include <gtest/gtest.h>

namespace {

struct TextSmokeScene {
  static constexpr const char* bin = TEXT_SMOKE_BIN;
  static constexpr const char* name = "text_smoke";
  static constexpr int frames = 20, shot = 18;
};
class TextSmoke : public SmokeSuite<TextSmokeScene> {};

TEST_F(TextSmoke, LinesShowInTheirColours) {
  struct Band {
    const char* name;
    int x0, y0, x1, y1;
    int r_min, r_max, g_min, g_max, b_min, b_max; // the ink's colour
    int at_least;                                 // pixels of it
  };
  static const Band k_bands[] = {
      {"NOW LOADING, the overlay's cyan", 90, 166, 280, 186, 0, 110, 200, 255, 200, 255, 350},
      {"Shift-JIS line in palette 0, white", 90, 326, 550, 352, 220, 255, 220, 255, 220, 255, 350},
      {"mixed line in palette 1, yellow", 90, 354, 550, 380, 220, 255, 190, 255, 0, 120, 400},
      {"the circle symbol, red", 160, 382, 200, 408, 200, 255, 40, 140, 40, 140, 15},
      {"full-width line right-aligned in palette 2, red", 330, 184, 625, 208, 200, 255, 40, 130, 30, 130, 450},
  };
  for (const Band& b : k_bands) {
    SCOPED_TRACE(b.name);
    int n = 0;
    for (int y = b.y0; y < b.y1; y++)
      for (int x = b.x0; x < b.x1; x++) {
        const unsigned char* p = s_pic.at(x, y);
        n += p[0] >= b.r_min && p[0] <= b.r_max && p[1] >= b.g_min && p[1] <= b.g_max && p[2] >= b.b_min &&
             p[2] <= b.b_max;
      }
    EXPECT_GE(n, b.at_least);
  }
  // Nothing is drawn between the text and the panel.
  for (int y = 220; y < 300; y++)
    for (int x = 0; x < 640; x += 3) {
      const unsigned char* p = s_pic.at(x, y);
      ASSERT_TRUE(p[0] == 20 && p[1] == 26 && p[2] == 60) << "pixel " << x << ", " << y;
    }
}

} // namespace
