// Song popularity kept in the save data: four period slots per song number,
// a new slot every five days; the slot being entered is cleared for every
// song. Needs the date hook (which yields day 0 here, so every choice lands
// in slot 0) and the game's start date.
#include "data/popular.h"

#include "core/hooks.h"    // date_day_number_zero
#include "core/sys_w.h"    // g_sys_w.start_tm
#include "data/savedata.h" // SaveData.popular

namespace {

constexpr int k_songs = 256;
constexpr int k_slots = 4;
constexpr u32 k_count_max = 50000;

int current_slot() {
  const struct tm& t = g_sys_w.start_tm;
  int day = date_day_number_zero(t.tm_year + 1900, t.tm_mon, t.tm_mday);
  return ((day / 5) % k_slots + k_slots) % k_slots;
}

// The slot words come from a card: a slot outside 0-3 reads as its nearest.
int slot_of(s16 c) { return c < 0 ? 0 : (c >= k_slots ? k_slots - 1 : c); }

} // namespace

void popular_add(int n, int count) {
  ::popular& pop = SaveData.popular;
  int slot = current_slot();
  pop.cur_c = static_cast<s16>(slot);
  if (pop.last_c != pop.cur_c) {
    for (auto& song : pop.count) song[slot] = 0;
    pop.last_c = pop.cur_c;
  }
  if (n < 0 || n >= k_songs) return;
  u32 sum = pop.count[n][slot] + (static_cast<u32>(count) & 0xFFFF);
  pop.count[n][slot] = static_cast<u16>(sum > k_count_max ? k_count_max : sum);
}

int popular_get(int n, int periods) {
  if (periods > k_slots) periods = k_slots;
  if (n < 0 || n >= k_songs || periods < 1) return 0;
  const ::popular& pop = SaveData.popular;
  int first = slot_of(pop.cur_c);
  int sum = 0;
  for (int i = 0; i < periods; i++) sum += pop.count[n][(first + i) % k_slots];
  return sum;
}
