// Mode-module screens as pictures: the information screen with its title
// card and page, the block game with a falling piece, the camera game's
// targets with the left one lit, and the frost camera game in play. Each is checked in bands of the
// colours it must show. The camera option screen follows its brightness;
// the solo camera game scores hand arrows with the hands alone; the
// behind camera game pulses snapshots for the perfect player's steps.
#include "tests/render/smoke_picture.h" // SmokePicture, test_png_read, test_dir
#include "tests/support/kept_picture.h"  // test_kept_picture
#include "tests/support/test_run.h"      // test_run

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Band {
  const char* name;
  int x0, y0, x1, y1;
  int r_min, r_max, g_min, g_max, b_min, b_max;
  int at_least; // pixels of that colour
};

int count(const SmokePicture& p, const Band& b) {
  int n = 0;
  for (int y = b.y0; y < b.y1; y++)
    for (int x = b.x0; x < b.x1; x++) {
      const unsigned char* c = p.at(x, y);
      n += c[0] >= b.r_min && c[0] <= b.r_max && c[1] >= b.g_min && c[1] <= b.g_max && c[2] >= b.b_min &&
           c[2] <= b.b_max;
    }
  return n;
}

// Runs module `row` with an optional pad script (and further options) and
// reads its shot.
bool shoot(int row, const char* script, int frames, int shot, const char* args, SmokePicture* p) {
  std::string path = test_dir() + "module_" + std::to_string(row) + ".png";
  std::string cmd = std::string(MODULE_SMOKE_BIN) + " " + std::to_string(row);
  if (script) cmd += std::string(" --script ") + MODULE_SCRIPTS + "/" + script;
  if (args) cmd += std::string(" ") + args;
  cmd += " --headless --frames " + std::to_string(frames) + " --shot " + std::to_string(shot) + ":" + path +
         " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0 && test_png_read(path, p);
}

