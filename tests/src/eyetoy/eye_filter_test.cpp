// The screens' filters on hand-filled pictures of the started camera
// record: what each kind makes of the luminance, chroma and ring, the
// kinds' edge cases (strength 0, the default ring, the mosaic's cells, the
// grey-mode kinds that write nothing), and fields a game wrote badly.
#include "tests/src/eyetoy/eye_fixture.h"

#include <cstring>

namespace {

class EyeFilter : public EyeTest {
protected:
  void SetUp() override {
    EyeTest::SetUp();
    camera("");
    start_steady();
    EYETOYW->status |= EYE_ST_SHOWN;
    fill_lum([](int x, int) { return x % 256; });
    fill_chroma(128, 128);
  }
  _DUAL_DISP_W& s() { return EYETOYW->screen[0]; }
  u32* disp() { return image_pixels32(s().disp); }
  template <class F> void fill_lum(F f) {
    u16* y = image_pixels16(s().lum_y);
    for (int j = 0; j < EYE_PICT_H; j++)
      for (int i = 0; i < EYE_PICT_W; i++) y[j * EYE_PICT_W + i] = static_cast<u16>(f(i, j));
  }
  void fill_chroma(u16 cr, u16 cb) {
    image_fill(&s().cr, cr);
    image_fill(&s().cb, cb);
  }
  void set(int kind, int grey, int count) { EyeRefSetFilter(0, kind, grey, count); }
  void run() { EyeSystemFilter(EYETOYW, 0); }
};

TEST_F(EyeFilter, PlainAndTheGreyKindsSetTheirAlpha) {
  struct Case {
    int kind, grey, count;
    bool alpha_is_lum;
  };
  // Kind 0 in grey mode: dark parts transparent; 1 to 4 are opaque grey.
  static const Case k_cases[] = {{0, 1, 0, true}, {0, 0, 0, false}, {1, 0, 0, false},
                                 {2, 0, 2, false}, {3, 0, 0, false}, {4, 0, 1, false}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.kind);
    fill_lum([](int x, int) { return x % 256; });
    set(c.kind, c.grey, c.count);
    run();
    for (int x : {10, 100, 200}) {
      u32 p = disp()[120 * EYE_PICT_W + x];
      EXPECT_EQ(p >> 24, c.alpha_is_lum ? (p & 0xFF) : 128u) << x;
    }
  }
}

TEST_F(EyeFilter, StrengthZeroLeavesTheLuminanceUnblurred) {
  // A vertical line of 200 on 100.
  auto line = [](int x, int) { return x == 160 ? 200 : 100; };
  fill_lum(line);
  set(2, 0, 0);
  run();
  EXPECT_EQ(disp()[50 * EYE_PICT_W + 160], 0x80C8C8C8u); // soft 0: plain grey
  EXPECT_EQ(disp()[50 * EYE_PICT_W + 161], 0x80646464u);
  fill_lum(line);
  set(2, 0, 1);
  run();
  EXPECT_LT(disp()[50 * EYE_PICT_W + 160] & 0xFF, 200u); // one pass softens it
  // Line drawing 0: the threshold of the raw picture (a bright pixel over
  // its surroundings is a line, 0).
  fill_lum(line);
  set(4, 0, 0);
  run();
  EXPECT_EQ(disp()[50 * EYE_PICT_W + 160] & 0xFF, 0u);
  EXPECT_EQ(disp()[50 * EYE_PICT_W + 100] & 0xFF, 255u);
}

TEST_F(EyeFilter, PosteriseKeepsEightLuminanceLevels) {
  fill_lum([](int x, int) { return x % 256; });
  set(5, 1, 0);
  run();
  for (int x = 2; x < 318; x++) EXPECT_EQ(disp()[120 * EYE_PICT_W + x] & 0x1F, 0u) << x;
}

TEST_F(EyeFilter, RingKindsPickTheirSlot) {
  _EYETOY_W& w = *EYETOYW;
  ASSERT_EQ(w.old_pict_num, 4);
  struct Case {
    const char* name;
    int kind, count;
    int age; // the slot shown, decodes old
  };
  // With the default ring of 4, n AND 7 is 4: scatter and stutter draw k
  // from {0, 4}, both the newest slot.
  static const Case k_cases[] = {{"scatter", 7, 0, 0},   {"stutter", 8, 0, 0}, {"delay 0", 9, 0, 0},
                                 {"delay 4", 9, 4, 0},   {"delay 3", 9, 3, 3}, {"delay -1", 9, -1, 0}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    for (int k = 0; k < 4; k++) {
      u32* p = image_pixels32(s().rgba_disp[k]);
      for (u32 i = 0; i < s().rgba_disp[k].pixels; i++) p[i] = 0x80000000u | static_cast<u32>(k);
    }
    w.imagenum = 1;
    set(c.kind, 0, c.count);
    fill_lum([](int, int) { return 50; });
    run();
    u32 want = c.age == 0 ? 0x80323232u : 0x80000000u | static_cast<u32>(eye_ring(1 - c.age, 4));
    for (int i : {0, 4567, 76799}) EXPECT_EQ(disp()[i], want) << i;
  }
}

