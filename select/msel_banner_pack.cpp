// A song's large banner from the resident banner pack as a sprite of its
// own (the information panel's pair, 161 and 162). The pack is outside
// input: every offset is checked against the pack's area before the
// picture is read, and the decoder is handed the bytes left in the pack.
#include "select/msel_int.h" // msel_banner_unpack

#include "core/mem_map.h"       // the banner pack's area
#include "platform/ee/ee.h"     // ee_ptr
#include "platform/le.h"        // le_get32
#include "render/spr.h"         // spr_register
#include "select/banner_pack.h" // the pack's layout

namespace {

constexpr u32 PACK_BYTES = RES_CHART_PACK_ADDR - RES_BANNER_PACK_ADDR;

} // namespace

int msel_banner_unpack(int dance, int sprite) {
  if (dance < 1 || dance > BANNER_PACK_SONGS) return 0;
  const u8* pack = static_cast<const u8*>(ee_ptr(RES_BANNER_PACK_ADDR, PACK_BYTES));
  if (!pack) return 0;
  u32 item = le_get32(pack + 4 * static_cast<u32>(dance - 1));
  if (item > PACK_BYTES - BANNER_ITEM_HEAD) return 0;
  u32 picture = le_get32(pack + item + 4 * BANNER_PICTURE_LARGE);
  if (picture >= PACK_BYTES - item) return 0;
  u32 at = item + picture;
  return spr_register(RES_BANNER_PACK_ADDR + at, sprite, PACK_BYTES - at);
}
