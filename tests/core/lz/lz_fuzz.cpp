// The fuzz entries.
#include "tests/core/lz/lz_fuzz.h"

#include "core/lz/lz.h"         // decoders
#include "core/lz/pack.h"       // readers
#include "tools/lz/lz_encode.h" // encoders

#include <cstdio>  // fprintf
#include <cstdlib> // abort
#include <memory>  // the destination, sized exactly
#include <vector>

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

// Decodes into a heap block of exactly `cap` bytes, so a write past it is
// caught, and checks the counts the decoder reports.
void decode_into(bool lza, const uint8_t* src, size_t len, size_t cap) {
  std::unique_ptr<u8[]> dst(new u8[cap ? cap : 1]);
  // A source block of its own size too, so a read past it is caught.
  std::unique_ptr<u8[]> in(new u8[len ? len : 1]);
  for (size_t i = 0; i < len; i++) in[i] = src[i];
  LzDecoded r = lza ? lza_decode(in.get(), static_cast<u32>(len), dst.get(), static_cast<u32>(cap))
                    : lzb_decode(in.get(), static_cast<u32>(len), dst.get(), static_cast<u32>(cap), nullptr);
  if (r.read > len) broken("read count past the source");
  if (r.written > cap) broken("write count past the destination");
  if (r.status == LZ_OK && !lza && (r.read == 0 || in[r.read - 1] != LZB_END)) broken("LZ-B ended without 0xFF");
}

void decode_stream(bool lza, const uint8_t* data, size_t size) {
  if (size == 0) return;
  decode_into(lza, data + 1, size - 1, static_cast<size_t>(data[0]) * 64);
}

enum PackKind { OT, OFS, FILEPACK };

void walk_pack(PackKind kind, const uint8_t* data, size_t size) {
  if (size == 0 || size > 0xFFFFFFFF) return;
  std::unique_ptr<u8[]> pack(new u8[size]);
  for (size_t i = 0; i < size; i++) pack[i] = data[i];
  u32 len = static_cast<u32>(size);
  size_t cap = static_cast<size_t>(data[0]) * 256;
  u32 count = 0;
  if (kind == OT && !ot_pack_count(pack.get(), len, &count)) return;
  if (kind == OFS && !ofs_pack_count(pack.get(), len, &count)) return;
  // The first items and then a few indices past the end.
  for (u32 i = 0; i < 64; i++) {
    u32 index = kind == FILEPACK ? i : (i < 48 ? i : count + (i - 48));
    PackItem item{};
    bool ok;
    if (kind == FILEPACK) {
      u32 offset = 0;
      int r = file_pack_record(pack.get(), len, index, &offset);
      if (r <= 0) return;
      ok = file_pack_item(len, offset, &item);
    } else {
      ok = kind == OT ? ot_pack_item(pack.get(), len, index, &item) : ofs_pack_item(pack.get(), len, index, &item);
      if (ok && index >= count) broken("an item past the count");
    }
    if (!ok) continue;
    if (item.offset >= len || item.avail != len - item.offset) broken("item outside the pack");
    decode_into(kind == OT, pack.get() + item.offset, item.avail, cap);
  }
}

} // namespace

void fuzz_lza(const uint8_t* data, size_t size) { decode_stream(true, data, size); }
void fuzz_lzb(const uint8_t* data, size_t size) { decode_stream(false, data, size); }
void fuzz_ot_pack(const uint8_t* data, size_t size) { walk_pack(OT, data, size); }
void fuzz_ofs_pack(const uint8_t* data, size_t size) { walk_pack(OFS, data, size); }
void fuzz_file_pack(const uint8_t* data, size_t size) { walk_pack(FILEPACK, data, size); }

void fuzz_round_trip(const uint8_t* data, size_t size) {
  for (bool lza : {true, false}) {
    std::vector<u8> s = lza ? lza_encode(data, size) : lzb_encode(data, size);
    std::unique_ptr<u8[]> out(new u8[size ? size : 1]);
    LzDecoded r = lza ? lza_decode(s.data(), static_cast<u32>(s.size()), out.get(), static_cast<u32>(size))
                      : lzb_decode(s.data(), static_cast<u32>(s.size()), out.get(), static_cast<u32>(size), nullptr);
    if (r.status != LZ_OK || r.written != size || r.read != s.size()) broken("encoded stream does not decode");
    for (size_t i = 0; i < size; i++)
      if (out[i] != data[i]) broken("encoded stream decodes to other bytes");
  }
}
