// A song's items of the resident chart and background-data packs, decoded
// into the scene's bump area, and the song's asset paths.
//
// The packs are offset packs (core/lz/pack.h; item = dance number - 1) read
// from the disc into fixed areas; the pack reader checks the item against
// the pack's table and area, and the decoder the room left in main memory,
// before anything is written.
#include "data/minfo.h"

#include "core/filepack.h"           // ofs_pack_decode
#include "core/mem_map.h"            // the packs' areas

#include "platform/ee/ee.h"          // ee_ptr, ee_addr, EE_RAM_SIZE
#include "src/AM/q840/play/game_w.h" // g_game_w.last_data_addr

#include <cstddef> // size_t
#include <cstring> // memcpy, strlen, strnlen

namespace {

u8* load_item(const music_info* p, u32 pack_addr, u32 pack_size, u32* len) {
  if (len) *len = 0;
  if (p == nullptr || p->dance_num < 1) return nullptr;
  u8* dst = g_game_w.last_data_addr;
  if (dst == nullptr) return nullptr;
  u32 room = EE_RAM_SIZE - ee_addr(dst);
  s32 n = ofs_pack_decode(ee_ptr(pack_addr, pack_size), pack_size, static_cast<u32>(p->dance_num - 1), dst, room);
  if (n < 0) return nullptr;
  u32 step = (static_cast<u32>(n) + 15) & ~15u;
  g_game_w.last_data_addr = step < room ? dst + step : dst + room;
  if (len) *len = static_cast<u32>(n);
  return dst;
}

bool base_name_ok(const char* base) {
  if (base == nullptr || base[0] == '\0') return false;
  for (const char* c = base; *c != '\0'; c++) {
    bool alnum = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
    if (!alnum || c - base >= static_cast<int>(sizeof(music_info::base_name)) - 1) return false;
  }
  return true;
}

void append(char* dst, const char* s, size_t s_max = MINFO_PATH_MAX) {
  size_t len = std::strlen(dst);
  size_t add = strnlen(s, s_max);
  if (len + add >= static_cast<size_t>(MINFO_PATH_MAX)) add = MINFO_PATH_MAX - 1 - len;
  std::memcpy(dst + len, s, add);
  dst[len + add] = '\0';
}

} // namespace

u8* minfo_load_steps(const music_info* p, u32* len) {
  return load_item(p, RES_CHART_PACK_ADDR, RES_CHART_PACK_BYTES, len);
}

u8* minfo_load_bk_data(const music_info* p, u32* len) { return load_item(p, RES_BK_PACK_ADDR, RES_BK_PACK_BYTES, len); }

char* minfo_make_path(char* dst, const char* base, int kind) {
  dst[0] = '\0';
  if (!base_name_ok(base)) return dst;
  append(dst, minfo_path_root, sizeof minfo_path_root);
  append(dst, base);
  if (kind == MINFO_PATH_CHART) {
    append(dst, "/all.csq");
    return dst;
  }
  append(dst, "/");
  append(dst, base);
  switch (kind) {
    case MINFO_PATH_NM: append(dst, "_nm.tim"); break;
    case MINFO_PATH_TA: append(dst, "_ta.tim"); break;
    case MINFO_PATH_TH: append(dst, "_th.tim"); break;
    case MINFO_PATH_BK: append(dst, "_bk.cmt"); break;
    default: break;
  }
  return dst;
}
