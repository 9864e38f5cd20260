// A whole game from power-on on a pad script, without memory cards: the
// game-mode and front-end states and scene codes the run prints ("SCENE
// mode 1>2 code 29 at N"), in order, and its pictures at the fields the case names,
// against the pictures kept in the case's folder. case.txt says
//
//   frames N                   fields to run
//   shot FIELD NAME            the picture at FIELD must match NAME.png
//   scene MACHINE STEP code C  the next change of the game-mode (mode) or
//                              front-end (fe) machine, in order
//
// Run with --rebaseline (or VORLANTE_REBASELINE=1) to write the pictures
// afresh for review; a failing picture is written beside the kept one as
// NAME.got.png.
#include "tests/support/test_dir.h" // the test's own folder
#include "tests/support/test_png.h" // test_png_read
#include "tests/support/test_run.h" // test_run

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Shot {
  int field;
  std::string name;
};



// The run's changes of the game-mode and front-end machines, in order,
// without their frame numbers.
std::vector<std::string> scenes(const std::string& out) {
  std::vector<std::string> got;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("SCENE mode ", 0) != 0 && line.rfind("SCENE fe ", 0) != 0) continue;
    got.push_back(line.substr(0, line.find(" at ")));
  }
  return got;
}

TEST(FlowScenario, AnArcadeGameOfTwoStagesFromPowerOnBackToTheAttractLoop) {
  const std::string dir = std::string(FLOW_CASES) + "/flow";
  std::ifstream in(dir + "/case.txt");
  ASSERT_TRUE(in.good());
  int frames = 0;
  std::vector<Shot> shots;
  std::vector<std::string> want;
  std::string line;
  while (std::getline(in, line)) {
    if (size_t h = line.find('#'); h != std::string::npos) line.resize(h);
    std::istringstream w(line);
    std::string key;
    if (!(w >> key)) continue;
    if (key == "frames") {
      w >> frames;
    } else if (key == "shot") {
      Shot s;
      w >> s.field >> s.name;
      shots.push_back(s);
    } else if (key == "scene") {
      std::string rest;
      std::getline(w, rest);
      want.push_back("SCENE" + rest);
    } else {
      ADD_FAILURE() << "unknown line " << line;
    }
  }
  fs::path work = test_dir();
  // Only the 150 fields before each shot are drawn: the two stages of play
  // between the menus and the last shot are drawn for nobody.
  std::string cmd = std::string(VORLANTE_BIN) + " --headless --gs-threads 4 --shot-lead 150 --frames " +
                    std::to_string(frames) +
                    " --card0 none --card1 none --pad1 script:" + dir + "/script.pad";
  for (const Shot& s : shots) cmd += " --shot " + std::to_string(s.field) + ":" + (work / (s.name + ".png")).string();
  TestRun r = test_run(cmd + " -- 0 0 0 0 240 2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(scenes(r.out), want);

  bool rebase = test_rebaseline();
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    std::string got = (work / (s.name + ".png")).string();
    std::string kept = dir + "/" + s.name + ".png";
    if (rebase) {
      fs::copy_file(got, kept, fs::copy_options::overwrite_existing);
      continue;
    }
    TestPicture a, b;
    ASSERT_TRUE(test_png_read(got, &a));
    ASSERT_TRUE(test_png_read(kept, &b)) << "no kept picture " << kept << " (run with --rebaseline)";
    if (test_png_differing(a, b) > a.w * a.h / 200) {
      fs::copy_file(got, dir + "/" + s.name + ".got.png", fs::copy_options::overwrite_existing);
      ADD_FAILURE() << "the picture at field " << s.field << " differs from " << kept;
    }
  }
  if (rebase) GTEST_SKIP() << "pictures written";
}

} // namespace