TEST(ModuleSmoke, ScreensShowTheirArtInItsColours) {
  struct Case {
    const char* name;
    int row;
    const char* script;
    int frames, shot;
    std::vector<Band> bands;
    const char* args = nullptr;
  };
  const Case k_cases[] = {
      {"information: its card, figures and page", 0, nullptr, 300, 295,
       {{"the title card's white letters", 220, 30, 480, 70, 235, 255, 235, 255, 235, 255, 1800},
        {"the card's blue", 150, 20, 490, 84, 20, 110, 60, 160, 150, 255, 3000},
        {"the star, gold", 160, 28, 210, 76, 220, 255, 170, 230, 0, 110, 500},
        {"the page's heading in gold", 240, 212, 400, 232, 200, 255, 170, 230, 40, 150, 250},
        {"the page's lines in white", 50, 262, 590, 320, 200, 255, 200, 255, 200, 255, 900}}},
      {"block game: its well and pieces", 9, "block.pad", 430, 420,
       {{"the well's frame", 236, 92, 408, 100, 140, 200, 150, 210, 200, 255, 450},
        // The pieces follow the system's random numbers, which the game
        // flow draws from from power-on.
        {"the falling piece, orange", 244, 100, 400, 200, 200, 255, 100, 180, 0, 90, 150},
        {"the next piece, violet", 444, 300, 604, 370, 140, 230, 50, 140, 180, 255, 300},
        {"the well's dark inside", 244, 250, 400, 380, 0, 30, 0, 30, 0, 50, 15000}}},
      {"camera game: the held hand's target lit", 8, "camera.pad", 300, 295,
       {{"the lit left target", 80, 200, 220, 330, 200, 255, 160, 220, 40, 110, 5000},
        {"its hit message, gold", 90, 174, 210, 192, 200, 255, 170, 240, 40, 150, 150},
        {"the right target's blue ring", 420, 220, 560, 320, 60, 130, 170, 230, 220, 255, 200},
        {"the dark right target", 420, 200, 560, 330, 30, 60, 40, 70, 70, 110, 4000}}},
      // Through the song flow's screens to the stage; only the last fields
      // before the shot are drawn.
      {"frost game: the leaves' frost over the lanes inside the window frame, the player behind", 8, "camera_songs.pad", 1940, 1930,
       {{"the frost's pale leaf lines", 0, 60, 640, 200, 200, 255, 235, 255, 210, 255, 1000},
        {"the player's shirt through the wiped pane", 220, 260, 420, 420, 30, 90, 90, 140, 110, 170, 5000},
        {"the cover's frosted frame at the left edge", 0, 100, 20, 380, 140, 245, 170, 250, 205, 255, 3000}},
       "--camera-game frost --camera synth --shot-lead 60"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SmokePicture p;
    ASSERT_TRUE(shoot(c.row, c.script, c.frames, c.shot, c.args, &p));
    for (const Band& b : c.bands) {
      SCOPED_TRACE(b.name);
      EXPECT_GE(count(p, b), b.at_least);
    }
  }
}

// The camera option screen over the live picture, from the mini-game
// mode's select: the title and lines stand over the picture at every value,
// the picture brightens and darkens with the brightness, and opened again
// the camera runs at the value the save data kept, not the default.
TEST(ModuleSmoke, TheOptionScreenBrightensAndDarkensThePictureAndKeepsTheValue) {
  struct Shot {
    const char* name;
    int field;
  };
  static const Shot k_shots[] = {{"default", 385}, {"raised", 470}, {"lowered", 580}, {"reopened", 770}};
  std::string cmd = std::string(MODULE_SMOKE_BIN) + " --minigame --camera synth --script " + MODULE_SCRIPTS +
                    "/camera_option.pad --headless --frames 780 --shot-lead 12";
  for (const Shot& s : k_shots) cmd += " --shot " + std::to_string(s.field) + ":" + test_dir() + s.name + ".png";
  TestRun r = test_run(cmd + " 2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  double wall[4];
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(k_shots[i].name);
    SmokePicture p;
    ASSERT_TRUE(test_png_read(test_dir() + k_shots[i].name + ".png", &p));
    // The wall at the right edge, where the player never reaches.
    long sum = 0, n = 0;
    for (int y = 300; y < 440; y++)
      for (int x = 560; x < 636; x++, n++) sum += p.at(x, y)[0] + p.at(x, y)[1] + p.at(x, y)[2];
    wall[i] = static_cast<double>(sum) / (3.0 * static_cast<double>(n));
    EXPECT_GE(count(p, {"the orange title", 36, 16, 260, 38, 200, 255, 100, 190, 0, 90, 300}), 300);
    EXPECT_GE(count(p, {"the white lines", 60, 40, 230, 90, 235, 255, 235, 255, 235, 255, 300}), 300);
  }
  EXPECT_GT(wall[1], wall[0] + 30) << "raised";
  EXPECT_LT(wall[2], wall[0] - 30) << "lowered";
  EXPECT_NEAR(wall[3], wall[2], 8) << "the kept value, not the default";
}

// Through the song flow's screens to a solo stage, the pads press no hand
// button: the synthetic player strikes each hand target on its beat, and
// the play logic judges the hand arrows hit (levels 1-5, not the miss 6).
// The hand lanes show the module's pictures (targets with the hand on
// them, arrows in the hands' colours, a burst) and the left hand's word
// in the play's own lettering; the frame is kept in mg_camera/.
TEST(ModuleSmoke, TheSoloGameScoresHandArrowsWithTheHandsAlone) {
  std::string path = test_dir() + "solo.png";
  TestRun r = test_run(std::string(MODULE_SMOKE_BIN) + " 8 --camera-game solo --camera synth:" + MODULE_SCRIPTS +
                       "/camera_solo.txt --script " + MODULE_SCRIPTS +
                       "/camera_songs.pad --headless --frames 1670 --shot 1610:" + path + " --shot-lead 4 2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  for (int hand = 0; hand < 2; hand++) {
    SCOPED_TRACE(hand);
    // The levels the console heard for this hand, in order.
    const std::string said = "mg_camera: hand " + std::to_string(hand) + " judged ";
    std::string levels;
    for (size_t at = r.out.find(said); at != std::string::npos; at = r.out.find(said, at + 1))
      levels += r.out[at + said.size()];
    EXPECT_FALSE(levels.empty()) << r.out;
    EXPECT_EQ(levels.find_first_not_of("12345"), std::string::npos) << "hit every time: " << levels;
  }
  SmokePicture p;
  ASSERT_TRUE(test_png_read(path, &p));
  const Band k_bands[] = {
      {"a left-hand arrow, pink", 40, 120, 180, 380, 220, 255, 60, 120, 130, 190, 600},
      {"a right-hand arrow, blue", 460, 120, 600, 448, 60, 120, 170, 230, 220, 255, 600},
      {"the hand targets' dark discs", 40, 20, 600, 140, 25, 60, 35, 70, 70, 110, 3000},
      {"the hand on the left target", 60, 40, 150, 120, 235, 255, 190, 230, 150, 195, 150},
      {"the hand on the right target", 490, 40, 590, 120, 235, 255, 190, 230, 150, 195, 150},
      {"the left hand's word in gold letters", 20, 150, 200, 192, 240, 255, 160, 255, 20, 190, 600},
  };
  for (const Band& b : k_bands) {
    SCOPED_TRACE(b.name);
    EXPECT_GE(count(p, b), b.at_least);
  }
  test_kept_picture(std::string(MODULE_SCRIPTS) + "/mg_camera", "solo", p.rgba, p.w, p.h);
}

// The behind game with its effect turned on at the option select, the
// stage played by the perfect player: every step it is judged in the two
// best levels pulses a snapshot of the camera picture, seen under the
// second step's word as the raised arm's striped copy; the frame is kept
// in mg_camera/.
TEST(ModuleSmoke, TheBehindGamePulsesASnapshotForEachStepJudgedInTheTwoBestLevels) {
  std::string path = test_dir() + "behind.png";
  TestRun r = test_run(std::string(MODULE_SMOKE_BIN) + " 8 --camera-game behind --camera synth --perfect --script " +
                       MODULE_SCRIPTS + "/camera_behind.pad --headless --frames 1712 --shot 1710:" + path +
                       " --shot-lead 60 2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string said = "mg_camera: player 0 judged ";
  int words = 0;
  for (size_t at = r.out.find(said); at != std::string::npos; at = r.out.find(said, at + 1), words++) {
    std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    SCOPED_TRACE(line);
    char level = line[said.size()];
    EXPECT_TRUE(level == '1' || level == '2') << "the perfect player";
    EXPECT_NE(line.find(", a snapshot pulse"), std::string::npos);
  }
  EXPECT_GE(words, 2) << r.out;
  SmokePicture p;
  ASSERT_TRUE(test_png_read(path, &p));
  test_kept_picture(std::string(MODULE_SCRIPTS) + "/mg_camera", "behind", p.rgba, p.w, p.h);
}

} // namespace
