// Beat and time over the tempo table: on and between entries, before the
// first and past the last, the long spans, the halved form from 60
// measures on, segments of no length, a table without its end entry; and
// the editable songs' list.
#include "tests/edit/edit_fixture.h"

#include "core/mem_map.h"    // the banner pack's area
#include "core/util.h"       // str_sort_compare
#include "data/minfo.h"      // minfo_init
#include "platform/ee/ee.h"  // ee_ptr
#include "platform/le.h"     // le_put32

#include <set>

namespace {

std::vector<EditTempo> table(std::initializer_list<EditTempo> e) {
  std::vector<EditTempo> t(e);
  t.push_back(EditTempo{-1, 0});
  return t;
}

TEST(EditTempoConv, TimeToBeat) {
  struct Case {
    const char* name;
    std::vector<EditTempo> t;
    s32 time, want;
  };
  const std::vector<EditTempo> plain = table({{0, 0}, {4096, 100}, {8192, 150}});
  const Case k_cases[] = {
      {"before the first entry", table({{1024, 10}, {2048, 20}}), 5, 0},
      {"on the first entry", plain, 0, 0},
      {"on an entry", plain, 100, 4096},
      {"between", plain, 50, 2048},
      {"in the second segment", plain, 125, 6144},
      {"on the last entry", plain, 150, 8192},
      {"past the last: along the last segment", plain, 200, 12288},
      {"a segment of no time gives its start", table({{0, 0}, {4096, 100}, {8192, 100}}), 100, 4096},
      {"a long span before its middle", table({{0, 0}, {331776, 999}}), 400, 132843},
      {"a long span past its middle runs from the middle", table({{0, 0}, {331776, 999}}), 600, 199397},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(edit_tempo_time_to_beat(c.t.data(), c.time), c.want);
  }
}

TEST(EditTempoConv, BeatToTime) {
  struct Case {
    const char* name;
    std::vector<EditTempo> t;
    s32 beat;
    s16 want;
  };
  const std::vector<EditTempo> plain = table({{0, 0}, {4096, 100}, {8192, 150}});
  const std::vector<EditTempo> near60 = table({{245757, 0}, {245763, 60}});
  const Case k_cases[] = {
      {"on the first entry", plain, 0, 0},
      {"on an entry", plain, 4096, 100},
      {"between", plain, 2048, 50},
      {"on the last entry", plain, 8192, 150},
      {"past the last: along the last segment", plain, 12288, 200},
      {"below the first entry: its time", table({{1024, 10}, {2048, 20}}), 0, 10},
      {"60 measures takes the halved form", near60, 0x3C000, 20},
      {"one below 60 measures", near60, 0x3BFFF, 20},
      {"two below: the full products", near60, 0x3BFFE, 10},
      {"a segment of no beats gives its start", table({{0, 0}, {4096, 100}, {4096, 200}}), 4096, 100},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(edit_tempo_beat_to_time(c.t.data(), c.beat), c.want);
  }
}

TEST(EditTempoConv, ATableWithoutItsEndEntryIsReadNoFurther) {
  EditTempo t[EDIT_TEMPO_MAX];
  for (int i = 0; i < EDIT_TEMPO_MAX; i++) t[i] = EditTempo{i * 4096, static_cast<s16>(i * 100)};
  EXPECT_EQ(edit_tempo_time_to_beat(t, 7950), 79 * 4096 + 2048);
  EXPECT_EQ(edit_tempo_beat_to_time(t, 80 * 4096), 8000);
}

TEST_F(EditTest, SongListIsSortedByTitle) {
  minfo_init();
  int n = edit_song_list_build();
  EXPECT_EQ(W().song_count, n);
  int expected = 0;
  for (int s = 0; s < EDIT_SONG_SLOTS; s++)
    if (edit_song_verm(s) >= 0 && edit_song_verm(s) != 487) expected++;
  ASSERT_EQ(n, expected);
  ASSERT_GT(n, 0);
  std::set<int> seen;
  for (int i = 0; i < n; i++) {
    int slot = edit_song_list_get(i);
    EXPECT_NE(edit_song_verm(slot), 487);
    EXPECT_TRUE(seen.insert(slot).second);
    ASSERT_NE(edit_song_title(slot), nullptr);
    if (i > 0) {
      EXPECT_LE(str_sort_compare(edit_song_title(edit_song_list_get(i - 1)), edit_song_title(slot)), 0);
    }
  }
  EXPECT_EQ(edit_song_list_get(-1), -1);
  EXPECT_EQ(edit_song_list_get(EDIT_SONG_SLOTS), -1);
}

TEST(EditSongs, ChartKind) {
  struct Case {
    u32 single, dbl;
    int want;
  };
  static const Case k_cases[] = {
      {0x00000, 0x00000, 1}, // no LIGHT to HEAVY chart in either style
      {0x10000, 0x00000, 1}, // a beginner chart alone
      {0x00321, 0x00000, 0}, // no fourth chart
      {0x04321, 0x00000, 2},
      {0x00000, 0x05000, 1}, // only the fourth in double
      {0x00000, 0x05400, 2},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.single << " " << c.dbl);
    music_info m{};
    m.difficulty[0] = c.single, m.difficulty[1] = c.dbl;
    EXPECT_EQ(edit_song_chart_kind(&m), c.want);
  }
}

// The banner pack is outside input: offsets that leave the pack are
// refused before anything is decoded or registered.
TEST_F(EditTest, BannerOffsetsStayInsideThePack) {
  constexpr u32 pack_bytes = RES_CHART_PACK_ADDR - RES_BANNER_PACK_ADDR;
  u8* pack = ee_ptr(RES_BANNER_PACK_ADDR, pack_bytes);
  ASSERT_NE(pack, nullptr);
  std::memset(pack, 0, 64);
  le_put32(pack + 0, pack_bytes - 4);  // an item whose head leaves the pack
  le_put32(pack + 4, 16);              // an item whose picture offset leaves the pack
  le_put32(pack + 16 + 4, pack_bytes);
  u8* banner = ee_ptr(EDIT_BANNER_ADDR, EDIT_BANNER_BYTES);
  banner[0] = 0xA5;
  EXPECT_EQ(edit_banner_load(0), -1);
  EXPECT_EQ(edit_banner_load(1), -1);
  EXPECT_EQ(edit_banner_load(-1), -1);
  EXPECT_EQ(edit_banner_load(67), -1);
  EXPECT_EQ(banner[0], 0xA5) << "nothing decoded";
  minfo_init();
  edit_banner_flag = 1;
  EXPECT_EQ(edit_banner_load_by_verm(30000), 0) << "no song has it";
  EXPECT_EQ(edit_banner_flag, 0);
}

} // namespace
