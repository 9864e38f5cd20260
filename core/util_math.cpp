// Angles, the random number generator and cursor arithmetic.
#include "core/util.h"

#include <cmath> // sinf, cosf, sin, lround

namespace {

// Provides angle, random and cursor arithmetic. The generator's state is the only value that
// changes between calls, so the same sequence follows every reset.
constexpr u64 RAND_SEED = 42396;
u64 g_rand = RAND_SEED;

// Half a period of sine in 2,048 steps, scaled to 16,384.
struct SineTable {
  s16 v[2048];
  SineTable() {
    for (int i = 0; i < 2048; i++) v[i] = static_cast<s16>(std::lround(std::sin(3.14159265358979 * i / 2048) * 16384));
  }
};

const SineTable& sine_table() {
  static const SineTable t;
  return t;
}

} // namespace

float angle_wrap(float a) {
  while (a > 3.141592f) a -= 6.283186f;
  while (a < -3.141592f) a += 6.283186f;
  return a;
}

int isin(int angle) {
  return static_cast<int>(std::sin(6.283184f * (static_cast<float>(angle) / 4096.0f)) * 4096.0f);
}

int icos(int angle) {
  return static_cast<int>(std::cos(6.283184f * (static_cast<float>(angle) / 4096.0f)) * 4096.0f);
}

// Cosine is sine a quarter turn (1,024) ahead; bit 2,048 marks the negative half. Angle 2,048
// gives t = 3,072, entry 1,024, and so -16,384.
int isin_table_cos(int angle) {
  int t = (angle + 1024) & 4095;
  int v = sine_table().v[t & 2047];
  return (t & 2048) ? -v : v;
}

int rand_next() {
  g_rand = g_rand * 1103505247u + 12653u;
  return static_cast<int>((g_rand >> 16) & 0x7FFF);
}

void rand_reset() { g_rand = RAND_SEED; }

void rand_pick_unique(int range, int n, int* out, int (*random)()) {
  for (int i = 0; i < n && i < range; i++) {
    // The random function must not return a negative number, or no value would match. With range 5
    // and 1 and 3 taken, pick 1 counts through 0, 2, 4 and stores 2.
    int pick = random() % (range - i);
    // The pick-th value not yet taken, in increasing order.
    for (int v = 0; v < range; v++) {
      bool taken = false;
      for (int j = 0; j < i && !taken; j++) taken = out[j] == v;
      if (taken) continue;
      if (pick-- == 0) {
        out[i] = v;
        break;
      }
    }
  }
}

// Adding n first keeps the unsigned sum from wrapping below zero: a = 0, n = 5 gives 4. n must not
// be 0.
u32 cyc_prev(u32 a, u32 n) { return (a + n - 1) % n; }
u32 cyc_next(u32 a, u32 n) { return (a + 1) % n; }

int cursor_step_enabled(int* cursor, int count, const CursorRow* rows, int step) {
  if (count <= 0) return 0;
  int dir = step < 0 ? -1 : 1;
  int c = *cursor;
  // Stops short of the starting row, so a single-row list returns 0 untested.
  for (int tries = 0; tries < count - 1; tries++) {
    c = ((c + dir) % count + count) % count;
    if (rows[c].test && rows[c].test() > 0) {
      *cursor = c;
      return 1;
    }
  }
  return 0;
}
