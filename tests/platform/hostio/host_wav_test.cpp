// The WAV reader against whole, streamed and damaged files; the writers'
// bytes read back; the streamed writer keeps its header current and owns up
// to a full disc.
#include "platform/hostio/host_wav.h"

#include "platform/hostio/host_file.h" // host_file_read
#include "platform/le.h"               // le_put
#include "tests/support/test_dir.h"    // test_dir

#include <gtest/gtest.h>

namespace {

typedef std::vector<u8> Bytes;

// A file of `channels` x 16-bit PCM holding `samples`, with `extra` chunks
// put before the data chunk.
Bytes wav(u32 channels, u32 rate, const std::vector<s16>& samples, const Bytes& extra = {}) {
  HostWav w;
  w.channels = channels;
  w.rate = rate;
  w.samples = samples;
  Bytes b = host_wav_bytes(w);
  b.insert(b.begin() + 36, extra.begin(), extra.end());
  le_put32(b.data() + 4, static_cast<u32>(b.size() - 8));
  return b;
}

// The chunk header at the data chunk of a file made by wav() without extras.
constexpr size_t DATA_LEN = 40;

TEST(HostWav, ReadsWhatItWritesAndWhatOthersWrite) {
  const std::vector<s16> pcm = {0, 1, -1, 32767, -32768, 1234};
  struct Case {
    const char* name;
    Bytes file;
    u32 channels, rate;
    std::vector<s16> samples;
  };
  Bytes streamed = wav(1, 22050, pcm);
  le_put32(streamed.data() + DATA_LEN, 0x7FFFF000); // a pipe's placeholder size
  Bytes odd = wav(2, 8000, pcm);
  odd.push_back(0x55); // a byte after the last whole frame
  // A list chunk of odd length, padded, before the data.
  Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  static const std::vector<s16> none;
  const Case cases[] = {
      {"stereo", wav(2, 44100, pcm), 2, 44100, pcm},
      {"mono", wav(1, 96000, pcm), 1, 96000, pcm},
      {"streamed sizes", streamed, 1, 22050, pcm},
      {"a trailing byte", odd, 2, 8000, pcm},
      {"an odd chunk before the data", wav(2, 44100, pcm, list), 2, 44100, pcm},
      {"no samples", wav(2, 44100, none), 2, 44100, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostWav w;
    std::string err;
    ASSERT_TRUE(host_wav_parse(c.file.data(), c.file.size(), &w, &err)) << err;
    EXPECT_EQ(w.channels, c.channels);
    EXPECT_EQ(w.rate, c.rate);
    EXPECT_EQ(w.samples, c.samples);
  }
}

TEST(HostWav, WritesTheStandardHeader) {
  HostWav w;
  w.samples = {1, -2, 3, -4};
  const u8 want[44] = {'R', 'I', 'F', 'F', 44, 0,   0,    0,   'W', 'A', 'V', 'E', 'f', 'm', 't',
                       ' ', 16,  0,   0,   0,  1,   0,    2,   0,   0x44, 0xAC, 0, 0, 0x10, 0xB1,
                       2,   0,   4,   0,   16, 0,   'd', 'a', 't', 'a',  8,    0, 0, 0};
  Bytes b = host_wav_bytes(w);
  ASSERT_EQ(b.size(), 52u);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 44), Bytes(want, want + 44));
  EXPECT_EQ(Bytes(b.begin() + 44, b.end()), (Bytes{1, 0, 0xFE, 0xFF, 3, 0, 0xFC, 0xFF}));
}

TEST(HostWav, RefusesWhatIsNotSixteenBitPcm) {
  const std::vector<s16> pcm = {5, 6, 7, 8};
  struct Case {
    const char* name;
    size_t at; // byte to change (past the end: cut the file there)
    u32 value, width;
  };
  static const Case k_cases[] = {
      {"not RIFF", 0, 'X', 1},
      {"not WAVE", 8, 'X', 1},
      {"not PCM", 20, 3, 2},
      {"three channels", 22, 3, 2},
      {"no channels", 22, 0, 2},
      {"rate 0", 24, 0, 4},
      {"rate too high", 24, HOST_WAV_MAX_RATE + 1, 4},
      {"8-bit", 34, 8, 2},
      {"format chunk past the end", 16, 0xFFFFFFF0u, 4},
      {"format chunk too short to hold a format", 16, 14, 4},
      {"no data chunk", 36, 'X', 1},
      {"cut inside the header", 30, 0, 0},
      {"cut before any chunk", 11, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    Bytes b = wav(2, 44100, pcm);
    if (c.width == 0)
      b.resize(c.at);
    else if (c.width == 1)
      b[c.at] = static_cast<u8>(c.value);
    else if (c.width == 2)
      le_put16(b.data() + c.at, static_cast<u16>(c.value));
    else
      le_put32(b.data() + c.at, c.value);
    HostWav w;
    std::string err;
    EXPECT_FALSE(host_wav_parse(b.data(), b.size(), &w, &err));
    EXPECT_FALSE(err.empty());
  }
}

TEST(HostWav, StreamKeepsItsHeaderCurrent) {
  std::string path = test_dir() + "stream.wav";
  std::string err;
  HostWavStream* s = host_wav_stream_open(path, 2, 44100, &err);
  ASSERT_NE(s, nullptr) << err;
  const s16 a[4] = {1, 2, 3, 4}, b[2] = {-5, -6};
  ASSERT_TRUE(host_wav_stream_write(s, a, 2));
  ASSERT_TRUE(host_wav_stream_sync(s));
  HostWav w;
  ASSERT_TRUE(host_wav_read(path, &w, &err)) << err;
  EXPECT_EQ(w.samples, (std::vector<s16>{1, 2, 3, 4}));
  ASSERT_TRUE(host_wav_stream_write(s, b, 1));
  ASSERT_TRUE(host_wav_stream_close(s));
  Bytes bytes;
  ASSERT_TRUE(host_file_read(path, &bytes));
  EXPECT_EQ(bytes, host_wav_bytes({44100, 2, {1, 2, 3, 4, -5, -6}}));
}

TEST(HostWav, FailedWritesAreReported) {
  std::string err;
  // A disc that is full: the header and the samples cannot land.
  HostWavStream* s = host_wav_stream_open("/dev/full", 2, 44100, &err);
  ASSERT_NE(s, nullptr) << err;
  std::vector<s16> second(2 * 44100, 7);
  bool wrote = host_wav_stream_write(s, second.data(), 44100);
  EXPECT_FALSE(wrote && host_wav_stream_sync(s));
  EXPECT_FALSE(host_wav_stream_close(s));
  // A file that cannot be made.
  std::string nowhere = test_dir() + "no folder/x.wav";
  EXPECT_EQ(host_wav_stream_open(nowhere, 2, 44100, &err), nullptr);
  EXPECT_NE(err.find(nowhere), std::string::npos) << err;
  HostWav w;
  EXPECT_FALSE(host_wav_write(nowhere, w));
  EXPECT_FALSE(host_wav_write("/dev/full", w));
}

} // namespace
