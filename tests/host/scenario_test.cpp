// Whole-program runs of the host binary: what it prints, its exit status,
// that two runs on the same inputs print the same lines, the pictures it
// writes, what a pad script does, and the runs it refuses or ends because
// an output failed.
#include "tests/support/test_dir.h" // the test's own folder
#include "tests/support/test_png.h" // test_png_read
#include "tests/support/test_run.h" // test_run, test_run_apart

#include <gtest/gtest.h>

#include <cstdio>     // snprintf
#include <filesystem> // the test's folders
#include <fstream>
#include <string>
#include <vector>

namespace {

typedef TestRun RunResult;

// Every run goes without memory cards (never the user's own); runs that end
// their run answer the boot's no-card question (k_continue).
const std::string k_no_cards = " --card0 none --card1 none ";
RunResult run(const std::string& args) {
  return test_run(std::string(VORLANTE_BIN) + k_no_cards + args + " 2>/dev/null");
}
RunResult run_apart(const std::string& args) { return test_run_apart(std::string(VORLANTE_BIN) + k_no_cards + args); }

const std::string k_continue = std::string(" --pad1 script:") + CARD_CONTINUE_SCRIPT + " ";

// Pixels of a picture that are not black, inside and outside a box.
struct Lit {
  int inside, outside;
};
Lit lit(const TestPicture& p, int x0, int y0, int x1, int y1) {
  Lit n{0, 0};
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      const unsigned char* c = p.at(x, y);
      if (!(c[0] | c[1] | c[2])) continue;
      (x >= x0 && x < x1 && y >= y0 && y < y1 ? n.inside : n.outside)++;
    }
  return n;
}

const char* const k_banner =
    "KMB VORLANTE:start\n"
    "  lang:0\n"
    "  aspe:0\n"
    "  play:1\n"
    "  to_i:60\n"
    "  to_g:240\n";

} // namespace

TEST(Scenario, FrameLimitedRunPrintsTheBannerAndTheValues) {
  RunResult r = run("--headless --frames 300 -- 0 0 1 0 240");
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
    RunResult r = run(c.args);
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
  RunResult a = run("--headless --end-run-at 200 --seed 7" + k_continue + "-- 1 1 0 30 120");
  RunResult b = run("--headless --end-run-at 200 --seed 7" + k_continue + "-- 1 1 0 30 120");
  EXPECT_EQ(a.status, 4);
  EXPECT_EQ(a.out, b.out);
}

TEST(Scenario, PowerOnLocatesTheModesAndReadsTheResidentFilesInOrder) {
  RunResult r = run("--headless --frames 300 -- 0 0 1 0 240");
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
  RunResult help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--frames N"), std::string::npos);
}

// The disc wait draws the loading ring from its 60th frame on, below right
// of the centre on a black screen: a shot before it is black, a shot after
// it shows the ring and nothing else, and the same field shot twice (once
// by --shot, once by --shots-every) is the same picture.
TEST(Scenario, HeadlessRunsWriteTheShotsAskedFor) {
  std::string dir = test_dir() + "shots";
  std::string one = test_dir() + "shot_100.png";
  RunResult r = run("--headless --frames 100 --shot 100:" + one + " --shots-every 50:" + dir + " -- 0 0 1 0 240");
  EXPECT_EQ(r.status, 0);
  struct Case {
    std::string path;
    bool ring;
  };
  const Case k_cases[] = {{dir + "/000050.png", false}, {dir + "/000100.png", true}, {one, true}};
  std::vector<TestPicture> pics;
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.path);
    TestPicture p;
    ASSERT_TRUE(test_png_read(c.path, &p));
    ASSERT_EQ(p.w, 640);
    ASSERT_EQ(p.h, 448);
    Lit n = lit(p, 560, 370, 640, 440); // the ring: centre 596, 404
    EXPECT_EQ(n.outside, 0);
    if (c.ring)
      EXPECT_GT(n.inside, 1000);
    else
      EXPECT_EQ(n.inside, 0);
    pics.push_back(p);
  }
  EXPECT_EQ(pics[1].rgba, pics[2].rgba);
}

