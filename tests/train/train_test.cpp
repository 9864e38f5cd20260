// The training mode's logic on hand-made records: no disc, no card.
#include "train/train.h"

#include "core/mem_map.h"          // the chart pack's area
#include "core/pad.h"              // PAD_*
#include "platform/ee/ee.h"        // ee_ptr
#include "platform/hostio/host_file.h" // host_file_read
#include "data/minfo.h"            // music_info, minfo_get
#include "edit/edit_lib.h"         // the library image
#include "src/AM/q840/play/play.h" // edi_normal_seq, the records
#include "tests/support/game_reset.h"

#include <gtest/gtest.h>

#include <cstring> // memset
#include <vector>

namespace {

// Fixture for tests that fill global records by hand, call one train_ function and read the result
// back from those same globals. TrainWork, the pad words, g_game_w and the edit library are
// shared, so SetUp puts them back before a test runs. It does not run between the rows of a case
// table, so each loop has to rewrite whatever its rows depend on.
class TrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_game_reset(1000);
    std::memset(&W(), 0, sizeof W());
    W().song = 0;
    train_pad_trigger = train_pad_repeat = train_pad_held = 0;
    edit_lib_reset();
  }
  static TrainWork& W() { return *train_get_work(); }
  // Stands in for the pad reading. With held_frames 0 the bits count as pressed this frame, in the
  // trigger, repeat and held words alike. With a larger value only the held word and hold_count
  // are set, so code that looks for a fresh press sees none. The words keep their value, which is
  // why the tests call this again before every input call.
  static void press(u32 bits, u32 held_frames = 0) {
    train_pad_held = bits;
    train_pad_trigger = held_frames == 0 ? bits : 0;
    train_pad_repeat = train_pad_trigger;
    W().hold_count = held_frames;
  }
};

// The answer depends only on the frame count of the hold: 0 is the press itself (1), 24, 56 and 64
// are slow repeats (2), and 68, 72 and 1000 are fast ones (3). Counts 8 and 16 give 0 although
// they are multiples of 8, because slow repeating has not begun by then. Past 64 the step is 4
// frames, so 66 gives 0 and 68 acts.
TEST_F(TrainTest, HoldRepeatActsAtOnceThenSlowThenFast) {
  struct Case {
    u64 count;
    int want;
  };
  static const Case k_cases[] = {{0, 1}, {1, 0}, {8, 0}, {16, 0}, {17, 0}, {24, 2}, {56, 2},
                                 {64, 2}, {65, 0}, {66, 0}, {68, 3}, {72, 3}, {1000, 3}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(train_hold_repeat(c.count), c.want);
    // The kind is also left in the work, so it must be overwritten with 0 on frames that do
    // nothing.
    EXPECT_EQ(W().repeat_kind, c.want);
  }
}

// The result packs two values: the level (0 best, 5 worst) in the low 16 bits and the class in the
// high 16. Class 0 is exact, 1 early, 2 late and 3 outside the windows. The windows are not
// symmetric: with the step at 100, level 1 reaches 5 early (95) but 6 late (106), and level 4
// still holds at 24 early (76) and 29 late (129). 75 and 130 are the first counts to drop to level
// 5.
TEST_F(TrainTest, StepTimingAtItsWindowEdges) {
  struct Case {
    s16 judge;
    u32 level, cls;
  };
  // The step's music count is 100.
  static const Case k_cases[] = {
      {100, 0, 0}, {98, 0, 1}, {102, 0, 2}, {97, 1, 1}, {95, 1, 1}, {103, 1, 2}, {106, 1, 2}, {94, 2, 1},
      {107, 2, 2}, {86, 2, 1}, {113, 2, 2}, {85, 3, 1}, {119, 3, 2}, {76, 4, 1}, {129, 4, 2}, {75, 5, 3},
      {130, 5, 3}, {32000, 5, 3},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.judge);
    sequence s{};
    s.music_count = 100;
    s.judge_count = c.judge;
    u32 r = train_step_timing(s);
    EXPECT_EQ(r & 0xFFFF, c.level);
    EXPECT_EQ(r >> 16, c.cls);
  }
}

