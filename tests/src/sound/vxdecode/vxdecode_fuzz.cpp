// Fuzz entry of the song audio's block decoder: byte 0 bit 0 picks the
// channel; the rest is whole 16-byte blocks, decoded in one call into a
// destination of exactly their samples. Blocks whose filter is past 4 are
// skipped; every other one writes its samples.
#include "tests/support/fuzz.h"

#include "src/sound/vxdecode/vxdecode.h"

#include <memory> // blocks sized exactly

namespace {

bool decode_blocks(const u8* data, size_t size) {
  if (size == 0) return false;
  (data[0] & 1) ? setR() : setL();
  int count = static_cast<int>((size - 1) / VAG_BLOCK_BYTES);
  // Source and destination on the heap at their exact sizes, so a read or
  // a write past either is caught.
  std::unique_ptr<u8[]> src(new u8[count ? count * VAG_BLOCK_BYTES : 1]);
  for (int i = 0; i < count * VAG_BLOCK_BYTES; i++) src[i] = data[1 + i];
  std::unique_ptr<s16[]> dst(new s16[count ? count * VAG_BLOCK_SAMPLES : 1]);
  int kept = 0;
  for (int b = 0; b < count; b++) kept += (src[b * VAG_BLOCK_BYTES] >> 4) <= 4;
  int written = decodeVAG(src.get(), dst.get(), count);
  if (written != kept * 2 * VAG_BLOCK_SAMPLES) fuzz_broken("vag", "bytes written other than the decodable blocks'");
  return true;
}

std::vector<FuzzCase> corpus() {
  FuzzBytes loud(1 + 16 * 4, 0x77); // filter 7 (skipped) blocks of full nibbles
  loud[0] = 0;
  for (int b = 0; b < 4; b++) loud[1 + 16 * b] = static_cast<u8>(b % 2 ? 0x4F : 0x40); // filter 4, shifts 15, 0
  return {{"nothing", {}, FUZZ_REFUSED},
          {"the channel alone", {1}, FUZZ_READ},
          {"a short block", FuzzBytes(16, 0xFF), FUZZ_READ},
          {"one skipped block", FuzzBytes(17, 0xFF), FUZZ_READ},
          {"loud blocks", loud, FUZZ_READ},
          {"64 blocks", FuzzBytes(1 + 16 * 64, 0x4F), FUZZ_READ}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() { return {{"vag", decode_blocks, corpus, 4096, 3000}}; }
