// The import of a song's chart: small charts give the rows for sixteenths,
// both 12th offsets, finer positions rounded either way with the merge,
// freeze ends, a tempo rate other than 150, no END mark; damaged and
// oversized charts stay inside their buffers; every chart of the built
// disc's songs imports in each style, and its test chart sets up as the
// song's own chart does.
#include "tests/edit/edit_fixture.h"
#include "tests/src/AM/q840/play/chart_maker.h"

#include "core/chart/chart.h"          // event codes
#include "core/mem_map.h"              // the chart pack's area
#include "data/minfo.h"                // minfo_get, minfo_init
#include "platform/ee/ee.h"            // ee_ptr
#include "platform/hostio/host_file.h" // host_file_read
#include "platform/le.h"               // le_put32
#include "src/AM/q840/play/play.h"     // seq_set_steps

#include <bit>    // popcount
#include <cstdio> // printf

namespace {

// Play order bits in the charts below: 1 left, 2 down, 4 up, 8 right.
TEST_F(EditTest, ImportRows) {
  ChartMaker m = ChartMaker::plain();
  m.steps()
      .arrow(0, 0x01)
      .arrow(8 * BEAT, 0x01)
      .arrow(8 * BEAT + 256, 0x02)
      .arrow(9 * BEAT, 0x01)
      .arrow(9 * BEAT + 384, 0x04)
      .arrow(11 * BEAT + 320, 0x01)
      .arrow(11 * BEAT + 672, 0x08)
      .arrow(12 * BEAT, 0x01)
      .arrow(12 * BEAT + 704, 0x04)
      .arrow(13 * BEAT + 64, 0x01)
      .arrow(14 * BEAT + 192, 0x01)
      .arrow(14 * BEAT + 320 - 64, 0x02) // in the row the one before rounds up to: merged
      .arrow(15 * BEAT + 448, 0x01)      // rounded up alone
      .arrow(16 * BEAT, 0x04)
      .freeze(17 * BEAT, 0x04);
  m.steps(chart_steps_param(2, 1, 4)).arrow(20 * BEAT, 0x08); // another difficulty: not taken
  std::vector<u8> c = m.bytes();
  W().base_difficulty = 1;
  EXPECT_TRUE(edit_base_chart_convert(c.data(), static_cast<u32>(c.size())));
  EXPECT_EQ(rows(), "32:01/00 33:08/00 36:0f/00 37:01/00 38:04/00 44:0f/00 46:01/00 47:02/00 48:0f/00 "
                    "49:01/00 51:04/00 52:01/00 57:09/00 62:01/00 64:04/04 65:00/04 66:00/04 67:00/04 68:00/04");
  EXPECT_EQ(W().measures, 48);
  EXPECT_EQ(W().begin_ofs, 0);
  EXPECT_EQ(W().data_size, 48 * 16 + 16);
  EXPECT_EQ(W().step_count[0], 12);
  EXPECT_EQ(W().freeze_count[0], 1);
  EXPECT_EQ(edit_tempo_count, 2);
  EXPECT_EQ(edit_tempo_table[1].beat, static_cast<s32>(200 * BEAT));
  EXPECT_EQ(edit_tempo_table[1].time, 200 * 64);
  EXPECT_EQ(edit_tempo_table[2].beat, -1);
}

TEST_F(EditTest, ImportChoicesStylesAndMarks) {
  struct Case {
    const char* name;
    u8 style, base;
    u16 time_base;
    bool end_mark;
    u32 origin;
    const char* want;
    s16 want_time;
    u8 want_measures;
  };
  static const Case k_cases[] = {
      {"basic single", 0, 1, 150, true, 0, "32:08/00", 12800, 48},
      {"beginner is code 4", 0, 0, 150, true, 0, "40:01/00", 12800, 48},
      {"double takes the 8-panel chart with 0xFF markers", 2, 1, 150, true, 0, "36:ff/00 37:11/00 38:80/00",
       12800, 48},
      {"a tempo rate of 75 doubles the times", 0, 1, 75, true, 0, "32:08/00", 25600, 48},
      {"no END mark: nothing is remapped", 0, 1, 150, false, 0, "32:02/00", 12800, 48},
      {"rows count from the edit origin", 0, 1, 150, true, 4096, "16:08/00", 12800, 47},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ChartMaker m;
    m.time_base = c.time_base;
    m.tempo_beats = {0, 200 * BEAT};
    m.tempo_times = {0, 200 * 64};
    m.event(0, CHART_EV_BEGIN).event(c.origin, CHART_EV_ORIGIN).event(192 * BEAT, CHART_EV_FINISH);
    if (c.end_mark) m.event(200 * BEAT, CHART_EV_END);
    m.steps(chart_steps_param(1, 1, 4)).arrow(c.origin, 0x04).arrow(8 * BEAT, 0x02);
    m.steps(chart_steps_param(4, 1, 4)).arrow(10 * BEAT, 0x01);
    m.steps(chart_steps_param(1, 1, 8)).arrow(9 * BEAT, 0x11).arrow(9 * BEAT + 384, 0x20);
    std::vector<u8> bytes = m.bytes();
    W().style = c.style, W().base_difficulty = c.base;
    EXPECT_TRUE(edit_base_chart_convert(bytes.data(), static_cast<u32>(bytes.size())));
    EXPECT_EQ(rows(), c.want);
    EXPECT_EQ(edit_tempo_table[1].time, c.want_time);
    EXPECT_EQ(W().measures, c.want_measures);
  }
}

TEST_F(EditTest, ImportStaysInsideItsBuffers) {
  // Too long a song is cut to the arrays; too many tempo entries to the table.
  ChartMaker m;
  for (u32 i = 0; i < 100; i++) {
    m.tempo_beats.push_back(i * 4 * BEAT);
    m.tempo_times.push_back(i * 100);
  }
  m.event(0, CHART_EV_ORIGIN).event(200 * 4 * BEAT, CHART_EV_FINISH).event(201 * 4 * BEAT, CHART_EV_END);
  m.steps().arrow(8 * BEAT, 0x01).arrow(170 * 4 * BEAT, 0x01).freeze(171 * 4 * BEAT, 0x01);
  std::vector<u8> c = m.bytes();
  W().base_difficulty = 1;
  EXPECT_TRUE(edit_base_chart_convert(c.data(), static_cast<u32>(c.size())));
  EXPECT_EQ(W().measures, EDIT_MEASURES_MAX);
  EXPECT_EQ(edit_tempo_count, EDIT_TEMPO_MAX - 1);
  EXPECT_EQ(edit_tempo_table[EDIT_TEMPO_MAX - 1].beat, -1) << "the table always ends with the end entry";
  EXPECT_EQ(rows(), "32:01/00");

  // A chain whose step chunk claims more rows than it holds is damaged: the
  // walk stops there, and what came before it still counts.
  ChartMaker d = ChartMaker::plain();
  d.steps().arrow(8 * BEAT, 0x01);
  std::vector<u8> bad = d.bytes();
  u32 at = 0;
  for (int k = 0; k < 2; k++) at += le_get32(bad.data() + at);
  le_put32(bad.data() + at + CHART_OFS_COUNT, 0x40000000);
  SetUp();
  EXPECT_FALSE(edit_base_chart_convert(bad.data(), static_cast<u32>(bad.size())));
  EXPECT_EQ(rows(), "");
  EXPECT_EQ(W().measures, 48);
  // A chain cut short, and none at all.
  EXPECT_FALSE(edit_base_chart_convert(bad.data(), 20));
  EXPECT_FALSE(edit_base_chart_convert(nullptr, 0));
  EXPECT_EQ(W().measures, 0);
}

// The records before a run's start are skipped: the limit is the start's
// chart beat itself (at least 1), whatever row the chart begins on.
TEST_F(EditTest, RecordsBeforeTheStartAreSkipped) {
  struct Case {
    s32 play_pos, begin_ofs;
    s16 want[4];
  };
  static const Case k_cases[] = {
      {8192, 4096, {SEQ_KIND_THINNED, SEQ_KIND_THINNED, 0, 1}},
      {8193, 0, {SEQ_KIND_THINNED, SEQ_KIND_THINNED, SEQ_KIND_THINNED, 1}},
      {0, 0, {SEQ_KIND_THINNED, 2, 0, 1}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.play_pos);
    W().play_pos = c.play_pos, W().begin_ofs = c.begin_ofs;
    for (g_each_w& pl : g_game_w.player) {
      static const s32 k_beats[5] = {0, 4096, 8192, 12288, 16384};
      static const s16 k_kinds[5] = {SEQ_KIND_BEGIN, 2, 0, 1, SEQ_KIND_END};
      for (int i = 0; i < 5; i++) pl.sequence_buff[i].beat_count = k_beats[i], pl.sequence_buff[i].kind = k_kinds[i];
    }
    edit_test_skip_before();
    for (const g_each_w& pl : g_game_w.player) {
      for (int i = 0; i < 4; i++) EXPECT_EQ(pl.sequence_buff[i].kind, c.want[i]) << "record " << i;
      EXPECT_EQ(pl.sequence_buff[4].kind, SEQ_KIND_END);
    }
  }
}

// The songs of the built disc: each chart the song has, in each style, as
// the music select's charts; its test chart set up by the play core gives
// the same arrows and freezes as the song's own chart.
TEST_F(EditTest, EverySongImportsInEachStyle) {
  std::vector<u8> pack;
  ASSERT_TRUE(host_file_read(EDIT_CHART_PACK, &pack)) << EDIT_CHART_PACK;
  ASSERT_LE(pack.size(), RES_CHART_PACK_BYTES);
  std::memcpy(ee_ptr(RES_CHART_PACK_ADDR, static_cast<u32>(pack.size())), pack.data(), pack.size());
  minfo_init();
  static const int k_choice_kind[5] = {7, 1, 2, 3, 6}; // the play core's chart kinds
  static const int k_choice_rating[5] = {4, 0, 1, 2, 3};
  int songs = 0, charts = 0;
  for (int slot = 0; slot < EDIT_SONG_SLOTS; slot++) {
    const music_info* mi = edit_song_record(slot);
    if (mi == nullptr) continue;
    songs++;
    for (int style = 0; style < 3; style++)
      for (int choice = 0; choice < 5; choice++) {
        int rating = static_cast<int>(mi->difficulty[style == 2] >> (4 * k_choice_rating[choice]) & 0xF);
        if (rating == 0) continue;
        SCOPED_TRACE(testing::Message() << "slot " << slot << " style " << style << " choice " << choice);
        SetUp();
        W().song_slot = static_cast<s16>(slot), W().style = static_cast<u8>(style);
        W().base_difficulty = static_cast<u8>(choice);
        edit_base_chart_import();
        ASSERT_GT(W().measures, 0);
        ASSERT_GT(W().step_count[0], 0);
        charts++;
        // The play core: the song's own chart, then the test chart.
        int totals[2][2];
        for (int pass = 0; pass < 2; pass++) {
          for (int p = 0; p < 2; p++) {
            play_mode& pm = g_game_w.player[p].mode;
            pm = play_mode{};
            pm.seq_kind = static_cast<u8>(k_choice_kind[choice]);
            pm.seq_transfer = 1;
            pm.freeze = 1;
            pm.edseq_id = static_cast<s16>(pass == 0 ? -1 : 0);
            pm.style = static_cast<u8>(style == 2 ? (p == 0 ? 2 : 7) : style == 1 ? 5 : p == 0 ? 1 : 0);
          }
          g_game_w.mip = edit_song_record(slot);
          if (pass == 1) {
            edit_make_test_chart();
          } else {
            u32 n = edit_chart_decode(mi);
            seq_set_steps(edit_load_area(), n);
          }
          totals[pass][0] = g_game_w.player[0].total_notes;
          totals[pass][1] = g_game_w.player[0].total_freez;
        }
        EXPECT_EQ(totals[1][0], totals[0][0]) << "arrow rows";
        EXPECT_EQ(totals[1][1], totals[0][1]) << "freezes";
      }
  }
  EXPECT_EQ(songs, 66);
  EXPECT_GE(charts, 66 * 3);
  std::printf("imported %d charts of %d songs\n", charts, songs);
}

} // namespace
