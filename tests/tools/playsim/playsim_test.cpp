// playsim: its values refused, a perfect stage by the auto-player, and a
// stage nobody steps, on the built disc.
#include "tests/support/test_run.h" // test_run_apart, test_lines

#include <gtest/gtest.h>

#include <cstdlib> // atoi
#include <string>

namespace {

TestRun playsim(const std::string& args) { return test_run_apart(std::string(PLAYSIM_PATH) + " " + args); }

TEST(Playsim, WrongValues) {
  struct Case {
    const char* args;
    const char* says; // in the one line on stderr
  };
  static const Case k_cases[] = {
      {"--song 0", "--song"},          {"--song=128", "--song"},
      {"--auto=fast", "--auto"},       {"--style triple", "--style"},
      {"--difficulty", "--difficulty"}, {"--disc=/nonexistent/disc", "no disc folder"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.args);
    TestRun r = playsim(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(test_lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(Playsim, PerfectStage) {
  TestRun r = playsim("--song=1 --auto=perfect --difficulty expert");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("player 1: score 7000000, bonus 3000000, grade 1, dance points 100, gauge 1000, cleared\n"),
            std::string::npos)
      << r.out.substr(r.out.size() > 800 ? r.out.size() - 800 : 0);
  EXPECT_NE(r.out.find("missed 0; freezes held "), std::string::npos);
  // The first frame of the count-in (scene 2, before the go mark), then
  // the frames of play (scene 4).
  EXPECT_NE(r.out.find("   2  -1 |     -5        0   500    0\n"), std::string::npos);
  EXPECT_NE(r.out.find("   4   0 |"), std::string::npos);
}

// The result screen after the song ends by its time-out when nobody
// decides: 900 frames of the page, then its 65 frames of closing (and the
// frames the result pictures take to load).
TEST(Playsim, TheResultScreenFollowsTheSong) {
  TestRun r = playsim("--song=1 --auto=perfect --result");
  ASSERT_EQ(r.status, 0) << r.err;
  size_t at = r.out.find("result screen done after ");
  ASSERT_NE(at, std::string::npos) << r.out.substr(r.out.size() > 800 ? r.out.size() - 800 : 0);
  int frames = std::atoi(r.out.c_str() + at + 25);
  EXPECT_GE(frames, 965);
  EXPECT_LT(frames, 1100);
}

TEST(Playsim, NobodySteps) {
  TestRun r = playsim("--song 1");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("grade 7, dance points -400, gauge 0, failed\n"), std::string::npos)
      << r.out.substr(r.out.size() > 800 ? r.out.size() - 800 : 0);
  EXPECT_NE(r.out.find("   4  -2 |"), std::string::npos) << "the frame step reports the failure";
}

} // namespace
