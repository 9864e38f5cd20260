// The LZ-B encoder: groups of a control byte and eight items, literals
// gathered into raw runs where a run is smaller than single literals. The
// parse is optimal for the format's costs: every item costs one control
// bit and its bytes, so the cheapest way from each position to the end is
// found backwards over literals, raw runs and the longest short and long
// copies each position has.
#include "tools/lz/lz_encode.h"

#include "core/lz/lz.h"    // the format's limits

#include <algorithm> // min

namespace {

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

void emit(Writer* wp, u32 length, u32 distance) {
  Writer& w = *wp;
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

// The longest copies at each position: within the short copies' reach and
// within the whole window (hash chains over three-byte keys).
struct Copies {
  std::vector<u8> short_len, long_len;
  std::vector<u16> short_dist, long_dist;
};

void find_copies(const u8* data, size_t size, int depth, Copies* c) {
  c->short_len.assign(size, 0);
  c->long_len.assign(size, 0);
  c->short_dist.assign(size, 0);
  c->long_dist.assign(size, 0);
  const u32 hash_size = 1u << 14;
  std::vector<s32> head(hash_size, -1), prev(size, -1);
  auto key = [&](size_t i) { return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (hash_size - 1); };
  auto length = [&](size_t i, size_t from, size_t limit) {
    size_t l = 0;
    while (l < limit && data[from + l] == data[i + l]) l++;
    return static_cast<u32>(l);
  };
  for (size_t i = 0; i < size; i++) {
    size_t left = size - i;
    for (size_t d = 1; d <= LZB_SHORT_DIST_MAX && d <= i; d++) {
      u32 l = length(i, i - d, std::min<size_t>(left, LZB_SHORT_MAX));
      if (l > c->short_len[i]) c->short_len[i] = static_cast<u8>(l), c->short_dist[i] = static_cast<u16>(d);
    }
    if (left < 3) continue;
    u32 k = key(i);
    int tries = depth;
    size_t limit = std::min<size_t>(left, LZB_LONG_MAX);
    for (s32 p = head[k]; p >= 0 && i - static_cast<size_t>(p) <= LZB_LONG_DIST_MAX && tries-- > 0; p = prev[static_cast<size_t>(p)]) {
      // A candidate that differs at the best length so far cannot beat it:
      // one byte decides, where long runs of one byte would otherwise
      // compare a whole copy for every candidate.
      u32 best = c->long_len[i];
      if (best >= limit) break;
      if (best > 0 && data[static_cast<size_t>(p) + best] != data[i + best]) continue;
      u32 l = length(i, static_cast<size_t>(p), limit);
      if (l > c->long_len[i]) {
        c->long_len[i] = static_cast<u8>(l), c->long_dist[i] = static_cast<u16>(i - static_cast<size_t>(p));
        if (l == LZB_LONG_MAX) break;
      }
    }
    prev[i] = head[k];
    head[k] = static_cast<s32>(i);
  }
}

} // namespace

std::vector<u8> lzb_encode(const u8* data, size_t size, const LzEncodeOptions& options) {
  std::vector<u8> out;
  out.reserve(size + size / 8 + 4);
  Writer w{&out, data, 0, 0, 0, 8};
  Copies cp;
  find_copies(data, size, std::max(options.chain_depth, 1) * 8, &cp);
  // bits[i]: the fewest bits from i to the end; take[i]: how (0 a literal,
  // -k a raw run of k, +l a copy of l bytes).
  std::vector<u32> bits(size + 1, 0);
  std::vector<s32> take(size + 1, 0);
  for (size_t i = size; i-- > 0;) {
    u32 best = 9 + bits[i + 1];
    s32 how = 0;
    for (size_t k = RUN_WORTH; k <= LZB_RUN_MAX && i + k <= size; k++) {
      u32 b = 9 + 8 * static_cast<u32>(k) + bits[i + k];
      if (b < best) best = b, how = -static_cast<s32>(k);
    }
    for (u32 l = LZB_SHORT_MIN; l <= cp.short_len[i]; l++)
      if (9 + bits[i + l] < best) best = 9 + bits[i + l], how = static_cast<s32>(l);
    for (u32 l = LZB_LONG_MIN; l <= cp.long_len[i]; l++)
      if (17 + bits[i + l] < best) best = 17 + bits[i + l], how = static_cast<s32>(l) | 0x10000;
    bits[i] = best;
    take[i] = how;
  }
  for (size_t i = 0; i < size;) {
    s32 how = take[i];
    if (how <= 0) {
      size_t k = how == 0 ? 1 : static_cast<size_t>(-how);
      for (size_t j = 0; j < k; j++) emit(&w, 0, 0);
      i += k;
    } else if (how & 0x10000) {
      u32 l = static_cast<u32>(how & 0xFFFF);
      emit(&w, l, cp.long_dist[i]);
      i += l;
    } else {
      u32 l = static_cast<u32>(how);
      emit(&w, l, cp.short_dist[i]);
      i += l;
    }
  }
  flush_literals(w);
  begin_item(w, 1);
  out.push_back(LZB_END);
  return out;
}
