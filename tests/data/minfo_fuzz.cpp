// Fuzz entries of the song's pack loads.
//   minfo_pack: the first byte picks the pack (bit 0: the background-data
//     pack, else the chart pack), the second the dance number, the rest is
//     the pack's file in its area. The item is decoded into the bump area,
//     which moves past it.
//   minfo_banner: the input is the banner pack in its area (an offset per
//     song, each item starting with its picture's offset); every banner is
//     registered as a sprite, decoded where the result screen puts them.
#include "tests/support/fuzz.h"

#include "core/mem_map.h"            // the pack areas, LOAD_AREA_ADDR: the bump area
#include "data/minfo.h"              // minfo_load_steps
#include "src/AM/q840/play/game_w.h" // g_game_w.last_data_addr
#include "tests/render/render_fuzz.h" // render_fuzz_reset, render_fuzz_picture
#include "tools/lz/lz_encode.h"        // seeds: compressed pictures
#include "tools/lz/pack_write.h"       // seeds
#include "platform/le.h"               // le_put32
#include "render/spr.h"                // spr_table_init, spr_get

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

constexpr u32 BANNER_PACK_BYTES = RES_CHART_PACK_ADDR - RES_BANNER_PACK_ADDR;

bool register_banners(const u8* data, size_t size) {
  if (size > BANNER_PACK_BYTES) return false;
  render_fuzz_reset();
  std::memset(ee_ptr(RES_BANNER_PACK_ADDR, BANNER_PACK_BYTES), 0xFF, BANNER_PACK_BYTES);
  if (size) std::memcpy(ee_ptr(RES_BANNER_PACK_ADDR, static_cast<u32>(size)), data, size);
  g_game_w.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
  spr_table_init();
  spr_reset();
  u8* bump = g_game_w.last_data_addr;
  int n = minfo_banner_register_at(SD_SONG_HEAD_ADDR);
  if (g_game_w.last_data_addr != bump) fuzz_broken("minfo_banner", "the bump pointer was not restored");
  for (int i = 0; i < MINFO_SONG_ROWS; i++) {
    const tex_bind* b = spr_get(172 + i);
    if (b->state == 1) render_fuzz_check_slot("minfo_banner", b->id, SD_SONG_HEAD_ADDR, EE_RAM_SIZE - SD_SONG_HEAD_ADDR);
  }
  return n > 0;
}

// A banner pack: the offset table, then each item's picture offset and
// its compressed picture.
FuzzBytes banner_pack(const std::vector<FuzzBytes>& pictures) {
  FuzzBytes pack(4 * MINFO_SONG_ROWS, 0xFF);
  for (size_t i = 0; i < pictures.size(); i++) {
    le_put32(pack.data() + 4 * i, static_cast<u32>(pack.size()));
    FuzzBytes item(4);
    le_put32(item.data(), 4);
    FuzzBytes z = lzb_encode(pictures[i]);
    item.insert(item.end(), z.begin(), z.end());
    pack.insert(pack.end(), item.begin(), item.end());
    while (pack.size() % 4) pack.push_back(0);
  }
  return pack;
}

std::vector<FuzzCase> banner_corpus() {
  FuzzBytes two = banner_pack({render_fuzz_picture(TCB_T8, 16, 8, 256), render_fuzz_picture(TCB_CT32, 8, 4, 0)});
  FuzzBytes astray = two;
  le_put32(astray.data(), 0x7FFFFFF0u); // an item past the pack
  le_put32(astray.data() + 4, 0xFFFFFFFCu);
  return {{"two banners", two, FUZZ_READ}, {"offsets past the pack", astray, FUZZ_REFUSED},
          {"no pack", FuzzBytes(), FUZZ_REFUSED}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() {
  return {{"minfo_pack", load_pack_item, corpus, 8192, 2000}, {"minfo_banner", register_banners, banner_corpus, 8192, 300}};
}
