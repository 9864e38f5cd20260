// Fuzz entry of the song's pack loads: the first byte picks the pack (bit
// 0: the background-data pack, else the chart pack), the second the dance
// number, the rest is the pack's file in its area. The item is decoded into
// the bump area, which moves past it.
#include "tests/support/fuzz.h"

#include "core/mem_map.h"            // the pack areas, LOAD_AREA_ADDR: the bump area
#include "data/minfo.h"              // minfo_load_steps
#include "src/AM/q840/play/game_w.h" // g_game_w.last_data_addr
#include "tools/lz/pack_write.h"     // seeds

#include "platform/ee/ee.h" // ee_ptr

#include <cstring> // memcpy, memset

namespace {

bool load_pack_item(const u8* data, size_t size) {
  if (size < 2) return false;
  bool bk = data[0] & 1;
  u32 addr = bk ? RES_BK_PACK_ADDR : RES_CHART_PACK_ADDR;
  u32 cap = bk ? RES_BK_PACK_BYTES : RES_CHART_PACK_BYTES;
  u32 len = static_cast<u32>(size - 2);
  if (len > cap) return false;
  // The area holds only this file, the rest of it LZ-B end codes, so a
  // stream that runs past the file ends there.
  std::memset(ee_ptr(addr, cap), 0xFF, cap);
  if (len) std::memcpy(ee_ptr(addr, len), data + 2, len);
  music_info m = {};
  m.dance_num = static_cast<s16>(data[1]);
  u8* start = ee_ptr(LOAD_AREA_ADDR, 1);
  g_game_w.last_data_addr = start;
  u8* got = bk ? minfo_load_bk_data(&m) : minfo_load_steps(&m);
  if (!got) {
    if (g_game_w.last_data_addr != start) fuzz_broken("minfo_pack", "a refused item moved the bump pointer");
    return false;
  }
  if (got != start) fuzz_broken("minfo_pack", "the item is not at the bump pointer");
  u64 moved = static_cast<u64>(g_game_w.last_data_addr - start);
  if (moved % 16 != 0 || moved > EE_RAM_SIZE - LOAD_AREA_ADDR) fuzz_broken("minfo_pack", "the bump pointer went astray");
  return true;
}

FuzzBytes with_item(u8 kind, u8 dance, const FuzzBytes& pack) {
  FuzzBytes b{kind, dance};
  b.insert(b.end(), pack.begin(), pack.end());
  return b;
}

std::vector<FuzzCase> corpus() {
  FuzzBytes chart0(300), chart1(40, 0x5A);
  for (size_t i = 0; i < chart0.size(); i++) chart0[i] = static_cast<u8>(i / 12);
  FuzzBytes pack = ofs_pack_write({chart0, chart1});
  return {{"chart 1", with_item(0, 1, pack), FUZZ_READ},
          {"background data 2", with_item(1, 2, pack), FUZZ_READ},
          {"a dance past the table", with_item(0, 3, pack), FUZZ_REFUSED},
          {"dance 0", with_item(1, 0, pack), FUZZ_REFUSED}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() { return {{"minfo_pack", load_pack_item, corpus, 8192, 2000}}; }
