// Every program (the host, the tools, the test programs) answers its
// command line alike: --help on stdout with status 0, --version, a wrong
// option or value as one line on stderr with status 2, and --opt=value
// read as --opt value.
#include "tests/support/test_run.h" // test_run_apart, test_lines

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The programs' paths, from the build.
std::vector<std::string> programs() {
  std::vector<std::string> out;
  std::string all = VL_PROGRAMS;
  for (size_t at = 0; at <= all.size();) {
    size_t end = all.find(',', at);
    if (end == std::string::npos) end = all.size();
    if (end > at) out.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

std::string name_of(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string version_line(const std::string& name) {
  return (name == "vorlante" ? name : name + " (vorlante)") + " " + VL_VERSION + "\n";
}

TEST(Programs, AnswerHelpVersionAndWrongOptionsAlike) {
  struct Case {
    const char* name;
    const char* args;
    int status;
  };
  static const Case k_cases[] = {
      {"help", "--help", 0},
      {"version", "--version", 0},
      {"unknown option", "--no-such-option", 2},
      {"unknown option with a value", "--no-such-option=1", 2},
  };
  std::vector<std::string> paths = programs();
  ASSERT_GE(paths.size(), 22u);
  for (const std::string& path : paths) {
    std::string name = name_of(path);
    for (const Case& c : k_cases) {
      SCOPED_TRACE(name + ": " + c.name);
      TestRun r = test_run_apart(path + " " + c.args);
      EXPECT_EQ(r.status, c.status);
      if (c.status == 0) {
        EXPECT_EQ(r.err, "");
        if (std::string(c.args) == "--version")
          EXPECT_EQ(r.out, version_line(name));
        else
          EXPECT_NE(r.out.find("Usage: " + name + " "), std::string::npos) << r.out;
      } else {
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(test_lines(r.err), 1) << r.err;
        EXPECT_EQ(r.err.rfind(name + ": ", 0), 0u) << r.err;
      }
    }
  }
}

// Values: both spellings read alike, and a value outside its range (or past
// its type) is one line and status 2.
TEST(Programs, ReadValuesInBothSpellingsAndRefuseWrongOnes) {
  struct Case {
    const char* program;
    const char* args;
    int status;
    const char* says; // in the one line on stderr
  };
  static const Case k_cases[] = {
      {"vorlante", "--headless --frames=0", 0, nullptr},
      {"vorlante", "--headless --frames 0", 0, nullptr},
      {"vorlante", "--frames=many", 2, "--frames"},
      {"vorlante", "--frames 99999999999999999999", 2, "--frames"},
      {"vorlante", "--seed=4294967296", 2, "--seed"},
      {"vorlante", "--end-run-at -1", 2, "--end-run-at"},
      {"vorlante", "--clock=sideways", 2, "--clock"},
      {"vorlante", "--date=2001-13-01T00:00:00", 2, "--date"},
      {"vorlante", "--gs-threads=0", 2, "--gs-threads"},
      {"vorlante", "--shot=0:a.png", 2, "--shot"},
      {"padtrace", "--frames=-1 a.pad", 2, "--frames"},
      {"module_smoke", "11", 2, "ROW"},
      {"module_smoke", "abc", 2, "ROW"},
      {"chartdump", "pack 0", 2, "DANCE"},
      {"pictool", "topic a.png b.tcb --type=9", 2, "--type"},
      {"packtool", "compress c in out", 2, "FORMAT"},
      {"mksprites", "--list l --out o --first 3 --last 2", 2, "--last"},
      {"savedump", "", 2, "--default"},
      {"spr_sheet", "-- pack bank 4", 2, "BANK_NUMBER"},
  };
  std::vector<std::string> paths = programs();
  for (const Case& c : k_cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    std::string path;
    for (const std::string& p : paths)
      if (name_of(p) == c.program) path = p;
    ASSERT_FALSE(path.empty());
    TestRun r = test_run_apart(path + " " + c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (!c.says) continue;
    EXPECT_EQ(test_lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

} // namespace
