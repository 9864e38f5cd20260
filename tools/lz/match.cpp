// Hash-chain match finding and the lazy parse shared by both encoders.
#include "tools/lz/match.h"

#include <algorithm> // min

namespace {

// Turns the input into literals and copies in one forward pass. The parse asks for the best match
// at a position, and the search first enters all earlier positions into the tables, so a candidate
// lies at least one byte back. Positions must therefore never decrease from one search to the next
// on the same finder. The format's gain function alone decides which candidate wins and how much
// of it is used.
constexpr int HASH_BITS = 16;

inline u32 hash3(const u8* p) {
  u32 v = static_cast<u32>(p[0]) << 16 | static_cast<u32>(p[1]) << 8 | p[2];
  return (v * 2654435761u) >> (32 - HASH_BITS);
}

inline u32 key2(const u8* p) { return static_cast<u32>(p[0]) << 8 | p[1]; }

// The ranges may overlap: in a run of equal bytes, distance 1 matches up to the limit.
inline u32 match_length(const u8* a, const u8* b, u32 limit) {
  u32 n = 0;
  while (n < limit && a[n] == b[n]) n++;
  return n;
}

} // namespace

void lz_match_init(LzMatchFinder* f, const u8* data, size_t size, const LzFormatCost& cost, int depth) {
  f->data = data;
  f->size = size;
  f->cost = cost;
  f->depth = depth < 1 ? 1 : depth;
  f->head.assign(size_t{1} << HASH_BITS, -1);
  // The ring must exceed the window, so that a position still in reach keeps its own slot: a
  // window of 4095 gives 4096 slots, one of 4096 gives 8192.
  u32 ring = 1;
  while (ring <= cost.window) ring <<= 1;
  f->ring_mask = ring - 1;
  f->chain.assign(ring, -1);
  f->head2.assign(65536, -1);
  f->inserted = 0;
}

void lz_match_insert_to(LzMatchFinder* f, size_t pos) {
  for (; f->inserted < pos; f->inserted++) {
    size_t p = f->inserted;
    // The last two positions have no three-byte key, and the last one no two-byte key.
    if (p + 2 < f->size) {
      u32 h = hash3(f->data + p);
      f->chain[p & f->ring_mask] = f->head[h];
      f->head[h] = static_cast<s32>(p);
    }
    if (p + 1 < f->size) f->head2[key2(f->data + p)] = static_cast<s32>(p);
  }
}

LzMatch lz_match_find(LzMatchFinder* f, size_t pos, int* gain) {
  lz_match_insert_to(f, pos);
  LzMatch best{0, 0};
  int best_gain = 0;
  size_t left = f->size - pos;
  u32 limit = static_cast<u32>(std::min<size_t>(left, f->cost.max_length));
  const u8* here = f->data + pos;
  auto offer = [&](size_t from) {
    u32 distance = static_cast<u32>(pos - from);
    u32 length = match_length(here, f->data + from, limit);
    u32 use = 0;
    int g = f->cost.gain(length, distance, &use);
    // On equal gain the earlier offer stays, which within the chain is the nearer one.
    if (g > best_gain) {
      best_gain = g;
      best = {use, distance};
    }
    return length;
  };
  if (limit >= 2) {
    s32 p2 = f->head2[key2(here)];
    if (p2 >= 0 && pos - static_cast<size_t>(p2) <= f->cost.short_window) offer(static_cast<size_t>(p2));
  }
  if (limit >= 3) {
    s32 cand = f->head[hash3(here)];
    for (int tries = 0; cand >= 0 && tries < f->depth; tries++) {
      size_t from = static_cast<size_t>(cand);
      if (pos - from > f->cost.window) break;
      // The full matched length is compared here, not the length the gain function chose, since no
      // older candidate can match further than the limit.
      if (offer(from) >= limit) break;
      s32 next = f->chain[from & f->ring_mask];
      if (next >= cand) break; // the ring slot was reused by a later position
      cand = next;
    }
  }
  *gain = best_gain;
  return best;
}

void lz_parse(const u8* data, size_t size, const LzFormatCost& cost, int depth, bool lazy, LzEmit emit, void* ctx) {
  LzMatchFinder f;
  lz_match_init(&f, data, size, cost, depth);
  size_t pos = 0;
  int gain = 0;
  LzMatch m = size ? lz_match_find(&f, 0, &gain) : LzMatch{0, 0};
  while (pos < size) {
    if (m.length == 0) {
      emit(ctx, 0, 0);
      pos++;
      if (pos < size) m = lz_match_find(&f, pos, &gain);
      continue;
    }
    if (lazy && pos + 1 < size) {
      int next_gain = 0;
      LzMatch next = lz_match_find(&f, pos + 1, &next_gain);
      // With gains of 15 here and 24 one byte later, this byte goes out as a literal and the later
      // match becomes the current one, which may be deferred in its turn.
      if (next_gain > gain) {
        emit(ctx, 0, 0);
        pos++;
        m = next;
        gain = next_gain;
        continue;
      }
    }
    emit(ctx, m.length, m.distance);
    pos += m.length;
    if (pos < size) m = lz_match_find(&f, pos, &gain);
  }
}