// The first bar is the origin's beat count divided by 4096, rounded down, so 4096 * 3 + 512 gives
// 3. The bar count normally follows the FINISH record, but for verm 28718 it is 125 even though
// that row's finish mark lies at bar 40.
TEST_F(TrainTest, BarFiguresFromTheChartsMarkers) {
  struct Case {
    const char* name;
    s32 origin_beat, finish_beat;
    u16 verm;
    s32 first_bar, bars;
  };
  static const Case k_cases[] = {
      {"origin at 0", 0, 4096 * 40 + 100, 1, 0, 41},
      {"origin in bar 1", 4096, 4096 * 40, 1, 1, 41},
      {"origin in bar 3", 4096 * 3 + 512, 4096 * 40, 1, 3, 39},
      {"the fixed finish", 0, 4096 * 40, 28718, 0, 125},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    sequence recs[6] = {};
    recs[0].kind = SEQ_KIND_BEGIN;
    recs[1].kind = SEQ_KIND_ORIGIN, recs[1].beat_count = c.origin_beat;
    recs[2].kind = 0, recs[2].beat_count = c.origin_beat + 4096;
    recs[3].kind = SEQ_KIND_FINISH, recs[3].beat_count = c.finish_beat;
    recs[4].kind = SEQ_KIND_END, recs[4].beat_count = c.finish_beat + 8192;
    recs[5].kind = SEQ_KIND_FINISH, recs[5].beat_count = 4096 * 99; // past the end: not read
    // Neither -1 is an expected result, so an output the function forgets to write fails the
    // comparison.
    s32 f = -1, bars = -1;
    train_chart_bars(recs, 6, c.verm, &f, &bars);
    EXPECT_EQ(f, c.first_bar);
    EXPECT_EQ(bars, c.bars);
  }
}

// Bars count from 1, so bar 3 begins at beat 4096 * 2 = 8192, or at 3072 * 2 = 6144 in three-beat
// time. The two rows treat the end bar differently: the four-beat range stops at 16384, where bar
// 5 begins, while the three-beat range runs to 15360, the end of bar 5. Records outside are marked
// by overwriting their kind, not removed.
TEST_F(TrainTest, RangeMarkHidesTheRecordsOutsideTheChosenBars) {
  struct Case {
    const char* name;
    u8 three_beat;
    int start, end;
    s32 lo, hi; // records in [lo, hi) keep their kind
  };
  static const Case k_cases[] = {
      {"four-beat bars 3-5", 0, 3, 5, 4096 * 2, 4096 * 4},
      {"three-beat bars 3-5", 1, 3, 5, 3072 * 2, 3072 * 5},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    test_game_reset(1000);
    W().three_beat = c.three_beat;
    // Both players' charts are filled, since the marking is expected to reach player 1 as well as
    // player 0. The END record closes the list and must keep its kind, or later readers would run
    // past it.
    for (g_each_w& pl : g_game_w.player) {
      for (int i = 0; i < 40; i++) pl.sequence_buff[i] = sequence{}, pl.sequence_buff[i].beat_count = i * 1024;
      pl.sequence_buff[40].kind = SEQ_KIND_END;
    }
    train_mark_range(c.start, c.end);
    for (int i = 0; i < 40; i++) {
      s32 b = i * 1024;
      bool in = b >= c.lo && b < c.hi;
      ASSERT_EQ(g_game_w.player[1].sequence_buff[i].kind, in ? 0 : SEQ_KIND_THINNED) << "beat " << b;
    }
    EXPECT_EQ(g_game_w.player[0].sequence_buff[40].kind, SEQ_KIND_END);
  }
}

