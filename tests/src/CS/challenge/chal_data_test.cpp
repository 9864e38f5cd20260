// The subject tables: the option word turned into play options over the
// table's rows, the accessors, the speed programs, and the versus draws by
// kind and level.
#include "src/CS/challenge/chal.h"

#include "tests/src/CS/challenge/chal_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib> // srand
#include <set>

namespace {

// The case tables fill this struct by position, so the order of the fields must stay in step with
// the columns of the rows. The turn value is compared with seq_transfer.
struct Options {
  u32 speed, hidden, thinout, boost, scroll, freeze, vivid, anime, dark, turn;
  u8 mark, pattern, mute, blind;
};

// Reads the shared work that the conversion has just filled. The closing checks for zero prove
// something only if dirty_work ran before the conversion.
void expect_options(const Options& o) {
  const ChalWork& w = *chal_get_work();
  const play_mode& m = w.play_mode;
  EXPECT_EQ(m.speed, o.speed);
  EXPECT_EQ(m.hidden, o.hidden);
  EXPECT_EQ(m.thinout, o.thinout);
  EXPECT_EQ(m.boost, o.boost);
  EXPECT_EQ(m.scroll, o.scroll);
  EXPECT_EQ(m.freeze, o.freeze);
  EXPECT_EQ(m.vivid, o.vivid);
  EXPECT_EQ(m.anime, o.anime);
  EXPECT_EQ(m.dark, o.dark);
  EXPECT_EQ(m.seq_transfer, o.turn);
  EXPECT_EQ(w.step_mark_color, o.mark);
  EXPECT_EQ(w.arrow_pos_pattern, o.pattern);
  EXPECT_EQ(w.music_no_play, o.mute);
  EXPECT_EQ(w.use_blind_plate, o.blind);
  // Fields the word does not name are cleared.
  EXPECT_EQ(m.style, 0);
  EXPECT_EQ(m.edseq_id, 0);
  EXPECT_EQ(m.free, 0u);
  EXPECT_EQ(m.soft, 0u);
}

// Puts values into the fields that no case expects there, so a field the conversion forgets to
// write shows up as 5, 7, 1 or 9 instead of passing as a leftover 0.
void dirty_work() {
  ChalWork* w = chal_get_work();
  w->play_mode.style = 5;
  w->play_mode.edseq_id = 7;
  w->play_mode.free = 1;
  w->play_mode.soft = 1;
  w->step_mark_color = w->arrow_pos_pattern = w->music_no_play = w->use_blind_plate = 9;
}

// Each option has its own bits in the word, and some are stored as an index or inverted. Speed is
// kept as twice the multiplier, so x0.5 is 1 and x8 is 16. Bits 12 and 13 switch freeze arrows and
// vivid off, so a word of 0 has both on. The turn index in bits 16 to 18 goes through a table: 0
// gives 1, 2 gives 3 and 4 gives 6. For example 0x88002 is bit 19 for colour 1, bit 15 for dark
// and a low part of 2 for x0.5.
TEST(ChalDataOptions, TheSubjectRows) {
  struct Case {
    int row;
    u8 seq_kind;
    Options o;
  };
  // speed hidden thinout boost scroll freeze vivid anime dark turn | mark pattern mute blind
  static const Case k_cases[] = {
      {1, 2, {2, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0}},   // 0x0
      {0, 2, {2, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0}},   // 0x1000: no freeze arrows
      {19, 3, {2, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 25, 0, 0}}, // 0x201000: one column
      {30, 3, {2, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0}},  // 0x88800: reverse, dark, colour 1
      {39, 3, {4, 0, 0, 0, 0, 1, 1, 0, 0, 3, 0, 25, 0, 0}}, // 0x220005: x2, mirror, one column
      {14, 2, {1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0}},  // 0x88002: x0.5, dark, colour 1
      {11, 1, {16, 0, 0, 0, 0, 1, 1, 0, 0, 6, 0, 0, 0, 0}}, // 0x40008: x8, shuffle
      {12, 3, {2, 2, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0}},  // 0x840: sudden, reverse
      {32, 3, {2, 0, 0, 3, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0}},  // 0x80600: boost 3, colour 1
      {44, 1, {2, 3, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0}},  // 0x60: stealth
      {3, 2, {2, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0}},   // 0x100: thinned
      {5, 3, {6, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0}},   // 0x6: x3
      {7, 3, {2, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0}},   // 0x400000: muted
      {24, 1, {2, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1}},  // 0x800000: blind plate
      {26, 3, {2, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}},  // 0x2000: not vivid
      {37, 3, {2, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0}},  // 0x2800
  };
  chal_fixture_reset();
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.row);
    dirty_work();
    chal_data_convert_play_mode(chal_get_work(), c.row);
    // The chart kind has its own field in the table row and is no part of the option word, so it
    // is compared apart from the options.
    EXPECT_EQ(chal_get_work()->play_mode.seq_kind, c.seq_kind);
    expect_options(c.o);
  }
}

