// The pack readers.
#include "core/lz/pack.h"

bool ot_pack_count(const u8* pack, u32 pack_len, u32* count) {
  if (pack_len < 4) return false;
  u64 n = le_get32(pack);
  if (4 + 8 * n > pack_len) return false;
  *count = static_cast<u32>(n);
  return true;
}

bool ot_pack_item(const u8* pack, u32 pack_len, u32 index, PackItem* item) {
  u32 n;
  if (!ot_pack_count(pack, pack_len, &n) || index >= n) return false;
  u32 offset = le_get32(pack + 4 + 4 * index);
  if (offset >= pack_len) return false;
  item->offset = offset;
  item->avail = pack_len - offset;
  item->size = le_get32(pack + 4 + 4 * n + 4 * index);
  return true;
}

bool ofs_pack_count(const u8* pack, u32 pack_len, u32* count) {
  if (pack_len < 4) return false;
  u32 first = le_get32(pack);
  if (first < 4 || first > pack_len) return false;
  *count = first / 4;
  return true;
}

bool ofs_pack_item(const u8* pack, u32 pack_len, u32 index, PackItem* item) {
  u32 n;
  if (!ofs_pack_count(pack, pack_len, &n) || index >= n) return false;
  u32 offset = le_get32(pack + 4 * static_cast<u64>(index));
  if (offset >= pack_len) return false;
  item->offset = offset;
  item->avail = pack_len - offset;
  item->size = 0;
  return true;
}

int file_pack_record(const u8* list, u32 list_len, u32 i, u32* offset) {
  u64 at = static_cast<u64>(i) * FILE_PACK_RECORD;
  if (at + 4 > list_len) return -1;
  *offset = le_get32(list + at);
  return *offset != 0 ? 1 : 0;
}

bool file_pack_item(u32 base_len, u32 offset, PackItem* item) {
  if (offset >= base_len) return false;
  item->offset = offset;
  item->avail = base_len - offset;
  item->size = 0;
  return true;
}
