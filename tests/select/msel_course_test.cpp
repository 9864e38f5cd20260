// The course part of the music select over the game's course table: the
// list with its order and filler, the stage preview timing, the course
// menu's rows, the order cursor and the carousel's clipping.
#include "select/msel_course.h"
#include "select/msel_course_win.h"
#include "src/AM/q840/play/onimode.h"
#include "tests/select/msel_fixture.h"

namespace {

class MselCourse : public MselList {
 protected:
  void SetUp() override {
    MselList::SetUp();
    std::memcpy(rows_, course_list, sizeof rows_);
    onimode_boot();
  }
  void TearDown() override {
    std::memcpy(course_list, rows_, sizeof rows_);
    MselList::TearDown();
  }
  oni_course rows_[ONI_COURSE_MAX];
};

// Courses are listed by their order among the available ones; a list of
// fewer than three ends in one filler.
TEST_F(MselCourse, ListByOrderWithFiller) {
  g_game_w.oni_nonstop_mode = 1;
  msel_build_list(work_.get());
  EXPECT_EQ(list(), (std::vector<int>{1, 2, 3, 13, 14, 15})) << "locked courses are left out";
  course_list[1].order = 20; // course 2 last
  SaveData.HideFlag[1] |= 1u << (55 - 1 - 32); // course 4 unlocked
  msel_build_list(work_.get());
  EXPECT_EQ(list(), (std::vector<int>{1, 3, 4, 13, 14, 15, 2}));
  g_game_w.oni_nonstop_mode = 2;
  g_game_w.diet_flg = 1;
  msel_build_list(work_.get());
  EXPECT_EQ(list(), (std::vector<int>{31, 32, MSEL_COURSE_FILLER}));
  EXPECT_FALSE(msel_course_stop_ok(work_.get(), 2 * MSEL_ROW));
  EXPECT_TRUE(msel_course_stop_ok(work_.get(), MSEL_ROW));
}

// The preview shows the whole course, then walks its stages; a course of
// fewer than 11 stages starts over at 32.
TEST_F(MselCourse, PreviewTiming) {
  g_game_w.oni_nonstop_mode = 1;
  msel_work* w = work_.get();
  w->course_id = 1;
  g_game_w.oni_nonstop_course_id = 1;
  w->preview_on = 1;
  w->preview_len = 16;
  struct Case {
    int frames, t, len, step, last;
  };
  static const Case k_cases[] = {{16, 16, 16, 0, 0}, {1, 17, 32, 1, 3}, {15, 32, 32, 1, 3},
                                 {1, 33, 112, 2, 0}, {79, 112, 112, 2, 0}, {1, 32, 32, 2, 3}};
  for (const Case& c : k_cases) {
    for (int i = 0; i < c.frames; i++) msel_course_preview_step(w);
    SCOPED_TRACE(c.t);
    EXPECT_EQ(w->preview_t, c.t);
    EXPECT_EQ(w->preview_len, c.len);
    EXPECT_EQ(w->preview_step, c.step);
    EXPECT_EQ(w->stage_last, c.last);
  }
  // A restart folds the time back.
  struct Fold {
    int t, want_t, want_step;
  };
  static const Fold k_folds[] = {{5, 5, 0}, {20, 12, 0}, {10, 10, 0}, {40, 0, 0}, {15, 15, 0}};
  for (const Fold& f : k_folds) {
    w->preview_t = static_cast<s16>(f.t);
    msel_course_preview_restart(w);
    EXPECT_EQ(w->preview_t, f.want_t) << f.t;
    EXPECT_EQ(w->preview_step, f.want_step) << f.t;
  }
}

TEST_F(MselCourse, CourseMenuRows) {
  msel_work* w = work_.get();
  struct Case {
    int mode, level, opt, dir;
    bool order;
    int want_level, want_opt, changed;
  };
  static const Case k_cases[] = {
      {2, 0, 0, 1, false, 1, 0, 1}, {2, 1, 0, 1, false, 1, 1, 1}, {2, 1, 1, -1, false, 1, 0, 1},
      {2, 1, 0, -1, false, 0, 0, 1}, {2, 0, 0, -1, false, 0, 0, 0}, {2, 1, 1, 1, false, 1, 1, 0},
      {1, 0, 0, 1, false, 0, 0, 0}, {1, 0, 0, 1, true, 1, 0, 1},   {1, 1, 0, 1, true, 1, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.level << " " << c.opt << " " << c.dir);
    g_game_w.oni_nonstop_mode = static_cast<s8>(c.mode);
    w->course_level = static_cast<u8>(c.level);
    g_game_w.to_opt_select = static_cast<u8>(c.opt);
    w->level_changed = 0;
    EXPECT_EQ(msel_course_menu_move(w, c.dir, c.order), c.changed);
    EXPECT_EQ(w->course_level, c.want_level);
    EXPECT_EQ(g_game_w.to_opt_select, c.want_opt);
    EXPECT_EQ(w->level_changed, c.changed);
  }
}

TEST_F(MselCourse, OrderCursorArithmetic) {
  struct Case {
    int stage, cursor, top, n, rows, move;
    int want_stage, want_cursor, want_top, want_scroll;
  };
  static const Case k_cases[] = {
      {0, 1, 0, 20, 10, -1, 19, 1, 19, 1},  // up off the top: the window scrolls up
      {5, 6, 0, 20, 10, 1, 6, 7, 0, 0},     // within the window
      {9, 10, 0, 20, 10, 1, 10, 10, 1, -1}, // down off the bottom: scrolls down
      {3, 4, 0, 4, 4, 1, 0, 1, 0, 0},       // as many rows as stages: wraps
      {0, 1, 0, 4, 4, -1, 3, 4, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.stage << " " << c.move);
    int stage = c.stage, cursor = c.cursor, top = c.top, scroll = 9;
    msel_order_move(&stage, &cursor, &top, c.n, c.rows, c.move, &scroll);
    EXPECT_EQ(stage, c.want_stage);
    EXPECT_EQ(cursor, c.want_cursor);
    EXPECT_EQ(top, c.want_top);
    EXPECT_EQ(scroll, c.want_scroll);
  }
}

// At rest only the centre plate shows; the right neighbour shows its last
// 13 pixels; plates cut at the window's left edge keep their right part.
TEST_F(MselCourse, CarouselPlateClipping) {
  struct Case {
    int x, cut, width;
  };
  static const Case k_cases[] = {{-250, 0, 162}, {-442, 162, 0}, {-58, 0, 0}, {-300, 33, 129}, {-150, 0, 79}};
  for (const Case& c : k_cases) {
    int cut = -1, width = -1;
    msel_course_plate_clip(c.x, &cut, &width);
    EXPECT_EQ(cut, c.cut) << c.x;
    EXPECT_EQ(width, c.width) << c.x;
  }
  EXPECT_EQ(msel_course_badge(6, false), 4);
  EXPECT_EQ(msel_course_badge(7, true), 1);
  EXPECT_EQ(msel_course_badge(7, false), 0);
  EXPECT_EQ(msel_stage_has_options(1, 0), 0);
  EXPECT_EQ(msel_stage_has_options(7, 0), 1) << "course 7 starts mirrored";
}

} // namespace

