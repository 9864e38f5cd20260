// Whole-stream decoding for the tools, whose output sizes are not known in
// advance: the destination grows until the stream fits.
#include "tools/lz/lz_encode.h"

#include "core/lz/lz.h" // lza_decode, lzb_decode

#include <algorithm> // max, min

namespace {

// Both public decoders share one retry loop that takes the decoder as a function pointer, and this
// wrapper fills in the extra argument of lzb_decode to fit that signature.
LzDecoded decode_b(const u8* src, u32 len, u8* dst, u32 cap) { return lzb_decode(src, len, dst, cap, nullptr); }

bool decode_growing(LzDecoded (*decode)(const u8*, u32, u8*, u32), const u8* src, size_t size,
                    std::vector<u8>* out, const char** error) {
  constexpr size_t LIMIT = 0x7FFFFFFF;
  if (size > LIMIT) {
    if (error) *error = "stream too large";
    return false;
  }
  // A 1000-byte stream tries 4000 bytes, then 8000, decoding from the start each time; the floor
  // of 256 gives an empty stream a capacity that doubling can raise.
  size_t cap = std::max<size_t>(size * 4, 256);
  for (;;) {
    cap = std::min(cap, LIMIT);
    out->resize(cap);
    LzDecoded r = decode(src, static_cast<u32>(size), out->data(), static_cast<u32>(cap));
    if (r.status == LZ_OK) {
      out->resize(r.written);
      return true;
    }
    // Once at LIMIT, doubling is clamped back to the same size, so retrying would never end.
    if (r.status != LZ_ERR_SPACE || cap == LIMIT) {
      out->clear();
      if (error) *error = lz_status_name(r.status);
      return false;
    }
    cap *= 2;
  }
}

} // namespace

bool lza_decode_all(const u8* src, size_t size, std::vector<u8>* out, const char** error) {
  return decode_growing(lza_decode, src, size, out, error);
}

bool lzb_decode_all(const u8* src, size_t size, std::vector<u8>* out, const char** error) {
  return decode_growing(decode_b, src, size, out, error);
}
