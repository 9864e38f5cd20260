// The score check code: triples for scores of different lengths, the tag's
// top byte, the month index of a date, and today's month from the
// console's clock.
#include "data/score_check.h"

#include "platform/cdvd/cdvd.h" // the clock's test controls

#include <gtest/gtest.h>

// Checks the code from the inside out: fixed triples for a given month, the date to month
// conversion, and the variant that reads the clock itself. The last test ties them together, as
// score_check_code must give the same triple as score_check_code_month with today's index. Months
// above 99 act like 99. A score of 0xFFFFFFFF is -1 as a signed 32-bit number, so its text is much
// shorter than ten digits.
TEST(ScoreCheck, Triples) {
  struct Case {
    const char* name;
    u32 score, tag, month;
    u32 fold, low, high;
  };
  static const Case k_cases[] = {
      {"score 0: one round, nothing gathered", 0, 0, 0, 0x0000, 0x0000, 0x00FF},
      {"tag 0xFFFF: byte sum 510 sets the top byte to 1", 0, 0xFFFF, 40, 0x0000, 0xFFFF, 0xFEFF},
      {"seven digits", 1234567, 0x123456, 0, 0x3137, 0x012A, 0xA991},
      {"9,999,999: seven rounds", 9999999, 0, 99, 0x16D3, 0xD5DA, 0xD525},
      {"10,000,000: eight rounds", 10000000, 0x0A0B0C, 12, 0xF155, 0x160C, 0x3CF5},
      {"a score past 2^31 is written with its sign", 0xFFFFFFFF, 1, 5, 0x992A, 0xC87C, 0xC982},
      {"month 150 uses the last multiplier", 7, 0x00FF00, 150, 0x8978, 0x96D3, 0x962C},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // Some expected values are 0, so the outputs start with another value to reveal one that was
    // never written.
    u32 fold = 0xDEAD, low = 0xDEAD, high = 0xDEAD;
    EXPECT_EQ(score_check_code_month(c.score, c.tag, c.month, &fold, &low, &high), 0);
    EXPECT_EQ(fold, c.fold);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
  }
  // Month 150 must give the same fold as month 99, the last index.
  u32 a[3], b[3];
  score_check_code_month(7, 0x00FF00, 99, &a[0], &a[1], &a[2]);
  score_check_code_month(7, 0x00FF00, 150, &b[0], &b[1], &b[2]);
  EXPECT_EQ(a[0], b[0]);
}

TEST(ScoreCheck, MonthIndex) {
  struct Case {
    int year, month; // calendar year, month 1-12
    u32 index;
  };
  // The index is (year - 2001) * 12 + month - 1, so March 2009 gives 96 + 2 = 98. July 2013 would
  // give 150 and is held at 99. Dates before 2001 would be negative and also give 99.
  static const Case k_cases[] = {
      {2001, 1, 0}, {2001, 12, 11}, {2002, 1, 12}, {2009, 3, 98},
      {2009, 4, 99}, {2013, 7, 99}, {2000, 12, 99}, {1999, 5, 99},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
    struct tm t{};
    // struct tm counts years from 1900 and months from 0.
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    EXPECT_EQ(score_check_month_index(t), c.index);
  }
}

TEST(ScoreCheck, TodayIsTheConsolesDate) {
  struct Case {
    const char* name;
    const char* clock; // null: the clock cannot be read
    int year, month, day;
    u32 index;
  };
  static const Case k_cases[] = {
      {"a day in June 2004", "2004-06-15T21:30:05", 2004, 6, 15, 41},
      {"the first month", "2001-01-01T00:00:00", 2001, 1, 1, 0},
      {"past the last multiplier", "2035-11-30T12:00:00", 2035, 11, 30, 99},
      {"a clock that cannot be read: 1 January 2002", nullptr, 2002, 1, 1, 12},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    if (c.clock) {
      struct tm set;
      ASSERT_TRUE(host_cdvd_clock_parse(c.clock, &set));
      host_cdvd_clock_set(set);
    } else {
      // Both reads must fail: if only the first did, score_check_code below could use a different
      // month from the fallback date in t.
      host_cdvd_clock_fail(2); // today's read, and the code's own
    }
    struct tm t;
    score_check_today(&t);
    EXPECT_EQ(t.tm_year + 1900, c.year);
    EXPECT_EQ(t.tm_mon + 1, c.month);
    EXPECT_EQ(t.tm_mday, c.day);
    EXPECT_EQ(score_check_month_index(t), c.index);
    u32 f1, l1, h1, f2, l2, h2;
    score_check_code(1234567, 0x123456, &f1, &l1, &h1);
    score_check_code_month(1234567, 0x123456, c.index, &f2, &l2, &h2);
    EXPECT_EQ(f1, f2);
    EXPECT_EQ(l1, l2);
    EXPECT_EQ(h1, h2);
  }
  // Undoes the clock settings, so later tests don't inherit a set or failing clock.
  host_cdvd_reset();
}
