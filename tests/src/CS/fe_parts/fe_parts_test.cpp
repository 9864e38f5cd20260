// The front end's shared helpers by their arithmetic: the wipes' rectangles
// and alpha frame by frame, the guide bar's slide and hint places, the
// buttons its icons show, and the stage chips left for each style.
#include "src/CS/fe_parts/fe_parts.h"

#include "core/sys_w.h"                // v_counter: the edit list's alternation
#include "src/AM/q840/play/game_w.h" // chips, bar_state
#include "src/CS/game_flow.h"          // fe_is_last_stage

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// Feeds tables of inputs to the front end's helpers and compares the numbers they return or write
// into the caller's array. The wipe and slide cases pass everything as arguments, while the hint,
// stage and gate cases set up the global g_game_w, cleared first because it outlives a test. The
// button test joins two sources: the icon numbers the bar hands out and the sprite list at
// RESIDENT_LIST, a path that has to be defined when the test is built.
TEST(FeWipe, EachKindCoversByItsLevel) {
  struct Case {
    const char* name;
    int closing, kind, time, duration;
    int n, x, y, w, h, alpha; // the first rectangle
    int h2y;                  // the bars' second rectangle's top
  };
  // Fade alpha is 128 times the covered share, cut to a whole number: closing at 7 of 20 gives
  // 44.8, so 44, and opening at 5 of 20 leaves 128 - 32 = 96. Time 25 of 20 counts as frame 5,
  // hence 32. The other two kinds keep alpha at 128 and change size: bars at 5 of 20 are 224 * 5 /
  // 20 = 56 high, the second starting at 224 - 56 = 168.
  static const Case k_cases[] = {
      {"fade in, first frame", 0, FE_WIPE_FADE, 0, 20, 1, -320, -224, 640, 448, 128, 0},
      {"fade in, frame 5", 0, FE_WIPE_FADE, 5, 20, 1, -320, -224, 640, 448, 96, 0},
      {"fade in, done", 0, FE_WIPE_FADE, 20, 20, 1, -320, -224, 640, 448, 0, 0},
      {"fade out, frame 1 of 20", 1, FE_WIPE_FADE, 1, 20, 1, -320, -224, 640, 448, 6, 0},
      {"fade out, frame 7 of 20", 1, FE_WIPE_FADE, 7, 20, 1, -320, -224, 640, 448, 44, 0},
      {"fade out, frame 2 of 50", 1, FE_WIPE_FADE, 2, 50, 1, -320, -224, 640, 448, 5, 0},
      {"the black screen", 1, FE_WIPE_FADE, 1, 1, 1, -320, -224, 640, 448, 128, 0},
      {"past the end folds back once", 1, FE_WIPE_FADE, 25, 20, 1, -320, -224, 640, 448, 32, 0},
      {"before the start", 1, FE_WIPE_FADE, -3, 20, 1, -320, -224, 640, 448, 0, 0},
      {"wipe opening at 0 covers", 0, FE_WIPE_HORIZONTAL, 0, 16, 1, -320, -224, 640, 448, 128, 0},
      {"wipe closing half way", 1, FE_WIPE_HORIZONTAL, 8, 16, 1, -320, -224, 320, 448, 128, 0},
      {"wipe opening done", 0, FE_WIPE_HORIZONTAL, 16, 16, 1, -320, -224, 0, 448, 128, 0},
      {"bars opening at 0 cover", 0, FE_WIPE_BARS, 0, 10, 2, -320, -224, 640, 224, 128, 0},
      {"bars closing a quarter", 1, FE_WIPE_BARS, 5, 20, 2, -320, -224, 640, 56, 128, 168},
      {"bars opening done", 0, FE_WIPE_BARS, 10, 10, 2, -320, -224, 640, 0, 128, 224},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    FeWipeRect r[2] = {};
    ASSERT_EQ(fe_wipe_rects(c.closing, c.kind, c.time, c.duration, r), c.n);
    EXPECT_EQ(r[0].x, c.x);
    EXPECT_EQ(r[0].y, c.y);
    EXPECT_EQ(r[0].w, c.w);
    EXPECT_EQ(r[0].h, c.h);
    EXPECT_EQ(r[0].alpha, c.alpha);
    if (c.n == 2) {
      EXPECT_EQ(r[1].y, c.h2y);
      EXPECT_EQ(r[1].h, c.h);
    }
  }
}