TEST_F(EyeFilter, AfterImageClimbsAnEighthAFrameFromBlack) {
  set(6, 1, 0);
  EXPECT_EQ(disp()[0], 0u); // set: a black, transparent start
  fill_lum([](int, int) { return 200; });
  const u32 k_steps[] = {0x10191919u, 0x1E2E2E2Eu, 0x2A414141u};
  for (u32 want : k_steps) {
    run();
    EXPECT_EQ(disp()[1000], want);
  }
}

TEST_F(EyeFilter, MosaicSamplesStayInsideThePicture) {
  struct Case {
    int c, rows, cells;
  };
  static const Case k_cases[] = {{4, 60, 80}, {7, 34, 45}, {240, 1, 1}, {320, 0, 1}, {30000, 0, 0}};
  auto grey = [](long at) { return static_cast<u32>((at % 320 + at / 320) % 256) * 0x01010101u; };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.c);
    std::memset(disp(), 0xEE, image_bytes(s().disp));
    fill_lum([](int x, int y) { return (x + y) % 256; });
    set(11, 1, c.c);
    run();
    const long rem = EYE_PICT_W - c.c * (EYE_PICT_W / c.c);
    for (int r = 0; r < c.rows; r++)
      for (int k = 0; k < c.cells; k++) {
        // The samples start at (c/2, c/2), c apart; each cell row starts c
        // rows down and `rem` pixels further left.
        long at = (c.c / 2) * 320L + c.c / 2 + r * (c.c * 320L - rem) + k * c.c;
        ASSERT_LT(at, 76800);
        ASSERT_EQ(disp()[r * EYE_PICT_W + 1 + k], grey(at)) << r << "," << k;
      }
    EXPECT_EQ(disp()[0], 0xEEEEEEEEu); // column 0 is never written
    EXPECT_EQ(disp()[1 + c.cells], 0xEEEEEEEEu);
    EXPECT_EQ(disp()[c.rows * EYE_PICT_W + 1], 0xEEEEEEEEu);
  }
  // Cells of 4: the second cell of the second row is pixel (6, 6).
  set(11, 1, 4);
  run();
  EXPECT_EQ(disp()[320 + 2], 12u * 0x01010101u);
  set(11, 1, 1); // a cell of 1 is the plain picture
  fill_lum([](int, int) { return 9; });
  std::memset(disp(), 0, image_bytes(s().disp));
  run();
  EXPECT_EQ(disp()[12345], 0x09090909u);
}

TEST_F(EyeFilter, SepiaNegativeAndSmoothing) {
  fill_lum([](int, int) { return 128; });
  set(12, 0, 0);
  run();
  u32 p = disp()[500];
  EXPECT_GT(p & 0xFF, (p >> 8) & 0xFF); // warm: red over green over blue
  EXPECT_GT((p >> 8) & 0xFF, (p >> 16) & 0xFF);
  fill_chroma(128, 128);
  set(13, 0, 0);
  run();
  EXPECT_EQ(disp()[500], 0x807F7F7Fu); // inverted colour, alpha kept
  // Smoothing: each pixel with its right-hand neighbour; the first column
  // with the previous row's last pixel; the run's two ends with themselves.
  fill_lum([](int x, int y) { return (x * 2 + y) % 200; });
  set(14, 0, 0);
  run();
  auto grey = [](int v) { return 0x80000000u | static_cast<u32>(v) * 0x010101u; };
  EXPECT_EQ(disp()[10 * 320 + 5], grey((20 + 22) / 2));
  EXPECT_EQ(disp()[10 * 320 + 0], grey((10 + 47) / 2)); // with (319, 9)
  EXPECT_EQ(disp()[0], grey(0));
  EXPECT_EQ(disp()[76799], grey(77));
}

TEST_F(EyeFilter, GreyModeColourKindsWriteNothing) {
  for (u32 i = 0; i < s().disp.pixels; i++) disp()[i] = 0x80102030u;
  set(12, 1, 0);
  run();
  EXPECT_EQ(disp()[7], 0x80102030u);
  set(14, 1, 0);
  run();
  EXPECT_EQ(disp()[7], 0x80102030u);
  set(13, 1, 0);
  run();
  EXPECT_EQ(disp()[7], 0x80EFDFCFu); // the unchanged picture, inverted
  run();
  EXPECT_EQ(disp()[7], 0x80102030u); // and back the next frame
}

TEST_F(EyeFilter, FieldsAGameWroteBadlyAreSafe) {
  fill_lum([](int, int) { return 77; });
  for (int kind : {15, -3, 1000}) {
    SCOPED_TRACE(kind);
    s().filter = kind; // as kind 0
    s().packmode = 3;
    run();
    EXPECT_EQ(disp()[0], 0x4D4D4D4Du);
  }
  // A ring length out of range and a wild newest slot read inside the ring.
  for (int n : {-5, 0, 1000}) {
    SCOPED_TRACE(n);
    EYETOYW->old_pict_num = n;
    EYETOYW->imagenum = -7;
    for (int kind : {6, 7, 8, 9, 10, 14}) {
      s().filter = kind;
      s().count_num = 12345;
      run();
    }
  }
  EYETOYW->old_pict_num = 4;
  // Not shown: the display picture keeps its last content.
  EYETOYW->status &= ~EYE_ST_SHOWN;
  disp()[0] = 0x01020304u;
  set(0, 0, 0);
  run();
  EXPECT_EQ(disp()[0], 0x01020304u);
}

} // namespace
