// The mini-game mode as the mode menu enters it, on pad scripts and the
// synthetic camera: the select screen's steps and the games it runs, in
// order, from what the run prints, and its pictures at a few fields against
// the copies kept in minigame/ (only the fields just before them are drawn).
//
//   with the camera: the two mode icons; the camera option screen and
//   back; the carousel of the camera games' icons; the frost camera
//   game's screen and back to the carousel with it in front; the coconut
//   game's rules, the zoom on the live picture, the game played by hand (the
//   basket swept left, then far right) and the card save; the block game
//   played by hand (the piece moved and turned) and the card save; the
//   camera pulled out at the carousel, its warning, and CIRCLE back to the
//   mode select; CROSS leaves the mode.
//   without a camera: the camera list refused (the screen stays at the mode
//   select); the run for one pad, its count before the start, and the eat
//   game for two, the second controller starting it.
//
// Run with VORLANTE_REBASELINE=1 to write the pictures afresh for review; a
// failing picture is written beside the kept one as NAME.got.png.
#include "tests/support/kept_picture.h" // test_kept_picture
#include "tests/support/test_dir.h"     // the test's own folder
#include "tests/support/test_png.h"     // test_png_read
#include "tests/support/test_run.h" // test_run

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Shot {
  int field;
  const char* name;
};

// The lines of `out` that begin with one of `prefixes`, each up to " at "
// (the field it happened on).
std::vector<std::string> trace(const std::string& out, const std::vector<std::string>& prefixes) {
  std::vector<std::string> got;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line))
    for (const std::string& p : prefixes)
      if (line.rfind(p, 0) == 0) {
        got.push_back(line.substr(0, line.find(" at ")));
        break;
      }
  return got;
}

// Where the hands left the coconut game's basket, move after move.
std::vector<int> basket_places(const std::string& out) {
  std::vector<int> got;
  std::istringstream in(out);
  const std::string said = "mg_coco: a hand moves the basket to ";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(said, 0) == 0) got.push_back(std::stoi(line.substr(said.size())));
  return got;
}

struct Case {
  const char* name;
  const char* args; // scripts and camera, from minigame/
  int frames;
  std::vector<Shot> shots;
  std::vector<std::string> want; // the steps, rows, hand moves and the mode's end, in order
  bool by_hand;                  // the basket is swept left, then far right
};

