// The block decoder's fuzz entry.
#include "tests/src/sound/vxdecode/vxdecode_fuzz.h"

#include "src/sound/vxdecode/vxdecode.h"

#include <cstdio>  // fprintf
#include <cstdlib> // abort
#include <memory>  // blocks sized exactly

void fuzz_vag(const uint8_t* data, size_t size) {
  if (size == 0) return;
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
  if (written != kept * 2 * VAG_BLOCK_SAMPLES) {
    std::fprintf(stderr, "fuzz: %d bytes written for %d decodable blocks\n", written, kept);
    std::abort();
  }
}
