// playsim: its values refused, a perfect stage by the auto-player, a
// stage nobody steps, and the play screen's pictures of a stage, on the
// built disc.
//
// The pictures are compared with baselines kept beside this file (frames/)
// with a tolerance; a picture that differs is written beside its baseline
// as NAME.got.png. Run the test with --rebaseline (or VORLANTE_REBASELINE=1)
// to write the pictures of a run as the new baselines, for review.
#include "tests/support/test_dir.h" // the shots' folder
#include "tests/support/test_png.h" // test_png_read
#include "tests/support/test_run.h" // test_run_apart, test_lines

#include <gtest/gtest.h>

#include <cstdio>     // snprintf
#include <cstdlib>    // abs, atoi
#include <filesystem> // the baselines
#include <string>

namespace {

// Large primitives are drawn on four threads: the same pictures, sooner.
TestRun playsim(const std::string& args) {
  return test_run_apart(std::string(PLAYSIM_PATH) + " --gs-threads 4 " + args);
}

// Runs that look only at the trace draw no pixel.
TestRun playsim_trace(const std::string& args) { return playsim("--no-pictures " + args); }

TEST(Playsim, WrongValues) {
  struct Case {
    const char* args;
    const char* says; // in the one line on stderr
  };
  static const Case k_cases[] = {
      {"--song 0", "--song"},          {"--song=128", "--song"},
      {"--auto=fast", "--auto"},       {"--style triple", "--style"},
      {"--difficulty", "--difficulty"}, {"--disc=/nonexistent/disc", "no disc folder"},
      {"--shots-every 0:x", "--shots-every"}, {"--shots-every=30", "--shots-every"},
      {"--colours=pink", "--colours"},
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
  TestRun r = playsim_trace("--song=1 --auto=perfect --difficulty expert");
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
  TestRun r = playsim_trace("--song=1 --auto=perfect --result");
  ASSERT_EQ(r.status, 0) << r.err;
  size_t at = r.out.find("result screen done after ");
  ASSERT_NE(at, std::string::npos) << r.out.substr(r.out.size() > 800 ? r.out.size() - 800 : 0);
  int frames = std::atoi(r.out.c_str() + at + 25);
  EXPECT_GE(frames, 965);
  EXPECT_LT(frames, 1100);
}

TEST(Playsim, NobodySteps) {
  TestRun r = playsim_trace("--song 1");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("grade 7, dance points -400, gauge 0, failed\n"), std::string::npos)
      << r.out.substr(r.out.size() > 800 ? r.out.size() - 800 : 0);
  EXPECT_NE(r.out.find("   4  -2 |"), std::string::npos) << "the frame step reports the failure";
}

// A screen point (origin at the centre) of a picture.
const unsigned char* at(const TestPicture& p, int x, int y) { return p.at(x + 320, y + 224); }
int brightness(const unsigned char* c) { return c[0] + c[1] + c[2]; }

TEST(Playsim, ShotsShowTheLanesArrowsAndJudgements) {
  namespace fs = std::filesystem;
  std::string dir = test_dir() + "shots";
  TestRun r = playsim("--song=1 --auto=perfect --difficulty expert --colours note --frames 1800 --shots-every 30:" +
                      dir);
  ASSERT_EQ(r.status, 1) << r.err; // stopped by the frame limit before the stage ended
  struct Shot {
    const char* name;
    int field;
    bool background; // the song's background has faded in
  };
  // Arrows scrolling in, the stage at full pace, a freeze held to its end.
  static const Shot k_shots[] = {{"arrows", 450, false}, {"play", 1200, true}, {"freeze", 1470, true}};
  bool rebase = test_rebaseline();
  for (const Shot& s : k_shots) {
    SCOPED_TRACE(s.name);
    char file[32];
    std::snprintf(file, sizeof file, "/%06d.png", s.field);
    TestPicture got;
    ASSERT_TRUE(test_png_read(dir + file, &got)) << dir + file;
    std::string base = std::string(PLAYSIM_FRAMES) + "/" + s.name + ".png";
    if (rebase) {
      fs::copy_file(dir + file, base, fs::copy_options::overwrite_existing);
      continue;
    }
    // The step zone's target of lane 0 shows, grey, over the black ground.
    const unsigned char* zone = at(got, -304 + 32, -178 + 8);
    EXPECT_GT(brightness(zone), 3 * 60);
    EXPECT_LT(std::abs(zone[0] - zone[2]), 40) << "grey";
    // Right of the lanes: black in the count-in, then the song's background
    // (its clips or its picture).
    if (s.background)
      EXPECT_GT(brightness(at(got, 0, 200)), 0) << "the background right of the lanes";
    else
      EXPECT_EQ(brightness(at(got, 0, 200)), 0) << "nothing right of the lanes before the song";
    TestPicture want;
    ASSERT_TRUE(test_png_read(base, &want)) << "no baseline " << base << " (run with --rebaseline)";
    long n = test_png_differing(got, want);
    if (n > got.w * got.h / 200) fs::copy_file(dir + file, std::string(PLAYSIM_FRAMES) + "/" + s.name + ".got.png",
                                               fs::copy_options::overwrite_existing);
    EXPECT_LE(n, got.w * got.h / 200) << "the picture at field " << s.field << " differs from " << base;
  }
  if (rebase) GTEST_SKIP() << "baselines written";
}

} // namespace
