// The training screens' layout rules on hand-made records: the title
// split and cut, the help line's scroll, the message lines, the backdrop's
// palette, the pop-up size, the run's bar-line y by the lanes' rule, the
// review colours and the chart preview's arrows.
#include "train/train.h"
#include "train/train_draw.h"

#include "edit/edit_lib.h"           // EditLibEntry, EditTitleBlock
#include "src/AM/q840/play/game_w.h" // g_game_w, sequence
#include "tests/support/game_reset.h"

#include <gtest/gtest.h>

#include <cstring> // memset, memcpy, strlen
#include <string>

namespace {

class TrainDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_game_reset(1000);
    std::memset(&W(), 0, sizeof W());
    g_game_w.state = 48;
  }
  static TrainWork& W() { return *train_get_work(); }
};

TEST_F(TrainDrawTest, TitleSplitsAtItsFirstParenthesisAndCutsLongLines) {
  struct Case {
    const char* title;
    int lines;
    const char* first;
    const char* second;
  };
  static const Case k_cases[] = {
      {"Short Title", 1, "Short Title", ""},
      {"Song Name (Remix)", 2, "Song Name", "(Remix)"},
      {"A Very Long Practice Song Title (Extended Studio Club Version)", 2, "A Very Long Practic...",
       "(Extended Studio Cl..."},
      {"ABCDEFGHIJKLMNOPQRSTU", 1, "ABCDEFGHIJKLMNOPQRSTU", ""},  // 21 characters stand
      {"ABCDEFGHIJKLMNOPQRSTUV", 1, "ABCDEFGHIJKLMNOPQRS...", ""}, // 22 are cut
      {"(Starts With One)", 1, "(Starts With One)", ""},
      {"", 1, "", ""},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.title);
    char lines[2][32] = {};
    ASSERT_EQ(train_title_split(c.title, lines), c.lines);
    EXPECT_STREQ(lines[0], c.first);
    if (c.lines == 2) {
      EXPECT_STREQ(lines[1], c.second);
    }
    for (int i = 0; i < c.lines; i++) EXPECT_LE(std::strlen(lines[i]), 22u);
  }
}

TEST_F(TrainDrawTest, HelpLineScrollsOnlyWhenLongAndIdleAndStartsAgain) {
  struct Case {
    s32 x, idle, width, want;
  };
  static const Case k_cases[] = {
      {-286, 120, 638, -286},  // not idle long enough
      {-286, 121, 638, -288},  // scrolls two pixels a frame
      {-286, 1024, 606, -286}, // fits: stands
      {-286, 1024, 607, -288},
      {-956, 500, 638, -958},  // its end at -320: not yet past
      {-957, 500, 638, 320},   // past -320: from the right again
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.idle) + " " + std::to_string(c.width));
    EXPECT_EQ(train_help_next_x(c.x, c.idle, c.width), c.want);
  }
}

TEST_F(TrainDrawTest, MessageLinesEndAtTheirHashAndCentreOnTheBlock) {
  struct Case {
    const char* text;
    u32 len;
    int lines;
    const char* last;
  };
  static const Case k_cases[] = {
      {"ONE#TWO#tail", 12, 2, "TWO"}, // text after the last '#' is not shown
      {"NO END", 6, 0, ""},
      {"AB#CD#", 3, 1, "AB"},        // only within the line's length
      {"A#B#C#D#", 8, 4, "D"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.text);
    char lines[8][64];
    ASSERT_EQ(train_message_lines(c.text, c.len, lines, 8), c.lines);
    if (c.lines > 0) {
      EXPECT_STREQ(lines[c.lines - 1], c.last);
    }
  }
  struct Top {
    int lines;
    s32 panel;
    int want;
  };
  static const Top k_tops[] = {{1, 40, 143}, {2, 40, 132}, {2, 0, 112}, {3, 20, 111}};
  for (const Top& t : k_tops) {
    SCOPED_TRACE(std::to_string(t.lines) + " lines, panel " + std::to_string(t.panel));
    EXPECT_EQ(train_message_top(t.lines, t.panel), t.want);
  }
}

