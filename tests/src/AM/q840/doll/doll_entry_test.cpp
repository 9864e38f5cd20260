// The character table and the entries: the sorted list of available
// characters, random picks within a group (and the mend of a group with
// none), the typical entry of the players' choices and the guests, and the
// dancer system's binding.
#include "src/AM/q840/doll/doll_int.h"

#include "core/util.h"               // rand_reset
#include "data/savedata.h"           // SaveData
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Enters characters into the dancer slots and checks what lands in the shared control record,
// mostly read through chr. SetUp runs before each test and rebuilds the state they share: save
// data and game work zeroed, the random numbers restarted, the starting characters made available,
// then the system bound in play mode 0. A test then sets availability bits, options or the
// players' choices, makes its entries and compares the slots. A set bit in SaveData.HideDoll means
// that the character may be picked, not that it is hidden.
class DollEntry : public testing::Test {
 protected:
  void SetUp() override {
    SaveData = {};
    g_game_w = {};
    rand_reset();
    // This adds its bits to the saved word, so SaveData has to be zeroed first; otherwise
    // characters unlocked by an earlier test would stay available.
    ps2dancerInitHide();
    ps2dancerInit(DANCER_DATA_ADDR, 0);
  }
  int chr(int pid) { return doll_ctrl()->chr_id[pid]; }
};

TEST_F(DollEntry, TheStartingCharactersAreTheFirstCostumes) {
  EXPECT_EQ(SaveData.HideDoll[0], 1u << 0 | 1u << 3 | 1u << 6 | 1u << 9 | 1u << 12 | 1u << 16 | 1u << 20 | 1u << 23);
  SaveData.HideDoll[0] |= 1u << 30; // bits that are set stay set
  ps2dancerInitHide();
  EXPECT_TRUE(SaveData.HideDoll[0] >> 30 & 1);
}

TEST_F(DollEntry, TheListHoldsTheGroupsAvailableCharactersSortedByName) {
  struct Case {
    const char* name;
    // Two values are markers and not bit sets: 0 asks for the starting characters and 0xFFFFFFFF
    // for an empty word.
    u32 hide;
    int mode;
    std::vector<int> ids;
  };
  static const Case k_cases[] = {
      {"start, all", 0, 0, {3, 12, 9, 16, 20, 0, 6, 23}}, // BAZ1 JUNO1 NELL1 OKKO1 PIM1 RIKO1 TOMO1 VEGA1
      {"start, group 1", 0, 1, {3, 9, 0, 6}},
      {"start, group 2", 0, 2, {12, 16, 20, 23}},
      {"all unlocked, group 1", 0x3FFFFFF, 1, {3, 4, 5, 9, 10, 11, 0, 1, 2, 6, 7, 8}},
      {"none", 0xFFFFFFFF, 0, {}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // 0: the characters available from the start.
    SaveData.HideDoll[0] = c.hide == 0xFFFFFFFF ? 0 : c.hide;
    if (c.hide == 0) ps2dancerInitHide();
    doll_list l;
    ps2dancerGetDollList(&l, c.mode);
    // Ends the test on a wrong count, because the loop below runs to l.n and would index ids past
    // its end.
    ASSERT_EQ(l.n, static_cast<int>(c.ids.size()));
    for (int i = 0; i < l.n; i++) EXPECT_EQ(l.id[i], c.ids[static_cast<size_t>(i)]) << i;
  }
  // Every name is a word in capitals and the costume's digit.
  for (int c = 0; c < DOLL_CHARAS; c++) {
    std::string n = ps2dancerGetName(c);
    EXPECT_TRUE(n.size() >= 2 && n.size() <= 8 && std::isdigit(static_cast<unsigned char>(n.back()))) << n;
  }
}

TEST_F(DollEntry, RandomPicksStayInTheirGroupAndAvoidHeldCharacters) {
  for (int round = 0; round < 40; round++) {
    ps2dancerResetEntry();
    ps2dancerEntry(0, CHARA_RANDOM_1);
    ps2dancerEntry(1, CHARA_RANDOM_2);
    ps2dancerEntry(2, CHARA_RANDOM);
    EXPECT_TRUE(SaveData.HideDoll[0] >> chr(0) & 1);
    EXPECT_LT(chr(0), CHARA_GROUP2_FIRST);
    EXPECT_GE(chr(1), CHARA_GROUP2_FIRST);
    // CHARA_RANDOM draws from both groups, so it can hit either held character; of the eight
    // available ones, six are still free.
    EXPECT_NE(chr(2), chr(0));
    EXPECT_NE(chr(2), chr(1));
    EXPECT_EQ(ps2dancerGetEntryNum(), 3);
  }
  // Only one character of group 1 available and already held: after the
  // failed picks the pick is taken, a duplicate.
  SaveData.HideDoll[0] = 1u << 3 | 1u << 12;
  ps2dancerResetEntry();
  ps2dancerEntry(0, 3);
  ps2dancerEntry(1, CHARA_RANDOM_1);
  EXPECT_EQ(chr(1), 3);
}

TEST_F(DollEntry, AGroupWithNoAvailableCharacterEntersItsFirst) {
  struct Case {
    int request, expect;
  };
  static const Case k_cases[] = {{CHARA_RANDOM, 0}, {CHARA_RANDOM_1, 0}, {CHARA_RANDOM_2, 12}};
  SaveData.HideDoll[0] = 0;
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.request);
    ps2dancerResetEntry();
    ps2dancerEntry(0, c.request);
    EXPECT_EQ(chr(0), c.expect);
  }
}