TEST(FeBar, SlidesInOverTheLastQuarterAndOutOverTheFirstQuarterOfTheExit) {
  struct Case {
    int time, duration, row;
  };
  // The bar rests at row 196 and leaves to 228. A quarter of 48 is 12 frames, so frame 42, six
  // frames in, is half way at 212, and frame 54 mirrors it on the way out. A duration of 1 has no
  // whole frame for the slide, so the bar jumps from 196 to 228.
  static const Case k_cases[] = {
      {0, 48, 228}, {36, 48, 228}, {42, 48, 212}, {48, 48, 196}, {54, 48, 212},
      {60, 48, 228}, {90, 48, 228}, {1, 1, 196}, {5, 0, 196}, {2, 1, 228},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(std::to_string(c.time) + "/" + std::to_string(c.duration));
    EXPECT_EQ(fe_bar_row(c.time, c.duration), c.row);
  }
}

TEST(FeBar, HintsStandWhereTheirKindPutsThem) {
  struct Case {
    const char* name;
    int kind;
    u32 bar_state;
    int n;
    FeBarHint want[4];
  };
  // In the rows of three, x builds on the hint before: the song wheel has -244, then + 44 + 82 +
  // 54 = -64, then + 44 + 122 + 58 = 160. A changed width therefore moves the hints to its right.
  static const Case k_cases[] = {
      {"style select", FE_BAR_STYLE, 0, 2, {{5, 0, -320 + 188 - 71}, {1, 3, -320 + 488 - 21}}},
      {"option select, choosing", FE_BAR_OPTION_SELECT, 0, 3,
       {{5, 15, -244}, {4, 14, -244 + 44 + 102 + 54}, {1, 3, -244 + 44 + 102 + 54 + 44 + 102 + 58}}},
      {"option select, all on OK", FE_BAR_OPTION_SELECT, FE_BAR_ALL_OK, 1, {{1, 3, -320 + 320 - 21 - 14}}},
      {"song wheel", FE_BAR_MUSIC, 0, 3, {{5, 4, -244}, {4, 5, -244 + 44 + 82 + 54}, {1, 3, -244 + 44 + 82 + 54 + 44 + 122 + 58}}},
      {"character select with costumes", FE_BAR_OPTIONS, FE_BAR_COSTUMES, 3,
       {{5, 1, -248}, {4, 2, -248 + 44 + 156 + 34}, {1, 3, -248 + 44 + 156 + 34 + 44 + 102 + 38}}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_game_w = G_GAME_W_{};
    g_game_w.bar_state = c.bar_state;
    // fe_bar_hints is not told the array's length, so the buffer has to hold FE_BAR_HINTS_MAX
    // entries.
    FeBarHint h[FE_BAR_HINTS_MAX] = {};
    ASSERT_EQ(fe_bar_hints(c.kind, -320, h), c.n);
    for (int i = 0; i < c.n; i++) {
      SCOPED_TRACE(i);
      EXPECT_EQ(h[i].icon, c.want[i].icon);
      EXPECT_EQ(h[i].label, c.want[i].label);
      EXPECT_EQ(h[i].x, c.want[i].x);
    }
  }
  // In course play the song wheel shows no hints.
  g_game_w.oni_nonstop_mode = 1;
  FeBarHint h[FE_BAR_HINTS_MAX];
  EXPECT_EQ(fe_bar_hints(FE_BAR_MUSIC, -320, h), 0);
}

// The resident sprite list's pictures by id: width and the first cell's
// label (a button shape such as "@btnX", or the word it shows).
struct ListedPic {
  int w = 0;
  std::string cell;
};

// A pic line sets the current id and width, and the cell lines after it belong to that id until
// the next pic line. A list that cannot be opened gives an empty map, which the caller has to
// check.
std::map<int, ListedPic> resident_pics() {
  std::map<int, ListedPic> out;
  std::ifstream in(RESIDENT_LIST);
  std::string line;
  int last = -1;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string head;
    words >> head;
    if (head == "pic") {
      int w = 0;
      char by = 0;
      words >> last >> w >> by;
      out[last].w = w;
    } else if (head == "cell" && last >= 0 && out[last].cell.empty()) {
      // Later cells never get here once a label is stored. Without a quote, a is npos and a + 1
      // wraps to 0, so the second search fails as well.
      size_t a = line.find('"'), b = line.find('"', a + 1);
      if (a != std::string::npos && b != std::string::npos) out[last].cell = line.substr(a + 1, b - a - 1);
    }
  }
  return out;
}

