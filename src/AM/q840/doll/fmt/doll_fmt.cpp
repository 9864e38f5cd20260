// The doll pack's offset table and the object lists of the models.
#include "src/AM/q840/doll/fmt/doll_fmt.h"

#include "platform/le.h" // le_get32

// List 0: parts 0-14 once, the head five times. List 1: parts 0-12 once,
// then the two hands and the head five times each.
const u8 nmd_chara_lst[2][64] = {
    {20, 0, 255, 1, 0, 2, 1, 3, 2, 4, 0, 5, 4, 6, 5, 7, 0, 8, 7, 9, 8, 10, 7, 11, 10, 12, 7, 13, 9, 14, 11,
     15, 12, 15, 12, 15, 12, 15, 12, 15, 12},
    {28, 0, 255, 1, 0, 2, 1, 3, 2, 4, 0, 5, 4, 6, 5, 7, 0, 8, 7, 9, 8, 10, 7, 11, 10, 12, 7,
     13, 9, 13, 9, 13, 9, 13, 9, 13, 9, 14, 11, 14, 11, 14, 11, 14, 11, 14, 11,
     15, 12, 15, 12, 15, 12, 15, 12, 15, 12},
};

bool doll_pack_check(const u8* pack, u32 len, u32 chara_cap, const char** why) {
  if (len < DOLL_PACK_TABLE) {
    *why = "shorter than its offset table";
    return false;
  }
  u32 prev = DOLL_PACK_TABLE;
  for (u32 k = 0; k <= DOLL_PACK_ITEMS; k++) {
    u32 at = le_get32(pack + 4 * k);
    if (at < prev || at > len) {
      *why = at > len ? "an item runs past the end of the pack" : "its offsets do not ascend";
      return false;
    }
    if (k > 0) {
      u32 size = at - prev;
      if (k == 1 && size > DOLL_MOT_FILE_MAX) {
        *why = "its motion set is larger than a motion buffer";
        return false;
      }
      if (k > 1 && size > chara_cap) {
        *why = "a character pack is larger than the read buffer";
        return false;
      }
    }
    prev = at;
  }
  return true;
}

DollPackItem doll_pack_item(const u8* pack, u32 k) {
  u32 a = le_get32(pack + 4 * k), b = le_get32(pack + 4 * (k + 1));
  return {a, b - a};
}