void run_case(const Case& c) {
  SCOPED_TRACE(c.name);
  const std::string dir = std::string(MODULE_SCRIPTS) + "/minigame";
  fs::path work = test_dir();
  std::string args = c.args;
  for (size_t at; (at = args.find("@/")) != std::string::npos;) args.replace(at, 1, dir);
  std::string cmd = std::string(MODULE_SMOKE_BIN) + " --minigame --headless --shot-lead 20 --frames " +
                    std::to_string(c.frames) + " " + args;
  for (const Shot& s : c.shots)
    cmd += " --shot " + std::to_string(s.field) + ":" + (work / (std::string(s.name) + ".png")).string();
  TestRun r = test_run(cmd + " 2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(trace(r.out, {"SCENE mgsel ", "mgsel: ", "mg_block: ", "module_smoke: "}), c.want) << r.out;
  std::vector<int> basket = basket_places(r.out);
  if (c.by_hand) {
    ASSERT_FALSE(basket.empty()) << r.out;
    EXPECT_LT(basket.front(), 0);
    EXPECT_LT(*std::min_element(basket.begin(), basket.end()), -20);
    EXPECT_GE(basket.back(), 100);
  } else {
    EXPECT_TRUE(basket.empty());
  }
  EXPECT_EQ(r.out.find("ovl: "), std::string::npos) << r.out;

  for (const Shot& s : c.shots) {
    TestPicture got;
    ASSERT_TRUE(test_png_read((work / (std::string(s.name) + ".png")).string(), &got)) << s.name;
    test_kept_picture(dir, s.name, got.rgba, got.w, got.h);
  }
}

// The select screen's steps, as the console hears them.
std::vector<std::string> steps(std::initializer_list<const char*> s) {
  std::vector<std::string> out;
  for (const char* t : s) out.push_back(t[0] == 'S' ? std::string(t) + " code 57" : std::string(t));
  return out;
}

TEST(MinigameScenario, TheModeRunsItsGamesAndComesBack) {
  // Fields of the shots: the mode starts 211 fields after power-on.
  const Case k_cases[] = {
      {"with the camera", "--camera synth:@/camera.txt --script @/camera.pad", 1700,
       {{300, "modes"}, {381, "option"}, {800, "carousel"}, {876, "rules"}, {951, "zoom"}, {1171, "coconut"},
        {1450, "block"}, {1601, "warning"}},
       steps({"SCENE mgsel 0>1", "SCENE mgsel 1>2", "SCENE mgsel 2>3", "SCENE mgsel 3>5", "SCENE mgsel 5>6",
              "SCENE mgsel 6>7", "mgsel: row 9, started on port 0", "SCENE mgsel 7>8", "SCENE mgsel 8>0",
              "SCENE mgsel 0>1", "SCENE mgsel 1>2", "SCENE mgsel 2>3", "SCENE mgsel 3>4", "SCENE mgsel 4>5",
              "SCENE mgsel 5>6", "SCENE mgsel 6>7", "mgsel: row 1, started on port 0", "SCENE mgsel 7>8",
              "SCENE mgsel 8>0", "SCENE mgsel 0>1", "SCENE mgsel 1>2", "SCENE mgsel 2>4", "SCENE mgsel 4>5",
              "SCENE mgsel 5>6", "SCENE mgsel 6>7", "mgsel: row 3, started on port 0", "SCENE mgsel 7>8",
              "SCENE mgsel 8>0", "SCENE mgsel 0>1", "SCENE mgsel 1>2", "SCENE mgsel 2>4", "SCENE mgsel 4>5",
              "SCENE mgsel 5>6", "SCENE mgsel 6>7", "mgsel: row 0, started on port 0",
              "mg_block: a hand moves the piece to column 2, turn 0", "mg_block: a hand moves the piece to column 1, turn 0",
              "mg_block: a hand moves the piece to column 1, turn 1", "mg_block: a hand moves the piece to column 1, turn 2",
              "SCENE mgsel 7>8", "SCENE mgsel 8>0", "SCENE mgsel 0>1", "SCENE mgsel 1>2", "SCENE mgsel 2>4",
              "SCENE mgsel 4>9", "SCENE mgsel 9>3", "SCENE mgsel 3>5", "module_smoke: mini-game mode left"}),
       true},
      {"without a camera", "--camera none --script @/pads.pad --script2 @/pads2.pad", 1420,
       {{545, "countdown"}, {741, "run"}, {1156, "eat"}},
       steps({"SCENE mgsel 0>1", "SCENE mgsel 1>2", "SCENE mgsel 2>3", "SCENE mgsel 3>4", "SCENE mgsel 4>5",
              "SCENE mgsel 5>6", "SCENE mgsel 6>7", "mgsel: row 5, started on port 0", "SCENE mgsel 7>8",
              "SCENE mgsel 8>0", "SCENE mgsel 0>1", "SCENE mgsel 1>2", "SCENE mgsel 2>4", "SCENE mgsel 4>5",
              "SCENE mgsel 5>6", "SCENE mgsel 6>7", "mgsel: row 8, started on port 1", "SCENE mgsel 7>8",
              "SCENE mgsel 8>0", "SCENE mgsel 0>1", "SCENE mgsel 1>2", "SCENE mgsel 2>4", "SCENE mgsel 4>3",
              "SCENE mgsel 3>5", "module_smoke: mini-game mode left"}),
       false},
  };
  for (const Case& c : k_cases) run_case(c);
  if (test_rebaseline()) GTEST_SKIP() << "pictures written";
}

} // namespace
