// The console's clock: the date and time it reads in BCD, set by the host
// or on the host's own time, the texts the host option takes, and failed
// reads.
#include "platform/cdvd/cdvd.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Checks the console clock as a program sees it through sceCdReadClock, with the host_cdvd
// functions fixing the time or making reads fail. Fields come back in BCD, one decimal digit to
// each four bits, so 0x59 decodes as 5 * 10 + 9 = 59. A set time and pending failures outlast a
// single test, so the fixture resets the clock after each one.
int from_bcd(u8 v) { return (v >> 4) * 10 + (v & 15); }

class Clock : public testing::Test {
protected:
  // This runs even when an ASSERT ends a test early; otherwise a set time could reach the test
  // that needs an unset clock.
  void TearDown() override { host_cdvd_reset(); }
};

TEST_F(Clock, ASetTimeReadsBackInBcdAndStandsStill) {
  struct tm t;
  ASSERT_TRUE(host_cdvd_clock_parse("2004-02-29T23:59:58", &t));
  ASSERT_TRUE(host_cdvd_clock_set(t));
  // The second read must equal the first, since a set clock does not advance. The year holds two
  // digits only, so 2004 reads as 0x04.
  for (int i = 0; i < 2; i++) {
    sceCdCLOCK c;
    ASSERT_EQ(sceCdReadClock(&c), 1);
    EXPECT_EQ(c.stat, 0);
    EXPECT_EQ(c.year, 0x04);
    EXPECT_EQ(c.month, 0x02);
    EXPECT_EQ(c.day, 0x29);
    EXPECT_EQ(c.hour, 0x23);
    EXPECT_EQ(c.minute, 0x59);
    EXPECT_EQ(c.second, 0x58);
  }
}

TEST_F(Clock, UnsetItReadsTheHostsLocalDate) {
  std::time_t before = std::time(nullptr);
  sceCdCLOCK c;
  ASSERT_EQ(sceCdReadClock(&c), 1);
  std::time_t after = std::time(nullptr);
  ASSERT_EQ(c.stat, 0);
  // Either side of the read, one of the two host dates is the clock's.
  bool matched = false;
  // If the hour or the day turns over between the two host readings, the clock may agree with only
  // one of them. Minutes and seconds are not compared.
  for (std::time_t when : {before, after}) {
    struct tm l;
    localtime_r(&when, &l);
    matched = matched || (from_bcd(c.year) == l.tm_year + 1900 - 2000 && from_bcd(c.month) == l.tm_mon + 1 &&
                          from_bcd(c.day) == l.tm_mday && from_bcd(c.hour) == l.tm_hour);
  }
  EXPECT_TRUE(matched);
}

TEST_F(Clock, TheHostOptionTakesOnlyWholeTimesTheClockHolds) {
  struct Case {
    const char* text;
    bool ok;
  };
  // Years run from 2000 to 2099, what two digits can hold. Days follow the calendar, so 29
  // February passes in 2004 and fails in 2003, and each field needs its full width with nothing
  // before or after the text.
  static const Case k_cases[] = {
      {"2000-01-01T00:00:00", true},  {"2099-12-31T23:59:59", true},  {"2004-02-29T12:00:00", true},
      {"2003-02-29T12:00:00", false}, {"2004-04-31T12:00:00", false}, {"1999-12-31T23:59:59", false},
      {"2100-01-01T00:00:00", false}, {"2004-13-01T00:00:00", false}, {"2004-00-10T00:00:00", false},
      {"2004-06-15T24:00:00", false}, {"2004-06-15T12:60:00", false}, {"2004-06-15T12:00:60", false},
      {"2004-6-15T12:00:00", false},  {"2004-06-15 12:00:00", false}, {"2004-06-15T12:00:00Z", false},
      {"2004-06-15T12:00", false},    {" 2004-06-15T12:00:00", false}, {"", false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.text);
    struct tm t = {};
    // A marker value, to show that a refused text leaves the caller's time untouched.
    t.tm_year = 77;
    EXPECT_EQ(host_cdvd_clock_parse(c.text, &t), c.ok);
    if (!c.ok) { EXPECT_EQ(t.tm_year, 77); } // left as it was
  }
  // Setting checks the range by itself, for times that did not come from the parser. The zeroed
  // month is January, so only the year is wrong.
  struct tm bad = {};
  bad.tm_year = 99; // 1999
  bad.tm_mday = 1;
  EXPECT_FALSE(host_cdvd_clock_set(bad));
}

TEST_F(Clock, FailedReadsReportTheClockUnreadThenRecover) {
  struct tm t;
  ASSERT_TRUE(host_cdvd_clock_parse("2010-07-04T08:30:00", &t));
  host_cdvd_clock_set(t);
  // Makes the next two reads fail; the third works again and still gives the time set above.
  host_cdvd_clock_fail(2);
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE(i);
    sceCdCLOCK c;
    EXPECT_EQ(sceCdReadClock(&c), 0);
    EXPECT_NE(c.stat, 0);
  }
  sceCdCLOCK c;
  EXPECT_EQ(sceCdReadClock(&c), 1);
  EXPECT_EQ(c.stat, 0);
  // BCD for the year 10, not sixteen.
  EXPECT_EQ(c.year, 0x10);
  EXPECT_EQ(c.day, 0x04);
}

} // namespace
