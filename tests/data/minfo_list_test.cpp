// The song lists: the music select's table, the popularity order with its
// ties and the random draw's filters.
#include "data/minfo.h"

#include "data/popular.h"            // popular_get
#include "data/savedata.h"           // SaveData.popular, HideFlag
#include "src/AM/q840/play/game_w.h" // g_game_w
#include "tests/data/song_table_fixture.h"

#include <gtest/gtest.h>

#include <algorithm> // sort
#include <vector>

namespace {

// One hex digit per difficulty, the lowest for difficulty 0 and the highest for 4, beginner.
constexpr u32 k_all = 0x11111; // a rating for every difficulty

} // namespace

// Seven indexed songs, each differing in one property that the select table looks at, and a closed
// one outside the index.
class SelectTable : public SongTable {
protected:
  void SetUp() override {
    SongTable::SetUp();
    use_rows({
        song_row("begn", 1, 0x10111, 0),                  // with a beginner chart
        song_row("nobg", 2, 0x00111, 0),                  // without
        song_row("oflg", 3, 0x00111, 0, 0, MINFO_SP_NO_LIST),
        song_row("hidn", 4, 0x10111, 0, 9),               // hidden by rule 9
        song_row("ext1", 5, 0x00111, 0, 10, MINFO_SP_EXTRA1),
        song_row("ext2", 6, 0x00111, 0, 11, MINFO_SP_EXTRA1),
        song_row("last", 7, 0x00111, 0, 12, MINFO_SP_LAST_STAGE),
    });
    // Written after use_rows, directly into the table.
    minfo_tab[7] = song_row("clsd", 8, 0x00111, 0);
    minfo_tab[7].kind = MINFO_KIND_CLOSED; // kind 6 stays out of the index
  }
  // Rebuilds the table from the current g_game_w on each call, so a test sets the play state
  // first. The end is inclusive, hence the + 1.
  std::vector<int> entries(int from, int to) {
    minfo_make_select_table();
    return std::vector<int>(g_game_w.music_table + from, g_game_w.music_table + to + 1);
  }
};