// Covers bit combinations that the subject rows leave out. The conversion takes a row index and
// not a word, so each word is written into the versus row of the table first and converted from
// there.
TEST(ChalDataOptions, WordsNoRowHolds) {
  struct Case {
    u32 word;
    Options o;
  };
  static const Case k_cases[] = {
      {0x6000, {2, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}},  // bits 13 and 14: neither vivid nor anime
      {0x4000, {2, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0}},  // bit 14 alone: anime
      {0x100000, {2, 0, 0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 0}}, // bit 20: colour 2
      {0x180000, {2, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0}}, // bit 19 wins
      {0x30000, {2, 0, 0, 0, 0, 1, 1, 0, 0, 4, 0, 0, 0, 0}},  // turn index 3: right
      {0x10000, {2, 0, 0, 0, 0, 1, 1, 0, 0, 2, 0, 0, 0, 0}},  // turn index 1: left
  };
  chal_fixture_reset();
  ChalSubjectData* row = chal_data_get_phed(CHAL_VS_ROW);
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.word);
    // This writes into the shared table itself, through the pointer the accessor returned. 0x30000
    // has 3 in its turn bits, which the turn table maps to 4.
    row->play_mode = c.word;
    dirty_work();
    chal_data_convert_play_mode(chal_get_work(), CHAL_VS_ROW);
    expect_options(c.o);
  }
  // The table outlives this test, so the last word, 0x10000, must not stay behind as a left turn
  // for whoever converts the versus row next.
  row->play_mode = 0;
}

TEST(ChalDataTable, Accessors) {
  EXPECT_EQ(chal_data_get_music_num(4), 62);
  // Positions count 4096 to the bar: 24.25 * 4096 = 99328 and 41.5 * 4096 = 169984.
  EXPECT_EQ(chal_data_get_bar_start(4), 99328u); // 24.25 bars
  EXPECT_EQ(chal_data_get_bar_end(4), 169984u);  // 41.5 bars
  EXPECT_EQ(chal_data_get_bar_end(0), 0u);
  EXPECT_EQ(chal_data_get_start_life(0), -1);
  EXPECT_EQ(chal_data_get_start_life(5), 3);
  EXPECT_EQ(chal_data_get_seq_number(49), 7u);
  EXPECT_EQ(chal_data_get_seq_kind(11), 1u);
  EXPECT_EQ(chal_data_get_difficulty(39), 5u);
  EXPECT_EQ(chal_data_get_perfect_type(12), 3u);
  // Row 50 has an empty list: its first item is already the end mark, so a walk over it stops at
  // once.
  EXPECT_EQ(chal_data_get_phed(50)->data->kind, CHAL_KIND_END);
  // Task texts 1..50 each belong to one subject.
  std::set<u32> mess;
  // The set drops duplicates. Fifty entries between 1 and 50 can only be every number once, so a
  // repeated text id would make the size fall short.
  for (int i = 0; i < CHAL_SUBJECTS; i++) mess.insert(chal_data_get_message_id(i));
  EXPECT_EQ(mess.size(), 50u);
  EXPECT_EQ(*mess.begin(), 1u);
  EXPECT_EQ(*mess.rbegin(), 50u);
  // Every list ends, and the lists of 46 and 10 name direction 11.
  for (int i = 0; i < CHAL_SUBJECT_ROWS; i++) {
    int n = 0;
    // A list carries no length, only an end mark, and this walk would run on into other memory
    // without one. The limit of four items holds for every row.
    for (const ChalJudgeItem* it = chal_data_get_subject_dat(i); it->kind != CHAL_KIND_END; it++) n++;
    EXPECT_LE(n, 4) << i;
  }
  EXPECT_EQ(chal_data_get_subject_dat(10)->parm2, 11);
}

// A program is an array of steps closed by a count of 0. The counts use the same 4096 to the bar
// as the positions, so program 1 starts with a step of 13 bars, or 53248. The rate of the last
// step is checked because it sits right before the closing entry.
TEST(ChalDataTable, SpeedPrograms) {
  struct Case {
    int program, steps;
    s32 first_count;
    f32 last_rate;
  };
  static const Case k_cases[] = {{0, 1, 2 * 4096, 1.75f}, {1, 6, 13 * 4096, 1.0f}, {2, 11, 36 * 4096, 1.0f}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.program);
    const ChalSpeedStep* s = chal_data_get_change_music_speed(c.program);
    int n = 0;
    while (s[n].count != 0) n++;
    EXPECT_EQ(n, c.steps);
    EXPECT_EQ(s[0].count, c.first_count);
    EXPECT_FLOAT_EQ(s[n - 1].rate, c.last_rate);
  }
  // An unknown program gives a null pointer and not an empty list, so a caller has to test the
  // pointer before it reads the first count.
  EXPECT_EQ(chal_data_get_change_music_speed(3), nullptr);
}