TEST_F(TrainDrawTest, PaletteRowsAreOneWavePhaseShifted) {
  static const u64 k_clocks[] = {0, 16, 1000, 4095, 123456};
  for (u64 clock : k_clocks) {
    SCOPED_TRACE(clock);
    for (int row = 0; row < 16; row++) {
      u32 prev_sum = 0;
      for (int shade = 0; shade < 16; shade++) {
        u32 c = train_palette_colour(clock, row * 16 + shade);
        EXPECT_EQ(c >> 24, 0x80u) << "opaque";
        // Each row is row 0 a fixed stretch of the wave later.
        EXPECT_EQ(c, train_palette_colour(clock + 256 * static_cast<u64>(row), shade));
        u32 sum = (c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF);
        EXPECT_GE(sum, prev_sum) << "the shades grow lighter";
        prev_sum = sum;
      }
    }
    // The wave repeats every 4,096 clock units (256 frames) and moves between.
    EXPECT_EQ(train_palette_colour(clock, 200), train_palette_colour(clock + 4096, 200));
    EXPECT_NE(train_palette_colour(clock, 200), train_palette_colour(clock + 1024, 200));
  }
}

TEST_F(TrainDrawTest, PopupGrowsWithItsLevel) {
  struct Case {
    int level, w, h;
  };
  static const Case k_cases[] = {{0, 0, 0}, {1, 15, 12}, {8, 120, 100}, {16, 240, 200}, {20, 240, 200}, {-3, 0, 0}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.level);
    int w = -1, h = -1;
    train_popup_size(c.level, &w, &h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

// The bar line's y is the lanes' row y: the step zone at -178, 1/1024
// pixel per beat unit and speed step, Boost 1 decelerating, Boost 2
// accelerating, Reverse mirroring about the reversed zone at 115.
TEST_F(TrainDrawTest, BarLineFollowsTheLanesScrollBoostAndReverse) {
  struct Case {
    u8 speed, boost, scroll;
    s32 d;
    int want;
  };
  static const Case k_cases[] = {
      {2, 0, 0, 0, -178},      {2, 0, 0, 4096, 78},   {4, 0, 0, 4096, 334},  {2, 0, 1, 0, 115},
      {2, 0, 1, 4096, -141},   {2, 1, 0, 4096, 187},  {2, 2, 0, 4096, -32},  {2, 1, 0, -1024, -306},
      {2, 2, 1, 4096, -32}, // -64512 - fy of the accelerated row
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.boost) + " " + std::to_string(c.scroll) + " " +
                 std::to_string(c.d));
    play_mode& m = g_game_w.player[0].mode;
    m.speed = c.speed;
    m.boost = c.boost;
    m.scroll = c.scroll;
    EXPECT_EQ(train_bar_line_y(0, c.d), c.want);
  }
}

TEST_F(TrainDrawTest, ReviewColoursByLevelOrByTimingClass) {
  struct Case {
    s16 judge;
    int level_row, timing_row;
  };
  // The step's music count is 100.
  static const Case k_cases[] = {
      {100, 0, 1}, {98, 0, 1},  {103, 1, 1}, {97, 1, 1},  {94, 2, 3},        {107, 2, 4},
      {85, 3, 3},  {119, 3, 4}, {76, 4, 3},  {129, 4, 4}, {75, 5, 5},        {SEQ_MISSED, 5, 5},
      {SEQ_NOT_JUDGED, 5, 5},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.judge);
    sequence r{};
    r.music_count = 100;
    r.judge_count = c.judge;
    u32 t = train_step_timing(r);
    EXPECT_EQ(train_review_row(t, 0), c.level_row);
    EXPECT_EQ(train_review_row(t, 1), c.timing_row);
  }
}

