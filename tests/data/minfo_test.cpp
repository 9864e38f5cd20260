// The song table's completion and lookups: row bounds, base names,
// visibility, chart getters, the radar and the asset paths.
#include "data/minfo.h"

#include "core/mem_map.h"            // the pack areas
#include "data/savedata.h"           // SaveData.HideFlag
#include "src/AM/q840/play/game_w.h" // g_game_w
#include "platform/ee/ee.h"          // ee_ptr: the pack areas
#include "tests/data/song_table_fixture.h"

#include <gtest/gtest.h>

#include <cstring> // memcpy, strcpy

class MinfoTest : public SongTable {
protected:
  void SetUp() override {
    SongTable::SetUp();
    // Dance numbers 1 to 3 lie in rows 0 to 2, so a lookup that mixes up row and number gives the
    // wrong record.
    use_rows({
        song_row("abcd", 1, 0x00753, 0x00000),
        song_row("efgh1", 2, 0x19876, 0x00432, 5),
        song_row("ijkl", 3, 0x00111, 0x00111),
    });
  }
};

TEST_F(MinfoTest, RowBounds) {
  struct Case {
    int row;
    bool present;
  };
  // Rows 0 to 74 exist, filled or not. Row 70 is empty and still returned, so callers of minfo_get
  // cannot take a non-null answer for a song.
  static const Case k_cases[] = {{-1, false}, {0, true}, {70, true}, {74, true}, {75, false}, {1000, false}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(minfo_get(c.row) != nullptr, c.present);
  }
  EXPECT_EQ(minfo_get(70)->base_name[0], '\0');
  EXPECT_EQ(minfo_get_by_dance(-1), nullptr);
  // The highest dance number the index takes is 127; 128 must be refused before it is used as an
  // index.
  EXPECT_EQ(minfo_get_by_dance(128), nullptr);
  EXPECT_EQ(minfo_get_by_dance(2), &minfo_tab[1]);
  EXPECT_EQ(minfo_index_of_dance(3), 2);
  EXPECT_EQ(minfo_index_of_dance(99), -1);
}

TEST_F(MinfoTest, InitCompletesTheRows) {
  // The count covers the whole table, not the three filled rows.
  EXPECT_EQ(minfo_count, MINFO_TAB_COUNT);
  for (int row = 0; row < 3; row++) {
    SCOPED_TRACE(row);
    const music_info& m = minfo_tab[row];
    // Compares addresses, not text: l_name has to point into the same row. A copied record
    // therefore still points at the name in the original.
    EXPECT_EQ(m.l_name, m.base_name);
    ASSERT_NE(m.title, nullptr);
    const _tag_cMusicData* t = GetMusicData_by_base_name(m.base_name);
    // A name the music data does not know gets an empty title instead of null, so titles can be
    // used without a check.
    EXPECT_STREQ(m.title, t != nullptr ? t->music_name : "");
    EXPECT_EQ(m.select_track, minfo_select_track_tab[row]);
  }
  // Empty rows and the kind-0 rows stay out of the index.
  EXPECT_EQ(minfo_get_by_dance(0), nullptr);
}

TEST_F(MinfoTest, BaseNameLookup) {
  struct Case {
    const char* name;
    int row; // -1 = none
  };
  // Only whole names match: "efgh" does not find "efgh1", nor "abcd1" the song "abcd". An empty
  // name finds nothing, although the table's empty rows hold just that.
  static const Case k_cases[] = {
      {"abcd", 0},    {"efgh1", 1}, {"efgh", -1}, {"abcd1", -1},
      {"abcde", -1},  {"#abc", -1}, {"", -1},     {"ijkl", 2},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    const music_info* p = minfo_find_base_name(c.name);
    EXPECT_EQ(p, c.row < 0 ? nullptr : &minfo_tab[c.row]);
  }
}

TEST_F(MinfoTest, EditNumberLookups) {
  // The fixture gives each song 0x8100 plus its dance number.
  EXPECT_EQ(minfo_get_by_verm(0x8102), &minfo_tab[1]);
  EXPECT_EQ(minfo_get_by_verm(0x7777), nullptr);
  EXPECT_EQ(minfo_get_verm_by_dance(3), 0x8103);
  // A dance number without a song gives 0, not -1.
  EXPECT_EQ(minfo_get_verm_by_dance(50), 0);
  EXPECT_EQ(minfo_get_by_kind(MINFO_KIND_SONG, 3), &minfo_tab[2]);
  EXPECT_EQ(minfo_get_by_kind(6, 3), nullptr);
  EXPECT_EQ(GetMusicData_by_index(MUSIC_DATA_COUNT), nullptr);
  EXPECT_NE(GetMusicData_by_index(MUSIC_DATA_COUNT - 1), nullptr);
}

