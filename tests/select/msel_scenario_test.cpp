// The music select on the built disc, driven by a pad script: the wheel
// scrolls one entry and then by a held direction, the sort order changes
// to the title order with its folders, a folder is closed and opened
// again, a song is taken from it, the difficulty steps down, the preview
// plays, and the song is decided. The run must print the previews it
// started and the decided song and kind; its frames at rest and in the
// middle of a move must match the pictures kept in scenario/ within a
// tolerance. Run with --rebaseline (or VORLANTE_REBASELINE=1) to write the
// pictures of this run as the new ones; a failing run writes the picture
// it got beside the kept one as NAME.got.png.
#include "tests/support/test_baseline.h" // test_rebaseline, test_png_differing
#include "tests/support/test_dir.h"      // the test's own folder
#include "tests/support/test_png.h"      // test_png_read
#include "tests/support/test_run.h"      // test_run

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The script's fields (they count from the program's start; the select is
// entered near field 237 and takes input from 306) and the end of the run.
constexpr int SHOT_MOVE = 320, SHOT_REST = 350, SHOT_FOLDER = 560, SHOT_DECIDED = 735;
constexpr int SCRIPT_FRAMES = 820;
// Thunder Alley, the first song of the T folder, on HEAVY.
const char* const DECIDED_LINE = "decided song 22 kind 3";

struct Shot {
  int field;
  const char* name;
};



TEST(MselScenario, AScriptedVisitScrollsSortsOpensAFolderChoosesAndDecides) {
  const Shot k_shots[] = {
      {SHOT_REST, "rest"},
      {SHOT_MOVE, "move"},
      {SHOT_FOLDER, "folder"},
      {SHOT_DECIDED, "decided"},
  };
  std::string dir = test_dir();
  std::string cmd = std::string(MSEL_SMOKE_BIN) + " --script " + MSEL_CASES + "/visit.pad --headless --frames " +
                    std::to_string(SCRIPT_FRAMES);
  for (const Shot& s : k_shots) cmd += " --shot " + std::to_string(s.field) + ":" + dir + s.name + ".png";
  TestRun r = test_run(cmd);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(DECIDED_LINE), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("preview 0x056e0030"), std::string::npos) << r.out;
  // The sort order changed to the title order, whose T folder closed (two
  // songs fewer) and opened again.
  EXPECT_NE(r.out.find("sort 2, 17 entries"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("sort 2, 19 entries, cursor on 22"), std::string::npos) << r.out;
  bool rebase = test_rebaseline();
  for (const Shot& s : k_shots) {
    SCOPED_TRACE(s.name);
    std::string got = dir + s.name + ".png";
    std::string kept = std::string(MSEL_CASES) + "/" + s.name + ".png";
    if (rebase) {
      fs::copy_file(got, kept, fs::copy_options::overwrite_existing);
      continue;
    }
    TestPicture a, b;
    ASSERT_TRUE(test_png_read(got, &a));
    ASSERT_TRUE(test_png_read(kept, &b)) << "no picture " << kept << " (run with --rebaseline)";
    long n = test_png_differing(a, b);
    if (n > a.w * a.h / 200) fs::copy_file(got, std::string(MSEL_CASES) + "/" + s.name + ".got.png",
                                           fs::copy_options::overwrite_existing);
    EXPECT_LE(n, a.w * a.h / 200) << "the picture at field " << s.field << " differs from " << kept;
  }
  if (rebase) GTEST_SKIP() << "pictures written";
}

} // namespace
