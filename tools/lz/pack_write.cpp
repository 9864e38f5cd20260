// The pack writers.
#include "tools/lz/pack_write.h"

#include "core/lz/pack.h" // layouts
#include "platform/le.h"   // le_put32

#include <cstdio>  // fprintf
#include <cstdlib> // abort

namespace {

// Packs address their items with 32-bit offsets.
u32 checked_u32(size_t v) {
  if (v > 0xFFFFFFFFu) {
    std::fprintf(stderr, "pack: larger than 4 GiB\n");
    std::abort();
  }
  return static_cast<u32>(v);
}

// Overwrites four bytes in place, so the table must already be allocated in `out`.
void put(std::vector<u8>& out, size_t at, size_t v) { le_put32(out.data() + at, checked_u32(v)); }

void append(std::vector<u8>& out, const std::vector<u8>& s) { out.insert(out.end(), s.begin(), s.end()); }

std::vector<u32> sizes_of(const PackItems& items) {
  std::vector<u32> sizes;
  for (const auto& it : items) sizes.push_back(checked_u32(it.size()));
  return sizes;
}

// Default arguments are lost through a function pointer, so the options are passed explicitly; the
// pointer's type also selects the vector overload of the encoder.
PackItems encode_all(const PackItems& items, std::vector<u8> (*encode)(const std::vector<u8>&, const LzEncodeOptions&),
                     const LzEncodeOptions& options) {
  PackItems streams;
  for (const auto& it : items) streams.push_back(encode(it, options));
  return streams;
}

} // namespace

// The table is allocated first, so the size of `out` before each append is that stream's offset
// from the pack's start. Two streams of 10 and 6 bytes have a 20-byte table, offsets 20 and 30,
// and a 36-byte pack.
std::vector<u8> ot_pack_build(const PackItems& streams, const std::vector<u32>& sizes) {
  size_t n = streams.size();
  std::vector<u8> out(4 + 8 * n, 0);
  put(out, 0, n);
  for (size_t i = 0; i < n; i++) {
    put(out, 4 + 4 * i, out.size());
    // A missing size is written as 0, and sizes beyond the last stream are ignored.
    put(out, 4 + 4 * n + 4 * i, i < sizes.size() ? sizes[i] : 0);
    append(out, streams[i]);
  }
  return out;
}

// No count is stored: three streams give a 12-byte table, so the first offset is 12.
std::vector<u8> ofs_pack_build(const PackItems& streams) {
  size_t n = streams.size();
  std::vector<u8> out(4 * n, 0);
  for (size_t i = 0; i < n; i++) {
    put(out, 4 * i, out.size());
    append(out, streams[i]);
  }
  return out;
}

std::vector<u8> file_pack_build(const PackItems& streams, const std::vector<u32>& sizes) {
  size_t n = streams.size();
  // The extra record is never filled in, so its zeros end the table; with no streams it is the
  // whole pack.
  std::vector<u8> out(FILE_PACK_RECORD * (n + 1), 0);
  for (size_t i = 0; i < n; i++) {
    put(out, FILE_PACK_RECORD * i, out.size());
    put(out, FILE_PACK_RECORD * i + 4, i < sizes.size() ? sizes[i] : 0);
    append(out, streams[i]);
  }
  return out;
}

// The sizes come from the items before compression, while the offsets follow the compressed
// streams.
std::vector<u8> ot_pack_write(const PackItems& items, const LzEncodeOptions& options) {
  return ot_pack_build(encode_all(items, lza_encode, options), sizes_of(items));
}

std::vector<u8> ofs_pack_write(const PackItems& items, const LzEncodeOptions& options) {
  return ofs_pack_build(encode_all(items, lzb_encode, options));
}

std::vector<u8> file_pack_write(const PackItems& items, const LzEncodeOptions& options) {
  return file_pack_build(encode_all(items, lzb_encode, options), sizes_of(items));
}

// The total is 64-bit because items that each fit in 32 bits can together pass 4 GiB.
u64 file_pack_decoded_span(const std::vector<u32>& sizes) {
  u64 span = 0;
  for (u32 s : sizes) span += file_pack_advance(s);
  return span;
}
