// The two decoders on hand-made streams: every token form, flag and control
// bytes where they fall, and the streams they must refuse.
#include "core/lz/lz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<u8> Bytes;

Bytes str(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes repeat(u8 b, size_t n) { return Bytes(n, b); }

// 256 distinct bytes 0..255 as 32 LZ-A flag bytes of eight literals.
Bytes lza_literals_0_255() {
  Bytes s;
  for (int g = 0; g < 32; g++) {
    s.push_back(0x00);
    for (int i = 0; i < 8; i++) s.push_back(static_cast<u8>(g * 8 + i));
  }
  return s;
}

Bytes iota(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; i++) b[i] = static_cast<u8>(i);
  return b;
}

struct Case {
  const char* name;
  Bytes stream;
  Bytes expect;
};

void expect_decodes(const Case& c, LzDecoded (*decode)(const u8*, u32, u8*, u32)) {
  SCOPED_TRACE(c.name);
  // Exactly the room the output needs, inside a guarded buffer.
  Bytes buf(c.expect.size() + 32, 0xEE);
  LzDecoded r = decode(c.stream.data(), static_cast<u32>(c.stream.size()), buf.data() + 16,
                       static_cast<u32>(c.expect.size()));
  ASSERT_EQ(r.status, LZ_OK);
  EXPECT_EQ(r.read, c.stream.size());
  ASSERT_EQ(r.written, c.expect.size());
  EXPECT_EQ(Bytes(buf.begin() + 16, buf.begin() + 16 + static_cast<long>(r.written)), c.expect);
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(buf[static_cast<size_t>(i)], 0xEE);
    EXPECT_EQ(buf[buf.size() - 1 - static_cast<size_t>(i)], 0xEE);
  }
}

// Fifteen raw runs of 70, then t 0x7F with byte 0xFF: length 34, distance
// 1023; control bytes 0xFF, 0xFF, then 0x01 for the end.
Bytes lzb_far_copy_stream() {
  Bytes s{0xFF};
  for (int i = 0; i < 15; i++) {
    if (i == 8) s.push_back(0xFF);
    s.push_back(0xFE);
    Bytes run = iota(70);
    s.insert(s.end(), run.begin(), run.end());
  }
  s.insert(s.end(), {0x7F, 0xFF, 0x01, 0xFF});
  return s;
}

Bytes lzb_far_copy_output() {
  Bytes out;
  for (int i = 0; i < 15; i++) out = cat({out, iota(70)});
  for (int i = 0; i < 34; i++) out.push_back(out[out.size() - 1023]);
  return out;
}

LzDecoded lzb_plain(const u8* s, u32 n, u8* d, u32 cap) { return lzb_decode(s, n, d, cap, nullptr); }

TEST(LzA, DecodesEveryTokenForm) {
  const Case cases[] = {
      {"end code alone", {0x01, 0x00, 0x00}, {}},
      {"one literal", {0x02, 0x41, 0x00, 0x00}, {0x41}},
      // 0, 0, then 1 1 1 0 (short, length 4) with distance 2, then 1 0 end:
      // the flag byte ends exactly with the end code.
      {"short copy", cat({{0x5C}, str("ab"), {0x02, 0x00, 0x00}}), str("ababab")},
      // Seven literals fill bits 0-6; the short copy's first bit is bit 7, so
      // its other three bits come from a new flag byte read before its
      // distance byte.
      {"flag byte inside a token", cat({{0x80}, str("abcdefg"), {0x09, 0x01, 0x00, 0x00}}), str("abcdefggg")},
      // The same for a long copy: its 1 is bit 7, its 0 opens the next flag
      // byte, and its word (distance 7, length 3) follows that byte.
      {"flag byte inside a long copy", cat({{0x80}, str("abcdefg"), {0x02, 0x00, 0x71, 0x00, 0x00}}),
       str("abcdefgabc")},
      {"short copy distance byte 0 is 256", cat({lza_literals_0_255(), {0x13, 0x00, 0x00, 0x00}}),
       cat({iota(256), {0x00, 0x01}})},
      // 0 0 0 then 1 0 with W 0x0033: distance 3, length 5.
      {"long copy", cat({{0x28}, str("xyz"), {0x00, 0x33, 0x00, 0x00}}), str("xyzxyzxy")},
      {"long copy distance 1 length 17", cat({{0x0A}, str("z"), {0x00, 0x1F, 0x00, 0x00}}), repeat('z', 18)},
      {"extended copy of 256", cat({{0x0A}, str("q"), {0x00, 0x10, 0xFF, 0x00, 0x00}}), repeat('q', 257)},
      {"extended copy of 1", cat({{0x0A}, str("q"), {0x00, 0x10, 0x00, 0x00, 0x00}}), repeat('q', 2)},
  };
  for (const Case& c : cases) expect_decodes(c, lza_decode);
}