// Each hex digit of a difficulty word stands for one step: the lowest four digits are steps 1 to 4
// and the fifth is step 0, BEGINNER. So 0x00111 lists {1, 2, 3} and 0x01011 lists {1, 2, 4}. In
// the missing-step row step 4 is not in the list, so the old preference 2 is selected at index 1,
// and 4 is then remembered as the new preference.
TEST_F(TrainTest, StepListKeepsTheChoiceAndFallsBackToThePreference) {
  struct Case {
    const char* name;
    u32 single, dbl; // difficulty words
    u8 player, step;
    s32 preferred;
    int keep;
    std::vector<s32> list;
    int index;
    s32 preferred_after;
  };
  static const Case k_cases[] = {
      {"all five, keep STANDARD", 0x11111, 0, TRAIN_SINGLE, 2, 2, 1, {0, 1, 2, 3, 4}, 2, 2},
      {"no match while nothing is preferred", 0x11111, 0, TRAIN_SINGLE, 2, 0, 0, {0, 1, 2, 3, 4}, 0, 2},
      {"double drops BEGINNER", 0x11111, 0x0110, TRAIN_DOUBLE, 3, 3, 0, {2, 3}, 1, 3},
      {"missing step: the preference", 0x00111, 0, TRAIN_SINGLE, 4, 2, 1, {1, 2, 3}, 1, 4},
      {"keep skips CHALLENGE for the fallback", 0x01011, 0, TRAIN_SINGLE, 4, 4, 1, {1, 2, 4}, 2, 4},
      {"a song without charts", 0, 0, TRAIN_SINGLE, 1, 1, 1, {}, 0, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    music_info m{};
    m.difficulty[0] = c.single;
    m.difficulty[1] = c.dbl;
    W().step = c.step;
    W().step_preferred = c.preferred;
    // An impossible index, so the empty list must also write its 0 rather than leave the field
    // alone.
    W().step_index = -7;
    train_build_step_list(&m, c.player, c.keep);
    ASSERT_EQ(W().step_count, static_cast<s32>(c.list.size()));
    // Slots past the count must read -1, so a shorter list leaves nothing behind from the song
    // before it.
    for (size_t i = 0; i < 5; i++) EXPECT_EQ(W().step_list[i], i < c.list.size() ? c.list[i] : -1);
    EXPECT_EQ(W().step_index, c.index);
    EXPECT_EQ(W().step_preferred, c.preferred_after);
  }
}

// Each row changes one field of an otherwise zeroed work and looks at the play mode it produces.
// Menu values are indexes, not mode values: speed index 0 becomes 2, 1 becomes 3 (x1.5) and 5
// becomes 16 (x8), so the mode counts speed in halves. freeze_off is inverted, so its 0 gives
// mode.freeze 1.
TEST_F(TrainTest, ApplyOptionsWritesEverySetting) {
  struct Case {
    const char* name;
    void (*set)(TrainWork&);
    bool (*check)(const G_GAME_W_&);
  };
  auto both = [](const G_GAME_W_& g, auto f) { return f(g.player[0].mode) && f(g.player[1].mode); };
  (void)both;
  static const Case k_cases[] = {
      {"SINGLE", [](TrainWork& w) { w.player = TRAIN_SINGLE; },
       [](const G_GAME_W_& g) { return g.style == 1 && g.player[0].mode.style == 1 && g.player[1].mode.style == 0; }},
      {"COUPLE", [](TrainWork& w) { w.player = TRAIN_COUPLE; },
       [](const G_GAME_W_& g) { return g.style == 5 && g.player[0].mode.style == 5 && g.player[1].mode.style == 5; }},
      {"DOUBLE", [](TrainWork& w) { w.player = TRAIN_DOUBLE; },
       [](const G_GAME_W_& g) { return g.style == 2 && g.player[0].mode.style == 2 && g.player[1].mode.style == 7; }},
      {"BEGINNER", [](TrainWork& w) { w.step = 0; }, [](const G_GAME_W_& g) { return g.player[1].mode.seq_kind == 7; }},
      {"CHALLENGE", [](TrainWork& w) { w.step = 4; }, [](const G_GAME_W_& g) { return g.player[1].mode.seq_kind == 6; }},
      {"Turn MIRROR", [](TrainWork& w) { w.turn = 2; }, [](const G_GAME_W_& g) { return g.player[1].mode.seq_transfer == 3; }},
      {"Turn SHUFFLE", [](TrainWork& w) { w.turn = 4; },
       [](const G_GAME_W_& g) { return g.player[0].mode.seq_transfer >= 6 && g.player[0].mode.seq_transfer <= 13; }},
      {"LITTLE", [](TrainWork& w) { w.others = 1; },
       [](const G_GAME_W_& g) { return g.player[1].mode.thinout == 1 && g.player[1].mode.vivid == 1; }},
      {"FLAT", [](TrainWork& w) { w.others = 2; }, [](const G_GAME_W_& g) { return g.player[1].mode.vivid == 0; }},
      {"SOLO", [](TrainWork& w) { w.others = 3; }, [](const G_GAME_W_& g) { return g.player[1].mode.anime == 1; }},
      {"DARK", [](TrainWork& w) { w.others = 4; }, [](const G_GAME_W_& g) { return g.player[1].mode.dark == 1; }},
      {"STEALTH", [](TrainWork& w) { w.appearance = 3; }, [](const G_GAME_W_& g) { return g.player[1].mode.hidden == 3; }},
      {"x8", [](TrainWork& w) { w.speed = 5; }, [](const G_GAME_W_& g) { return g.player[1].mode.speed == 16; }},
      {"x1.5", [](TrainWork& w) { w.speed = 1; }, [](const G_GAME_W_& g) { return g.player[0].mode.speed == 3; }},
      {"Boost", [](TrainWork& w) { w.boost = 1; }, [](const G_GAME_W_& g) { return g.player[1].mode.boost == 1; }},
      {"Freeze OFF", [](TrainWork& w) { w.freeze_off = 1; }, [](const G_GAME_W_& g) { return g.player[1].mode.freeze == 0; }},
      {"REVERSE", [](TrainWork& w) { w.scroll = 1; }, [](const G_GAME_W_& g) { return g.player[1].mode.scroll == 1; }},
      {"edit chart", [](TrainWork& w) { w.edit_chosen = 1; }, [](const G_GAME_W_& g) { return g.player[1].mode.mcard_seq == 1; }},
      {"defaults", [](TrainWork&) {},
       [](const G_GAME_W_& g) {
         const play_mode& m = g.player[1].mode;
         return m.seq_transfer == 1 && m.thinout == 0 && m.vivid == 1 && m.anime == 0 && m.dark == 0 && m.freeze == 1 &&
                m.speed == 2 && m.soft == 0 && g.mip == minfo_get(0);
       }},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // Game and menu are both cleared per row; otherwise a setting written by one row could satisfy
    // the check of a later one.
    test_game_reset(1000);
    std::memset(&W(), 0, sizeof W());
    W().song = 0;
    c.set(W());
    train_apply_options();
    EXPECT_TRUE(c.check(g_game_w));
  }
}

// Bar End must stay at least one above Bar Start, and the value being moved pushes the other. From
// 8 and 9, moving the start right gives 9 and drives the end to 10; moving the end left gives 8
// and drives the start to 7. Cursor 5 is Bar Start and 6 is Bar End.
TEST_F(TrainTest, BarStartAndEndPushEachOtherWithinTheirLimits) {
  struct Case {
    const char* name;
    u8 cursor;
    u32 key;
    u8 start, end;
    u8 want_start, want_end;
  };
  // First bar 2, bar_max 20: Bar Start 3..19, Bar End 4..20.
  static const Case k_cases[] = {
      {"start right", 5, PAD_RIGHT, 5, 9, 6, 9},
      {"start right pushes the end", 5, PAD_RIGHT, 8, 9, 9, 10},
      {"start left stops at the first bar", 5, PAD_LEFT, 3, 9, 3, 9},
      {"start right stops before bar_max", 5, PAD_RIGHT, 19, 20, 19, 20},
      {"end left pushes the start", 6, PAD_LEFT, 8, 9, 7, 8},
      {"end left stops two past the first bar", 6, PAD_LEFT, 3, 4, 3, 4},
      {"end right stops at bar_max", 6, PAD_RIGHT, 5, 20, 5, 20},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    W().first_bar = 2;
    W().bar_max = 20;
    W().range_choice = 0;
    W().cursor = c.cursor;
    W().bar_start = c.start;
    W().bar_end = c.end;
    press(c.key);
    train_input();
    EXPECT_EQ(W().bar_start, c.want_start);
    EXPECT_EQ(W().bar_end, c.want_end);
    // The range choice switches to 1 only when a bar really moved; a press stopped at a limit
    // leaves it at 0.
    bool moved = c.start != c.want_start || c.end != c.want_end;
    EXPECT_EQ(W().range_choice, moved ? 1 : 0);
  }
}

// COUPLE is not offered by the Player row: right from SINGLE gives VERSUS, and left from SINGLE
// wraps round to DOUBLE. The work holds COUPLE only after train_take_edit has loaded a versus
// chart.
TEST_F(TrainTest, PlayerSkipsCoupleAndStartSwitchesTheRange) {
  W().cursor = 1;
  W().player = TRAIN_SINGLE;
  press(PAD_RIGHT);
  train_input();
  EXPECT_EQ(W().player, TRAIN_VERSUS);
  press(PAD_LEFT);
  train_input();
  EXPECT_EQ(W().player, TRAIN_SINGLE);
  press(PAD_LEFT);
  train_input();
  EXPECT_EQ(W().player, TRAIN_DOUBLE);
  W().edit_chosen = 1; // with an edit chart Player does not change
  press(PAD_RIGHT);
  train_input();
  EXPECT_EQ(W().player, TRAIN_DOUBLE);
  W().cursor = 7;
  W().range_choice = 1;
  press(PAD_LEFT);
  train_input();
  EXPECT_EQ(W().range_choice, 0);
  // help_slot picks the current entry of help_id, so the line is looked up through it and not at a
  // fixed place.
  EXPECT_EQ(W().help_id[W().help_slot], 21);
  // A Step change with no Step entries is ignored.
  W().edit_chosen = 0;
  W().cursor = 2;
  // With an empty list there is no index to move or wrap, so the press has to leave the count as
  // it is.
  W().step_count = 0;
  press(PAD_RIGHT);
  train_input();
  EXPECT_EQ(W().step_count, 0);
}

// Rows 0 to 9 hold entries in three columns, and row 10 holds two buttons. Button 0 lies under
// column 0 and button 1 under column 2, so down from (2, 9) lands on (1, 10) and up from there
// returns to (2, 9). Column 1 has no button below it and wraps between rows 9 and 0. Left and
// right wrap within an entry row.
TEST_F(TrainTest, CardListCursorMovesOverEntriesAndButtons) {
  struct Case {
    u8 col, row;
    u32 key;
    u8 want_col, want_row;
  };
  static const Case k_cases[] = {
      {0, 5, PAD_UP, 0, 4},    {0, 10, PAD_UP, 0, 9},   {1, 10, PAD_UP, 2, 9},   {0, 0, PAD_UP, 0, 10},
      {1, 0, PAD_UP, 1, 9},    {2, 0, PAD_UP, 1, 10},   {2, 3, PAD_DOWN, 2, 4},  {0, 9, PAD_DOWN, 0, 10},
      {1, 9, PAD_DOWN, 1, 0},  {2, 9, PAD_DOWN, 1, 10}, {0, 10, PAD_DOWN, 0, 0}, {1, 10, PAD_DOWN, 2, 0},
      {0, 10, PAD_RIGHT, 1, 10}, {1, 10, PAD_LEFT, 0, 10}, {0, 4, PAD_LEFT, 2, 4}, {2, 4, PAD_RIGHT, 0, 4},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << int(c.col) << "," << int(c.row) << " key " << c.key);
    EditLibWork& l = *edit_lib_get_work();
    l.cursor_col = c.col;
    l.cursor_row = c.row;
    W().card_popup = 0;
    press(c.key);
    train_card_list_input();
    EXPECT_EQ(l.cursor_col, c.want_col);
    EXPECT_EQ(l.cursor_row, c.want_row);
  }
}

