// The challenge mode's step machine and the set-up's measure of the songs
// in bars.
#include "src/CS/challenge/chal_sys.h"

#include "core/chart/chart.h" // chart_chunk_append, chart_end_append
#include "core/mem_map.h"     // RES_CHART_PACK_ADDR
#include "data/minfo.h"       // minfo_init
#include "platform/ee/ee.h"   // ee_ptr
#include "src/CS/game_flow.h" // usr_work
#include "tools/lz/pack_write.h" // ofs_pack_write

#include <gtest/gtest.h>

#include <cstring> // memset, memcpy
#include <vector>

namespace {

void reset() {
  std::memset(&g_game_w, 0, sizeof g_game_w);
  chal_work_clear();
  step0 = 0;
}

TEST(ChalSetStep, MovesFromEveryScreen) {
  struct Case {
    s32 from, cmd, to;
  };
  static const Case k_cases[] = {
      {0, 7, 1}, {1, 7, 2}, {2, 7, 3}, {3, 7, 4}, {4, 7, 2}, {5, 7, 5}, {6, 7, 6},
      {0, 8, 0}, {1, 8, 6}, {2, 8, 1}, {3, 8, 2}, {4, 8, 1}, {5, 8, 5}, {6, 8, 6},
      {0, 9, 0}, {3, 9, 3}, {6, 9, 6},
      {0, 5, 5}, {4, 3, 3}, {2, 6, 6}, {1, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " cmd " << c.cmd);
    reset();
    step0 = c.from;
    ChalWork* w = chal_get_work();
    w->step = 5;
    w->step_s = 3;
    chal_set_step(c.cmd);
    EXPECT_EQ(step0, c.to);
    EXPECT_EQ(w->step, c.cmd == 9 ? 5 : 0);
    EXPECT_EQ(w->step_s, c.cmd == 9 ? 3 : 0);
  }
}

// Leaving runs no screen; screen 5 runs none but still counts the frame;
// the entry and the term set and clear the mode's flag (the term's sound
// request is seen in the set-up run).
TEST(ChalStep, EntryScreensAndTerm) {
  reset();
  g_game_w.challenge_flag = 0;
  usr_work[CHAL_USR_MODE_QUIT] = 1;
  chal_get_work()->syscnt = 40;
  ChallengeInit();
  EXPECT_EQ(g_game_w.challenge_flag, 1);
  EXPECT_EQ(usr_work[CHAL_USR_MODE_QUIT], 0u);
  EXPECT_EQ(step0, 0);
  EXPECT_EQ(chal_get_work()->syscnt, 0u);
  EXPECT_EQ(g_game_w.last_data_addr, chal_bump_start());

  step0 = CHAL_SCREEN_STYLE;
  chal_set_step(CHAL_STEP_BACK);
  EXPECT_EQ(ChallengeStep(), 1);
  EXPECT_EQ(chal_get_work()->syscnt, 0u);

  chal_set_step(5);
  EXPECT_EQ(ChallengeStep(), 0);
  EXPECT_EQ(ChallengeStep(), 0);
  EXPECT_EQ(chal_get_work()->syscnt, 2u);
  g_game_w.mode_quit_flg = 1;
  EXPECT_EQ(ChallengeStep(), 1);

  ChallengeFinish();
  EXPECT_EQ(g_game_w.challenge_flag, 0);
}

// A chart of the given chunks: {type, beats, entry bytes}.
struct Chunk {
  u16 type;
  std::vector<u32> beats;
  std::vector<u8> entries;
};
std::vector<u8> chart_of(const std::vector<Chunk>& chunks) {
  std::vector<u8> out;
  for (const Chunk& c : chunks) chart_chunk_append(&out, c.type, 0, c.beats, c.entries);
  chart_end_append(&out);
  return out;
}

const Chunk k_tempo = {1, {0, 1024}, {0, 0, 0, 0, 150, 0, 0, 0}};

TEST(ChalChartBars, FromTheLastStartToTheLastEnd) {
  struct Case {
    const char* name;
    std::vector<Chunk> chunks;
    s32 bars;
  };
  const Case k_cases[] = {
      {"8,193 after the start", {k_tempo, {2, {4096, 4096 + 8193}, {2, 5, 2, 3}}}, 3},
      {"whole bars", {{2, {0, 8192}, {2, 5, 2, 3}}}, 2},
      {"the last pairs count",
       {{2, {100, 4096, 5000, 8192, 20480}, {2, 5, 2, 3, 2, 3, 2, 5, 2, 3}}}, 3},
      {"other groups and codes ignored", {{2, {0, 100, 4096, 90000}, {2, 5, 1, 3, 2, 3, 3, 3}}}, 1},
      {"no start mark counts from 0", {{2, {4097}, {2, 3}}}, 2},
      {"no marks", {{2, {4096}, {2, 1}}}, 0},
      {"the first event chunk is used", {{3, {0}, {1}}, {2, {0, 4096}, {2, 5, 2, 3}}, {2, {0, 40960}, {2, 5, 2, 3}}},
       1},
      {"no event chunk", {k_tempo, {3, {0, 4096}, {1, 2}}}, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> chart = chart_of(c.chunks);
    EXPECT_EQ(chal_chart_bars(chart.data(), static_cast<u32>(chart.size())), c.bars);
  }
}

// A size of 0 ends the walk, and a chunk running past the decoded bytes
// stops it: no bars, and nothing read past the chart.
TEST(ChalChartBars, DamagedChainsGiveNoBars) {
  std::vector<u8> good = chart_of({k_tempo, {2, {0, 8192}, {2, 5, 2, 3}}});
  std::vector<u8> zero = good;
  std::memset(zero.data(), 0, 4);
  std::vector<u8> past = good;
  past[0] = 0xF0, past[1] = 0xFF;
  std::vector<u8> cut(good.begin(), good.end() - 8);
  for (const std::vector<u8>* chart : {&zero, &past, &cut}) {
    std::vector<u8> exact(*chart); // exact size, so ASan sees a read past it
    EXPECT_EQ(chal_chart_bars(exact.data(), static_cast<u32>(exact.size())), 0);
  }
  EXPECT_EQ(chal_chart_bars(nullptr, 0), 0);
}

// Every song decodes at the same bump position, which is put back; songs
// the pack does not hold and charts without events get 0; entry 66 is
// not computed.
TEST(ChalCalcMaxBar, MeasuresEverySongAtOnePlace) {
  reset();
  minfo_init();
  PackItems items = {
      chart_of({k_tempo, {2, {4096, 4096 + 8193}, {2, 5, 2, 3}}}),
      chart_of({k_tempo}),
      chart_of({{2, {0, 4096 * 7}, {2, 5, 2, 3}}}),
  };
  std::vector<u8> pack = ofs_pack_write(items);
  std::memset(ee_ptr(RES_CHART_PACK_ADDR, RES_CHART_PACK_BYTES), 0, RES_CHART_PACK_BYTES);
  std::memcpy(ee_ptr(RES_CHART_PACK_ADDR, static_cast<u32>(pack.size())), pack.data(), pack.size());
  u8* bump = chal_bump_start();
  g_game_w.last_data_addr = bump;
  s32 bars[67];
  for (s32& b : bars) b = 77;
  chal_calc_max_bar(bars);
  EXPECT_EQ(g_game_w.last_data_addr, bump);
  EXPECT_EQ(bars[0], 3);
  EXPECT_EQ(bars[1], 0);
  EXPECT_EQ(bars[2], 7);
  for (int i = 3; i < 66; i++) EXPECT_EQ(bars[i], 0) << i;
  EXPECT_EQ(bars[66], 77);
}

} // namespace

namespace {

// The data file is read whole into the shared load area only when it ends
// before the font bank's buffer.
TEST(ChalSetup, FileMustEndBeforeTheFontBank) {
  struct Case {
    u32 sectors, bytes;
  };
  static const Case k_cases[] = {
      {497, 497 * 2048}, {672, 1376256}, {673, 0}, {0, 0}, {0xFFFFFF, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.sectors);
    DiscFileEntry e = disc_entry_make(417, 100, c.sectors);
    EXPECT_EQ(chal_init_file_bytes(&e), c.bytes);
  }
  EXPECT_EQ(chal_init_file_bytes(nullptr), 0u);
}

} // namespace
