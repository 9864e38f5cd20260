// The centre windows' sizes and when their rows show, the label sheet's
// cuts, the brightness digits and the highlight pulse.
#include "edit/edit_centre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(EditCentre, SizesAndRows) {
  struct Case {
    EditCentreKind kind;
    int counter;
    f32 w, h;
    bool rows;
  };
  // An open window loses an eighth of the way to its closed size per counter step: REC at 1 is 520
  // x 7/8 = 455, while SEQ closes to a width of 20 and so gives 20 + 460 x 7/8 = 422.5. OPTIONS at
  // 12 is past the eighth step and must not shrink below 20 by 0.
  static const Case k_cases[] = {
      {EDIT_CW_REC, 0, 520, 131, true},
      {EDIT_CW_REC, 1, 455, 114.625f, false}, // rows only while fully open
      {EDIT_CW_REC, 8, 0, 0, false},
      {EDIT_CW_SEQ, 0, 480, 175, true},
      {EDIT_CW_SEQ, 1, 422.5f, 153.125f, false},
      {EDIT_CW_AREA, 1, 175, 166.25f, true},
      {EDIT_CW_AREA, 2, 150, 142.5f, false},
      {EDIT_CW_MIRROR, 0, 100, 108, true},
      {EDIT_CW_QUANT, 1, 87.5f, 112, false},
      {EDIT_CW_OPTIONS, 12, 20, 0, false}, // held at closed
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.counter);
    EditCentreGeom g = edit_centre_geom(c.kind, c.counter);
    EXPECT_FLOAT_EQ(g.w, c.w);
    EXPECT_FLOAT_EQ(g.h, c.h);
    EXPECT_EQ(g.rows, c.rows);
  }
}

TEST(EditCentre, LabelCutsAndBrightnessDigits) {
  EditLabelCut cut;
  ASSERT_TRUE(edit_label_cut(4, 6, &cut));
  EXPECT_EQ(cut.u, 0);
  EXPECT_EQ(cut.v, 280);
  EXPECT_TRUE(cut.centred);
  ASSERT_TRUE(edit_label_cut(14, 9, &cut));
  EXPECT_EQ(cut.v, 320);
  EXPECT_EQ(cut.w, 14);
  EXPECT_FALSE(edit_label_cut(3, 0, &cut));
  EXPECT_FALSE(edit_label_cut(13, 2, &cut));
  EXPECT_FALSE(edit_label_cut(15, 0, &cut));

  struct Case {
    int value;
    std::vector<f32> xs;
    std::vector<int> digits;
  };
  // Digits come units first and run leftwards 14 apart, centred on 94: 50 starts at 94 + 7 = 101,
  // then 87.
  static const Case k_cases[] = {{5, {94}, {5}}, {50, {101, 87}, {0, 5}}, {100, {108, 94, 80}, {0, 0, 1}}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.value);
    f32 xs[3];
    int d[3];
    int n = edit_bright_digits(c.value, 100, xs, d);
    EXPECT_EQ(std::vector<f32>(xs, xs + n), c.xs);
    EXPECT_EQ(std::vector<int>(d, d + n), c.digits);
  }
}

TEST(EditCentre, PulseTurnsAtItsBounds) {
  EditPulse p;
  int top = 0, bottom = 999;
  // With steps of 6 the value climbs from 128 to 212 in 14 steps and falls to 74 in 23 more, so
  // 200 steps pass both turns several times.
  for (int i = 0; i < 200; i++) {
    edit_pulse_step(&p);
    top = std::max(top, p.value);
    bottom = std::min(bottom, p.value);
  }
  EXPECT_EQ(top, 212);  // 128 + 6 x 14
  EXPECT_EQ(bottom, 74); // the first value below 80
}

} // namespace
