// The music select's edit names from a fake edit library holding edits of
// two songs: nothing without a loaded library, the song's names for the
// main player's edit style, names from the card cut to their 12 bytes and
// 30 records, and the lookup of a song decision selecting the first edit.
#include "select/msel_edit.h"

#include "data/minfo.h"              // music_info
#include "select/msel.h"             // msel_work
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <gtest/gtest.h>

#include <cstring> // memset, memcpy, strlen
#include <string>

namespace {

constexpr u16 SONG_A = 21, SONG_B = 40, SONG_FLOOD = 77;
std::string g_selected;
int g_list_style = -1;

// Song A: two single edits and one double; song B: one single edit; the
// flood song: 40 names of 12 letters each with no terminator.
int fake_list(u16 verm, int style, u8 (*out)[MSEL_EDIT_NAME_BYTES], int capacity) {
  g_list_style = style;
  const char* a_single[] = {"MY STEPS", "HARD ONE"};
  const char* a_double[] = {"BOTH PADS"};
  const char* b_single[] = {"SLOW DANCE"};
  const char* const* names = nullptr;
  int n = 0;
  if (verm == SONG_A) names = style == 2 ? a_double : a_single, n = style == 2 ? 1 : 2;
  if (verm == SONG_B && style != 2) names = b_single, n = 1;
  if (verm == SONG_FLOOD) {
    for (int i = 0; i < capacity; i++) std::memset(out[i], 'A' + i % 26, MSEL_EDIT_NAME_BYTES);
    return 40;
  }
  for (int i = 0; i < n && i < capacity; i++) std::memcpy(out[i], names[i], std::strlen(names[i]) + 1);
  return n;
}
int fake_select(const u8* name) {
  g_selected = reinterpret_cast<const char*>(name);
  return g_selected.empty() ? 0 : 1;
}

class MselEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&g_game_w, 0, sizeof g_game_w);
    g_game_w.player[0].select = 2;
    g_game_w.player[0].mode.style = 1;
    MselEditLib lib{};
    lib.edit_play_list = fake_list;
    lib.edit_play_select = fake_select;
    msel_edit_lib_set(lib);
    g_selected = "(none)";
    g_list_style = -1;
  }
  void TearDown() override { msel_edit_lib_reset(); }
  std::string name(int i) { return reinterpret_cast<const char*>(msel_edit_names[i]); }
};

TEST_F(MselEdit, NamesForTheSongAndStyle) {
  struct Case {
    const char* label;
    bool loaded;
    u16 song;
    int style; // the player's play style
    int count;
    const char* first;
  };
  static const Case k_cases[] = {
      {"no library loaded", false, SONG_A, 1, 0, ""},
      {"song A single", true, SONG_A, 1, 2, "MY STEPS"},
      {"song A versus reads the single edits", true, SONG_A, 5, 2, "MY STEPS"},
      {"song A double", true, SONG_A, 2, 1, "BOTH PADS"},
      {"song B single", true, SONG_B, 1, 1, "SLOW DANCE"},
      {"song B double has none", true, SONG_B, 2, 0, ""},
      {"a song without edits", true, 3, 1, 0, ""},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.label);
    std::memset(msel_edit_names, 0x55, sizeof msel_edit_names);
    g_game_w.lib_loaded = c.loaded;
    EXPECT_EQ(msel_edit_names_load(c.song, msel_edit_style(c.style)), c.count);
    EXPECT_EQ(name(0), c.first);
    EXPECT_EQ(msel_edit_names[c.count][0], 0) << "the list ends";
  }
}

TEST_F(MselEdit, CardNamesStayInTheirRecords) {
  g_game_w.lib_loaded = 1;
  EXPECT_EQ(msel_edit_names_load(SONG_FLOOD, 0), MSEL_EDIT_NAMES);
  for (int i = 0; i < MSEL_EDIT_NAMES; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(name(i), std::string(11, static_cast<char>('A' + i % 26)));
  }
}

TEST_F(MselEdit, ADecisionSelectsTheFirstEditOfTheMainPlayer) {
  music_info song{};
  song.verm_num = SONG_A;
  g_game_w.mip = &song;
  g_game_w.lib_loaded = 1;
  static msel_work w;
  w = msel_work{};
  msel_edit_lookup(&w);
  EXPECT_EQ(g_selected, "MY STEPS");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_game_w.edit_name)), "MY STEPS");
  // Double: the double edit; no library: an empty name, nothing found.
  g_game_w.player[0].mode.style = 2;
  msel_edit_lookup(&w);
  EXPECT_EQ(g_list_style, 2);
  EXPECT_EQ(g_selected, "BOTH PADS");
  g_game_w.lib_loaded = 0;
  msel_edit_lookup(&w);
  EXPECT_EQ(g_selected, "");
  EXPECT_EQ(g_game_w.edit_name[0], 0);
}

} // namespace
