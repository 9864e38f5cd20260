// The resident files' loaded flags: ten words set when a file's read
// starts, so that each is read once per power-on. Kept with the shared
// records because the card's message window tests the first of them too.
#include "core/resident.h"

namespace {
constexpr int RES_FLAG_COUNT = 10;
s32 g_res_loaded[RES_FLAG_COUNT];
} // namespace

void res_loaded_set(int n) {
  if (n >= 0 && n < RES_FLAG_COUNT) g_res_loaded[n] = 1;
}

int res_loaded_test(int n) { return n >= 0 && n < RES_FLAG_COUNT ? g_res_loaded[n] : 0; }

void res_loaded_clear(int n) {
  if (n >= 0 && n < RES_FLAG_COUNT) g_res_loaded[n] = 0;
}

void res_loaded_clear_all() {
  for (int n = 0; n < RES_FLAG_COUNT; n++) res_loaded_clear(n);
}
