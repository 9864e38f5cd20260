// The ADPCM decoder against hand-made blocks: every filter, both signs of
// the prediction, the shift range, clamping and the history carried on.
#include "platform/iop/spu_adpcm.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* name;
  u8 head;          // shift and filter
  u8 data0, data1;  // the first four nibbles
  s32 s1, s2;       // history before the block
  s16 want[4];      // the first four samples
};

// Predictions: f1 60/64 s1; f2 (115 s1 - 52 s2)/64; f3 (98 s1 - 55 s2)/64;
// f4 (122 s1 - 60 s2)/64, each shifted arithmetically (toward minus
// infinity).
const Case k_cases[] = {
    {"filter 0, shift 0", 0x00, 0x71, 0x8F, 0, 0, {4096, 28672, -4096, -32768}},
    {"filter 0, shift 12", 0x0C, 0x71, 0x8F, 0, 0, {1, 7, -1, -8}},
    {"filter 0 ignores history", 0x04, 0x10, 0x00, 5000, -5000, {0, 256, 0, 0}},
    {"filter 1 from 1000", 0x1C, 0x00, 0x00, 1000, 0, {937, 878, 823, 771}},
    {"filter 2 from 1000, 500", 0x2C, 0x00, 0x00, 1000, 500, {1390, 1685, 1898, 2041}},
    {"filter 2 negative floors", 0x2C, 0x00, 0x00, -1000, 0, {-1797, -2417, -2883, -3217}},
    {"filter 3 from 1000, 500", 0x3C, 0x00, 0x00, 1000, 500, {1101, 826, 318, -223}},
    {"filter 4 from 1000, 500", 0x4C, 0x00, 0x00, 1000, 500, {1437, 1801, 2085, 2286}},
    {"filter 1 clamps and keeps the clamp", 0x10, 0x77, 0x00, 32767, 0, {32767, 32767, 30719, 28799}},
    {"filter 1 clamps below", 0x10, 0x88, 0x00, -32768, 0, {-32768, -32768, -30720, -28800}},
    {"shift 13 truncates toward zero", 0x0D, 0xF8, 0x01, 0, 0, {-4, 0, 0, 0}},
    {"filter 5 predicts nothing", 0x5C, 0x21, 0x00, 1000, 1000, {1, 2, 0, 0}},
};

} // namespace

TEST(SpuAdpcm, HandMadeBlocks) {
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    u8 block[SPU_ADPCM_BLOCK_BYTES] = {c.head, 0, c.data0, c.data1};
    SpuAdpcmHistory h{c.s1, c.s2};
    s16 out[SPU_ADPCM_BLOCK_SAMPLES];
    spu_adpcm_decode_block(block, &h, out);
    for (int i = 0; i < 4; i++) EXPECT_EQ(out[i], c.want[i]) << "sample " << i;
    // The history leaves the block as its last two outputs.
    EXPECT_EQ(h.s1, out[27]);
    EXPECT_EQ(h.s2, out[26]);
  }
}

TEST(SpuAdpcm, HistoryRunsAcrossBlocks) {
  // Two blocks decoded together match the same blocks decoded one by one.
  u8 data[2 * SPU_ADPCM_BLOCK_BYTES] = {0x24, 0, 0x17, 0x7F, 0x30, 0x21};
  data[16] = 0x4A;
  data[18] = 0x9E;
  data[19] = 0x05;
  SpuAdpcmHistory a{0, 0}, b{0, 0};
  s16 both[56], one[56];
  spu_adpcm_decode(data, 2, &a, both);
  spu_adpcm_decode_block(data, &b, one);
  spu_adpcm_decode_block(data + 16, &b, one + 28);
  for (int i = 0; i < 56; i++) ASSERT_EQ(both[i], one[i]) << i;
  EXPECT_EQ(a.s1, b.s1);
  EXPECT_EQ(a.s2, b.s2);
}
