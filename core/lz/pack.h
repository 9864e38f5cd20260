// The three containers of LZ items, as byte layouts with their readers. The
// readers check every index, offset and size against the pack's length; the
// content tools' writers (tools/lz/pack_write.h) build the same layouts with
// the same helpers.
//
// Offset-table pack (LZ-A items): u32 n, u32 offset[n], u32 size[n]; item i
//   is the stream at pack + offset[i], size[i] its decoded size.
// Offset pack (LZ-B items): u32 offset[] with no count; item k is the stream
//   at pack + offset[k]. The table ends where the first item begins.
// File pack (LZ-B items): 8-byte records {u32 offset, u32 unused} from the
//   list's start, ended by a record whose offset is 0; offsets count from the
//   pack's base. Decoded items are placed one after another, each at the
//   next 16-byte boundary after the previous one.
// Every word is little-endian.
#pragma once

#include "platform/le.h" // le_get32, le_put32: the words of every layout
#include "platform/types.h"

// One item of a pack: where its stream starts and how many bytes of the pack
// follow it (the most the decoder may read).
struct PackItem {
  u32 offset;
  u32 avail;
  u32 size; // decoded size (offset-table pack only; 0 elsewhere)
};

constexpr u32 FILE_PACK_RECORD = 8;
constexpr u32 FILE_PACK_ALIGN = 16;

// Where the item after one of `size` decoded bytes begins.
inline u32 file_pack_advance(u32 size) { return (size + FILE_PACK_ALIGN - 1) & ~(FILE_PACK_ALIGN - 1); }

// Offset-table pack: false when the header does not fit the pack.
bool ot_pack_count(const u8* pack, u32 pack_len, u32* count);
// False when the index is past the count or the item lies outside the pack.
bool ot_pack_item(const u8* pack, u32 pack_len, u32 index, PackItem* item);

// Offset pack: the number of table entries (the first offset / 4), or false
// when the first entry is missing or does not end the table inside the pack.
bool ofs_pack_count(const u8* pack, u32 pack_len, u32* count);
bool ofs_pack_item(const u8* pack, u32 pack_len, u32 index, PackItem* item);

// File pack record i of a list of `list_len` bytes: 1 an item (its offset in
// *offset), 0 the end record, -1 when the list ends before an end record.
int file_pack_record(const u8* list, u32 list_len, u32 i, u32* offset);
// The item at `offset` of a base of `base_len` bytes: false when outside.
bool file_pack_item(u32 base_len, u32 offset, PackItem* item);