// The pad script's presses reach the game's pad service on their fields
// (the ctest padtrace_start reads them there); no built scene reacts to
// them yet, so a run on the script starts as every run does and prints the
// lines of a run without one.
TEST(Scenario, APadScriptRunsAlongsideTheGame) {
  RunResult bare = run("--headless --frames 300 -- 0 0 1 0 240");
  RunResult scripted = run(std::string("--headless --frames 300 --pad1 script:") + PAD_SCRIPT + " -- 0 0 1 0 240");
  EXPECT_EQ(scripted.status, 0);
  EXPECT_EQ(scripted.out.rfind(k_banner, 0), 0u) << scripted.out;
  EXPECT_EQ(scripted.out, bare.out);
}

TEST(Scenario, ASoundFileThatCannotBeWrittenEndsTheRunWithOneLine) {
  // Its standard error alone.
  RunResult r = test_run(std::string(VORLANTE_BIN) +
                         " --headless --frames 300 --audio wav:/dev/full -- 0 0 1 0 240 2>&1 >/dev/null");
  EXPECT_EQ(r.status, 74);
  EXPECT_EQ(r.out, "host: cannot write the sound to \"/dev/full\"; the run ends\n");
}

// What would leave the game waiting for ever, or reading values it does not
// know, stops the run before the game starts: one line and a failing status.
TEST(Scenario, RunsThatCannotStartAreRefusedInOneLine) {
  const std::string tmp = test_dir();
  std::filesystem::create_directories(tmp + "empty");
  std::filesystem::create_directories(tmp + "no_pack/DAZ70418");
  std::ofstream(tmp + "no_pack/DAZ70418/SD.BIN") << "bank";
  std::filesystem::create_directories(tmp + "pack_folder/DAZ70418/filedata.bin");
  std::filesystem::create_directories(tmp + "script_folder");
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
      {"missing disc", "--disc " + (tmp + "none"), "no disc folder"},
      {"empty disc", "--disc " + (tmp + "empty"), "is empty"},
      {"disc without the pack", "--disc " + (tmp + "no_pack"), "has no data pack"},
      {"a folder for the pack", "--disc " + (tmp + "pack_folder"), "has no data pack"},
      {"a folder for a pad script", "--pad1 script:" + (tmp + "script_folder"), "cannot read the pad script"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    TestRun r = run_apart("--headless --frames 60 " + c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "") << "the game started";
    EXPECT_EQ(test_lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  TestRun ok = run_apart("--headless --frames 1 -- 5 1 1 65535 65535 65535 65535 65535");
  EXPECT_EQ(ok.status, 0) << ok.err;
}

// A picture that cannot be written ends the run with the status of a failed
// output;
// --frames 0 runs no field and --end-run-at 0 asks at once.
TEST(Scenario, FrameCountsMeanWhatTheySayAndFailedShotsFail) {
  const std::string tmp = test_dir();
  TestRun shot = run_apart("--headless --frames 30 --shot 5:" + (tmp + "none/shot.png") + " -- 0 0 1");
  EXPECT_EQ(shot.status, 74);
  EXPECT_NE(shot.err.find("shot not written"), std::string::npos) << shot.err;
  std::ofstream(tmp + "file") << "a file where the folder should be";
  TestRun every = run_apart("--headless --frames 30 --shots-every 10:" + (tmp + "file/dir") + " -- 0 0 1");
  EXPECT_EQ(every.status, 74);
  EXPECT_NE(every.err.find("shot not written"), std::string::npos) << every.err;

  TestRun none = run_apart("--headless --frames 0 -- 0 0 1");
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "") << "no field runs";
  TestRun end = run_apart("--headless --frames 3000 --end-run-at 0" + k_continue + "-- 0 0 1");
  EXPECT_EQ(end.status, 1) << end.err;
  EXPECT_NE(end.out.find("WHY:attract complete\n"), std::string::npos) << end.out;
}

// Without a sound device the only complaint is the program's own line.
TEST(Scenario, AMissingSoundDeviceIsOneLine) {
  TestRun r = run_apart("--headless --audio sdl --frames 1 -- 0 0 1");
  if (r.status == 0) GTEST_SKIP() << "this machine has a sound device";
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(test_lines(r.err), 1) << r.err;
  EXPECT_EQ(r.err.rfind("vorlante: SDL audio: ", 0), 0u) << r.err;
}
