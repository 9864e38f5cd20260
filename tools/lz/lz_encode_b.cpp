// The LZ-B encoder: groups of a control byte and eight items, literals
// gathered into raw runs where a run is smaller than single literals.
#include "tools/lz/lz_encode.h"

#include "core/lz/lz.h"    // the format's limits
#include "tools/lz/match.h" // lz_parse

#include <algorithm> // min

namespace {

// Sizes in bits: literal 9, short copy 9, long copy 17.
int lzb_gain(u32 length, u32 distance, u32* use) {
  int best = 0;
  if (distance >= 1 && distance <= LZB_SHORT_DIST_MAX && length >= LZB_SHORT_MIN) {
    u32 l = std::min(length, LZB_SHORT_MAX);
    int g = 9 * static_cast<int>(l) - 9;
    if (g > best) best = g, *use = l;
  }
  if (distance >= 1 && distance <= LZB_LONG_DIST_MAX && length >= LZB_LONG_MIN) {
    u32 l = std::min(length, LZB_LONG_MAX);
    int g = 9 * static_cast<int>(l) - 17;
    if (g > best) best = g, *use = l;
  }
  return best;
}

// A raw run of n bytes costs 9 + 8n bits against 9n for single literals.
constexpr size_t RUN_WORTH = 10;

struct Writer {
  std::vector<u8>* out;
  const u8* data;
  size_t pos;         // input position
  size_t literals;    // pending literal bytes ending at pos
  size_t control_at;  // index of the current control byte
  int items;          // items in the current group (8 = full)
};

void begin_item(Writer& w, int token) {
  if (w.items == 8) {
    w.control_at = w.out->size();
    w.out->push_back(0);
    w.items = 0;
  }
  if (token) (*w.out)[w.control_at] |= static_cast<u8>(1u << w.items);
  w.items++;
}

void flush_literals(Writer& w) {
  const u8* p = w.data + w.pos - w.literals;
  size_t n = w.literals;
  while (n > 0) {
    if (n >= RUN_WORTH) {
      size_t run = std::min<size_t>(n, LZB_RUN_MAX);
      begin_item(w, 1);
      w.out->push_back(static_cast<u8>(0xC0 | (run - LZB_RUN_MIN)));
      w.out->insert(w.out->end(), p, p + run);
      p += run;
      n -= run;
    } else {
      begin_item(w, 0);
      w.out->push_back(*p++);
      n--;
    }
  }
  w.literals = 0;
}

void emit(void* ctx, u32 length, u32 distance) {
  Writer& w = *static_cast<Writer*>(ctx);
  if (length == 0) {
    w.pos++;
    w.literals++;
    return;
  }
  flush_literals(w);
  w.pos += length;
  begin_item(w, 1);
  if (length <= LZB_SHORT_MAX && distance <= LZB_SHORT_DIST_MAX) {
    w.out->push_back(static_cast<u8>(0x80 | (length - 2) << 4 | (distance - 1)));
    return;
  }
  w.out->push_back(static_cast<u8>((length - 3) << 2 | distance >> 8));
  w.out->push_back(static_cast<u8>(distance));
}

} // namespace

std::vector<u8> lzb_encode(const u8* data, size_t size, const LzEncodeOptions& options) {
  std::vector<u8> out;
  out.reserve(size + size / 8 + 4);
  Writer w{&out, data, 0, 0, 0, 8};
  LzFormatCost cost{LZB_LONG_DIST_MAX, LZB_LONG_MAX, LZB_SHORT_DIST_MAX, lzb_gain};
  lz_parse(data, size, cost, options.chain_depth, options.lazy, emit, &w);
  flush_literals(w);
  begin_item(w, 1);
  out.push_back(LZB_END);
  return out;
}
