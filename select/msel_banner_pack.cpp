// The song banners of the resident banner pack as sprites: the wheel's
// strips as sprites 172-238 (171 + dance number) for the selection
// screens, and one song's large banner unpacked under a given sprite id.
// Every offset of the pack is checked against the pack's area.
#include "select/msel.h"     // minfo_banner_register_msel
#include "select/msel_int.h" // msel_banner_unpack

#include "core/lz/pack.h"    // ofs_pack_item
#include "core/mem_map.h"    // the banner pack's area
#include "platform/ee/ee.h"  // ee_ptr
#include "render/spr.h"      // spr_register
#include "select/banner_pack.h"

namespace {

constexpr u32 PACK_BYTES = RES_CHART_PACK_ADDR - RES_BANNER_PACK_ADDR;
constexpr int SPR_STRIP_BASE = 171;

int register_item(int item, int sprite) {
  PackItem it;
  const u8* pack = static_cast<const u8*>(ee_ptr(RES_BANNER_PACK_ADDR, PACK_BYTES));
  if (!pack || !ofs_pack_item(pack, PACK_BYTES, static_cast<u32>(item), &it)) return 0;
  return spr_register(RES_BANNER_PACK_ADDR + it.offset, sprite, it.avail);
}

} // namespace

void minfo_banner_register_msel() {
  for (int k = 1; k <= BANNER_PACK_SONGS; k++) register_item(banner_pack_strip_item(k), SPR_STRIP_BASE + k);
}

int msel_banner_unpack(int dance, int sprite) {
  if (dance < 1 || dance > BANNER_PACK_SONGS) return 0;
  return register_item(banner_pack_large_item(dance), sprite);
}
