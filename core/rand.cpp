// The system's random number generator: a 64-bit linear-congruential state
// from a fixed start, never reseeded, so every run draws the same numbers.
#include "core/util.h"

namespace {

u64 g_rand_state = 42396;

} // namespace

int rand_next() {
  g_rand_state = g_rand_state * 1103505247ull + 12653ull;
  return static_cast<int>((g_rand_state >> 16) & 0x7FFF);
}
