// The music select on the built disc, driven by pad scripts: in one visit
// the wheel scrolls one entry and then by a held direction, the sort order
// changes to the title order with its folders, a folder is closed and
// opened again, a song is taken from it, the difficulty steps down, the
// preview plays, and the song is decided; in another the roulette spins,
// slows, stops and its song is decided; in a third the edit data opens its
// list of songs with edits and library banks, an edit name is chosen and
// the card prompt asks whether to load a bank; in a fourth a second player
// joins with START on port 2; in a fifth the course list previews its
// stages and an order course's editing opens its stage menu and option
// window. Each run must print what it did
// (previews, list changes, the decided song and kind) and its frames (at
// rest, in the middle of a move, spinning) must match the pictures kept in
// scenario/ within a tolerance. Run with --rebaseline (or VORLANTE_REBASELINE=1) to write the
// pictures of this run as the new ones; a failing run writes the picture
// it got beside the kept one as NAME.got.png.
#include "tests/support/test_dir.h"      // the test's own folder
#include "tests/support/test_png.h"      // test_png_read, test_png_differing, test_rebaseline
#include "tests/support/test_run.h"      // test_run

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Shot {
  int field; // fields count from the program's start; the select is entered
             // near field 237 and takes input from 306
  const char* name;
};

struct Case {
  const char* name;
  const char* script;  // in scenario/, port 1
  const char* script2; // port 2, or null
  const char* args;
  int frames;
  std::vector<Shot> shots;
  std::vector<const char*> lines; // the run must print each
};

const Case k_cases[] = {
    {"a visit: scroll, hold, sort, close and open a folder, step down, decide", "visit.pad", nullptr, "", 820,
     {{320, "move"}, {350, "rest"}, {560, "folder"}, {735, "decided"}},
     {"preview 0x056e0030",
      // The title order, whose T folder closes (two songs fewer) and opens again.
      "sort 2, 18 entries", "sort 2, 20 entries, cursor on 22",
      // Thunder Alley, the T folder's first song, on HEAVY.
      "decided song 22 kind 3"}},
    {"the roulette: left from the first entry, spin, slow, stop, decide", "roulette.pad", nullptr, "--song 0", 880,
     {{380, "spin"}, {750, "stopped"}},
     {"cursor on 199", "preview 0x056e0011",
      // Without 199 the list is one shorter: the target row now holds the edit data.
      "sort 1, 38 entries, cursor on 195", "decided song 35 kind 2"}},
    {"the edit data: open the list of songs with edits, choose an edit, ask the card for bank 1", "edit.pad",
     nullptr, "--song 0 --edits", 482,
     {{345, "edit"}, {395, "names"}, {480, "prompt"}},
     {"cursor on 195", "sort 1, 7 entries, cursor on 9", "sort 1, 7 entries, cursor on 194"}},
    {"the courses with lives: the list previews a course's stages; an order course's editing opens the stage menu "
     "and the option window",
     "course.pad", nullptr, "--course 1", 800,
     {{420, "course_list"}, {715, "order_menu"}, {790, "order_options"}},
     {"cursor on 1", "cursor on 15"}},
    {"a late join: START on port 2, the second cursor slides in, then the decision", "join1.pad", "join2.pad", "",
     560,
     {{355, "joining"}, {420, "joined"}},
     // The joining player takes the default difficulty of a cleared save data: BEGINNER.
     {"decided song 1 kind 2", "second player joined, kind 7"}},
};

TEST(MselScenario, ScriptedVisitsShowTheirFramesAndDecideTheirSong) {
  bool rebase = test_rebaseline();
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::string dir = test_dir();
    std::string cmd = std::string(MSEL_SMOKE_BIN) + " " + c.args + " --script " + MSEL_CASES + "/" + c.script +
                      " --headless --frames " + std::to_string(c.frames);
    if (c.script2) cmd += std::string(" --script2 ") + MSEL_CASES + "/" + c.script2;
    for (const Shot& s : c.shots) cmd += " --shot " + std::to_string(s.field) + ":" + dir + s.name + ".png";
    TestRun r = test_run(cmd);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const char* line : c.lines) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    for (const Shot& s : c.shots) {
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
      if (n > a.w * a.h / 200)
        fs::copy_file(got, std::string(MSEL_CASES) + "/" + s.name + ".got.png", fs::copy_options::overwrite_existing);
      EXPECT_LE(n, a.w * a.h / 200) << "the picture at field " << s.field << " differs from " << kept;
    }
  }
  if (rebase) GTEST_SKIP() << "pictures written";
}

} // namespace
