// playsim: the command line's conventions, a perfect stage by the
// auto-player, and a stage nobody steps, on the built disc.
#include "tests/support/test_dir.h" // test_dir
#include "tests/support/test_run.h" // test_run

#include <gtest/gtest.h>

#include <fstream> // the captured stderr
#include <sstream>
#include <string>

namespace {

struct ToolRun {
  int status;
  std::string out, err;
};

// playsim with `args`: its exit status, stdout and stderr.
ToolRun playsim(const std::string& args) {
  std::string err_path = test_dir() + "stderr";
  TestRun t = test_run(std::string(PLAYSIM_PATH) + " " + args + " 2>" + err_path);
  std::ifstream f(err_path);
  std::stringstream err;
  err << f.rdbuf();
  return {t.status, t.out, err.str()};
}

int lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

TEST(Playsim, CommandLine) {
  struct Case {
    const char* args;
    int status;
    const char* out; // the start of stdout, or "" for none
  };
  static const Case k_cases[] = {
      {"--help", 0, "usage: playsim"},
      {"--version", 0, "playsim (vorlante)"},
      {"--bogus", 2, ""},
      {"--song 0", 2, ""},
      {"--song=128", 2, ""},
      {"--auto=fast", 2, ""},
      {"--difficulty", 2, ""},
      {"--disc=/nonexistent/disc", 2, ""},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.args);
    ToolRun r = playsim(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0) {
      EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(lines(r.err), 1) << r.err;
    }
  }
}

TEST(Playsim, PerfectStage) {
  ToolRun r = playsim("--song=1 --auto=perfect --difficulty expert");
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

TEST(Playsim, NobodySteps) {
  ToolRun r = playsim("--song 1");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("grade 7, dance points -400, gauge 0, failed\n"), std::string::npos)
      << r.out.substr(r.out.size() > 800 ? r.out.size() - 800 : 0);
  EXPECT_NE(r.out.find("   4  -2 |"), std::string::npos) << "the frame step reports the failure";
}

} // namespace