// The folder count comes from card data, so it is held to 1 to 5 before use. A count of 0 acts as
// one folder, and a count of 9 as five: stepping on from folder 4 gives 0, and back from 0 gives
// 4.
TEST_F(TrainTest, FoldersWrapWithinTheLibrarysFolderCount) {
  struct Case {
    u8 banks; // as read from the card
    int bank, dir, want;
  };
  static const Case k_cases[] = {{3, 0, -1, 2}, {3, 2, 1, 0}, {3, 1, 1, 2}, {1, 0, 1, 0},
                                 {0, 0, 1, 0},  {9, 4, 1, 0}, {9, 0, -1, 4}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << int(c.banks) << " folders, " << c.bank << " by " << c.dir);
    edit_lib_get_image()->bank_count = c.banks;
    EXPECT_EQ(train_card_wrap_folder(c.bank, c.dir), c.want);
  }
  // One folder: R1 is refused and the list stays.
  edit_lib_get_image()->bank_count = 1;
  edit_lib_get_work()->bank = 0;
  press(PAD_R1);
  train_card_list_input();
  EXPECT_EQ(edit_lib_get_work()->bank, 0);
}

// An entry's size covers the 16-byte header, the 256-byte title block if flagged, and one byte per
// row. Freeze bytes follow the rows and are not counted in it. Up to 2,400 rows are taken. A
// refused chart must leave the chart pointer untouched.
TEST_F(TrainTest, TakeEditRemapsTheRowsAndRefusesWhatDoesNotFit) {
  struct Case {
    const char* name;
    u8 style, flags;
    u32 title_len; // written as the title block's first word when flagged
    u32 steps;     // N
    s32 size_delta;
    bool taken;
    u8 player;
  };
  static const Case k_cases[] = {
      {"single", 0, EDIT_SEQ_FREEZE, 0, 64, 0, true, TRAIN_SINGLE},
      {"versus", 1, EDIT_SEQ_FREEZE, 0, 64, 0, true, TRAIN_COUPLE},
      {"double with a title", 2, EDIT_SEQ_FREEZE | EDIT_SEQ_TITLE, 256, 64, 0, true, TRAIN_DOUBLE},
      {"2,400 rows", 0, 0, 0, 2400, 0, true, TRAIN_SINGLE},
      {"2,401 rows", 0, 0, 0, 2401, 0, false, 0},
      {"freezes past the entry", 0, EDIT_SEQ_FREEZE, 256, 4000, 0, false, 0},
      {"title block of 100", 0, EDIT_SEQ_TITLE, 100, 64, 0, false, 0},
      {"size below the header", 0, 0, 0, 0, -1, false, 0},
      {"foreign style", 3, 0, 0, 64, 0, false, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    edit_lib_reset();
    std::memset(&W(), 0, sizeof W());
    W().player = 0;
    edi_normal_seq = nullptr;
    // Folder 1 and entry 7 are both nonzero and differ, so swapped or ignored arguments would find
    // an empty entry.
    EditLibEntry& e = edit_lib_get_image()->banks[1].entries[7];
    edit_lib_get_image()->bank_count = 2;
    std::memcpy(e.name, "TRAINME ", 8);
    // The rows start 256 bytes in whenever the title flag is set, even in the row whose length
    // word says 100; that row is refused for the wrong length.
    u32 k = (c.flags & EDIT_SEQ_TITLE) ? 256 : 0;
    e.header.style = c.style;
    e.header.flags = c.flags;
    e.header.size = static_cast<u32>(static_cast<s32>(16 + k + c.steps) + c.size_delta);
    e.header.verm_num = static_cast<u16>(minfo_get(0)->verm_num);
    if (c.flags & EDIT_SEQ_TITLE) std::memcpy(e.data, &c.title_len, 4);
    // Editor bits: row 0 left (bit 0), row 1 right (bit 1), row 2 the
    // second pad's up (bit 6); freeze row 0 down (bit 3).
    if (c.steps >= 3 && k + 3 <= EDIT_ENTRY_DATA) e.data[k] = 0x01, e.data[k + 1] = 0x02, e.data[k + 2] = 0x40;
    if (c.steps >= 3 && k + c.steps < EDIT_ENTRY_DATA) e.data[k + c.steps] = 0x08;
    EXPECT_EQ(train_take_edit(1, 7), c.taken);
    if (!c.taken) {
      EXPECT_EQ(edi_normal_seq, nullptr);
      continue;
    }
    EXPECT_EQ(W().player, c.player);
    EXPECT_STREQ(W().edit_name, "TRAINME ");
    EXPECT_EQ(edi_normal_seq, train_step_buf);
    // The title block is dropped from the play copy. For the titled double chart the entry's size
    // is 16 + 256 + 64 = 336, but the chart handed to play is 80 bytes.
    EXPECT_EQ(edi_normal_size, 16 + c.steps);
    EXPECT_EQ(std::memcmp(train_step_buf, &e.header, 16), 0);
    // Play bits: left 0, down 1, up 2, right 3; a single chart's pad goes
    // to both nibbles.
    bool single = c.style == 0;
    // The editor orders its bits left, right, up, down, so right moves from bit 1 to bit 3: 0x02
    // becomes 0x08, or 0x88 once copied to both nibbles. The second pad's up, 0x40, keeps its
    // place in versus and double charts and is dropped from a single one.
    EXPECT_EQ(train_step_buf[16], single ? 0x11 : 0x01);
    EXPECT_EQ(train_step_buf[17], single ? 0x88 : 0x08);
    EXPECT_EQ(train_step_buf[18], single ? 0x00 : 0x40);
    // Down moves from bit 3 to bit 1, so 0x08 becomes 0x02. Without the freeze flag the buffer
    // must hold 0, whatever bytes follow the rows in the entry.
    EXPECT_EQ(train_freeze_buf[0], (c.flags & EDIT_SEQ_FREEZE) ? (single ? 0x22 : 0x02) : 0);
    EXPECT_EQ(W().song, 0);
  }
}

// In DOUBLE the eight panels decide the sound. Panel 0 gives 113 even with panel 7 pressed too,
// and panel 7 alone gives 110. Inner panels give 112 on the left half, 111 on the right half, and
// 113 when both halves are hit. In COUPLE the player number decides instead, 113 or 114.
TEST_F(TrainTest, AssistStepSoundsByPlayerAndPanels) {
  struct Case {
    const char* name;
    u8 player;
    int p;
    u8 panels[8];
    u32 want;
  };
  static const Case k_cases[] = {
      {"single", TRAIN_SINGLE, 0, {1}, 96},
      {"versus", TRAIN_VERSUS, 0, {0, 1}, 96},
      {"couple first", TRAIN_COUPLE, 0, {1}, 113},
      {"couple second", TRAIN_COUPLE, 1, {0, 0, 0, 0, 1}, 114},
      {"double far left", TRAIN_DOUBLE, 0, {1, 0, 0, 0, 0, 0, 0, 1}, 113},
      {"double far right", TRAIN_DOUBLE, 0, {0, 0, 0, 0, 0, 0, 0, 1}, 110},
      {"double both inner", TRAIN_DOUBLE, 0, {0, 1, 0, 0, 1}, 113},
      {"double left inner", TRAIN_DOUBLE, 0, {0, 1, 1}, 112},
      {"double right inner", TRAIN_DOUBLE, 0, {0, 0, 0, 0, 0, 1, 1}, 111},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    W().player = c.player;
    note_status& row = g_game_w.note_status_table[20];
    std::memcpy(row.state, c.panels, 8);
    sequence rec{};
    // A record's kind is the row number in the note table, which is why the panels were written to
    // row 20.
    rec.kind = 20;
    EXPECT_EQ(train_step_sound(c.p, rec), c.want);
  }
}

// Eleven bands each travel 640 in steps of 40, which is 16 moving frames per band, and their
// starts are staggered. State 1 slides them in from band 0 onward and ends in 2. State 3 slides
// them out starting with band 10 and ends in 4.
TEST_F(TrainTest, WipeBandsSlideInAndOutInTurn) {
  TrainWipe w;
  train_wipe_reset(&w, 1);
  EXPECT_EQ(w.y[0], -200);
  EXPECT_EQ(w.y[10], 10);
  EXPECT_EQ(w.alpha[10], 0);
  train_wipe_step(&w);
  EXPECT_EQ(w.travel[0], 40);
  EXPECT_EQ(w.travel[1], 0);
  // Starts at 1 for the step already made. The count goes on through both loops and caps them at
  // 100 and 200, so a wipe that never finishes fails the test instead of hanging it.
  int frames = 1;
  while (w.state == 1 && frames < 100) train_wipe_step(&w), frames++;
  EXPECT_EQ(w.state, 2);
  for (int i = 0; i < 11; i++) EXPECT_EQ(w.travel[i], 640);
  // Stepping does not leave state 2 by itself in this test; the slide out is started by setting 3
  // from outside.
  w.state = 3;
  train_wipe_step(&w);
  EXPECT_EQ(w.travel[10], 600);
  EXPECT_EQ(w.travel[9], 640);
  while (w.state == 3 && frames < 200) train_wipe_step(&w), frames++;
  EXPECT_EQ(w.state, 4);
  EXPECT_EQ(w.travel[0], 0);
}

// The song build's charts all decode within the 20,480 bytes the mode sets
// aside; a chart one byte short of its room is refused.
TEST_F(TrainTest, EverySongChartFitsTheChartArea) {
  std::vector<u8> pack;
  ASSERT_TRUE(host_file_read(TRAIN_CHART_PACK, &pack)) << TRAIN_CHART_PACK;
  // Checked before the copy, because a larger pack would run past the memory set aside for it.
  ASSERT_LE(pack.size(), RES_CHART_PACK_BYTES);
  // train_chart_decode is given only the song and an output buffer, so the pack has to be at its
  // fixed address before the first call.
  std::memcpy(ee_ptr(RES_CHART_PACK_ADDR, static_cast<u32>(pack.size())), pack.data(), pack.size());
  std::vector<u8> area(TRAIN_CHART_BYTES);
  int songs = 0;
  for (int s = 0; s < 66; s++) {
    const music_info* m = minfo_get(s);
    if (m == nullptr || m->dance_num < 1) continue;
    SCOPED_TRACE(m->dance_num);
    std::vector<u8> big(1 << 20);
    // The first decode has a megabyte of room and gives the chart's true length. That separates a
    // song with no chart, which is skipped, from a chart too long for the mode's area, which is
    // reported as a failure.
    s32 full = train_chart_decode(m, big.data(), static_cast<u32>(big.size()));
    if (full < 0) continue; // a song without a chart in the pack
    s32 n = train_chart_decode(m, area.data(), TRAIN_CHART_BYTES);
    if (full > static_cast<s32>(TRAIN_CHART_BYTES)) {
      ADD_FAILURE() << "the chart of song " << m->dance_num << " is " << full << " bytes";
      EXPECT_EQ(n, -1);
      continue;
    }
    ASSERT_EQ(n, full);
    // Exactly n bytes of room were enough or more than enough above; one byte less must be
    // refused, not cut short.
    EXPECT_LT(train_chart_decode(m, area.data(), static_cast<u32>(n - 1)), 0);
    songs++;
  }
  // Without this, a pack in which no chart is found would skip every song and still pass.
  EXPECT_GT(songs, 0);
}

} // namespace
