// The camera's reference interface: the hit counts and strikes, the parts
// of an area outside the picture, the setters' limits and the mends of the
// cross-fade's step.
#include "tests/src/eyetoy/eye_fixture.h"

#include <cstring>

namespace {

class EyeRefTest : public EyeTest {
protected:
  void SetUp() override {
    EyeTest::SetUp();
    camera("");
    ASSERT_EQ(EyeSystemInit(), 1);
    pix = image_pixels16(EYETOYW->check_tex);
    ASSERT_NE(pix, nullptr);
  }
  // Sets `n` pixels of the motion picture above the threshold, row by row
  // from pixel (x, y), in a block `w` wide.
  void moving(int x, int y, int w, int n, u16 value = 100) {
    for (int i = 0; i < n; i++) pix[(y + i / w) * 320 + x + i % w] = value;
  }
  u16* pix = nullptr;
};

TEST_F(EyeRefTest, RectangleCountsAndStrikes) {
  moving(100, 100, 10, 20); // 20 of the 10 x 10 pixels at (100, 100)
  pix[150 * 320 + 150] = 20; // equal to check_depth (20): not counted
  struct Case {
    const char* name;
    s32 x, y, w, h;
    s32 num, total, strike;
  };
  static const Case k_cases[] = {
      {"10 x 10 units: 5 x 5 pixels", -100, -20, 10, 10, 0, 25, 0},
      {"20 of 100 pixels: a hit at the threshold", -120, -40, 20, 20, 20, 100, 20},
      {"a row of 1 unit covers nothing", -120, -40, 20, 1, 0, 0, 0},
      {"the threshold pixel alone", -20, 60, 2, 2, 0, 1, 0},
      {"past the top left corner: only the inside", -340, -260, 40, 40, 0, 100, 0},
      {"past the bottom right corner", 300, 220, 100, 100, 0, 100, 0},
      {"wholly outside", 400, 300, 20, 20, 0, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    _EYETOY_CHECK_POS_W pos = {c.x, c.y, c.w, c.h, 0, 0, 0, 0};
    _EYETOY_CHECK_W r;
    EyeRefGetCheckTotal(pix, &r, &pos);
    EXPECT_EQ(r.num, c.num);
    EXPECT_EQ(r.total, c.total);
    EXPECT_EQ(EyeRefGetCheckStrike(c.x, c.y, c.w, c.h, 0), c.strike);
  }
  // 19 of 100 pixels: below the threshold of 20, a hit against 15.
  pix[101 * 320 + 109] = 0;
  EXPECT_EQ(EyeRefGetCheckStrike(-120, -40, 20, 20, 0), 0);
  EXPECT_EQ(EyeRefGetCheckStrikePDF(-120, -40, 20, 20, 0, 15), 19);
  EXPECT_EQ(EyeRefGetCheckStrike(-120, -40, 20, 20, 1), 0); // the previous picture is still
}

TEST_F(EyeRefTest, CircleCountsAndStrikes) {
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 320; x++) pix[y * 320 + x] = x >= 160 ? 100 : 0;
  struct Case {
    const char* name;
    s32 x, y, r;
    s32 num, total;
  };
  // Radius 10 units: OR 5, rows -5..4 with half-widths 0, 3, 4, 4, 4, 5, 4, 4, 4, 3.
  static const Case k_cases[] = {
      {"a radius of 1 unit covers nothing", 0, 0, 1, 0, 0},
      {"a radius of 0", 0, 0, 0, 0, 0},
      {"half on the moving side", 0, 0, 10, 35, 70},
      {"past the left edge: only the inside", -320, 0, 10, 0, 35},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    _EYETOY_CHECK_POS_W pos = {c.x, c.y, c.r, 0, 0, 0, 0, 0};
    _EYETOY_CHECK_W r;
    EyeRefGetCircleCheckTotal(pix, &r, &pos);
    EXPECT_EQ(r.num, c.num);
    EXPECT_EQ(r.total, c.total);
  }
  EXPECT_EQ(EyeRefGetCircleCheckStrike(0, 0, 10, 0), 50);
  EXPECT_EQ(EyeRefGetCircleCheckStrike(0, 0, 1, 0), 0);
  EXPECT_EQ(EyeRefGetCircleCheckStrikePDF(-100, 0, 10, 0, 1), 0);
}

TEST_F(EyeRefTest, SettersKeepTheirLimits) {
  EyeRefSetDefaultOldPictNum(2);
  EXPECT_EQ(EYETOYW->old_pict_num, 4);
  EyeRefSetDefaultOldPictNum(40);
  EXPECT_EQ(EYETOYW->old_pict_num, 30);
  EXPECT_TRUE(EYETOYW->def_flag & EYE_DEF_KEEP_RING);
  EyeRefSetPositionZ(0);
  EXPECT_EQ(EYETOYW->position_z, 320);

  struct FilterCase {
    s32 screen, filter, packmode, count;
    s32 want_filter, want_pack, want_count;
  };
  static const FilterCase k_filters[] = {
      {0, 3, 1, 5, 3, 3, 5},   // packmode 1 means grey (3)
      {0, 15, 0, -1, 0, 0, 0}, // filter out of range, count below zero
      {0, -1, 2, 0, 0, 3, 0},
  };
  for (const FilterCase& c : k_filters) {
    SCOPED_TRACE(c.filter);
    EyeRefSetFilter(c.screen, c.filter, c.packmode, c.count);
    EXPECT_EQ(EYETOYW->screen[0].filter, c.want_filter);
    EXPECT_EQ(EYETOYW->screen[0].packmode, c.want_pack);
    EXPECT_EQ(EYETOYW->screen[0].count_num, c.want_count);
  }
  EyeRefSetFilter(1, 4, 0, 0); // one screen: screen 1 is no screen
  EXPECT_EQ(EYETOYW->screen[1].filter, 0);
  u32* disp = image_pixels32(EYETOYW->screen[0].disp);
  disp[5] = 0x80FFFFFFu;
  EyeRefSetFilter(0, 6, 0, 0); // the trail starts from black
  EXPECT_EQ(disp[5], 0u);

  EXPECT_EQ(EyeRefSetColorChangeAnime(0, 10, 20, 30, 7), 1);
  EXPECT_EQ(EYETOYW->colani_type, 0); // an unknown shape is the circle
  EXPECT_EQ(EYETOYW->colani_speed, 1);
  EXPECT_EQ(EYETOYW->colani_r, 128);
  EXPECT_EQ(EYETOYW->r, 10);
  EXPECT_EQ(EyeRefSetColorChangeAnime(5, 1, 2, 3, 1), 0); // one wipe at a time
  EXPECT_EQ(EYETOYW->r, 10);

  EYETOYW->di_flg |= EYE_DI_SPLIT;
  EyeRefSetMoveOneWindow(0, 0, 0, 0);
  EXPECT_FALSE(EYETOYW->di_flg & EYE_DI_SPLIT);
  EXPECT_FLOAT_EQ(EYETOYW->move_window.x1, 320);
  EyeRefSetOneWindow(10, 20, 30, 40);
  EXPECT_FLOAT_EQ(EYETOYW->window.x1, 40);
  EXPECT_FLOAT_EQ(EYETOYW->window.y1, 60);
}

TEST_F(EyeRefTest, TheCrossFadeStepFitsItsSignedByte) {
  struct Case {
    f32 time;
    int speed;
  };
  // 128 / (60 t), the integer part; a time too short for a signed byte (or
  // below zero) takes the fastest step instead of wrapping.
  static const Case k_cases[] = {{0, 127}, {1, 2}, {0.5f, 4}, {0.01f, 127}, {0.0001f, 127}, {-1, 127}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.time);
    int before = EYETOYW->now_view_screen;
    EyeRefChangeDualScreen(c.time);
    EXPECT_EQ(EYETOYW->change_speed, c.speed);
    EXPECT_EQ(EYETOYW->now_view_screen, 1 - before);
    EXPECT_TRUE(EYETOYW->status & EYE_ST_DUAL);
  }
}

} // namespace
