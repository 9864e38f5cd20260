// Whole-program runs of the host binary: what it prints, its exit status,
// and that two runs on the same inputs print the same lines.
#include "tests/support/run_command.h" // run_command

#include <gtest/gtest.h>

#include <cstdio> // fopen
#include <string>
#include <vector>

namespace {

// Every run goes without memory cards (never the user's own); runs that end
// their run answer the boot's no-card question.
CommandRun run(const std::string& args) {
  return run_command(std::string(VORLANTE_BIN) + " --card0 none --card1 none " + args + " 2>/dev/null");
}

const std::string k_continue = std::string(" --pad1 script:") + SCRIPTS + "/card_continue.pad ";

const char* const k_banner =
    "KMB VORLANTE:start\n"
    "  lang:0\n"
    "  aspe:0\n"
    "  play:1\n"
    "  to_i:60\n"
    "  to_g:240\n";

} // namespace

TEST(Scenario, FrameLimitedRunPrintsTheBannerAndTheValues) {
  CommandRun r = run("--headless --frames 300 -- 0 0 1 0 240");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind(k_banner, 0), 0u) << r.out;
}

TEST(Scenario, EndScreenRequestEndsTheRunWithItsReason) {
  struct Case {
    const char* name;
    std::string args;
    const char* why;  // the check's lines
    const char* tail; // the exit path's lines
    int status;
  };
  static const Case k_cases[] = {
      {"attract only", "--headless --end-run-at 240" + k_continue + "-- 0 0 1 0 240",
       "WHY:attract complete\n--set reason:ATTRACT_COMPLETE(1)\n", "KMB VORLANTE:end\n  reason:1\n", 1},
      {"playable", "--headless --end-run-at 240" + k_continue + "-- 0 0 0 0 240",
       "WHY:playable complete\n--set reason:PLAYABLE_COMPLETE(4)\n", "KMB VORLANTE:end\n  reason:4\n", 4},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    CommandRun r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    size_t why = r.out.find(c.why);
    EXPECT_NE(why, std::string::npos) << r.out;
    std::string tail = c.tail;
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
    EXPECT_LT(why, r.out.size() - tail.size()) << "the check ends the run before the exit path";
  }
}

TEST(Scenario, TwoRunsOnTheSameInputsPrintTheSameLines) {
  CommandRun a = run("--headless --end-run-at 200 --seed 7" + k_continue + "-- 1 1 0 30 120");
  CommandRun b = run("--headless --end-run-at 200 --seed 7" + k_continue + "-- 1 1 0 30 120");
  EXPECT_EQ(a.status, 4);
  EXPECT_EQ(a.out, b.out);
}

TEST(Scenario, PowerOnLocatesTheModesAndReadsTheResidentFilesInOrder) {
  CommandRun r = run("--headless --frames 300 -- 0 0 1 0 240");
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> want;
  for (int n = 0; n <= 10; n++) {
    char line[40];
    std::snprintf(line, sizeof line, "\\DAZ70418\\DATA%02d.BIN;1:", n);
    want.push_back(line);
  }
  for (const char* addr : {"00720000", "00721800", "00728000", "0072c000", "0084c000", "0084c800", "008c0800",
                           "00a18800", "00be4800", "00c6d800"})
    want.push_back(std::string("  addr:") + addr + "\n");
  size_t at = 0;
  for (const std::string& w : want) {
    size_t found = r.out.find(w, at);
    ASSERT_NE(found, std::string::npos) << w << " after " << at << " in\n" << r.out;
    at = found + w.size();
  }
}

TEST(Scenario, BadOptionsAreRefusedClearly) {
  EXPECT_EQ(run("--frames many").status, 2);
  EXPECT_EQ(run("--clock sideways").status, 2);
  EXPECT_EQ(run("--no-such-option").status, 2);
  CommandRun help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--frames N"), std::string::npos);
}

TEST(Scenario, HeadlessRunsWriteTheShotsAskedFor) {
  std::string dir = testing::TempDir() + "vorlante_shots";
  std::string one = testing::TempDir() + "vorlante_shot_20.png";
  std::remove(one.c_str());
  CommandRun r = run("--headless --frames 20 --shot 20:" + one + " --shots-every 10:" + dir + " -- 0 0 1 0 240");
  EXPECT_EQ(r.status, 0);
  for (const std::string& path : {one, dir + "/000010.png", dir + "/000020.png"}) {
    SCOPED_TRACE(path);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
  }
}
