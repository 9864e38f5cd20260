// The LZ-A encoder: flag bits packed least-significant first, a new flag
// byte placed in the stream at the moment a bit is wanted and the last one
// is full, exactly where the decoder will read it.
#include "tools/lz/lz_encode.h"

#include "core/lz/lz.h"    // the format's limits
#include "tools/lz/match.h" // lz_parse

#include <algorithm> // min

namespace {

// Sizes in bits: literal 9, short copy 12, long copy 18, extended 26.
int lza_gain(u32 length, u32 distance, u32* use) {
  int best = 0;
  if (distance >= 1 && distance <= LZA_SHORT_DIST_MAX && length >= LZA_SHORT_MIN) {
    u32 l = std::min(length, LZA_SHORT_MAX);
    int g = 9 * static_cast<int>(l) - 12;
    if (g > best) best = g, *use = l;
  }
  if (distance >= 1 && distance <= LZA_LONG_DIST_MAX && length >= LZA_LONG_MIN) {
    u32 l = std::min(length, LZA_LONG_MAX);
    int g = 9 * static_cast<int>(l) - 18;
    if (g > best) best = g, *use = l;
    if (length > LZA_LONG_MAX) {
      l = std::min(length, LZA_EXT_MAX);
      g = 9 * static_cast<int>(l) - 26;
      if (g > best) best = g, *use = l;
    }
  }
  return best;
}

struct Writer {
  std::vector<u8>* out;
  const u8* data;
  size_t pos;       // input position
  size_t flag_at;   // index of the current flag byte
  int flag_bits;    // bits used in it (8 = full)
};

void put_bit(Writer& w, int b) {
  if (w.flag_bits == 8) {
    w.flag_at = w.out->size();
    w.out->push_back(0);
    w.flag_bits = 0;
  }
  if (b) (*w.out)[w.flag_at] |= static_cast<u8>(1u << w.flag_bits);
  w.flag_bits++;
}

void emit(void* ctx, u32 length, u32 distance) {
  Writer& w = *static_cast<Writer*>(ctx);
  if (length == 0) {
    put_bit(w, 0);
    w.out->push_back(w.data[w.pos++]);
    return;
  }
  w.pos += length;
  if (length <= LZA_SHORT_MAX && distance <= LZA_SHORT_DIST_MAX) {
    u32 l = length - 2;
    put_bit(w, 1);
    put_bit(w, 1);
    put_bit(w, static_cast<int>(l >> 1));
    put_bit(w, static_cast<int>(l & 1));
    w.out->push_back(static_cast<u8>(distance & 0xFF));
    return;
  }
  put_bit(w, 1);
  put_bit(w, 0);
  u32 word = distance << 4;
  if (length <= LZA_LONG_MAX) word |= length - 2;
  w.out->push_back(static_cast<u8>(word >> 8));
  w.out->push_back(static_cast<u8>(word));
  if (length > LZA_LONG_MAX) w.out->push_back(static_cast<u8>(length - 1));
}

} // namespace

std::vector<u8> lza_encode(const u8* data, size_t size, const LzEncodeOptions& options) {
  std::vector<u8> out;
  out.reserve(size + size / 8 + 4);
  Writer w{&out, data, 0, 0, 8};
  LzFormatCost cost{LZA_LONG_DIST_MAX, LZA_EXT_MAX, LZA_SHORT_DIST_MAX, lza_gain};
  lz_parse(data, size, cost, options.chain_depth, options.lazy, emit, &w);
  // The end code: flags 1, 0 and the word 0.
  put_bit(w, 1);
  put_bit(w, 0);
  out.push_back(0);
  out.push_back(0);
  return out;
}
