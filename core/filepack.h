// The LZ-B decoders, the offset pack and the file-pack job of the worker
// thread (layouts in core/lz/pack.h). Everything is bounded by the lengths
// the caller gives; a damaged stream or pack is reported, never followed.
#pragma once

#include "platform/types.h"

// One decoded item of a file pack.
struct _tag_cFilepackData {
  u32 address; // where the item was decoded
  u32 size;    // its decoded size
};

// Decodes one LZ-B stream: the bytes written, or -1 when the stream is
// corrupt. lz_decode calls the keep-alive hook after every group of eight
// items; lz_decode_edit (the edit and training modes) does not.
s32 lz_decode(const u8* src, u32 src_len, u8* dst, u32 dst_cap);
s32 lz_decode_edit(const u8* src, u32 src_len, u8* dst, u32 dst_cap);

// Decodes item `index` of an offset pack: the bytes written, or -1 when the
// pack has no such item or the item is corrupt.
s32 ofs_pack_decode(const u8* pack, u32 pack_len, u32 index, u8* dst, u32 dst_cap);

// Prepare the file-pack job, then bgload_request(DecodeFilepackData_Th, ...)
// and step bgload_run until it reports the end. Addresses are in main
// memory. At most `max` items (0 or less: all) and never more than
// `out_cap` are decoded.
void SetDecodeFilepackData(u32 pack, u32 pack_len, u32 dst, u32 dst_cap, _tag_cFilepackData* out, s32 out_cap,
                           s32 max);
// The same with a record list that lies apart from the data its offsets
// count from.
void SetDecodeFilepackDataEx(u32 base, u32 base_len, u32 list, u32 list_len, u32 dst, u32 dst_cap,
                             _tag_cFilepackData* out, s32 out_cap, s32 max);
void DecodeFilepackData_Th(void* unused);
void DecodeFilepackDataEx_Th(void* unused);
// After the job: the items decoded, or -1 when a record or an item was
// damaged (the items before it are recorded).
s32 filepack_result();
