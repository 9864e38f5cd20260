// The sprite sets of the play, result and ranking screens, and the song
// banners of the resident banner pack registered as sprites.
//
// The banner pack (data/banner_pack.h) is outside input: every offset is
// checked against the pack before a picture is read, and the picture's
// decoder is handed the bytes left in the pack. The song rows register
// their wheel strips.
#include "data/minfo.h"

#include "core/mem_map.h"            // RES_BANNER_PACK_ADDR, SD_MEM_SONG_ADDR
#include "data/banner_pack.h"         // the pack's layout
#include "data/cmes.h"               // CMES_WINDOW_ADDR
#include "platform/ee/ee.h"          // ee_ptr, ee_addr
#include "platform/le.h"             // le_get32
#include "render/font.h"             // font_tex_slot_reset
#include "render/spr.h"              // spr_reset_load_set, spr_register, spr_set_load_addr
#include "render/tex.h"              // tex_register
#include "src/AM/q840/play/game_w.h" // g_game_w.last_data_addr

namespace {

constexpr u32 GROUP_PLAY = 0x40;
constexpr u32 GROUP_RESULT = 0x90;
constexpr u32 GROUP_RANK = 0x02;
constexpr u32 GROUP_BANNER = 0x4000;
constexpr int BANNER_SPRITE_FIRST = 172;
constexpr int WINDOW_TEX_SLOT = 232;
constexpr u32 BANNER_PACK_BYTES = RES_CHART_PACK_ADDR - RES_BANNER_PACK_ADDR;

int register_items() {
  const u8* pack = ee_ptr(RES_BANNER_PACK_ADDR, BANNER_PACK_BYTES);
  int registered = 0;
  for (int i = 0; i < MINFO_SONG_ROWS; i++) {
    if (4u * (i + 1) > BANNER_PACK_BYTES) break;
    u32 item = le_get32(pack + 4 * i);
    if (item > BANNER_PACK_BYTES - BANNER_ITEM_HEAD) continue;
    u32 picture = le_get32(pack + item + 4 * BANNER_PICTURE_STRIP);
    if (picture >= BANNER_PACK_BYTES - item) continue;
    u32 at = item + picture;
    registered += spr_register(RES_BANNER_PACK_ADDR + at, BANNER_SPRITE_FIRST + i, BANNER_PACK_BYTES - at);
  }
  return registered;
}

} // namespace

int minfo_banner_register_at(u32 load_addr) {
  u8* saved_bump = g_game_w.last_data_addr;
  u32 saved_load = spr_get_load_addr();
  g_game_w.last_data_addr = ee_ptr(load_addr, 1);
  spr_set_load_addr(load_addr);
  int n = register_items();
  g_game_w.last_data_addr = saved_bump;
  spr_set_load_addr(saved_load);
  return n;
}

void sprset_play_load() { spr_reset_load_set(GROUP_PLAY); }

void sprset_result_load() {
  font_tex_slot_reset();
  spr_reset_load_set(GROUP_RESULT);
}

void sprset_rank_load() { spr_reset_load_set(GROUP_RANK); }

void minfo_banner_register() {
  spr_reset_load_set(GROUP_BANNER);
  minfo_banner_register_at(SD_MEM_SONG_ADDR);
}

void minfo_banner_register_msel() {
  spr_reset_load_set(GROUP_RESULT);
  minfo_banner_register_at(SD_MEM_SONG_ADDR);
  tex_register(CMES_WINDOW_ADDR, WINDOW_TEX_SLOT);
}

void minfo_attract_hook() {}
