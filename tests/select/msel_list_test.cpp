// The song list: the four sort orders, each ending with the edit data, the
// title order's folders, the roulette's inserted candidates, folder open and close with the wheel
// kept on its entry, left from the first entry, and the bounds of the
// lists.
#include "tests/select/msel_fixture.h"

#include "data/popular.h" // popular_add

namespace {

constexpr u32 CAT7 = 0x2000000, CAT6 = 0x4000000, CAT3 = 0x8000000, CAT2 = 0x20, CAT1 = 0x40;
constexpr u32 ROULETTE = 0xA0; // a roulette candidate: 0x80 with 0x20

TEST_F(MselList, EachSortOrderListsTheSongsInItsOrder) {
  struct Case {
    const char* name;
    int mode;
    std::vector<TestSong> songs;
    std::vector<int> pops; // choices of songs 1..6
    std::vector<int> want;
  };
  const Case k_cases[] = {
      {"categories high to low, equal keys by dance number, random, roulette and edit data last", 1,
       {{1, 0, 150}, {2, 0, 120}, {3, CAT7, 150}, {4, CAT2, 200}, {5, CAT6, 90}, {6, CAT3, 180}, {7, CAT1, 100}},
       {},
       {3, 5, 1, 2, 6, 4, 7, MSEL_RANDOM_SONG, MSEL_ROULETTE, MSEL_EDIT_DATA}},
      {"lowest top tempo first; no random entry, no roulette", 3,
       {{1, 0, 150}, {2, 0, 120}, {3, CAT7, 150}, {4, CAT2, 200}, {5, CAT6, 90}, {6, CAT3, 180}},
       {},
       {5, 2, 1, 3, 6, 4, MSEL_EDIT_DATA}},
      {"most chosen first, ties by dance number", 4,
       {{1, 0, 150}, {2, 0, 120}, {3, 0, 150}, {4, 0, 200}},
       {2, 5, 0, 5},
       {2, 4, 1, 3, MSEL_EDIT_DATA}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::vector<TestSong> songs = c.songs;
    for (int n = 0; n < MSEL_SONGS; n++) g_game_w.music_table[n] = 2;
    for (const TestSong& s : songs) {
      music_info* p = minfo_get_by_dance(s.dance);
      p->special = s.special;
      p->bpm_max = static_cast<u16>(s.bpm);
      g_game_w.music_table[s.dance] = 1;
    }
    g_game_w.music_table[MSEL_RANDOM_SONG] = 1;
    for (size_t i = 0; i < c.pops.size(); i++) popular_add(static_cast<int>(i) + 1, c.pops[i]);
    g_game_w.music_select_mode = static_cast<s8>(c.mode);
    msel_build_list(work_.get());
    EXPECT_EQ(list(), c.want);
    TearDown();
  }
}

TEST_F(MselList, TheTitleOrderFoldsRunsOfFirstLettersIntoFolders) {
  use_songs({{1, 0, 150}, {2, 0, 150}, {3, 0, 150}, {4, 0, 150}, {5, 0, 150}, {6, 0, 150}});
  // Titles whose first letters run A, A, B, #, B (lower case), C.
  static const char* const k_titles[6] = {"Apple", "Avalon", "Berry", "9 Lives", "bounce", "Cider"};
  static const int k_dance[6] = {1, 5, 2, 3, 4, 6};
  _tag_cMusicData rows[6] = {};
  for (int i = 0; i < 6; i++) {
    rows[i].link_num = minfo_get_by_dance(k_dance[i])->verm_num;
    rows[i].music_name = k_titles[i];
    alphabet_order_table[i] = &rows[i];
  }
  alphabet_order_count = 6;
  g_game_w.music_select_mode = 2;
  msel_build_list(work_.get());
  EXPECT_EQ(full(), (std::vector<int>{1, 5, 2, 3, 4, 6, MSEL_EDIT_DATA}));
  // The edit data stands after the folders, as itself.
  EXPECT_EQ(list(), (std::vector<int>{200, 201, 202, 203, 204, MSEL_EDIT_DATA}));
  const int keys[5] = {'A', 'B', '#', 'B', 'C'}, counts[5] = {2, 1, 1, 1, 1}, starts[5] = {0, 2, 3, 4, 5};
  for (int k = 0; k < 5; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(work_->folder_key[k], keys[k]);
    EXPECT_EQ(work_->folder_count[k], counts[k]);
    EXPECT_EQ(work_->folder_start[k], starts[k]);
  }

  // Opening a folder puts its songs after it; opening another while it is
  // open closes it first, and the wheel keeps showing the same entry.
  msel_work& w = *work_;
  w.open_folder = -1;
  w.sort_anim = 16;
  msel_folder_open(&w, 200);
  w.open_folder = 200;
  EXPECT_EQ(list(), (std::vector<int>{200, 1, 5, 201, 202, 203, 204, MSEL_EDIT_DATA}));
  w.wheel_from = w.wheel_target = w.wheel_pos = 4 * MSEL_ROW; // on folder 202
  msel_folder_close(&w, 200);
  w.open_folder = -1;
  msel_folder_shift(&w, 200, 202);
  EXPECT_EQ(w.list[msel_cursor_of(&w, w.wheel_target)], 202);
  msel_folder_open(&w, 202);
  EXPECT_EQ(list(), (std::vector<int>{200, 201, 202, 3, 203, 204, MSEL_EDIT_DATA}));
  msel_folder_close(&w, 202);
  EXPECT_EQ(list(), (std::vector<int>{200, 201, 202, 203, 204, MSEL_EDIT_DATA}));

  // The title letter of any title.
  struct Letter {
    const char* title;
    int want;
  };
  for (const Letter& l : {Letter{"zebra", 'Z'}, {"Zulu", 'Z'}, {"#1", '#'}, {"", '#'}, {"\xe3\x81\x82", '#'}})
    EXPECT_EQ(msel_title_letter(l.title), l.want) << l.title;
}

TEST_F(MselList, TheRouletteInsertsItsCandidatesInPlaceOfItsEntry) {
  struct Case {
    const char* name;
    std::vector<TestSong> songs;
    u32 enter_time;
    std::vector<int> want;
  };
  const Case k_cases[] = {
      // Sorted 1 2 3 4 67; song 4 goes to (0 + 123 x 4) mod 5 = 2.
      {"one candidate", {{1, 0, 150}, {2, 0, 150}, {3, 0, 150}, {4, ROULETTE, 150}}, 0, {1, 2, 4, 3, 4, 67, MSEL_EDIT_DATA}},
      // Sorted 1 2 3 4 5 67; 4 to 492 mod 6 = 0, then 5 to (0 + 2 + 2 (6170 mod 1)) mod 7 = 2.
      {"two candidates", {{1, 0, 150}, {2, 0, 150}, {3, 0, 150}, {4, ROULETTE, 150}, {5, ROULETTE, 150}}, 0,
       {4, 1, 5, 2, 3, 4, 5, 67, MSEL_EDIT_DATA}},
      {"the entry time moves the first", {{1, 0, 150}, {2, 0, 150}, {3, 0, 150}, {4, ROULETTE, 150}}, 3,
       {4, 1, 2, 3, 4, 67, MSEL_EDIT_DATA}},
      {"no candidate: the plain list without 199", {{1, 0, 150}, {2, CAT2, 150}}, 0, {1, 2, 67, MSEL_EDIT_DATA}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (int n = 0; n < MSEL_SONGS; n++) g_game_w.music_table[n] = 2;
    for (const TestSong& s : c.songs) {
      minfo_get_by_dance(s.dance)->special = s.special;
      g_game_w.music_table[s.dance] = 1;
    }
    g_game_w.music_table[MSEL_RANDOM_SONG] = 1;
    g_game_w.music_select_mode = 1;
    work_->roulette_state = MSEL_RL_SPIN;
    work_->enter_time = c.enter_time;
    msel_build_list(work_.get());
    EXPECT_EQ(list(), c.want);
    TearDown();
  }
}

TEST_F(MselList, LeftFromTheFirstEntryReachesTheLast) {
  use_songs({{1, 0, 150}, {2, 0, 150}, {3, 0, 150}});
  g_game_w.music_select_mode = 1;
  msel_build_list(work_.get());
  ASSERT_EQ(work_->list_count, 6u); // 1 2 3 67 199 195
  msel_work& w = *work_;
  w.wheel_from = w.wheel_target = w.wheel_pos = 0;
  msel_wheel_step(&w, 1);
  EXPECT_EQ(w.cursor, 5u);
  EXPECT_EQ(w.wheel_target, -MSEL_ROW);
  EXPECT_EQ(g_game_w.music, MSEL_EDIT_DATA);
  msel_wheel_step(&w, -1);
  EXPECT_EQ(w.cursor, 0u);
  // An empty list neither turns nor divides by zero.
  msel_work empty{};
  msel_wheel_step(&empty, 1);
  EXPECT_EQ(empty.wheel_target, 0);
  EXPECT_EQ(msel_cursor_of(&empty, -MSEL_ROW), 0u);
  EXPECT_EQ(msel_entry_at(&empty, 0), 0xFFFF);
}

TEST_F(MselList, AFullListNeverPassesItsBounds) {
  // Every song selectable and every one a roulette candidate: 67 songs, then
  // one inserted copy of each, in a list of 250 folded into at most 128.
  for (int n = 0; n < MSEL_SONGS; n++) {
    g_game_w.music_table[n] = 1;
    if (music_info* p = minfo_get_by_dance(n)) p->special |= ROULETTE;
  }
  g_game_w.music_select_mode = 1;
  work_->roulette_state = MSEL_RL_SPIN;
  msel_build_list(work_.get());
  EXPECT_LE(work_->full_count, MSEL_FULL_MAX);
  EXPECT_LE(work_->list_count, static_cast<u32>(MSEL_LIST_MAX));
  EXPECT_GT(work_->full_count, 66);
  // A folder whose songs would not fit opens only as far as the list goes.
  msel_work& w = *work_;
  w.list_count = MSEL_LIST_MAX - 2;
  for (u32 i = 0; i < w.list_count; i++) w.list[i] = 1;
  w.list[0] = 200;
  w.folder_start[0] = 0;
  w.folder_count[0] = 40;
  w.open_folder = -1;
  w.wheel_pos = w.wheel_target = 0;
  msel_folder_open(&w, 200);
  EXPECT_EQ(w.list_count, static_cast<u32>(MSEL_LIST_MAX));
}

} // namespace
