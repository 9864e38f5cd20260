// Fuzz entries of the song audio's readers of disc data.
//   song_header: the first byte picks where the header lies (bit 0: the
//     streamed song's header area, else the memory song's area), two bytes
//     give the file's length in sectors (0: not known), and the rest is the
//     header; a header taken promises a size and a rate the feed can use.
//   chart_tempo: four bytes give the beat (signed), the rest is a chart
//     whose tempo map gives the beat's start time.
#include "tests/support/fuzz.h"

#include "core/song_int.h" // sd_song_header_check, SdChartBeatTime, the areas

#include "platform/ee/ee.h" // ee_ptr

#include <algorithm> // copy, min
#include <cstring>   // memcpy, memset
#include <memory>    // the chart, sized exactly

namespace {

bool check_header(const u8* data, size_t size) {
  if (size < 3) return false;
  bool streamed = data[0] & 1;
  u32 file_len = static_cast<u32>(data[1] | data[2] << 8) * DISC_SECTOR_SIZE;
  u32 at = streamed ? SD_SONG_HEAD_ADDR : SD_MEM_SONG_ADDR;
  u8* h = ee_ptr(at, SD_SONG_HEADER_SIZE);
  std::memset(h, 0, SD_SONG_HEADER_SIZE);
  std::memcpy(h, data + 3, std::min<size_t>(size - 3, SD_SONG_HEADER_SIZE));
  u32 bytes = 0;
  s32 rate = 0;
  if (!sd_song_header_check(at, file_len, &bytes, &rate)) return false;
  if (bytes == 0 || bytes % SD_SONG_BLOCK != 0) fuzz_broken("song_header", "audio not whole blocks");
  if (rate <= 0 || rate > 0x00FFFFFF) fuzz_broken("song_header", "a rate the rate command cannot carry");
  if (file_len != 0 && static_cast<u64>(bytes) + SD_SONG_HEADER_SIZE > file_len)
    fuzz_broken("song_header", "audio past the end of its file");
  if (!streamed && static_cast<u64>(at) + SD_SONG_HEADER_SIZE + bytes > SD_SONG_AREA_END)
    fuzz_broken("song_header", "a memory song past the song area");
  return true;
}

bool beat_time(const u8* data, size_t size) {
  if (size < 4) return false;
  s32 beat = static_cast<s32>(static_cast<u32>(data[0]) | data[1] << 8 | data[2] << 16 | static_cast<u32>(data[3]) << 24);
  size_t len = size - 4;
  std::unique_ptr<u8[]> chart(new u8[len ? len : 1]);
  std::copy(data + 4, data + size, chart.get());
  s32 t = -1;
  if (!SdChartBeatTime(chart.get(), static_cast<u32>(len), beat, &t)) return false;
  if (t < 0) fuzz_broken("chart_tempo", "a start time before the song");
  return true;
}

FuzzBytes header_seed(u8 kind, u16 sectors, u32 bytes, u32 rate) {
  FuzzBytes b{kind, static_cast<u8>(sectors), static_cast<u8>(sectors >> 8)};
  fuzz_put32(&b, 3 + 4 * SD_SONG_WORD_SIZE, bytes);
  fuzz_put32(&b, 3 + 4 * SD_SONG_WORD_RATE, rate);
  return b;
}

std::vector<FuzzCase> header_corpus() {
  return {{"streamed, 20 blocks", header_seed(1, 161, 20 * SD_SONG_BLOCK, SD_SONG_RATE_44K), FUZZ_READ},
          {"memory song, length unknown", header_seed(0, 0, 3 * SD_SONG_BLOCK, 3000), FUZZ_READ},
          {"past its file", header_seed(1, 9, 2 * SD_SONG_BLOCK, SD_SONG_RATE_44K), FUZZ_REFUSED},
          {"memory song past its area", header_seed(0, 0, 0x700000, SD_SONG_RATE_44K), FUZZ_REFUSED},
          {"rate 0", header_seed(0, 0, SD_SONG_BLOCK, 0), FUZZ_REFUSED}};
}

// A chart of an event chunk and a tempo map of `points` {beat, time} pairs
// with time in 1/param s, then the end chunk.
FuzzBytes chart(s32 beat, u16 param, const std::vector<std::pair<s32, u32>>& points) {
  FuzzBytes b(4);
  fuzz_put32(&b, 0, static_cast<u32>(beat));
  auto chunk = [&b](u16 type, u16 p, u32 count, const std::vector<u32>& words) {
    size_t at = b.size();
    fuzz_put32(&b, at, static_cast<u32>(12 + 4 * words.size()));
    fuzz_put32(&b, at + 4, type | static_cast<u32>(p) << 16);
    fuzz_put32(&b, at + 8, count);
    for (size_t i = 0; i < words.size(); i++) fuzz_put32(&b, at + 12 + 4 * i, words[i]);
  };
  chunk(2, 0, 2, {0, 4096, 0x0502, 0x0302});
  std::vector<u32> words;
  for (const auto& p : points) words.push_back(static_cast<u32>(p.first));
  for (const auto& p : points) words.push_back(p.second);
  chunk(1, param, static_cast<u32>(points.size()), words);
  fuzz_put32(&b, b.size(), 0);
  return b;
}

std::vector<FuzzCase> tempo_corpus() {
  return {{"two points", chart(2048, 75, {{0, 0}, {4096, 150}}), FUZZ_READ},
          {"past the last point", chart(100000, 75, {{0, 10}, {1024, 40}, {8192, 400}}), FUZZ_READ},
          {"before the first", chart(-5000, 60, {{1000, 0}, {2000, 500}}), FUZZ_READ},
          {"one point", chart(0, 75, {{0, 0}}), FUZZ_REFUSED},
          {"no tempo map", FuzzBytes{0, 0, 0, 0, 12, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, FUZZ_REFUSED}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() {
  return {{"song_header", check_header, header_corpus, 2051, 3000},
          {"chart_tempo", beat_time, tempo_corpus, 4096, 3000}};
}
