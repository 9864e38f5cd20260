// The encoder round trip: what the decoder makes of the encoder's blocks is
// close to the input, loops join without a step, and the flags mark ends
// and loops.
#include "tools/audio/adpcm_encode.h"

#include <gtest/gtest.h>

#include <cmath> // sin
#include <vector>

namespace {

std::vector<s16> decode_all(const std::vector<u8>& enc, SpuAdpcmHistory* h) {
  size_t blocks = enc.size() / SPU_ADPCM_BLOCK_BYTES;
  std::vector<s16> out(blocks * SPU_ADPCM_BLOCK_SAMPLES);
  spu_adpcm_decode(enc.data(), blocks, h, out.data());
  return out;
}

// A rising sweep with a second partial and a little noise, at full scale.
std::vector<s16> test_signal(size_t n, double level) {
  std::vector<s16> pcm(n);
  u32 seed = 12345;
  double phase = 0;
  for (size_t i = 0; i < n; i++) {
    double f = 80.0 + 6000.0 * i / n;
    phase += 2 * M_PI * f / 44100.0;
    seed = seed * 1103515245u + 12345u;
    double noise = ((seed >> 16) & 0x7FFF) / 32768.0 - 0.5;
    double v = 0.7 * std::sin(phase) + 0.2 * std::sin(2.7 * phase) + 0.05 * noise;
    pcm[i] = static_cast<s16>(std::lround(v * level));
  }
  return pcm;
}

} // namespace

TEST(AdpcmEncode, RoundTripSnr) {
  struct Case {
    const char* name;
    double level;
    double min_db;
  };
  const Case cases[] = {{"full scale", 32000.0, 26.0}, {"quiet", 900.0, 26.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<s16> pcm = test_signal(44100, c.level);
    std::vector<u8> enc = adpcm_encode(pcm.data(), pcm.size(), false);
    ASSERT_EQ(enc.size(), adpcm_encoded_size(pcm.size()));
    SpuAdpcmHistory h{0, 0};
    std::vector<s16> dec = decode_all(enc, &h);
    EXPECT_GT(adpcm_snr_db(pcm.data(), dec.data(), pcm.size()), c.min_db);
  }
}

TEST(AdpcmEncode, NoValueLeavesSixteenBits) {
  // A square wave at the rails tempts the predictor past them; the encoder
  // must never pick a candidate that clamps.
  std::vector<s16> pcm(28 * 200);
  for (size_t i = 0; i < pcm.size(); i++) pcm[i] = (i / 37) % 2 ? 32767 : -32768;
  std::vector<u8> enc = adpcm_encode(pcm.data(), pcm.size(), false);
  SpuAdpcmHistory h{0, 0};
  for (size_t b = 0; b < enc.size() / 16; b++) {
    const u8* blk = &enc[b * 16];
    int f = spu_adpcm_filter_of(blk[0]), s = spu_adpcm_shift(blk[0]);
    ASSERT_LE(f, 4);
    ASSERT_LE(s, 12);
    for (int i = 0; i < 28; i++) {
      int nib = (i & 1) ? blk[2 + i / 2] >> 4 : blk[2 + i / 2] & 15;
      s32 raw = spu_adpcm_predict(f, &h) + spu_adpcm_residual(nib, s);
      ASSERT_GE(raw, -32768);
      ASSERT_LE(raw, 32767);
      spu_adpcm_step(spu_adpcm_residual(nib, s), f, &h);
    }
  }
}

TEST(AdpcmEncode, FlagsAndLoopJoin) {
  std::vector<s16> pcm(28 * 50);
  for (size_t i = 0; i < pcm.size(); i++) pcm[i] = static_cast<s16>(12000 * std::sin(2 * M_PI * i / 70.0));
  std::vector<u8> once = adpcm_encode(pcm.data(), pcm.size(), false);
  std::vector<u8> loop = adpcm_encode(pcm.data(), pcm.size(), true);
  size_t last = once.size() - 16;
  EXPECT_EQ(once[1], 0);
  EXPECT_EQ(once[last + 1], SPU_ADPCM_END);
  EXPECT_EQ(loop[1], SPU_ADPCM_LOOP_START);
  EXPECT_EQ(loop[last + 1], SPU_ADPCM_END | SPU_ADPCM_REPEAT);
  // The loop's first block uses no prediction, so decoding it again after
  // the end (with the end's history) gives the first play's samples.
  EXPECT_EQ(spu_adpcm_filter_of(loop[0]), 0);
  SpuAdpcmHistory h{0, 0};
  std::vector<s16> first = decode_all(loop, &h);
  s16 again[28];
  spu_adpcm_decode_block(loop.data(), &h, again);
  for (int i = 0; i < 28; i++) EXPECT_EQ(again[i], first[i]) << i;
}

TEST(AdpcmEncode, PiecesMatchTheWhole) {
  // A song channel may be encoded in pieces: carrying the history gives the
  // same bytes as one pass.
  std::vector<s16> pcm = test_signal(28 * 40, 20000.0);
  std::vector<u8> whole(40 * 16), parts(40 * 16);
  SpuAdpcmHistory a{0, 0}, b{0, 0};
  adpcm_encode_blocks(pcm.data(), 40, &a, whole.data());
  adpcm_encode_blocks(pcm.data(), 15, &b, parts.data());
  adpcm_encode_blocks(pcm.data() + 15 * 28, 25, &b, parts.data() + 15 * 16);
  EXPECT_EQ(whole, parts);
}
