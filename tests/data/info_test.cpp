// The information texts' lookups and the listing order.
#include "data/info.h"

#include "data/minfo.h"
#include "data/savedata.h"
#include "tests/data/song_table_fixture.h"

#include <gtest/gtest.h>

#include <cstring> // memset

// Each number goes through both lookups. No row expects a dancer and a course together, and -1
// means the text belongs to neither.
TEST(InfoLookup, TextNumbers) {
  struct Case {
    int text, dancer, course;
  };
  // The rows sit at the ends of the runs. Texts 15 to 26 and 27 to 38 both lead to courses 16 to
  // 27, so 26 gives 27 and 27 starts again at 16.
  static const Case k_cases[] = {
      {14, -1, -1}, {15, -1, 16}, {26, -1, 27}, {27, -1, 16}, {38, -1, 27}, {39, -1, -1},
      {40, -1, 1},  {51, -1, 12}, {52, -1, 1},  {63, -1, 12}, {64, -1, -1}, {65, 1, -1},
      {75, 14, -1}, {78, 19, -1}, {82, 25, -1}, {83, -1, -1}, {-1, -1, -1}, {300, -1, -1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(get_dancer_id_by_infotext_num(c.text), c.dancer);
    EXPECT_EQ(get_course_id_by_infotxt_num(c.text), c.course);
  }
}

class InfoSongTest : public SongTable {};

TEST_F(InfoSongTest, SongTexts) {
  music_info a = song_row("abcd", 5, 0x111, 0);
  a.verm_num = 33024; // the song of text 86
  music_info b = song_row("efgh", 9, 0x111, 0);
  b.verm_num = 28690; // text 115
  music_info other = song_row("zzzz", 1, 0x111, 0);
  other.verm_num = 1234;
  // The unrelated row goes first, so the wanted songs land in rows 1 and 2.
  use_rows({other, a, b});
  EXPECT_EQ(get_infotxt_num_by_mip(&minfo_tab[1]), 86);
  EXPECT_EQ(get_infotxt_num_by_mip(&minfo_tab[2]), 115);
  EXPECT_EQ(get_infotxt_num_by_mip(&minfo_tab[0]), -1);
  EXPECT_EQ(get_infotxt_num_by_mip(nullptr), -1);
  EXPECT_EQ(get_minfo_by_infotxt_num(86), &minfo_tab[1]);
  EXPECT_EQ(get_table_no_by_infotxt_num(115), 2);
  // No row is found for 87: the pointer lookup answers null, the row number lookup -1.
  EXPECT_EQ(get_minfo_by_infotxt_num(87), nullptr);
  EXPECT_EQ(get_table_no_by_infotxt_num(87), -1);
  EXPECT_EQ(get_minfo_by_infotxt_num(116), nullptr);
  EXPECT_EQ(get_minfo_by_infotxt_num(85), nullptr);
}

TEST(InfoLookup, OrderAndNewMarks) {
  // 0-14, 18-39, 43-82, 85-124, 126-137, then 125.
  EXPECT_EQ(tblInfoOrder[14], 14u);
  EXPECT_EQ(tblInfoOrder[15], 18u);
  // Places add up by run: 15 numbers in 0-14 and 22 in 18-39 put 43 at place 37.
  EXPECT_EQ(tblInfoOrder[37], 43u);
  EXPECT_EQ(tblInfoOrder[77], 85u);
  EXPECT_EQ(tblInfoOrder[117], 126u);
  EXPECT_EQ(tblInfoOrder[129], 125u);
  std::memset(&SaveData, 0, sizeof SaveData);
  // 16 falls in the gap between 14 and 18, so its mark must not count.
  SaveData.InfoData.Information[16] = 2; // not listed
  EXPECT_EQ(IsNewInfoAtLeastOne(), 0);
  // 125 is the last place listed, so the scan has to reach the end.
  SaveData.InfoData.Information[125] = 2;
  EXPECT_EQ(IsNewInfoAtLeastOne(), 1);
}
