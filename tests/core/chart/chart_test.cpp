// The chart chain's writer and its checked chunk reader: what the writer
// lays down reads back field by field, and a chunk whose size or count does
// not fit the chain is refused before anything of it is read.
#include "core/chart/chart.h"

#include "platform/le.h" // le_put32

#include <gtest/gtest.h>

namespace {

typedef std::vector<u8> Bytes;

// An events chunk of three entries (six bytes, padded to eight), a tempo
// map of two points, the end word.
Bytes chain() {
  Bytes c;
  chart_chunk_append(&c, CHART_CHUNK_EVENTS, 0, {0, 1024, 2048}, {2, 1, 2, 2, 2, 4});
  chart_chunk_append(&c, CHART_CHUNK_TEMPO, CHART_TIME_BASE, {0, 4096}, {0, 0, 0, 0, 44, 1, 0, 0});
  chart_end_append(&c);
  return c;
}

TEST(ChartChain, WrittenChunksReadBack) {
  Bytes c = chain();
  ASSERT_EQ(c.size(), 32u + 28u + 4u);
  EXPECT_EQ(c[0], 32) << "the size word counts the header, the beats and the padded entries";
  EXPECT_EQ(c[12 + 12 + 6], 0) << "padding";
  ChartChunk k;
  ASSERT_EQ(chart_chunk_read(c.data(), static_cast<u32>(c.size()), 0, &k), CHART_READ_CHUNK);
  EXPECT_EQ(k.type, CHART_CHUNK_EVENTS);
  EXPECT_EQ(k.count, 3u);
  EXPECT_EQ(chart_beat(k, 2), 2048u);
  EXPECT_EQ(k.entry_bytes, 8u);
  EXPECT_EQ(k.entries[5], CHART_EV_END);
  ASSERT_TRUE(chart_chunk_find(c.data(), static_cast<u32>(c.size()), CHART_CHUNK_TEMPO, &k));
  EXPECT_EQ(k.param, CHART_TIME_BASE);
  EXPECT_EQ(chart_beat(k, 1), 4096u);
  EXPECT_EQ(k.entries[4], 44);
  EXPECT_EQ(chart_chunk_read(c.data(), static_cast<u32>(c.size()), 60, &k), CHART_READ_END);
  EXPECT_FALSE(chart_chunk_find(c.data(), static_cast<u32>(c.size()), CHART_CHUNK_STEPS, &k));
  EXPECT_EQ(chart_steps_param(3, 1, 8), 0x318);
}

TEST(ChartChain, DamagedChunksAreRefused) {
  struct Case {
    const char* name;
    int word; // offset of a word of the first chunk to overwrite, or -1
    u32 value;
    int len; // bytes of the chain given, or -1 for all of it
    u32 read_at;
    ChartRead want;
  };
  static const Case k_cases[] = {
      {"no bytes", -1, 0, 0, 0, CHART_ERR_NO_END},
      {"three bytes", -1, 0, 3, 0, CHART_ERR_NO_END},
      {"a chunk past its chain", -1, 0, 31, 0, CHART_ERR_SIZE},
      {"a size below the header", 0, 8, -1, 0, CHART_ERR_SIZE},
      {"a size past the chain", 0, 1000, -1, 0, CHART_ERR_SIZE},
      {"more beats than the chunk holds", 8, 6, -1, 0, CHART_ERR_COUNT},
      {"a start past the chain", -1, 0, -1, 65, CHART_ERR_NO_END},
      {"the end word cut short", -1, 0, 62, 60, CHART_ERR_NO_END},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    Bytes b = chain();
    if (c.word >= 0) le_put32(b.data() + c.word, c.value);
    u32 len = c.len < 0 ? static_cast<u32>(b.size()) : static_cast<u32>(c.len);
    ChartChunk k;
    EXPECT_EQ(chart_chunk_read(b.data(), len, c.read_at, &k), c.want) << chart_read_name(c.want);
    // Damage before the tempo map hides it.
    if (c.read_at == 0) {
      EXPECT_FALSE(chart_chunk_find(b.data(), len, CHART_CHUNK_TEMPO, &k));
    }
  }
}

} // namespace