namespace {

// The option window: masks by song and style, steps that skip what is not
// available and wrap, and the values' round trip through a player's options.
TEST_F(MselCourse, OptionWindowMasksAndSteps) {
  music_info* song = minfo_get_by_dance(3);
  ASSERT_NE(song, nullptr);
  u32 saved = song->difficulty[0];
  song->difficulty[0] &= ~(0xFu << 16); // no single beginner chart
  u8 masks[MSEL_OPT_ROWS];
  msel_opt_masks(song, false, masks);
  EXPECT_EQ(masks[7], 0x0E) << "LIGHT, STANDARD, HEAVY";
  EXPECT_EQ(masks[3], 0x1F);
  struct Case {
    int value, step, count;
    u8 mask;
    int want;
  };
  static const Case k_cases[] = {
      {1, -1, 5, 0x0E, 3}, // LEFT from LIGHT wraps to HEAVY past CHALLENGE and BEGINNER
      {3, 1, 5, 0x0E, 1},  {5, 1, 6, 0x3F, 0}, {0, -1, 6, 0x3F, 5}, {2, 1, 3, 0x00, 2}, // none available: kept
      {1, 1, 5, 0x03, 0},  // double: OFF and MIRROR only
  };
  for (const Case& c : k_cases) EXPECT_EQ(msel_opt_step(c.value, c.step, c.count, c.mask), c.want) << c.value;
  EXPECT_EQ(msel_opt_stage_kind(song, false, 7), 1) << "no beginner chart: the first kind it has";
  EXPECT_EQ(msel_opt_stage_kind(song, true, 7), 7);
  EXPECT_EQ(msel_opt_stage_kind(song, false, 3), 3);
  msel_opt_masks(nullptr, true, masks);
  EXPECT_EQ(masks[3], 0x03);
  EXPECT_EQ(masks[7], 0x0F) << "a stage without a song has every chart but CHALLENGE";
  song->difficulty[0] = saved;

  play_mode m{};
  m.speed = 6, m.boost = 1, m.hidden = 2, m.seq_transfer = 9, m.dark = 1, m.scroll = 1, m.freeze = 0;
  int v[MSEL_OPT_ROWS];
  msel_opt_read(m, 6, v);
  EXPECT_EQ(v[0], 3);
  EXPECT_EQ(v[3], 4) << "a drawn shuffle reads as SHUFFLE";
  EXPECT_EQ(v[4], 2);
  EXPECT_EQ(v[7], 0) << "CHALLENGE shows as BEGINNER";
  play_mode out{};
  msel_opt_write(v, out, 13);
  EXPECT_EQ(out.speed, 6u);
  EXPECT_EQ(out.seq_transfer, 6 + 5);
  EXPECT_EQ(out.seq_kind, 7) << "and is written back as BEGINNER";
  EXPECT_EQ(out.dark, 1u);
  msel_opt_defaults(v);
  EXPECT_EQ(v[7], 0);
  EXPECT_EQ(v[6], 1);
  int size = 0, steps = 0;
  while (!msel_opt_approach(&size, 370)) steps++;
  EXPECT_EQ(size, 370);
  EXPECT_GT(steps, 5);
  int a = 128;
  msel_opt_approach(&a, 0);
  EXPECT_EQ(a, 107);
}

} // namespace