TEST_F(MinfoTest, HiddenUntilItsRuleFires) {
  const music_info* hidden = &minfo_tab[1]; // rule id 5: bit 4 of the first word
  // Null gives -1, which a plain truth test would take for hidden.
  EXPECT_EQ(minfo_is_hidden(nullptr), -1);
  EXPECT_EQ(minfo_is_hidden(&minfo_tab[0]), 0);
  EXPECT_EQ(minfo_is_hidden(hidden), 1);
  // This bit belongs to rule 6, the neighbour. Rule ids start at 1, so rule 5 reads bit 4.
  SaveData.HideFlag[0] = 1u << 5;
  EXPECT_EQ(minfo_is_hidden(hidden), 1);
  SaveData.HideFlag[0] = 1u << 4;
  EXPECT_EQ(minfo_is_hidden(hidden), 0);
}

TEST_F(MinfoTest, FootRatingsAndCharts) {
  const music_info* p = &minfo_tab[1]; // single 0x19876, double 0x00432
  struct Case {
    int style, difficulty, foot, has;
  };
  // A rating is one hex digit times ten, the lowest digit for difficulty 0. Single 0x19876 gives
  // 6, so 60, for difficulty 0 and 1, so 10, for 4. Double 0x00432 has 0 at difficulty 3, which
  // means no chart.
  static const Case k_cases[] = {
      {0, 0, 60, 1}, {0, 2, 80, 1}, {0, 4, 10, 1}, {1, 2, 40, 1}, {1, 3, 0, 0}, {1, 4, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " difficulty " << c.difficulty);
    EXPECT_EQ(minfo_get_foot(p, c.style, c.difficulty), c.foot);
    EXPECT_EQ(minfo_has_chart(p, c.style, c.difficulty), c.has);
  }
  EXPECT_EQ(minfo_get_foot(nullptr, 0, 0), 0);
  // An open course slot: every chart but double beginner while ordering.
  EXPECT_EQ(minfo_has_chart(nullptr, 0, 1), 0);
  // While a course is being ordered, a null record stands for a slot still to be filled.
  g_game_w.oni_order_step = 1;
  EXPECT_EQ(minfo_has_chart(nullptr, 0, 1), 1);
  EXPECT_EQ(minfo_has_chart(nullptr, 1, 4), 0);
}

TEST_F(MinfoTest, ChartChoicesOfMusicSelect) {
  const music_info* p = &minfo_tab[0]; // single 0x00753: no challenge, no beginner
  struct Case {
    const music_info* p;
    int style, k;
    s8 nonstop;
    u8 ordering;
    int want;
  };
  // k is not the difficulty number that minfo_get_foot takes: p has no rating at difficulty 4, yet
  // k 4 is available, and it is 7 that fails. k 5 depends on the course mode and is refused in
  // mode 2, with or without a record. Ordering opens null slots but adds no chart to a real
  // record.
  const Case k_cases[] = {
      {p, 0, 3, 0, 0, 0},       {p, 0, 0, 0, 0, 1},       {p, 0, 3, 0, 1, 0},
      {p, 0, 4, 0, 0, 1},       {p, 0, 6, 0, 0, 1},       {p, 0, 5, 0, 0, 1},
      {p, 0, 5, 2, 0, 0},       {p, 0, 7, 0, 0, 0},       {p, 1, 1, 0, 0, 0},
      {nullptr, 0, 1, 0, 0, 0}, {nullptr, 0, 1, 0, 1, 1}, {nullptr, 1, 7, 0, 1, 0},
      {nullptr, 0, 5, 2, 1, 0}, {nullptr, 0, 5, 1, 1, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << (c.p ? "record" : "open slot") << " style " << c.style << " k "
                                    << c.k);
    // Both globals are set for every row, since the answer depends on them and the row before may
    // have changed them.
    g_game_w.oni_nonstop_mode = c.nonstop;
    g_game_w.oni_order_step = c.ordering;
    EXPECT_EQ(minfo_is_chart_available(c.p, c.style, c.k), c.want);
  }
}

