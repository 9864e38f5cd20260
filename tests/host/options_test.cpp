// The host's video options: shots by field, shots every N fields, and the
// values they refuse; the console's date.
#include "host/options.h"

#include "host/cli.h" // cli_whole

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how the host turns command-line words into a HostOptions record, and how cli_whole reads
// a number. The option tests pass their words through one helper, which puts a program name in the
// argv[0] place and gives the parser writable pointers into its own copies of the words. Those
// pointers are good only until the helper returns, and the word list must not change once they are
// taken. Tests then look at the filled record, or at the error text, which has to name the option
// at fault.
bool parse(std::vector<std::string> words, HostOptions* o, std::string* error) {
  words.insert(words.begin(), "vorlante");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return host_parse_options(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(HostOptions, ShotsAreFieldAndPathPairs) {
  HostOptions o;
  std::string error;
  // A repeated --shot adds to the list in order. The value splits at its first colon, so
  // "300:dir/b:c.png" is field 300 with the path "dir/b:c.png".
  ASSERT_TRUE(parse({"--shot", "10:a.png", "--shot", "300:dir/b:c.png", "--shots-every", "60:frames",
                     "--fullscreen"},
                    &o, &error))
      << error;
  ASSERT_EQ(o.shots.size(), 2u);
  EXPECT_EQ(o.shots[0].field, 10u);
  EXPECT_EQ(o.shots[0].path, "a.png");
  EXPECT_EQ(o.shots[1].field, 300u);
  EXPECT_EQ(o.shots[1].path, "dir/b:c.png");
  EXPECT_EQ(o.shots_every, 60u);
  EXPECT_EQ(o.shots_dir, "frames");
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.shot_lead, -1) << "every field drawn";
}

TEST(HostOptions, AShotLeadNeedsShots) {
  HostOptions o;
  std::string error;
  // The value may also be joined to its option by an equals sign.
  ASSERT_TRUE(parse({"--shot", "10:a.png", "--shot-lead=4"}, &o, &error)) << error;
  EXPECT_EQ(o.shot_lead, 4);
  // A lead is refused when no shot is asked for, and a lead of 0 is refused even with one.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--shot-lead", "4"},
                                              {"--shot", "10:a.png", "--shot-lead", "0"}}) {
    HostOptions b;
    EXPECT_FALSE(parse(bad, &b, &error));
    EXPECT_NE(error.find("--shot"), std::string::npos) << error;
  }
}

TEST(HostOptions, BadShotsAreRefused) {
  // Refused in turn: field 0, no colon, no field, no path, a negative field, and a number with a
  // letter after it.
  static const char* const k_bad[] = {"0:a.png", "a.png", ":a.png", "12:", "-3:a.png", "1x:a.png"};
  for (const char* v : k_bad) {
    SCOPED_TRACE(v);
    for (const char* opt : {"--shot", "--shots-every"}) {
      HostOptions o;
      std::string error;
      EXPECT_FALSE(parse({opt, v}, &o, &error));
      EXPECT_NE(error.find(opt), std::string::npos) << error;
    }
  }
}

TEST(HostOptions, CardFoldersPerSlot) {
  HostOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--card0", "cards/a", "--card1", "none"}, &o, &error)) << error;
  EXPECT_TRUE(o.card_given[0] && o.card_given[1]);
  EXPECT_EQ(o.cards[0], "cards/a");
  // The word "none" marks the slot as given but leaves no folder, so card_given is what tells "no
  // card" from an option left out.
  EXPECT_EQ(o.cards[1], "") << "no card";
  HostOptions d;
  ASSERT_TRUE(parse({}, &d, &error));
  EXPECT_FALSE(d.card_given[0]) << "the user's data folder";
  EXPECT_FALSE(parse({"--card0", ""}, &d, &error));
  EXPECT_NE(error.find("--card0"), std::string::npos) << error;
  EXPECT_FALSE(parse({"--card1"}, &d, &error));
}

TEST(HostOptions, DateSetsTheConsolesClock) {
  HostOptions o;
  std::string error;
  ASSERT_TRUE(parse({"--date", "2004-06-15T21:30:05"}, &o, &error)) << error;
  EXPECT_TRUE(o.date_given);
  // struct tm counts years from 1900 and months from 0, so 2004 reads as 104 and June as 5.
  EXPECT_EQ(o.date.tm_year, 104);
  EXPECT_EQ(o.date.tm_mon, 5);
  EXPECT_EQ(o.date.tm_mday, 15);
  EXPECT_EQ(o.date.tm_hour, 21);
  HostOptions bad;
  // A date without its time is refused, and date_given stays false.
  EXPECT_FALSE(parse({"--date", "2004-06-15"}, &bad, &error));
  EXPECT_NE(error.find("--date"), std::string::npos) << error;
  EXPECT_FALSE(bad.date_given);
}

} // namespace

namespace {

TEST(CliWhole, ReadsOnlyWholeNumbersInRange) {
  struct Case {
    const char* text;
    long long lo, hi;
    bool ok;
    long long value;
  };
  // Both bounds belong to the range: 5 passes in 0 to 5 and 6 does not. The last rows guard
  // overflow. With the upper bound at the largest long long, a reader that clamped
  // 9223372036854775808 to that bound would pass the range check, so overflow has to be caught by
  // itself.
  static const Case k_cases[] = {
      {"0", 0, 5, true, 0},
      {"5", 0, 5, true, 5},
      {"6", 0, 5, false, 0},
      {"-1", 0, 5, false, 0},
      {"-1", -3, 5, true, -1},
      {"+1", 0, 5, false, 0},
      {" 1", 0, 5, false, 0},
      {"1 ", 0, 5, false, 0},
      {"", 0, 5, false, 0},
      {"-", -3, 5, false, 0},
      {"0x1", 0, 5, false, 0},
      {"1e3", 0, 5000, false, 0},
      {"9223372036854775807", 0, std::numeric_limits<long long>::max(), true,
       std::numeric_limits<long long>::max()},
      {"9223372036854775808", 0, std::numeric_limits<long long>::max(), false, 0},
      {"99999999999999999999", 0, std::numeric_limits<long long>::max(), false, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.text);
    long long v = 0;
    EXPECT_EQ(cli_whole(c.text, c.lo, c.hi, &v), c.ok);
    // The value column is filler in refused rows; what v holds after a refusal is not checked.
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
}

} // namespace