// Each kind and level is drawn with 300 seeds and checked from both sides: a drawn value must be
// in the allowed set, and at the end the values seen must equal that set. The largest set has
// seven values, so 300 draws leave ample room for each to turn up. Changing the way numbers are
// drawn can make a rare value go missing here.
TEST(ChalDataVersus, DrawsByKindAndLevel) {
  struct Case {
    s32 kind;
    int level;
    std::set<s32> para0;
    s32 para1_lo, para1_hi; // para1 not drawn when lo > hi
    int seq_kind_up;
    bool option;
  };
  static const Case k_cases[] = {
      {0, 0, {25, 50, 75}, 1, 0, 0, false},
      {0, 2, {0, 25, 50, 75}, 1, 0, 0, false},
      {1, 0, {2000000, 3000000, 4000000, 5000000, 6000000, 7000000}, 1, 0, 0, false},
      {1, 1, {0, 1000000, 2000000, 3000000, 4000000, 5000000, 6000000}, 1, 0, 0, false},
      {2, 0, {1, 2, 3}, 1, 0, 0, false},
      {2, 2, {1, 2, 3, 5}, 1, 0, 0, false},
      {3, 1, {1, 2, 5}, 1, 0, 0, false},
      {3, 2, {1, 2}, 1, 0, 0, false},
      {4, 0, {1, 2, 3}, 7, 15, 0, false},
      {4, 1, {1, 2, 3}, 7, 23, 0, false},
      {4, 2, {1, 2, 3}, 7, 28, 0, true},
      {5, 0, {5}, 4, 8, 1, false},
      {5, 1, {5}, 6, 10, 1, false},
      {5, 2, {1, 2, 5}, 3, 10, 0, true},
      {6, 2, {-1}, 1, 0, 0, false},
  };
  // These are option words in the coding of the subject table: 1 << 11 is reverse, 1 << 15 is
  // dark, 5 is x2 and 2 << 5 is sudden. Only kinds 4 and 5 at level 2 draw one, and a draw yields
  // a single word from the set, never two combined.
  static const std::set<u32> k_options = {1u << 11, 1u << 15, 4u, 5u, 1u << 9, 2u << 5};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " level " << c.level);
    std::set<s32> seen;
    for (unsigned seed = 1; seed <= 300; seed++) {
      std::srand(seed);
      ChalVsSubject vs{};
      vs.kind = c.kind;
      // The -1 marks a parameter as not drawn, so a second parameter written by a kind that has
      // none is noticed. Kind 6 expects exactly this value in the first one.
      vs.para[0] = vs.para[1] = -1;
      ChalSubjectData row{};
      row.seq_kind = 2;
      chal_data_set_vs_para(&vs, &row, c.level);
      EXPECT_TRUE(c.para0.count(vs.para[0])) << vs.para[0];
      seen.insert(vs.para[0]);
      if (c.para1_lo <= c.para1_hi) {
        EXPECT_GE(vs.para[1], c.para1_lo);
        EXPECT_LE(vs.para[1], c.para1_hi);
      } else {
        EXPECT_EQ(vs.para[1], -1);
      }
      // The row starts at chart kind 2. Kind 5 raises it by one at levels 0 and 1, giving 3, and
      // leaves it at 2 on level 2, where an option word is drawn instead.
      EXPECT_EQ(row.seq_kind, 2 + c.seq_kind_up);
      if (c.option)
        EXPECT_TRUE(k_options.count(row.play_mode)) << row.play_mode;
      else
        EXPECT_EQ(row.play_mode, 0u);
    }
    EXPECT_EQ(seen, c.para0); // every value turns up
  }
}

// Kind 4 at level 2 is used because it draws both parameters and an option word, so all three can
// be compared. The seed must be set again before the second call, or that call would go on with
// the following numbers of the same sequence.
TEST(ChalDataVersus, TheSameSeedDrawsTheSame) {
  ChalVsSubject a{}, b{};
  ChalSubjectData ra{}, rb{};
  a.kind = b.kind = 4;
  std::srand(1234);
  chal_data_set_vs_para(&a, &ra, 2);
  std::srand(1234);
  chal_data_set_vs_para(&b, &rb, 2);
  EXPECT_EQ(a.para[0], b.para[0]);
  EXPECT_EQ(a.para[1], b.para[1]);
  EXPECT_EQ(ra.play_mode, rb.play_mode);
}

} // namespace
