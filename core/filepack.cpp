// The LZ-B decoders, the offset pack and the file-pack job.
#include "core/filepack.h"

#include "core/hooks.h"   // watchdog_kick_nop
#include "core/lz/lz.h"   // lzb_decode
#include "core/lz/pack.h" // offset and file packs
#include "core/thread.h"  // the worker's job words, bgload_job_end

#include "platform/ee/ee.h" // main-memory addresses

namespace {

// Results are counted in an s32.
constexpr u32 DECODE_MAX = 0x7FFFFFFF;

// The cap keeps every byte count within an s32, so a negative result can only mean failure.
s32 decode_b(const u8* src, u32 src_len, u8* dst, u32 dst_cap, void (*hook)()) {
  LzDecoded r = lzb_decode(src, src_len, dst, dst_cap < DECODE_MAX ? dst_cap : DECODE_MAX, hook);
  return r.status == LZ_OK ? static_cast<s32>(r.written) : -1;
}

// Decodes the records in turn; result: items decoded, or -1 when damaged.
s32 filepack_decode(const BgloadFilepackArgs& a) {
  // All three ranges are checked before ee_ptr turns any address into a pointer; a bad one fails
  // the job with no item decoded.
  if (!ee_range_ok(a.list, a.list_len) || !ee_range_ok(a.base, a.base_len) || !ee_range_ok(a.dst, a.dst_cap))
    return -1;
  const u8* list = ee_ptr(a.list, a.list_len);
  const u8* base = ee_ptr(a.base, a.base_len);
  auto* out = static_cast<_tag_cFilepackData*>(a.out);
  u32 at = 0; // output offset from dst
  s32 i = 0;
  // A `max` of 0 or less lifts only that limit; `out_cap` still bounds the writes to `out`.
  for (; (a.max <= 0 || i < a.max) && i < a.out_cap; i++) {
    u32 offset = 0;
    int r = file_pack_record(list, a.list_len, static_cast<u32>(i), &offset);
    if (r < 0) return -1;
    // Zero ends the list normally and gives the count so far, unlike a negative record, which
    // fails the whole job.
    if (r == 0) break;
    PackItem item;
    if (!file_pack_item(a.base_len, offset, &item)) return -1;
    // The advance can carry `at` past the capacity, and a plain subtraction would then wrap: with
    // a capacity of 100 and `at` 112 the room must be 0.
    u32 room = at < a.dst_cap ? a.dst_cap - at : 0;
    u8* dst = room ? ee_ptr(a.dst + at, room) : nullptr;
    s32 n = lz_decode(base + item.offset, item.avail, dst, room);
    if (n < 0) return -1;
    out[i] = {a.dst + at, static_cast<u32>(n)};
    // The step comes from file_pack_advance, not from the bare size, so an item's place should be
    // taken from its recorded address.
    at += file_pack_advance(static_cast<u32>(n));
  }
  return i;
}

} // namespace

s32 lz_decode(const u8* src, u32 src_len, u8* dst, u32 dst_cap) {
  return decode_b(src, src_len, dst, dst_cap, watchdog_kick_nop);
}

s32 lz_decode_edit(const u8* src, u32 src_len, u8* dst, u32 dst_cap) {
  return decode_b(src, src_len, dst, dst_cap, nullptr);
}

s32 ofs_pack_decode(const u8* pack, u32 pack_len, u32 index, u8* dst, u32 dst_cap) {
  PackItem item;
  // The item's `avail` bounds the source bytes the decoder may read, while `dst_cap` bounds its
  // output.
  if (!ofs_pack_item(pack, pack_len, index, &item)) return -1;
  return lz_decode(pack + item.offset, item.avail, dst, dst_cap);
}

void SetDecodeFilepackData(u32 pack, u32 pack_len, u32 dst, u32 dst_cap, _tag_cFilepackData* out, s32 out_cap,
                           s32 max) {
  // One block serves as both list and base, so the offsets count from the start of the pack
  // itself.
  SetDecodeFilepackDataEx(pack, pack_len, pack, pack_len, dst, dst_cap, out, out_cap, max);
}

void SetDecodeFilepackDataEx(u32 base, u32 base_len, u32 list, u32 list_len, u32 dst, u32 dst_cap,
                             _tag_cFilepackData* out, s32 out_cap, s32 max) {
  BgloadFilepackArgs& a = bgload_work()->filepack;
  // Replaces the whole record and zeroes the result. The worker reads this same record, so it must
  // not be filled again while a job runs.
  a = BgloadFilepackArgs{list, dst, out, max, base, list_len, base_len, dst_cap, out_cap, 0};
}

void DecodeFilepackData_Th(void*) {
  BgloadFilepackArgs& a = bgload_work()->filepack;
  // The result must be stored first: bgload_job_end signals the waiting side and ends this thread.
  a.result = filepack_decode(a);
  bgload_job_end();
}

void DecodeFilepackDataEx_Th(void* unused) { DecodeFilepackData_Th(unused); }

s32 filepack_result() { return bgload_work()->filepack.result; }
