// The block decoder's fuzz entry over a few chosen inputs and many random
// ones, so every build runs it under its sanitizers; the libFuzzer target
// (FUZZ=ON) searches wider.
#include "tests/src/sound/vxdecode/vxdecode_fuzz.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(VxdecodeFuzz, ChosenAndRandomBlocks) {
  typedef std::vector<uint8_t> Bytes;
  Bytes loud(1 + 16 * 4, 0x77); // filter 7 (skipped) blocks of full nibbles
  loud[0] = 0;
  for (int b = 0; b < 4; b++) loud[1 + 16 * b] = static_cast<uint8_t>(b % 2 ? 0x4F : 0x40); // filter 4, shifts 15, 0
  const Bytes k_chosen[] = {{}, {1}, Bytes(16, 0xFF), Bytes(17, 0xFF), loud, Bytes(1 + 16 * 64, 0x4F)};
  for (const Bytes& b : k_chosen) fuzz_vag(b.data(), b.size());
  std::mt19937 rng(28);
  for (int i = 0; i < 3000; i++) {
    Bytes b(rng() % 400);
    for (uint8_t& v : b) v = static_cast<uint8_t>(rng());
    fuzz_vag(b.data(), b.size());
  }
  SUCCEED();
}
