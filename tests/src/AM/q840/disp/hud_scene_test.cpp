// The HUD's and the result screens' scenes as the game draws them: each
// scene is run headless by hud_scene and the picture of a chosen field is
// compared, with a tolerance, with the one kept in hud_scenes/. Run with
// --rebaseline (or VORLANTE_REBASELINE=1) to write the pictures a run makes
// as the kept ones, for review; a picture that differs is written beside
// the kept one as NAME.got.png.
#include "tests/support/test_dir.h" // the test's own folder
#include "tests/support/test_png.h" // test_png_read, test_png_differing, test_rebaseline

#include <gtest/gtest.h>

#include <cstdlib> // system
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Pixels that are not near black: a scene that drew nothing would pass a
// comparison with a blank picture.
int colours(const TestPicture& p) {
  int lit = 0;
  for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
    if (p.rgba[i] > 60 || p.rgba[i + 1] > 60 || p.rgba[i + 2] > 60) lit++;
  return lit;
}

TEST(HudScene, EachSceneLooksAsKept) {
  struct Case {
    const char* scene;
    int field;
  };
  static const Case k_cases[] = {
      {"count_in", 44},  // shutters opening, the frame sliding in, READY
      {"play", 6},       // two players: gauges (one in danger), scores, labels, icons
      {"course", 6},     // a course with lives: the battery and the course panels
      {"cleared", 80},   // the cleared picture revealed over the closed shutters
      {"failed", 12},    // the failed picture zooming in, shutters closing
      {"extra_failed", 30}, // the door shut, the play time
      {"result", 140},   // the stage result: grades, table, score counting up
      {"course_result", 240}, // the course result: points and the ring filling
  };
  bool rebase = test_rebaseline();
  const std::string dir = SPR_PACK_DIR;
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.scene);
    std::string got = test_dir() + c.scene + ".png";
    std::string cmd = std::string(HUD_SCENE_BIN) + " --headless --frames " + std::to_string(c.field + 2) +
                      " --shot " + std::to_string(c.field) + ":" + got + " -- " + dir + "/sprite_pack.pack " + dir +
                      "/tex_bank3.pack " + c.scene + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    TestPicture a;
    ASSERT_TRUE(test_png_read(got, &a));
    EXPECT_GT(colours(a), 2000) << "the scene drew its pictures";
    std::string kept = std::string(HUD_SCENES) + "/" + c.scene + ".png";
    if (rebase) {
      fs::copy_file(got, kept, fs::copy_options::overwrite_existing);
      continue;
    }
    TestPicture b;
    ASSERT_TRUE(test_png_read(kept, &b)) << "no kept picture " << kept << " (run with --rebaseline)";
    long n = test_png_differing(a, b);
    EXPECT_LE(n, a.w * a.h / 200) << "the picture differs from " << kept;
    if (n > a.w * a.h / 200) {
      std::error_code ec;
      fs::copy_file(got, std::string(HUD_SCENES) + "/" + c.scene + ".got.png", fs::copy_options::overwrite_existing,
                    ec);
    }
  }
  if (rebase) GTEST_SKIP() << "pictures written";
}

} // namespace
