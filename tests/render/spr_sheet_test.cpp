// The sprite sheets as the display shows them: every sprite of the
// resident pack and of each texture bank, loaded through the registry and
// drawn through its texture slot, covers its grid cell with its own
// colours; none is blank and none is a single colour.
#include "tests/support/test_dir.h" // the test's own folder
#include "tests/support/test_png.h" // test_png_read

#include <gtest/gtest.h>

#include <cstdlib> // system
#include <set>
#include <string>
#include <vector>

namespace {

struct Shot : TestPicture {
  unsigned rgb(int x, int y) const {
    const unsigned char* p = at(x, y);
    return p[0] | p[1] << 8 | p[2] << 16;
  }
};

bool take_shot(const std::string& args, const std::string& path, Shot* s) {
  std::string cmd = std::string(SPR_SHEET_BIN) + " --headless --frames 6 --shot 4:" + path + " -- " + args;
  return std::system(cmd.c_str()) == 0 && test_png_read(path, s);
}

// The grid the sheet program lays out for n sprites.
void grid_of(int n, int* cols, int* rows) {
  *cols = 1;
  while (*cols * (*cols * 448 / 640) < n) ++*cols;
  *rows = (n + *cols - 1) / *cols;
}

TEST(SpriteSheet, EverySpriteShowsItsPictureInItsCell) {
  struct Case {
    const char* name;
    const char* args;
    int first, count;
  };
  const std::string dir = SPR_PACK_DIR;
  const std::string pack = dir + "/sprite_pack.pack";
  const Case k_cases[] = {
      {"resident sprite pack", "", 0, 39},
      {"texture bank 1", "tex_bank1.pack 1", 39, 12},
      {"texture bank 2", "tex_bank2.pack 2", 39, 13},
      {"texture bank 3", "tex_bank3.pack 3", 39, 122},
  };
  const std::set<unsigned> checker = {0x302424u, 0x403434u};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::string args = pack;
    if (*c.args) args += " " + dir + "/" + c.args;
    Shot s;
    ASSERT_TRUE(take_shot(args, test_dir() + "spr_sheet_" + std::to_string(c.first) + ".png", &s));
    int cols, rows;
    grid_of(c.count, &cols, &rows);
    int cw = 640 / cols, ch = 448 / rows;
    for (int i = 0; i < c.count; i++) {
      SCOPED_TRACE(c.first + i);
      std::set<unsigned> colours;
      int covered = 0;
      for (int y = (i / cols) * ch + 2; y < (i / cols + 1) * ch - 2; y++)
        for (int x = (i % cols) * cw + 2; x < (i % cols + 1) * cw - 2; x++) {
          unsigned v = s.rgb(x, y);
          if (!checker.count(v)) {
            covered++;
            colours.insert(v);
          }
        }
      EXPECT_GT(covered, 0);
      // The black filler is one colour by design; every other picture has
      // more (a glyph sheet drawn opaque shows its ink and its shadow).
      if (c.first + i != 17) {
        EXPECT_GE(colours.size(), 2u);
      }
    }
  }
}

} // namespace
