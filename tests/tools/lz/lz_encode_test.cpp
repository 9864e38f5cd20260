// The encoders: every output decodes to its input, from 0 bytes to 8 MiB of
// random and structured data, and structured data compresses well.
#include "tools/lz/lz_encode.h"

#include "core/lz/lz.h" // the decoders

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Generated inputs go through an encoder and back through the matching decoder, and the result is
// compared byte for byte. make builds a repeatable input from a kind, a size and a seed, and
// k_formats gives both formats one calling shape so that expect_round_trip can run on either. The
// compression test calls the encoders directly and holds their output to bounds per kind, while
// the last test decodes into a vector instead of a buffer of fixed size.
typedef std::vector<u8> Bytes;

// The values index the names in kind_name, so a new kind needs its name at the same position
// there.
enum Kind { RANDOM, ZEROS, TEXT, PATTERN, MIXED };

// Deterministic inputs of each kind.
Bytes make(Kind kind, size_t n, u32 seed) {
  std::mt19937 rng(seed);
  // The vector starts zero-filled, which is why ZEROS has nothing left to do.
  Bytes b(n);
  static const char* words[] = {"step ", "arrow ", "combo ", "perfect ", "great ", "freeze ", "the ", "song "};
  size_t i = 0;
  switch (kind) {
    case RANDOM:
      for (auto& x : b) x = static_cast<u8>(rng());
      break;
    case ZEROS:
      break;
    case TEXT:
      while (i < n) {
        const char* w = words[rng() % 8];
        // The last word is cut off at n, so the input has exactly the size asked for.
        for (; *w && i < n; w++) b[i++] = static_cast<u8>(*w);
      }
      break;
    case PATTERN: // short periods, like picture rows and chart records
      // The period is 7, and the added term changes every 4,096 bytes, which breaks long matches:
      // at i = 4095 the byte is 0, at 4096 it is 1 * 3 + 1 = 4.
      for (; i < n; i++) b[i] = static_cast<u8>((i % 7) * 3 + (i / 4096 % 3));
      break;
    case MIXED: // stretches of each, with near and far repeats
      while (i < n) {
        size_t len = 1 + rng() % 3000;
        int k = static_cast<int>(rng() % 4);
        for (size_t j = 0; j < len && i < n; j++, i++) {
          // The index i runs on across stretches while j restarts in each. The copy at distance
          // 2,000 needs that many bytes before it; earlier in the buffer, k == 2 falls through to
          // the ramp, which wraps every 256 bytes.
          if (k == 0) b[i] = static_cast<u8>(rng());
          else if (k == 1) b[i] = static_cast<u8>(j % 3);
          else if (k == 2 && i >= 2000) b[i] = b[i - 2000];
          else b[i] = static_cast<u8>(j);
        }
      }
      break;
  }
  return b;
}

const char* kind_name(Kind k) {
  static const char* names[] = {"random", "zeros", "text", "pattern", "mixed"};
  return names[k];
}

struct Format {
  const char* name;
  Bytes (*encode)(const u8*, size_t, const LzEncodeOptions&);
  LzDecoded (*decode)(const u8*, u32, u8*, u32);
};

// Format::decode takes four arguments, so this passes null for the fifth one of lzb_decode.
LzDecoded lzb_plain(const u8* s, u32 n, u8* d, u32 cap) { return lzb_decode(s, n, d, cap, nullptr); }

Bytes enc_a(const u8* d, size_t n, const LzEncodeOptions& o) { return lza_encode(d, n, o); }
Bytes enc_b(const u8* d, size_t n, const LzEncodeOptions& o) { return lzb_encode(d, n, o); }

const Format k_formats[] = {{"LZ-A", enc_a, lza_decode}, {"LZ-B", enc_b, lzb_plain}};