TEST_F(MinfoTest, RadarScalesAndBounds) {
  // The full scale of each radar kind, in the order of the kind numbers. Outside 0 to 4 both
  // bounds are -1.
  static const int k_full[] = {640, 374, 67, 3832, 8000};
  for (int kind = 0; kind < 5; kind++) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(minfo_radar_min(kind), 0);
    EXPECT_EQ(minfo_radar_max(kind), k_full[kind]);
  }
  EXPECT_EQ(minfo_radar_min(5), -1);
  EXPECT_EQ(minfo_radar_max(5), -1);
  EXPECT_EQ(minfo_radar_max(-1), -1);

  music_info& m = minfo_tab[0];
  // Radar values lie at style * 4 + difficulty, so style 1, difficulty 2 is place 6.
  m.avg_jpm[1 * 4 + 2] = 33;
  m.freez_v[3] = 700;
  struct Case {
    const music_info* p;
    int style, difficulty, kind, want;
  };
  // There is no place for difficulty 4: 0 * 4 + 4 would read style 1's first value, so it must
  // give -1. Style 2 would run past the table in the same way.
  const Case k_cases[] = {
      {&m, 1, 2, RADAR_AVG_JPM, 33}, {&m, 0, 3, RADAR_FREEZE, 700}, {&m, 0, 4, RADAR_MAX_SPM, -1},
      {&m, 2, 0, RADAR_MAX_SPM, -1}, {&m, 0, 0, 5, -1},             {nullptr, 0, 0, 0, -1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.style << "/" << c.difficulty << "/" << c.kind);
    EXPECT_EQ(minfo_get_radar(c.p, c.style, c.difficulty, c.kind), c.want);
  }
}

TEST_F(MinfoTest, GroupPanel) {
  EXPECT_EQ(minfo_get_group(&minfo_tab[0]), 2);
  // The panel index is the group less one, and a null record falls back to panel 0.
  EXPECT_EQ(minfo_group_panel_index(&minfo_tab[0]), 1);
  EXPECT_EQ(minfo_group_panel_index(nullptr), 0);
}

TEST_F(MinfoTest, TwoOfTheSpecialSet) {
  // The set's songs as this table has them (rows whose names the set holds).
  const music_info* set[3];
  for (int i = 0; i < 3; i++) {
    // Renames the three fixture rows to songs of the set. The init after the loop is needed
    // because the lookups and names were completed for the old ones.
    std::strcpy(minfo_tab[i].base_name, minfo_special_set[i]);
    set[i] = &minfo_tab[i];
  }
  minfo_init();
  // Gives a player a style, a stage count and the songs played, in stage order.
  auto play = [](int p, u8 style, u32 stages, std::initializer_list<int> songs) {
    g_each_w& pl = g_game_w.player[p];
    pl.mode.style = style;
    pl.play_stage = stages;
    int i = 0;
    for (int s : songs) pl.his[i++].music = static_cast<s16>(s);
  };
  struct Case {
    const char* name;
    u8 style0, style1;
    u32 stages0, stages1;
    int want;
  };
  // Only the first play_stage songs of a history count. With 3 stages both set songs are seen,
  // with 1 only the first. The fourth row keeps the third row's histories, but style 7 puts player
  // 2 out and leaves one song. A count of 200 is read as six stages, enough to reach both.
  static const Case k_cases[] = {
      {"one player, two of the set", 1, 0, 3, 0, 1},
      {"one player, the second song past its stage count", 1, 0, 1, 0, 0},
      {"shared between the players", 1, 1, 1, 2, 1},
      {"a player out of play counts nothing", 1, 7, 1, 2, 0},
      {"stage count outside 0-7 reads six stages", 1, 0, 200, 0, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // Histories are cleared for each row, or songs from the row before could remain behind the
    // ones set here.
    std::memset(g_game_w.player, 0, sizeof g_game_w.player);
    play(0, c.style0, c.stages0, {set[0]->dance_num, set[1]->dance_num, 50});
    play(1, c.style1, c.stages1, {set[0]->dance_num, set[2]->dance_num});
    EXPECT_EQ(minfo_played_two_of_set(), c.want);
  }
}

TEST(MinfoPath, EveryKind) {
  struct Case {
    int kind;
    const char* want;
  };
  // Kinds 0 and 4 to 7 have a file name or ending of their own; the others here get the folder and
  // the bare name.
  static const Case k_cases[] = {
      {0, "abcd1/all.csq"},         {1, "abcd1/abcd1"},         {2, "abcd1/abcd1"},
      {3, "abcd1/abcd1"},           {4, "abcd1/abcd1_nm.tim"}, {5, "abcd1/abcd1_ta.tim"},
      {6, "abcd1/abcd1_th.tim"},    {7, "abcd1/abcd1_bk.cmt"}, {8, "abcd1/abcd1"},
  };
  char path[MINFO_PATH_MAX];
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_STREQ(minfo_make_path(path, "abcd1", c.kind), c.want);
  }
  std::strcpy(minfo_path_root, "data/");
  EXPECT_STREQ(minfo_make_path(path, "abcd", 0), "data/abcd/all.csq");
  EXPECT_STREQ(minfo_make_path(path, "abcd", 4), "data/abcd/abcd_nm.tim");
  // The root is a global, so it is emptied again for the tests that expect paths without it.
  minfo_path_root[0] = '\0';
}

