// The items of a built character pack, decoded: its picture and its model.
#include "tools/mkdoll/mkdoll.h"

#include "core/lz/pack.h"       // file_pack_record, file_pack_item
#include "tools/lz/lz_encode.h" // lzb_decode_all

// Decodes the pack's records in order into items, replacing what was there, and succeeds only with
// exactly two. The loop tries a third record so that a longer pack is rejected rather than cut
// short. On failure *error is set, and items may still hold what was decoded before it.
bool doll_chara_items(const std::vector<u8>& pack, std::vector<std::vector<u8>>* items, std::string* error) {
  items->clear();
  for (u32 i = 0; i < 3; i++) {
    u32 offset = 0;
    int r = file_pack_record(pack.data(), static_cast<u32>(pack.size()), i, &offset);
    if (r == 0) break;
    PackItem it;
    if (r < 0 || !file_pack_item(static_cast<u32>(pack.size()), offset, &it)) {
      *error = "a damaged file pack";
      return false;
    }
    std::vector<u8> out;
    const char* err = nullptr;
    if (!lzb_decode_all(pack.data() + it.offset, it.avail, &out, &err)) {
      *error = err;
      return false;
    }
    items->push_back(out);
  }
  if (items->size() != 2) {
    *error = "not a picture and a model";
    return false;
  }
  return true;
}