// Decodes into exactly the input's size: the stream must need no slack.
void expect_round_trip(const Format& f, const Bytes& in, const LzEncodeOptions& options = {}) {
  Bytes s = f.encode(in.data(), in.size(), options);
  Bytes out(in.size());
  LzDecoded r = f.decode(s.data(), static_cast<u32>(s.size()), out.data(), static_cast<u32>(out.size()));
  // A failed ASSERT returns from this function only; the calling loops go on with their next case.
  ASSERT_EQ(r.status, LZ_OK) << lz_status_name(r.status);
  // The decoder must also consume the whole stream, so stray bytes after its end count as a
  // failure.
  ASSERT_EQ(r.read, s.size());
  ASSERT_EQ(r.written, in.size());
  ASSERT_TRUE(out == in);
}

TEST(LzEncode, RoundTripsEveryKindAndSize) {
  // Many sizes sit on or beside a power of two, where length and distance limits tend to lie. At 0
  // the data pointers may be null.
  const size_t sizes[] = {0, 1, 2, 3, 5, 17, 18, 255, 256, 257, 1023, 1024, 4095, 4096, 4097, 65537, 300000};
  for (const Format& f : k_formats)
    for (Kind k : {RANDOM, ZEROS, TEXT, PATTERN, MIXED})
      for (size_t n : sizes) {
        SCOPED_TRACE(std::string(f.name) + " " + kind_name(k) + " " + std::to_string(n));
        expect_round_trip(f, make(k, n, static_cast<u32>(n)));
      }
}

TEST(LzEncode, RoundTripsEightMebibytes) {
  for (const Format& f : k_formats)
    for (Kind k : {RANDOM, MIXED}) {
      SCOPED_TRACE(std::string(f.name) + " " + kind_name(k));
      expect_round_trip(f, make(k, 8u << 20, 7));
    }
}

TEST(LzEncode, GreedyAndShallowSearchesRoundTrip) {
  const LzEncodeOptions options[] = {{1, false}, {1, true}, {8, false}};
  for (const Format& f : k_formats)
    for (const LzEncodeOptions& o : options)
      for (Kind k : {TEXT, MIXED}) {
        SCOPED_TRACE(std::string(f.name) + " depth " + std::to_string(o.chain_depth) + " " + kind_name(k));
        expect_round_trip(f, make(k, 100000, 3), o);
      }
}

// Upper bounds on the compressed size per input byte (in thousandths) that
// a literal-only or a matchless encoder cannot meet.
TEST(LzEncode, StructuredDataCompressesWell) {
  struct Case {
    Kind kind;
    size_t a_max, b_max; // per mille of the input
  };
  // Bounds above 1000 allow growth: random input may grow by 12.6% in LZ-A and by 2% in LZ-B. For
  // 1,048,576 zeros, a bound of 14 allows LZ-A at most 14,680 bytes.
  const Case cases[] = {{ZEROS, 14, 65}, {PATTERN, 20, 70}, {TEXT, 200, 200}, {RANDOM, 1126, 1020}};
  for (const Case& c : cases) {
    SCOPED_TRACE(kind_name(c.kind));
    Bytes in = make(c.kind, 1 << 20, 11);
    EXPECT_LE(lza_encode(in).size() * 1000, in.size() * c.a_max);
    EXPECT_LE(lzb_encode(in).size() * 1000, in.size() * c.b_max);
  }
}

TEST(LzEncode, DecodeAllGrowsItsOutput) {
  Bytes in = make(ZEROS, 1 << 20, 1);
  Bytes out;
  const char* error = nullptr;
  Bytes a = lza_encode(in);
  ASSERT_TRUE(lza_decode_all(a.data(), a.size(), &out, &error));
  EXPECT_TRUE(out == in);
  Bytes b = lzb_encode(in);
  // The vector still holds the first result, so the comparison passes only if this call replaces
  // the contents rather than appending to them.
  ASSERT_TRUE(lzb_decode_all(b.data(), b.size(), &out, &error));
  EXPECT_TRUE(out == in);
  b.pop_back(); // no end code
  EXPECT_FALSE(lzb_decode_all(b.data(), b.size(), &out, &error));
  EXPECT_NE(error, nullptr);
}

} // namespace
