// The banner cache: empty slots after a reset, shared slots for equal
// wants, wants of 255, the per-frame limit of the preview loader, and ids
// outside the tables.
#include "select/banner.h"

#include <gtest/gtest.h>

namespace {

TEST(Banner, AResetEmptiesEverySlotAndA255WantFindsTheFirstEmptyOne) {
  banner_init();
  for (int kind : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(banner_find_slot(7, kind, -1), -1);
    EXPECT_EQ(banner_find_slot(255, kind, -1), 0);
    EXPECT_EQ(banner_find_slot(-1, kind, -1), -1);
    EXPECT_EQ(banner_find_slot(256, kind, -1), -1);
  }
  EXPECT_EQ(banner_find_slot(7, 6, -1), -1);
  EXPECT_EQ(banner_current_id(), -1);
}

TEST(Banner, EqualWantsShareOneSlotAndWantsOf255LoadNothing) {
  banner_init();
  banner_want(BANNER_KIND_NM, 0, 12, -1);
  banner_want(BANNER_KIND_NM, 1, 12, -1);
  banner_want(BANNER_KIND_NM, 2, 30, -1);
  ASSERT_EQ(banner_load_kind(BANNER_KIND_NM), 0);
  int n;
  banner_slot* t = banner_table(BANNER_KIND_NM, &n);
  ASSERT_EQ(n, 14);
  // The wants of 255 take the first empty slot; 12 and 30 the next ones.
  EXPECT_EQ(banner_find_slot(12, BANNER_KIND_NM, -1), 1);
  EXPECT_EQ(banner_find_slot(30, BANNER_KIND_NM, -1), 2);
  int holding = 0;
  for (int j = 0; j < n; j++) holding += t[j].loaded != BANNER_NONE;
  EXPECT_EQ(holding, 2);
  for (int j = 0; j < n; j++) EXPECT_EQ(t[j].wanted, BANNER_NONE) << "the pass clears the wants";
  // Kinds 1 and 3 share their table.
  banner_want(BANNER_KIND_TA, 0, 5, -1);
  for (int i = 1; i < 8; i++) banner_want(BANNER_KIND_TA, i, 5, -1);
  ASSERT_EQ(banner_load_kind(BANNER_KIND_TA), 0);
  EXPECT_EQ(banner_find_slot(5, BANNER_KIND_COURSE_TA, -1), 0);
  // A full table gives a new picture the slot no one wants any more.
  banner_init();
  for (int i = 0; i < 4; i++) banner_want(BANNER_KIND_COURSE_IN, i, 40 + i, -1);
  ASSERT_EQ(banner_load_kind(BANNER_KIND_COURSE_IN), 0);
  banner_want(BANNER_KIND_COURSE_IN, 0, 99, -1);
  for (int i = 1; i < 4; i++) banner_want(BANNER_KIND_COURSE_IN, i, 40 + i, -1);
  ASSERT_EQ(banner_load_kind(BANNER_KIND_COURSE_IN), 0);
  EXPECT_EQ(banner_find_slot(99, BANNER_KIND_COURSE_IN, -1), 0);
  EXPECT_EQ(banner_find_slot(40, BANNER_KIND_COURSE_IN, -1), -1);
  EXPECT_EQ(banner_find_slot(43, BANNER_KIND_COURSE_IN, -1), 3);
}

TEST(Banner, ThePreviewStepsOncePerFrameWhileTheWheelMoves) {
  struct Case {
    const char* name;
    int id, course;
  };
  for (const Case& c : {Case{"song", 12, 0}, Case{"course", 0, 1}}) {
    SCOPED_TRACE(c.name);
    banner_init();
    s32 step = 0;
    std::vector<s32> steps;
    for (int frame = 0; frame < 5; frame++) {
      banner_load_reset();
      banner_state_set(banner_state_get() | BANNER_ONE_STEP);
      step = banner_request(step, c.id, c.course);
      EXPECT_EQ(banner_request(step, c.id, c.course), step) << "a second step in the frame waits";
      steps.push_back(step);
    }
    EXPECT_EQ(steps, (std::vector<s32>{1, -1, BANNER_DONE, BANNER_DONE, BANNER_DONE}));
    EXPECT_EQ(banner_current_id(), c.id);
    // A request for 255 keeps its step, for songs and courses alike.
    banner_load_reset();
    EXPECT_EQ(banner_request(3, 255, c.course), 3);
    EXPECT_EQ(banner_request(0, -4, c.course), 0);
  }
}

} // namespace