TEST_F(DollEntry, EntriesOutsideTheCharactersChangeNothing) {
  ps2dancerEntry(0, 5);
  for (int bad : {CHARA_NONE, -1, 30, 127}) {
    ps2dancerEntry(0, bad);
    ps2dancerEntry2(0, bad, 1);
    EXPECT_EQ(chr(0), 5) << bad;
  }
  ps2dancerEntry(3, 1); // no fourth slot
  EXPECT_EQ(ps2dancerGetEntryNum(), 1);
  ps2dancerResetEntry();
  EXPECT_EQ(ps2dancerGetEntryNum(), 0);
}

TEST_F(DollEntry, TheMotionSetFollowsThePlayMode) {
  struct Case {
    int playmode, chara;
    std::set<int> sets;
  };
  static const Case k_cases[] = {
      {0, 0, {1, 3}}, {1, 0, {1}}, {1, 7, {2}}, {2, 13, {5}}, {2, 24, {5, 6}}, {3, 24, {0}}, {4, 7, {0}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(std::to_string(c.playmode) + "/" + std::to_string(c.chara));
    ps2dancerInit(DANCER_DATA_ADDR, c.playmode);
    // Some cases allow two sets, so the entry is repeated to sample the choice; no pick may fall
    // outside the allowed sets, but both need not turn up.
    for (int i = 0; i < 30; i++) {
      ps2dancerEntry(0, c.chara);
      EXPECT_TRUE(c.sets.count(doll_ctrl()->mot_id[0])) << int(doll_ctrl()->mot_id[0]);
    }
  }
}

TEST_F(DollEntry, TheTypicalEntryTakesPlayersThenGuests) {
  struct Case {
    const char* name;
    u8 style1, style2;
    int guests;
    int expect[3];
  };
  // The filled slots are players plus guests: styles 1 and 2 count as playing, 0 and 7 do not.
  // Styles 0 and 2 with one guest give 1 + 1 = 2 slots, which hold dancer_id 0 and 1 although only
  // the second player plays.
  static const Case k_cases[] = {
      {"two players", 1, 1, 0, {4, 13, CHARA_NONE}},
      {"one player and two guests", 1, 0, 2, {4, 13, 22}},
      {"one player and one guest", 0, 2, 1, {4, 13, CHARA_NONE}},
      {"no player, no guest", 0, 7, 0, {CHARA_NONE, CHARA_NONE, CHARA_NONE}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_game_w.player[0].mode.style = c.style1;
    g_game_w.player[1].mode.style = c.style2;
    g_game_w.dancer_id[0] = 4;
    g_game_w.dancer_id[1] = 13;
    g_game_w.dancer_id[2] = 22;
    SaveData.Option.DollGuestNum = static_cast<u8>(c.guests);
    ps2dancerInit(DANCER_DATA_ADDR, 0);
    typical_entry();
    for (int p = 0; p < 3; p++) EXPECT_EQ(chr(p), c.expect[p]) << p;
  }
}

TEST_F(DollEntry, TheBindingResetsTheSystemAndMarksItsDataUntrusted) {
  SaveData.Option.BgBright = 11;
  SaveData.Option.BgEffect = 1;
  ps2dancerEntry(0, 1);
  // The address is rounded up to 16 bytes: base + 3 becomes base + 16, where the data starts, and
  // the return value is the first address after the data.
  EXPECT_EQ(ps2dancerInit(DANCER_DATA_ADDR + 3, 2), DANCER_DATA_ADDR + 16 + DANCER_DATA_BYTES);
  const DANCER_CTRL_W_& c = *doll_ctrl();
  EXPECT_EQ(doll_data_addr(), DANCER_DATA_ADDR + 16);
  EXPECT_EQ(c.base_bri, 80);
  EXPECT_EQ(c.floor, 1);
  EXPECT_EQ(c.toon, 1);
  EXPECT_EQ(c.playmode, 2);
  // Makes the next load read everything again instead of keeping buffers filled before the
  // binding.
  EXPECT_EQ(c.data_buf_broken, 1);
  EXPECT_EQ(ps2dancerGetEntryNum(), 0);
}

} // namespace