TEST(LzB, DecodesEveryTokenForm) {
  Bytes seventy = iota(70);
  const Case cases[] = {
      {"end alone", {0x01, 0xFF}, {}},
      {"one literal", {0x02, 0x41, 0xFF}, {0x41}},
      {"raw run of 8", cat({{0x03, 0xC0}, iota(8), {0xFF}}), iota(8)},
      {"raw run of 70", cat({{0x03, 0xFE}, seventy, {0xFF}}), seventy},
      {"short copy repeats one byte twice", {0x06, 'k', 0x80, 0xFF}, str("kkk")},
      // 0xBF: length 5, distance 16.
      {"short copy distance 16", cat({{0x07}, {0xC0 | 8}, iota(16), {0xBF, 0xFF}}),
       cat({iota(16), iota(5)})},
      // t 0x0C: length 6, distance 3.
      {"long copy", cat({{0x18}, str("abc"), {0x0C, 0x03, 0xFF}}), str("abcabcabc")},
      {"long copy distance 1023 length 34", lzb_far_copy_stream(), lzb_far_copy_output()},
      {"eighth item ends a group", cat({{0x00}, str("abcdefgh"), {0x01, 0xFF}}), str("abcdefgh")},
  };
  for (const Case& c : cases) expect_decodes(c, lzb_plain);
}
int g_groups;
void count_group() { g_groups++; }

TEST(LzB, KeepAliveHookAfterEveryFullGroup) {
  // Two full groups of literals, then a group that ends.
  Bytes s = cat({{0x00}, str("abcdefgh"), {0x00}, str("ijklmnop"), {0x01, 0xFF}});
  Bytes out(16);
  g_groups = 0;
  LzDecoded r = lzb_decode(s.data(), static_cast<u32>(s.size()), out.data(), 16, count_group);
  EXPECT_EQ(r.status, LZ_OK);
  EXPECT_EQ(g_groups, 2);
}

struct Bad {
  const char* name;
  Bytes stream;
  u32 cap;
  LzStatus status;
};

void expect_refused(const Bad& c, LzDecoded (*decode)(const u8*, u32, u8*, u32)) {
  SCOPED_TRACE(c.name);
  Bytes buf(c.cap + 16, 0xEE);
  LzDecoded r = decode(c.stream.data(), static_cast<u32>(c.stream.size()), buf.data(), c.cap);
  EXPECT_EQ(r.status, c.status);
  EXPECT_LE(r.read, c.stream.size());
  EXPECT_LE(r.written, c.cap);
  for (u32 i = c.cap; i < buf.size(); i++) ASSERT_EQ(buf[i], 0xEE);
}

TEST(LzA, RefusesCorruptStreams) {
  const Bad cases[] = {
      {"empty source", {}, 16, LZ_ERR_SOURCE},
      {"literal missing", {0x00}, 16, LZ_ERR_SOURCE},
      {"no end code", {0x00, 'a', 'b'}, 16, LZ_ERR_SOURCE},
      {"word cut short", {0x01, 0x00}, 16, LZ_ERR_SOURCE},
      {"distance byte missing", {0x03}, 16, LZ_ERR_SOURCE},
      {"length byte missing", {0x02, 'a', 0x00, 0x10}, 16, LZ_ERR_SOURCE},
      {"flag byte missing inside a token", cat({{0x80}, str("abcdefg")}), 16, LZ_ERR_SOURCE},
      {"long copy of distance 0", {0x01, 0x00, 0x05}, 16, LZ_ERR_DISTANCE},
      {"short copy before the start", {0x03, 0x01, 0x00, 0x00}, 16, LZ_ERR_DISTANCE},
      {"long copy before the start", {0x02, 'a', 0x00, 0x23, 0x00, 0x00}, 16, LZ_ERR_DISTANCE},
      {"literal past the destination", {0x02, 0x41, 0x00, 0x00}, 0, LZ_ERR_SPACE},
      {"copy past the destination", cat({{0x0A}, str("q"), {0x00, 0x10, 0xFF, 0x00, 0x00}}), 100, LZ_ERR_SPACE},
  };
  for (const Bad& c : cases) expect_refused(c, lza_decode);
}

TEST(LzB, RefusesCorruptStreams) {
  const Bad cases[] = {
      {"empty source", {}, 16, LZ_ERR_SOURCE},
      {"literal missing", {0x00}, 16, LZ_ERR_SOURCE},
      {"no end code", {0x00, 'a'}, 16, LZ_ERR_SOURCE},
      {"control byte missing after a group", cat({{0x00}, str("abcdefgh")}), 16, LZ_ERR_SOURCE},
      {"long copy byte missing", {0x02, 'a', 0x00}, 16, LZ_ERR_SOURCE},
      {"raw run cut short", {0x01, 0xC0, 1, 2, 3}, 16, LZ_ERR_SOURCE},
      {"long copy of distance 0", {0x02, 'a', 0x04, 0x00, 0xFF}, 16, LZ_ERR_DISTANCE},
      {"short copy before the start", {0x01, 0x80, 0xFF}, 16, LZ_ERR_DISTANCE},
      {"long copy before the start", {0x02, 'a', 0x00, 0x02, 0xFF}, 16, LZ_ERR_DISTANCE},
      {"literal past the destination", {0x02, 0x41, 0xFF}, 0, LZ_ERR_SPACE},
      {"raw run past the destination", cat({{0x03, 0xC0}, iota(8), {0xFF}}), 7, LZ_ERR_SPACE},
      {"copy past the destination", {0x06, 'k', 0xB0, 0xFF}, 3, LZ_ERR_SPACE},
  };
  for (const Bad& c : cases) expect_refused(c, lzb_plain);
}

} // namespace
