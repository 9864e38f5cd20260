// The character table: the first costume of each character is available
// from the start, and marking them leaves every other bit as it was.
#include "src/AM/q840/doll/doll.h"
#include "src/AM/q840/doll/doll_chara.h"

#include "data/savedata.h"

#include <gtest/gtest.h>

#include <cstring> // strlen

namespace {

TEST(DollChara, StartingCharactersBecomeAvailable) {
  struct Case {
    const char* name;
    u32 before0, before1, after0;
  };
  const u32 firsts = 1u << 0 | 1u << 3 | 1u << 6 | 1u << 9 | 1u << 12 | 1u << 16 | 1u << 20 | 1u << 23;
  static const Case k_cases[] = {
      {"from nothing", 0, 0, firsts},
      {"other bits stay", 0x80000002u, 0x5u, firsts | 0x80000002u},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SaveData.HideDoll[0] = c.before0;
    SaveData.HideDoll[1] = c.before1;
    ps2dancerInitHide();
    EXPECT_EQ(SaveData.HideDoll[0], c.after0);
    EXPECT_EQ(SaveData.HideDoll[1], c.before1);
  }
  // Each name is a short word in capitals and its costume digit.
  for (const DollInfo& d : dancer_info) {
    size_t n = std::strlen(d.name);
    EXPECT_GE(n, 2u);
    EXPECT_LE(n, 8u);
    EXPECT_TRUE(d.name[n - 1] >= '1' && d.name[n - 1] <= '4') << d.name;
  }
}

} // namespace