TEST_F(SelectTable, ByPlayKind) {
  struct Case {
    const char* name;
    u8 beginner;
    s8 course;
    s8 event;
    std::vector<int> want; // dance numbers 0-8
  };
  // Entry 5 marks numbers without an indexed song, here 0 and the closed 8. 1 offers a song and 2
  // holds it back. Beginner play holds back song 2 for want of a beginner chart but still gives 1
  // to song 3, which has none either; course play offers all seven, the hidden one included.
  const Case k_cases[] = {
      {"beginner play", 1, 0, 0, {5, 1, 2, 1, 2, 2, 2, 2, 5}},
      {"course play", 0, 1, 0, {5, 1, 1, 1, 1, 1, 1, 1, 5}},
      {"event mode", 0, 0, 1, {5, 1, 1, 1, 2, 2, 2, 2, 5}},
      {"arcade stage, the last one", 0, 0, 0, {5, 1, 1, 1, 2, 2, 2, 1, 5}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_game_w.mode_select_beginner = c.beginner;
    g_game_w.oni_nonstop_mode = c.course;
    g_game_w.event_mode = c.event;
    EXPECT_EQ(entries(0, 8), c.want);
  }
}

TEST_F(SelectTable, ExtraAndLastStages) {
  g_game_w.extra_stage = 1;
  // The extra stage opens songs 5 and 6, while the hidden song 4 and the last-stage song 7 stay
  // held back.
  EXPECT_EQ(entries(4, 7), (std::vector<int>{2, 1, 1, 2}));
  // Building the table also moves the current song. Both extra songs set it in turn, so song 6
  // remains.
  EXPECT_EQ(g_game_w.mip, &minfo_tab[5]); // the highest dance number stays
  EXPECT_EQ(g_game_w.music, 6);

  g_game_w.extra_stage = 0;
  g_game_w.start_chip = 3;
  // 3 - 1 leaves two stages; with use_chip 2, 3 - 2 leaves one and song 7 opens.
  g_game_w.use_chip = 1; // two stages left: not the last
  EXPECT_EQ(entries(7, 7), std::vector<int>{2});
  g_game_w.use_chip = 2;
  EXPECT_EQ(entries(7, 7), std::vector<int>{1});
  // The lost chip is not taken off as a used one: 4 - 2 - 1 would leave one stage and open the
  // song.
  g_game_w.lost_chip = 1;
  g_game_w.start_chip = 4;
  EXPECT_EQ(entries(7, 7), std::vector<int>{2});
}

class Popularity : public SongTable {
protected:
  void SetUp() override {
    SongTable::SetUp();
    use_rows({
        song_row("aaaa", 1, k_all, 0), song_row("bbbb", 2, k_all, 0), song_row("cccc", 3, k_all, 0),
        song_row("dddd", 4, k_all, 0), song_row("eeee", 5, k_all, 0, 0, MINFO_SP_NO_LIST),
        song_row("ffff", 6, k_all, 0, 3),
    });
    // Each song has four period counts. The order goes by their sum, giving songs 1 to 4 the
    // totals 10, 30, 10 and 30.
    u16 (*count)[4] = SaveData.popular.count;
    count[1][0] = 10;
    count[2][1] = 20;
    count[2][3] = 10;
    count[3][0] = 10;
    count[4][2] = 30;
    // 99 would put songs 5 and 6 on top, so a missing filter shows at once.
    count[5][0] = 99; // left out: special bit
    count[6][0] = 99; // left out: hidden
  }
};

TEST_F(Popularity, OrderWithTies) {
  struct Case {
    const char* name;
    int flag;
    int max;
    s16 cur_c; // as a card may hold it
    std::vector<int> want;
  };
  // Least popular first is the exact reverse, so ties there run from the higher dance number down:
  // 3 before 1. A period slot outside 0-3 must not alter the order.
  const Case k_cases[] = {
      {"most popular first, ties by dance number", 0, 10, 0, {2, 4, 1, 3}},
      {"least popular first", 1, 10, 0, {3, 1, 4, 2}},
      {"limited", 0, 3, 0, {2, 4, 1}},
      {"none asked", 0, 0, 0, {}},
      {"a period slot past the four", 0, 10, 9, {2, 4, 1, 3}},
      {"a negative period slot", 1, 2, -5, {3, 1}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SaveData.popular.cur_c = c.cur_c;
    int out[MINFO_DANCE_MAX];
    int n = minfo_list_by_popularity(c.flag, c.max, out);
    EXPECT_EQ(std::vector<int>(out, out + n), c.want);
  }
}

TEST_F(Popularity, GetAndAdd) {
  // The second argument is how many periods to add up: four give 20 + 10, and 9 is held to the
  // same four.
  EXPECT_EQ(popular_get(2, 4), 30);
  EXPECT_EQ(popular_get(2, 9), 30);
  // One period reads only the current slot 0, which song 2 has empty.
  EXPECT_EQ(popular_get(2, 1), 0);
  EXPECT_EQ(popular_get(2, 0), 0);
  EXPECT_EQ(popular_get(300, 4), 0);
  EXPECT_EQ(popular_get(-1, 4), 0);

  popular_add(1, 0);
  EXPECT_EQ(popular_get(1, 1), 10);
  // 10 + 49995 would be 50005; the count stops at 50000.
  popular_add(1, 49995);
  EXPECT_EQ(popular_get(1, 1), 50000);
  // A dance number outside the table is ignored and leaves the others alone.
  popular_add(300, 5);
  EXPECT_EQ(popular_get(1, 1), 50000);

  // Entering a new period clears its slot for every song, even for a
  // choice that adds nothing.
  SaveData.popular.last_c = 2;
  popular_add(4, 0);
  EXPECT_EQ(popular_get(1, 1), 0);
  EXPECT_EQ(SaveData.popular.last_c, 0);
  // Song 2's counts lie in slots 1 and 3, so clearing slot 0 does not touch them.
  EXPECT_EQ(popular_get(2, 4), 30);
}

class RandomList : public SongTable {
protected:
  void SetUp() override {
    SongTable::SetUp();
    use_rows({
        song_row("alb1", 1, 0x01111, 0, 0, 0, 26),
        song_row("alb2", 2, 0x00111, 0x00111, 0, 0, 29),
        song_row("plai", 3, 0x00101, 0, 0, 0, 3),
        song_row("chal", 4, 0x01000, 0x01000, 0, 0, 4),    // challenge rating only
        song_row("hdn1", 5, k_all, 0, 2, 0, 5),            // carries a rule, even once fired
        song_row("nols", 6, k_all, 0, 0, MINFO_SP_NO_LIST, 6),
    });
    // Marks every rule in the first word as fired. Song 5 must stay out all the same, because the
    // draw looks for a rule and not for whether it has fired.
    SaveData.HideFlag[0] = 0xFFFFFFFF;
    g_game_w.player[0].select = 2;
    g_game_w.player[0].mode.style = 1;
  }
};

TEST_F(RandomList, FiltersAndDistinctDraws) {
  struct Case {
    const char* name;
    int album;
    int difficulty;
    s8 course;
    u8 style;
    std::vector<int> want; // the candidates, sorted
  };
  // Album 0 takes all songs, 1 albums 26-29 and 2 the rest. Difficulty -1 asks for no rating and
  // -2 for all four. For difficulty 1 the second digit counts: song 3 has 0x00101, a 0 there, and
  // drops out. In double, only song 2 has the lowest digit set.
  const Case k_cases[] = {
      {"every song", 0, -1, 0, 1, {1, 2, 3, 4}},
      {"albums 26-29", 1, -1, 0, 1, {1, 2}},
      {"other albums", 2, -1, 0, 1, {3, 4}},
      {"rated difficult", 0, 1, 0, 1, {1, 2}},
      {"rated in all four", 0, -2, 0, 1, {1}},
      {"nonstop skips challenge-only songs", 0, -1, 2, 1, {1, 2, 3}},
      {"double ratings", 0, 0, 0, 2, {2}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_game_w.oni_nonstop_mode = c.course;
    g_game_w.player[0].mode.style = c.style;
    int out[MINFO_DANCE_MAX];
    int n = minfo_list_random(c.album, c.difficulty, MINFO_DANCE_MAX, out);
    std::vector<int> got(out, out + n);
    // The draw order is random, so the result is sorted; a song drawn twice would still make the
    // lists differ.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(minfo_list_random(c.album, c.difficulty, 1, out), 1);
  }
}

TEST_F(RandomList, StyleOfTheDecidingPlayer) {
  struct Case {
    const char* name;
    s8 select0, select1;
    u8 style0, style1;
    int want; // candidates with difficulty 0 rated
  };
  // The count shows which ratings were used: difficulty 0 is rated for three songs in single and
  // for one in double. In the last row player 2's style would give 3, so the 1 comes from player
  // 1's.
  static const Case k_cases[] = {
      {"player 2 plays alone in double", 0, 4, 0, 2, 1},
      {"nobody plays: single ratings", 0, 0, 0, 7, 3},
      {"player 1 decides otherwise", 1, 1, 2, 1, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    g_game_w.player[0].select = c.select0;
    g_game_w.player[1].select = c.select1;
    g_game_w.player[0].mode.style = c.style0;
    g_game_w.player[1].mode.style = c.style1;
    int out[MINFO_DANCE_MAX];
    EXPECT_EQ(minfo_list_random(0, 0, MINFO_DANCE_MAX, out), c.want);
  }
}
