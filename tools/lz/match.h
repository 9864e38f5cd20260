// The encoders' match finder: hash chains over three-byte keys within a
// window, and the most recent position of every two-byte key for the short
// copies that a three-byte key cannot find.
#pragma once

#include "platform/types.h"

#include <cstddef> // size_t
#include <vector>  // chains

struct LzMatch {
  u32 length;
  u32 distance;
};

// Every candidate match of a position is offered to a scoring function;
// the finder keeps the one with the best score.
struct LzFormatCost {
  u32 window;       // largest distance
  u32 max_length;   // longest copy
  u32 short_window; // largest distance of a two-byte match worth finding
  // Bits saved by the best token for a match of up to `length` bytes at
  // `distance`, with the length it would use; 0 when none is worth it.
  int (*gain)(u32 length, u32 distance, u32* use_length);
};

struct LzMatchFinder {
  const u8* data;
  size_t size;
  LzFormatCost cost;
  int depth;
  std::vector<s32> head;  // per hash of three bytes: last position
  std::vector<s32> chain; // per position (mod window ring): previous of its hash
  std::vector<s32> head2; // per two-byte key: last position
  u32 ring_mask;
  size_t inserted; // positions [0, inserted) are in the chains
};

void lz_match_init(LzMatchFinder* f, const u8* data, size_t size, const LzFormatCost& cost, int depth);
// Inserts every position up to (not including) `pos`.
void lz_match_insert_to(LzMatchFinder* f, size_t pos);
// The best-scoring match at `pos` (length 0 when none); `*gain` its score.
LzMatch lz_match_find(LzMatchFinder* f, size_t pos, int* gain);

// The common parse: a literal or a match at each position, chosen lazily;
// `emit` gets (length 0, distance 0) for a literal of the byte at the
// current position, else a copy.
typedef void (*LzEmit)(void* ctx, u32 length, u32 distance);
void lz_parse(const u8* data, size_t size, const LzFormatCost& cost, int depth, bool lazy, LzEmit emit, void* ctx);
