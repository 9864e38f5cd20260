// Whole runs from power-on on a pad script, without memory cards: the
// game-mode and front-end states and scene codes the run prints ("SCENE
// mode 1>2 code 29 at N"), in order, and its pictures at the fields the case names,
// against the pictures kept in the case's folder. case.txt says
//
//   frames N                   fields to run
//   camera SCRIPT              the synthetic player before the camera,
//                              moved by SCRIPT (default: no camera)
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



// The run's changes of the machines named in `want` (the game-mode and
// front-end machines, and others a case names), in order, without their
// frame numbers.
std::vector<std::string> scenes(const std::string& out, const std::vector<std::string>& want) {
  std::vector<std::string> names = {"SCENE mode ", "SCENE fe "};
  for (const std::string& w : want) names.push_back(w.substr(0, w.find(' ', 6) + 1));
  std::vector<std::string> got;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    bool named = false;
    for (const std::string& n : names) named = named || line.rfind(n, 0) == 0;
    if (named) got.push_back(line.substr(0, line.find(" at ")));
  }
  return got;
}

// Runs the case in folder `name` and checks its scenes and pictures.
void run_case(const std::string& name) {
  const std::string dir = std::string(FLOW_CASES) + "/" + name;
  std::ifstream in(dir + "/case.txt");
  ASSERT_TRUE(in.good());
  int frames = 0;
  std::vector<Shot> shots;
  std::vector<std::string> want;
  std::string camera = "none";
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
    } else if (key == "camera") {
      std::string script;
      w >> script;
      camera = "synth:" + dir + "/" + script;
    } else {
      ADD_FAILURE() << "unknown line " << line;
    }
  }
  fs::path work = test_dir();
  // Only the 150 fields before each shot are drawn: the two stages of play
  // between the menus and the last shot are drawn for nobody.
  std::string cmd = std::string(VORLANTE_BIN) + " --headless --gs-threads 4 --shot-lead 150 --frames " +
                    std::to_string(frames) + " --camera " + camera +
                    " --card0 none --card1 none --pad1 script:" + dir + "/script.pad";
  for (const Shot& s : shots) cmd += " --shot " + std::to_string(s.field) + ":" + (work / (s.name + ".png")).string();
  TestRun r = test_run(cmd + " -- 0 0 0 0 240 2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(scenes(r.out, want), want);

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

TEST(FlowScenario, AnArcadeGameOfTwoStagesFromPowerOnBackToTheAttractLoop) { run_case("flow"); }

// The attract loop with the synthetic player before the camera: its play
// demonstration shows the camera picture behind the lanes, and goes on
// without it once the camera is unplugged.
TEST(FlowScenario, TheAttractLoopsPlayDemonstrationShowsTheCameraPicture) { run_case("attract_camera"); }

// The training mode through the mode menu's entry: its menu, a run of one
// bar after the lead-in bar, the result's pop-up and MENU, and CROSS out of
// the mode back to the mode menu.
TEST(FlowScenario, TrainingFromTheModeMenuOneRunAndBack) { run_case("training"); }

} // namespace
