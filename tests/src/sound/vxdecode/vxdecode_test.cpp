// The block decoder by the samples it writes from hand-made blocks: each
// filter and shift, the history per channel and across calls, the end
// flag, unknown filters, an empty call and values past the 16-bit range.
#include "src/sound/vxdecode/vxdecode.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Block = std::array<u8, VAG_BLOCK_BYTES>;

// A block whose first data byte is `first` and the rest zero.
Block make(int shift, int filter, int flags, u8 first) {
  Block b = {};
  b[0] = static_cast<u8>(filter << 4 | shift);
  b[1] = static_cast<u8>(flags);
  b[2] = first;
  return b;
}

// Decodes blocks into a buffer with guard samples after the 28 per block.
struct Out {
  std::vector<s16> s;
  int bytes;
};
Out decode(const std::vector<Block>& blocks, int count) {
  std::vector<u8> src;
  for (const Block& b : blocks) src.insert(src.end(), b.begin(), b.end());
  Out o{std::vector<s16>(VAG_BLOCK_SAMPLES * blocks.size() + 4, 0x5A5A), 0};
  o.bytes = decodeVAG(src.data(), o.s.data(), count);
  return o;
}

void seat(s64 s2, s64 s1) { *vag_history() = {s2, s1}; }

} // namespace

TEST(Vxdecode, FiltersAndShifts) {
  struct Case {
    const char* name;
    int shift, filter;
    u8 first;
    s64 s2, s1;
    s16 want0, want1;
  };
  static const Case k_cases[] = {
      {"shift 0 filter 0: nibbles 1 then 7", 0, 0, 0x71, 9, 9, 4096, 28672},
      {"filter 1", 0, 1, 0x00, 0, 1000, 937, 878},
      {"filter 1 shifts a negative sum down", 0, 1, 0x00, 0, -1000, -938, -880},
      {"filter 2", 0, 2, 0x00, 500, 1000, 1390, 1685},
      {"filter 3", 0, 3, 0x00, 500, 1000, 1101, 826},
      {"filter 4", 0, 4, 0x00, 500, 1000, 1437, 1801},
      {"shift 12: the nibble itself", 12, 0, 0x87, 0, 0, 7, -8},
      {"shift 13 truncates toward zero", 13, 0, 0x87, 0, 0, 3, -4},
      {"shift 14", 14, 0, 0x87, 0, 0, 1, -2},
      {"shift 15 decodes as 14", 15, 0, 0x87, 0, 0, 1, -2},
  };
  setL();
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    seat(c.s2, c.s1);
    Out o = decode({make(c.shift, c.filter, 0, c.first)}, 1);
    EXPECT_EQ(o.bytes, 56);
    EXPECT_EQ(o.s[0], c.want0);
    EXPECT_EQ(o.s[1], c.want1);
    EXPECT_EQ(o.s[28], 0x5A5A); // nothing past the block
  }
}

TEST(Vxdecode, HistoryPerChannelAndAcrossCalls) {
  setL();
  seat(0, 0);
  setR();
  seat(0, 0);
  setL();
  decode({make(0, 0, 0, 0x00)}, 1);
  Block last = make(0, 0, 0, 0x00);
  last[15] = 0x70; // the block ends on 28672
  decode({last}, 1);
  EXPECT_EQ(vag_history()->s1, 28672);
  setR();
  EXPECT_EQ(decode({make(0, 1, 0, 0x00)}, 1).s[0], 0) << "the right channel has its own history";
  setL();
  EXPECT_EQ(decode({make(0, 1, 0, 0x00)}, 1).s[0], (28672 * 60) >> 6) << "the left history carried over";
}

TEST(Vxdecode, EndFlagUnknownFilterAndEmptyCall) {
  setL();
  seat(0, 1000);
  // The end flag clears the history after the call's last block.
  decode({make(0, 1, 1, 0x00)}, 1);
  EXPECT_EQ(vag_history()->s1, 0);
  EXPECT_EQ(vag_history()->s2, 0);
  // A filter above 4 writes nothing; the next block goes on at its place.
  Out o = decode({make(0, 5, 0, 0x71), make(0, 0, 0, 0x71)}, 2);
  EXPECT_EQ(o.bytes, 56);
  EXPECT_EQ(o.s[0], 4096);
  EXPECT_EQ(o.s[28], 0x5A5A);
  // A count of 0 writes nothing and keeps the history.
  seat(3, 4);
  o = decode({make(0, 0, 1, 0x71)}, 0);
  EXPECT_EQ(o.bytes, 0);
  EXPECT_EQ(o.s[0], 0x5A5A);
  EXPECT_EQ(vag_history()->s2, 3);
  EXPECT_EQ(vag_history()->s1, 4);
}

TEST(Vxdecode, SaturatesOutputAndKeepsTheHistoryUnclamped) {
  setL();
  seat(28672, 28672);
  Out o = decode({make(0, 4, 0, 0x87)}, 1);
  // (28672 x 62) >> 6 + 28672 = 56448, then with nibble 8 (-32768):
  // (56448 x 122 - 28672 x 60) >> 6 - 32768 = 47956.
  EXPECT_EQ(o.s[0], 32767);
  EXPECT_EQ(o.s[1], 32767);
  seat(0, -40000);
  o = decode({make(0, 1, 0, 0x08)}, 1);
  EXPECT_EQ(o.s[0], -32768); // (-40000 x 60) >> 6 - 32768
  EXPECT_EQ(o.s[1], -32768); // (-70268 x 60) >> 6
  // The history held -65877: a clamped one would give (-32768 x 60) >> 6.
  EXPECT_EQ(o.s[2], -32768);
}

TEST(Vxdecode, Tables) {
  EXPECT_EQ(nLow[0xA7], 7);
  EXPECT_EQ(nHigh[0xA7], 10);
  EXPECT_EQ(nL[3], 48);
  EXPECT_EQ(multbl[0][7], 28672);
  EXPECT_EQ(multbl[0][8], -32768);
  EXPECT_EQ(multbl[12][15], -1);
  EXPECT_EQ(multbl[14][9], -1); // -7 x 4096 / 16384 = -1.75
}
