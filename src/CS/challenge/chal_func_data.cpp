// The challenge data file's items: the message block, the pictures as
// sprites, the special charts, and the song banners of the resident
// banner pack as the select screen's thumbnail.
//
// The data file and the banner pack come from the disc: every item's
// offset is checked against its file, every decode is bounded by its
// source and its destination's room, and a message id must lie inside the
// block's table with its text ending inside the block. A refused item
// yields nothing and prints a line.
#include "src/CS/challenge/chal.h"
#include "src/CS/challenge/chal_file.h"

#include "core/lz/lz.h"              // lzb_decode
#include "core/mem_map.h"            // RES_BANNER_PACK_ADDR, RES_CHART_PACK_ADDR
#include "platform/ee/ee.h"          // ee_ptr, ee_range_ok, ee_addr
#include "platform/le.h"             // le_get32
#include "render/spr.h"              // spr_register, spr_pop, spr_set_load_addr
#include "data/banner_pack.h"        // the banner items' layout

#include <cstdio> // printf

namespace {

constexpr u32 BANNER_PACK_BYTES = RES_CHART_PACK_ADDR - RES_BANNER_PACK_ADDR;

// The data file as it lies in memory, or null when the work names a range
// outside main memory.
const u8* bin(u32* len) {
  ChalWork* w = chal_get_work();
  if (w->bin_len == 0 || !ee_range_ok(w->bin_addr, w->bin_len)) return nullptr;
  *len = w->bin_len;
  return ee_ptr(w->bin_addr, w->bin_len);
}

bool item(int i, PackItem* it) {
  u32 len = 0;
  const u8* file = bin(&len);
  if (file != nullptr && chal_file_item(file, len, i, it)) return true;
  std::printf("chal: item %d is not in the data file\n", i);
  return false;
}

} // namespace

void chal_func_set_bin(u32 addr, u32 len) {
  ChalWork* w = chal_get_work();
  w->bin_addr = addr;
  w->bin_len = len;
}

u32 chal_func_decode_bin(int i, u8* dst, u32 room) {
  PackItem it;
  if (!item(i, &it)) return 0;
  u32 len = 0;
  const u8* file = bin(&len);
  LzDecoded d = lzb_decode(file + it.offset, it.avail, dst, room, nullptr);
  if (d.status != LZ_OK) {
    std::printf("chal: item %d of the data file does not decode (%s)\n", i, lz_status_name(d.status));
    return 0;
  }
  return d.written;
}

u32 chal_func_decode_messages(u8* dst, u32 room) {
  ChalWork* w = chal_get_work();
  u32 n = chal_func_decode_bin(CHAL_ITEM_MESSAGES, dst, room);
  w->mess_data_addr = n != 0 ? dst : nullptr;
  w->mess_data_len = n;
  return n;
}

const char* chal_get_message_data_addr(int id) {
  ChalWork* w = chal_get_work();
  const char* text = nullptr;
  u32 len = 0;
  if (w->mess_data_addr != nullptr && chal_message_find(w->mess_data_addr, w->mess_data_len, id, &text, &len))
    return text;
  std::printf("chal: message %d is not in the message block\n", id);
  return "";
}

int chal_bind_org() {
  int n = 0;
  for (int k = CHAL_ITEM_PICTURE_FIRST; k < CHAL_ITEM_PICTURE_FIRST + CHAL_PICTURES; k++) {
    PackItem it;
    if (!item(k, &it)) continue;
    n += spr_register(chal_get_work()->bin_addr + it.offset, CHAL_SPRITE_FIRST - 1 + k, it.avail);
  }
  return n;
}

int chal_bind_th(int n, int sprite) {
  spr_set_load_addr(ee_addr(g_game_w.last_data_addr));
  const u8* pack = ee_ptr(RES_BANNER_PACK_ADDR, BANNER_PACK_BYTES);
  if (n >= 1 && n <= BANNER_PACK_SONGS) {
    u32 at = le_get32(pack + 4 * (n - 1));
    if (at <= BANNER_PACK_BYTES - BANNER_ITEM_HEAD) {
      u32 picture = le_get32(pack + at + 4 * BANNER_PICTURE_LARGE);
      if (picture < BANNER_PACK_BYTES - at)
        return spr_register(RES_BANNER_PACK_ADDR + at + picture, sprite, BANNER_PACK_BYTES - at - picture);
    }
  }
  std::printf("chal: no banner for song %d\n", n);
  return 0;
}

void chal_erace_bind(int n) {
  for (int i = 0; i < n; i++) spr_pop();
}