TEST(FeBar, EachHintShowsTheButtonItsScreenReads) {
  // The screens go back on CROSS, decide on CIRCLE and reach the options
  // (edit list) or end the course order editing with SELECT.
  struct Case {
    const char* name;
    int kind;
    u32 bar_state;
    s32 event_mode, nonstop, order_step;
    u32 v_counter; // from the blink base
    int hint, icon;
    const char* shows;
  };
  static const Case k_cases[] = {
      {"style select, decide", FE_BAR_STYLE, 0, 0, 0, 0, 0, 1, 1, "@btnO"},
      {"results in event mode, end", FE_BAR_RESULT, 0, 1, 0, 0, 0, 1, 0, "@btnX"},
      {"edit list, back to the songs", FE_BAR_MUSIC, FE_BAR_EDIT_A, 0, 0, 0, 0, 2, 0, "@btnX"},
      {"edit list, to the options", FE_BAR_MUSIC, FE_BAR_EDIT_B, 0, 0, 0, 12 * 32, 0, 6, "SELECT"},
      {"course order editing, end", FE_BAR_COURSE, 0, 0, 1, 3, 0, 3, 6, "SELECT"},
  };
  const std::map<int, ListedPic> pics = resident_pics();
  ASSERT_FALSE(pics.empty()) << RESIDENT_LIST;
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_game_w = G_GAME_W_{};
    g_game_w.bar_state = c.bar_state;
    g_game_w.event_mode = static_cast<s8>(c.event_mode);
    g_game_w.oni_nonstop_mode = static_cast<s8>(c.nonstop);
    g_game_w.oni_order_step = static_cast<u8>(c.order_step);
    // The blink counts from the counter's value at the reset, so the reset has to stand between
    // the two writes.
    g_sys_w.v_counter = 0;
    fe_bar_blink_reset();
    g_sys_w.v_counter = c.v_counter;
    FeBarHint h[FE_BAR_HINTS_MAX] = {};
    // Without this check an entry the bar never wrote would still be zero and could pass as icon
    // 0.
    ASSERT_GT(fe_bar_hints(c.kind, -320, h), c.hint);
    ASSERT_EQ(h[c.hint].icon, c.icon);
    // Icon pictures start at id 26: icon 1 is picture 27, icon 6 is picture 32.
    auto it = pics.find(26 + c.icon);
    ASSERT_NE(it, pics.end());
    EXPECT_EQ(it->second.cell, c.shows);
  }
  // The bar lays every hint out with its icon's width: the pictures are as wide.
  for (int icon = 0; icon < 8; icon++) {
    SCOPED_TRACE(icon);
    auto it = pics.find(26 + icon);
    ASSERT_NE(it, pics.end());
    EXPECT_EQ(it->second.w, fe_bar_icon_width(icon));
  }
}

TEST(FeStages, ChipsLeftPerStyle) {
  struct Case {
    int start, extra, use, lost, style, left, last;
  };
  // Style 2 spends two chips a stage, so (6 - 3) / 2 is cut to 1. Nothing left, as in 3 - 3, is
  // reported as 1, yet 2 - 4 stays -2. An extra chip on top of three spent ones still makes the
  // stage the last.
  static const Case k_cases[] = {
      {3, 0, 0, 0, 1, 3, 0},  {6, 0, 3, 0, 2, 1, 0}, {3, 0, 3, 0, 5, 1, 1}, {3, 0, 3, 0, 1, 1, 1},
      {4, 0, 0, 0, -1, 1, 0}, {3, 1, 3, 0, 1, 1, 1}, {3, 0, 2, 1, 1, 1, 0}, {2, 0, 4, 0, 1, -2, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.use) + " style " + std::to_string(c.style));
    g_game_w = G_GAME_W_{};
    g_game_w.start_chip = static_cast<s8>(c.start);
    g_game_w.extra_chip = static_cast<s8>(c.extra);
    g_game_w.use_chip = static_cast<s8>(c.use);
    g_game_w.lost_chip = static_cast<s8>(c.lost);
    EXPECT_EQ(fe_stages_left(c.style), c.left);
    EXPECT_EQ(fe_is_last_stage(), c.last);
  }
}

TEST(FeGates, APlayerWhoHasNotEnteredPassesNoGate) {
  g_game_w = G_GAME_W_{};
  g_game_w.player[1].select = 1;
  // Player 0 was cleared to select 0. Index 2 lies past both players and must answer 0 too.
  EXPECT_EQ(fe_player_active(0), 0);
  EXPECT_EQ(fe_player_active(1), 1);
  EXPECT_EQ(fe_player_active(2), 0);
  // Without a pad nothing is pressed.
  EXPECT_EQ(fe_decide_trg(1), 0);
  EXPECT_EQ(fe_left_on(0), 0);
}

} // namespace
