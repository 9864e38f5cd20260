// The unlock rules: the play-count unlock's steps, its paired ids, the
// random dancer's groups and the rule engine's argument and course rules.
#include "data/unlock.h"

#include "data/savedata.h"
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <gtest/gtest.h>

#include <cstring> // memset

namespace {

class UnlockTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::memset(&SaveData, 0, sizeof SaveData);
    std::memset(&g_game_w, 0, sizeof g_game_w);
  }
  static bool new_bit(int id) { return (SaveData.HideNewFlag[(id - 1) / 32] >> ((id - 1) % 32)) & 1; }
  static bool doll(int d) { return (SaveData.HideDoll[d / 32] >> (d % 32)) & 1; }
  static int dolls() {
    int n = 0;
    for (int d = 0; d < 32; d++) n += doll(d);
    return n;
  }
};

} // namespace

TEST_F(UnlockTest, PlayCountSteps) {
  struct Case {
    u32 n, last_before;
    int id;          // the id that is set afterwards (0 none)
    u32 last_after;
  };
  static const Case k_cases[] = {
      {4, 0, 1, 4},    // the fourth song unlocks id 1
      {7, 4, 0, 4},    // three songs later nothing
      {8, 4, 2, 8},    // the eighth unlocks id 2
      {3, 8, 0, 8},    // a count below the mark changes nothing
      {180, 176, 45, 180},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.n);
    SaveData.nMusic = c.n;
    SaveData.nMusic_on_last_unlocked = c.last_before;
    u32 flags[3];
    std::memcpy(flags, SaveData.HideFlag, sizeof flags);
    unlock_by_play_count();
    if (c.id != 0) EXPECT_TRUE(unlock_is_set(c.id));
    else EXPECT_EQ(std::memcmp(flags, SaveData.HideFlag, sizeof flags), 0);
    EXPECT_EQ(SaveData.nMusic_on_last_unlocked, c.last_after);
  }
}

TEST_F(UnlockTest, PairedIdsSetNoNewBit) {
  SaveData.nMusic = 48;
  SaveData.nMusic_on_last_unlocked = 44;
  unlock_by_play_count();
  EXPECT_TRUE(unlock_is_set(12));
  EXPECT_TRUE(unlock_is_set(65));
  EXPECT_FALSE(new_bit(12));
  // Every third id (12 aside) brings a random dancer.
  EXPECT_EQ(dolls(), 0);
  SaveData.nMusic = 60;
  unlock_by_play_count();
  EXPECT_TRUE(unlock_is_set(15));
  EXPECT_TRUE(new_bit(15));
  EXPECT_EQ(dolls(), 1);
}

TEST_F(UnlockTest, RandomDancerGroups) {
  struct Case {
    int available, group;
  };
  // Fewer than eight: the first group, none at all included.
  static const Case k_cases[] = {{0, 0}, {1, 0}, {7, 0}, {8, 0}, {9, 4},
                                 {16, 8}, {17, 12}, {23, 12}, {24, 16}, {25, 20}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.available);
    EXPECT_EQ(unlock_dancer_group(c.available), c.group);
  }
  // With no dancer available the pick comes from the first group.
  ASSERT_EQ(unlock_dancer_random(), 1);
  int picked = -1;
  for (int d = 0; d < 26; d++)
    if (doll(d)) picked = d;
  EXPECT_TRUE(picked == 1 || picked == 4 || picked == 7 || picked == 10) << picked;
  EXPECT_TRUE((SaveData.HideNewDoll[0] >> picked) & 1);
}

TEST_F(UnlockTest, NoCandidateLeavesTheMark) {
  // 24 dancers available (all but 14 and 19): the group is empty.
  for (int d = 0; d < 26; d++)
    if (d != 14 && d != 19) SaveData.HideDoll[0] |= 1u << d;
  EXPECT_EQ(unlock_dancer_random(), 0);
  SaveData.nMusic = 200;
  SaveData.nMusic_on_last_unlocked = 190;
  unlock_by_play_count();
  EXPECT_EQ(SaveData.nMusic_on_last_unlocked, 190u);
}

TEST_F(UnlockTest, RuleEngine) {
  SaveData.nMusic = 300;
  unlock_rule_check(1);
  EXPECT_FALSE(unlock_is_set(46));
  unlock_rule_check(0);
  for (int id = 46; id <= 63; id++) EXPECT_TRUE(unlock_is_set(id)) << id;
  EXPECT_FALSE(unlock_is_set(44));

  // Rule 44: the first extra stage cleared on song 47.
  g_game_w.extra_fix = 1;
  g_game_w.music = 47;
  g_game_w.failed = 1;
  unlock_rule_check(0);
  EXPECT_FALSE(unlock_is_set(44));
  g_game_w.failed = 0;
  g_game_w.force_exit_flg = 1;
  unlock_rule_check(0);
  EXPECT_FALSE(unlock_is_set(44));
  g_game_w.force_exit_flg = 0;
  unlock_rule_check(0);
  EXPECT_TRUE(unlock_is_set(44));
  EXPECT_TRUE(new_bit(44));
}

TEST_F(UnlockTest, UnlockAll) {
  unlock_all();
  for (int id = 1; id <= 63; id++) EXPECT_TRUE(unlock_is_set(id)) << id;
  EXPECT_TRUE(unlock_is_set(64));
  EXPECT_TRUE(unlock_is_set(65));
  for (int d : {1, 2, 4, 5, 7, 8, 10, 11, 13, 15, 17, 18, 21, 22, 24, 25}) EXPECT_TRUE(doll(d)) << d;
  // Dancers 14 and 19 are not in the unlock-all list.
  EXPECT_FALSE(unlock_all_dancers_available());
}