// A hand-made single chart around bars 2-5: a tap, a jump, a freeze, an
// arrow in the next bar, records outside the bars shown, a row number past
// the row table and a record after the end marker.
TEST_F(TrainDrawTest, PreviewArrowsByPanelBeatPlaceAndScroll) {
  TrainWork& w = W();
  w.player = TRAIN_SINGLE;
  w.bar_start = 2;
  w.bar_max = 10;
  g_game_w.player[0].mode.style = 1;
  g_game_w.player[1].mode.style = 0;
  note_status* rows = g_game_w.note_status_table;
  std::memset(rows, 0, sizeof g_game_w.note_status_table);
  rows[1].state[0] = 1;
  rows[2].state[1] = rows[2].state[2] = 1;
  rows[3].state[3] = 1;
  rows[3].length[3] = 512; // two beats: 64 pixels
  sequence* s = g_game_w.player[0].sequence_buff;
  auto rec = [](s32 beat, s16 kind) {
    sequence r{};
    r.beat_count = beat;
    r.kind = kind;
    return r;
  };
  const sequence chart[] = {rec(0, SEQ_KIND_LEADING), rec(0, 1),           rec(4096, 1),        rec(4096 + 256, 2),
                            rec(4096 + 512, 3),       rec(8192, 400),      rec(8192 + 768, 1),  rec(20480, 1),
                            rec(20480, SEQ_KIND_END), rec(4096 + 64, 1)};
  std::memcpy(s, chart, sizeof chart);

  struct Want {
    s16 x, y, body;
    u8 panel, row;
  };
  struct Case {
    const char* name;
    s16 scroll;
    u8 mark_color;
    int n;
    Want arrows[6];
  };
  static const Case k_cases[] = {
      {"at rest", 0, 0, 5,
       {{-224, -120, 0, 0, 1}, {-192, -112, 0, 1, 2}, {-160, -112, 0, 2, 2}, {-128, -104, 64, 3, 3}, {-224, 32, 0, 0, 4}}},
      {"one colour", 0, 2, 5,
       {{-224, -120, 0, 0, 1}, {-192, -112, 0, 1, 1}, {-160, -112, 0, 2, 1}, {-128, -104, 64, 3, 1}, {-224, 32, 0, 0, 1}}},
      // Scrolled up a row: the taps of bar 2 end above the zone; the
      // freeze's body still reaches below it.
      {"scrolled", -8, 0, 2, {{-128, -232, 64, 3, 3}, {-224, -96, 0, 0, 4}}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    w.bar_scroll = c.scroll;
    g_game_w.step_mark_color = c.mark_color;
    TrainArrow got[16];
    ASSERT_EQ(train_preview_arrows(w, got, 16), c.n);
    for (int i = 0; i < c.n; i++) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].x, c.arrows[i].x);
      EXPECT_EQ(got[i].y, c.arrows[i].y);
      EXPECT_EQ(got[i].body, c.arrows[i].body);
      EXPECT_EQ(got[i].panel, c.arrows[i].panel);
      EXPECT_EQ(got[i].row, c.arrows[i].row);
    }
  }
}

TEST_F(TrainDrawTest, EntryTitleComesOnlyFromAValidTitleBlock) {
  struct Case {
    const char* name;
    u32 length, present;
    bool full; // a title filling all 244 bytes, no terminator
    const char* want;
  };
  static const Case k_cases[] = {
      {"valid", 256, 1, false, "Block Title (Mix)"},
      {"length not 256", 255, 1, false, ""},
      {"not present", 256, 0, false, ""},
      {"no terminator", 256, 1, true, nullptr},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    static EditLibEntry e;
    std::memset(&e, 0, sizeof e);
    e.header.flags = EDIT_SEQ_TITLE;
    e.header.verm_num = 9999; // no song of ours
    EditTitleBlock b{};
    b.length = c.length;
    b.present = c.present;
    if (c.full) std::memset(b.title, 'T', sizeof b.title);
    else std::memcpy(b.title, "Block Title (Mix)", 17);
    std::memcpy(e.data, &b, sizeof b);
    e.data[sizeof b] = 'X'; // what follows the block is never taken
    char out[300];
    train_entry_title(e, out, sizeof out);
    if (c.want) {
      EXPECT_STREQ(out, c.want);
    } else {
      EXPECT_EQ(std::string(out), std::string(EDIT_TITLE_TEXT, 'T'));
    }
  }
}

} // namespace
