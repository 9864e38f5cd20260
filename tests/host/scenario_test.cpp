// Whole-program runs of the host binary: what it prints, its exit status,
// that two runs on the same inputs print the same lines, and the runs it
// refuses or ends because an output failed.
#include "tests/host/program_run.h"

#include <gtest/gtest.h>

#include <cstdio>     // fopen
#include <filesystem> // the test's folders
#include <fstream>
#include <string>
#include <vector>

namespace {

ProgramRun run(const std::string& args) { return program_run(std::string(VORLANTE_BIN) + " " + args); }

const char* const k_banner =
    "KMB VORLANTE:start\n"
    "  lang:0\n"
    "  aspe:0\n"
    "  play:1\n"
    "  to_i:60\n"
    "  to_g:240\n";

} // namespace

TEST(Scenario, FrameLimitedRunPrintsTheBannerAndTheValues) {
  ProgramRun r = run("--headless --frames 300 -- 0 0 1 0 240");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind(k_banner, 0), 0u) << r.out;
}

TEST(Scenario, EndScreenRequestEndsTheRunWithItsReason) {
  struct Case {
    const char* name;
    const char* args;
    const char* why;  // the check's lines
    const char* tail; // the exit path's lines
    int status;
  };
  static const Case k_cases[] = {
      {"attract only", "--headless --end-run-at 240 -- 0 0 1 0 240",
       "WHY:attract complete\n--set reason:ATTRACT_COMPLETE(1)\n", "KMB VORLANTE:end\n  reason:1\n", 1},
      {"playable", "--headless --end-run-at 240 -- 0 0 0 0 240",
       "WHY:playable complete\n--set reason:PLAYABLE_COMPLETE(4)\n", "KMB VORLANTE:end\n  reason:4\n", 4},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    ProgramRun r = run(c.args);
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
  ProgramRun a = run("--headless --end-run-at 200 --seed 7 -- 1 1 0 30 120");
  ProgramRun b = run("--headless --end-run-at 200 --seed 7 -- 1 1 0 30 120");
  EXPECT_EQ(a.status, 4);
  EXPECT_EQ(a.out, b.out);
}

TEST(Scenario, PowerOnLocatesTheModesAndReadsTheResidentFilesInOrder) {
  ProgramRun r = run("--headless --frames 300 -- 0 0 1 0 240");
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
  ProgramRun help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--frames N"), std::string::npos);
}

TEST(Scenario, HeadlessRunsWriteTheShotsAskedFor) {
  TempFolder tmp;
  std::string dir = tmp / "shots";
  std::string one = tmp / "shot_20.png";
  ProgramRun r = run("--headless --frames 20 --shot 20:" + one + " --shots-every 10:" + dir + " -- 0 0 1 0 240");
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

// What would leave the game waiting for ever, or reading values it does not
// know, stops the run before the game starts: one line and a failing status.
TEST(Scenario, RunsThatCannotStartAreRefusedInOneLine) {
  TempFolder tmp;
  std::filesystem::create_directories(tmp / "empty");
  std::filesystem::create_directories(tmp / "no_pack/DAZ70418");
  std::ofstream(tmp / "no_pack/DAZ70418/SD.BIN") << "bank";
  std::filesystem::create_directories(tmp / "pack_folder/DAZ70418/filedata.bin");
  std::filesystem::create_directories(tmp / "script_folder");
  struct Case {
    const char* name;
    std::string args;
    const char* says;
  };
  const Case k_cases[] = {
      {"language not a number", "-- abc", "launcher argument 1 (language)"},
      {"values out of range", "-- 9 9 9", "launcher argument 1 (language)"},
      {"aspect", "-- 0 2", "launcher argument 2 (aspect)"},
      {"play mode", "-- 0 0 9", "launcher argument 3 (play mode)"},
      {"negative time-out", "-- 0 0 1 -1", "launcher argument 4"},
      {"time-out past 16 bits", "-- 0 0 1 0 65536", "launcher argument 5"},
      {"too many values", "-- 0 0 1 0 240 0 0 0 0", "at most 8"},
      {"missing disc", "--disc " + (tmp / "none"), "no disc folder"},
      {"empty disc", "--disc " + (tmp / "empty"), "is empty"},
      {"disc without the pack", "--disc " + (tmp / "no_pack"), "has no data pack"},
      {"a folder for the pack", "--disc " + (tmp / "pack_folder"), "has no data pack"},
      {"a folder for a pad script", "--pad1 script:" + (tmp / "script_folder"), "cannot read the pad script"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    ProgramRun r = run("--headless --frames 60 " + c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "") << "the game started";
    EXPECT_EQ(program_run_lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  ProgramRun ok = run("--headless --frames 1 -- 5 1 1 65535 65535 65535 65535 65535");
  EXPECT_EQ(ok.status, 0) << ok.err;
}

// A picture that cannot be written ends the run with a failing status;
// --frames 0 runs no field and --end-run-at 0 asks at once.
TEST(Scenario, FrameCountsMeanWhatTheySayAndFailedShotsFail) {
  TempFolder tmp;
  ProgramRun shot = run("--headless --frames 30 --shot 5:" + (tmp / "none/shot.png") + " -- 0 0 1");
  EXPECT_EQ(shot.status, 1);
  EXPECT_NE(shot.err.find("shot not written"), std::string::npos) << shot.err;
  std::ofstream(tmp / "file") << "a file where the folder should be";
  ProgramRun every = run("--headless --frames 30 --shots-every 10:" + (tmp / "file/dir") + " -- 0 0 1");
  EXPECT_EQ(every.status, 1);
  EXPECT_NE(every.err.find("shot not written"), std::string::npos) << every.err;

  ProgramRun none = run("--headless --frames 0 -- 0 0 1");
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "") << "no field runs";
  ProgramRun end = run("--headless --frames 3000 --end-run-at 0 -- 0 0 1");
  EXPECT_EQ(end.status, 1) << end.err;
  EXPECT_NE(end.out.find("WHY:attract complete\n"), std::string::npos) << end.out;
}

// Without a sound device the only complaint is the program's own line.
TEST(Scenario, AMissingSoundDeviceIsOneLine) {
  ProgramRun r = run("--headless --audio sdl --frames 1 -- 0 0 1");
  if (r.status == 0) GTEST_SKIP() << "this machine has a sound device";
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(program_run_lines(r.err), 1) << r.err;
  EXPECT_EQ(r.err.rfind("vorlante: SDL audio: ", 0), 0u) << r.err;
}