TEST(MinfoPath, OnlyLettersAndDigits) {
  // Names with anything but letters and digits are refused, so no name can lead out of its folder.
  // "abcdef" fails by length: five characters, as in "abcd1", are still taken.
  static const char* const k_bad[] = {"", "../x", "ab/c", "ab c", "ab.cd", "abcdef", nullptr};
  char path[MINFO_PATH_MAX];
  for (const char* base : k_bad) {
    SCOPED_TRACE(base ? base : "(null)");
    // Starts the buffer with text, so a refusal that left it untouched would not pass for an empty
    // path.
    std::strcpy(path, "x");
    EXPECT_STREQ(minfo_make_path(path, base, 0), "");
  }
}

TEST_F(MinfoTest, PackLoadWithoutRecordGivesNothing) {
  u8 area[16];
  g_game_w.last_data_addr = area;
  EXPECT_EQ(minfo_load_steps(nullptr), nullptr);
  EXPECT_EQ(minfo_load_bk_data(nullptr), nullptr);
  // A refused load must leave the bump pointer where it was.
  EXPECT_EQ(g_game_w.last_data_addr, area);
}

// A two-item offset pack whose first item's stream begins with bytes that
// read as the offset of the second item: a third item must not be found by
// reading past the table.
TEST_F(MinfoTest, PackLoadsTakeOnlyTheItemsTheTableNames) {
  // The first offset, 8, also tells the table's length: two offsets of four bytes. Read as a third
  // one, the bytes at 8 give 16, the start of item 1, so dance 3 would wrongly decode an "x".
  static const u8 k_pack[] = {
      8, 0, 0, 0, 16, 0, 0, 0,          // offsets of items 0 and 1
      0x10, 0, 0, 0, 'A', 0xFF, 0, 0,   // item 0: four literals, then the end
      0x02, 'x', 0xFF,                  // item 1: one literal, then the end
  };
  struct Case {
    u32 addr;
    u8* (*load)(const music_info*, u32*);
    s16 dance;
    int bytes; // decoded, -1 refused
  };
  // Dance numbers count from 1, so 1 takes item 0. Dance 0 would fall before the table and 3 after
  // it, and both are refused.
  const Case k_cases[] = {
      {RES_CHART_PACK_ADDR, minfo_load_steps, 1, 4}, {RES_CHART_PACK_ADDR, minfo_load_steps, 2, 1},
      {RES_CHART_PACK_ADDR, minfo_load_steps, 3, -1}, {RES_BK_PACK_ADDR, minfo_load_bk_data, 2, 1},
      {RES_BK_PACK_ADDR, minfo_load_bk_data, 3, -1}, {RES_BK_PACK_ADDR, minfo_load_bk_data, 0, -1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.dance);
    std::memcpy(ee_ptr(c.addr, sizeof k_pack), k_pack, sizeof k_pack);
    u8* area = ee_ptr(0x1000000, 16);
    g_game_w.last_data_addr = area;
    music_info m = minfo_tab[0];
    m.dance_num = c.dance;
    // Starts at a value no row expects, so the 0 after a refusal must have been written by the
    // load.
    u32 len = 99;
    u8* got = c.load(&m, &len);
    EXPECT_EQ(got, c.bytes < 0 ? nullptr : area);
    EXPECT_EQ(len, static_cast<u32>(c.bytes < 0 ? 0 : c.bytes));
    // The pointer moves in steps of 16, so items of 4 and of 1 byte both advance it by 16.
    EXPECT_EQ(g_game_w.last_data_addr, c.bytes < 0 ? area : area + 16);
    if (c.bytes == 1) {
      EXPECT_EQ(area[0], 'x');
    }
  }
}
