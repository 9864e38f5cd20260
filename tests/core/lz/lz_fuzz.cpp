// Fuzz entries of the LZ decoders and the pack readers. A stream entry's
// first byte sizes the destination (x 64 bytes); a pack entry decodes every
// item into a destination of the size the pack's first byte gives (x 256
// bytes); the round trip takes its bytes as data that both encoders' streams
// must decode to exactly.
#include "tests/support/fuzz.h"

#include "core/lz/lz.h"          // decoders
#include "core/lz/pack.h"        // readers
#include "tools/lz/lz_encode.h"  // encoders, seeds
#include "tools/lz/pack_write.h" // seeds

#include <algorithm> // copy
#include <memory>    // the destination, sized exactly
#include <string>

namespace {

// Decodes into a heap block of exactly `cap` bytes, so a write past it is
// caught, and checks the counts the decoder reports.
bool decode_into(bool lza, const u8* src, size_t len, size_t cap) {
  std::unique_ptr<u8[]> dst(new u8[cap ? cap : 1]);
  // A source block of its own size too, so a read past it is caught.
  std::unique_ptr<u8[]> in(new u8[len ? len : 1]);
  std::copy(src, src + len, in.get());
  LzDecoded r = lza ? lza_decode(in.get(), static_cast<u32>(len), dst.get(), static_cast<u32>(cap))
                    : lzb_decode(in.get(), static_cast<u32>(len), dst.get(), static_cast<u32>(cap), nullptr);
  const char* name = lza ? "lza" : "lzb";
  if (r.read > len) fuzz_broken(name, "read count past the source");
  if (r.written > cap) fuzz_broken(name, "write count past the destination");
  if (r.status == LZ_OK && !lza && (r.read == 0 || in[r.read - 1] != LZB_END)) fuzz_broken(name, "ended without 0xFF");
  return r.status == LZ_OK;
}

bool decode_stream(bool lza, const u8* data, size_t size) {
  if (size == 0) return false;
  return decode_into(lza, data + 1, size - 1, static_cast<size_t>(data[0]) * 64);
}

enum PackKind { OT, OFS, FILEPACK };

// True when every item the pack names decodes.
bool walk_pack(PackKind kind, const u8* data, size_t size) {
  if (size == 0 || size > 0xFFFFFFFF) return false;
  std::unique_ptr<u8[]> pack(new u8[size]);
  std::copy(data, data + size, pack.get());
  u32 len = static_cast<u32>(size);
  size_t cap = static_cast<size_t>(data[0]) * 256;
  u32 count = 0;
  if (kind == OT && !ot_pack_count(pack.get(), len, &count)) return false;
  if (kind == OFS && !ofs_pack_count(pack.get(), len, &count)) return false;
  bool all = true;
  // The first items and then a few indices past the end.
  for (u32 i = 0; i < 64; i++) {
    u32 index = kind == FILEPACK ? i : (i < 48 ? i : count + (i - 48));
    PackItem item{};
    bool ok;
    if (kind == FILEPACK) {
      u32 offset = 0;
      int r = file_pack_record(pack.get(), len, index, &offset);
      if (r <= 0) return all && r == 0;
      ok = file_pack_item(len, offset, &item);
    } else {
      ok = kind == OT ? ot_pack_item(pack.get(), len, index, &item) : ofs_pack_item(pack.get(), len, index, &item);
      if (ok && index >= count) fuzz_broken("pack", "an item past the count");
    }
    if (index < count || kind == FILEPACK) all = all && ok;
    if (!ok) continue;
    if (item.offset >= len || item.avail != len - item.offset) fuzz_broken("pack", "item outside the pack");
    all = decode_into(kind == OT, pack.get() + item.offset, item.avail, cap) && all;
  }
  return all;
}

bool round_trip(const u8* data, size_t size) {
  for (bool lza : {true, false}) {
    std::vector<u8> s = lza ? lza_encode(data, size) : lzb_encode(data, size);
    std::unique_ptr<u8[]> out(new u8[size ? size : 1]);
    LzDecoded r = lza ? lza_decode(s.data(), static_cast<u32>(s.size()), out.get(), static_cast<u32>(size))
                      : lzb_decode(s.data(), static_cast<u32>(s.size()), out.get(), static_cast<u32>(size), nullptr);
    if (r.status != LZ_OK || r.written != size || r.read != s.size()) fuzz_broken("round trip", "the stream does not decode");
    for (size_t i = 0; i < size; i++)
      if (out[i] != data[i]) fuzz_broken("round trip", "the stream decodes to other bytes");
  }
  return true;
}

FuzzBytes sample(size_t n) {
  std::string s;
  while (s.size() < n) s += "step arrow freeze " + std::to_string(s.size() % 97) + " ";
  s.resize(n);
  return FuzzBytes(s.begin(), s.end());
}

FuzzBytes with_cap(u8 cap, const FuzzBytes& stream) {
  FuzzBytes b(stream.size() + 1, cap);
  std::copy(stream.begin(), stream.end(), b.begin() + 1);
  return b;
}

PackItems seed_items() { return PackItems{sample(40), sample(300), FuzzBytes(70, 7), FuzzBytes{}}; }

// A pack whose first byte gives the decoders 256 x its value of room.
FuzzBytes roomy(FuzzBytes pack) {
  if (!pack.empty()) pack[0] = static_cast<u8>(pack[0] | 0x20);
  return pack;
}

std::vector<FuzzCase> lza_corpus() {
  return {{"text", with_cap(64, lza_encode(sample(2000))), FUZZ_READ},
          {"one literal", with_cap(1, {0x02, 0x41, 0x00, 0x00}), FUZZ_ANY},
          {"no room", with_cap(0, {0x01, 0x00, 0x00}), FUZZ_ANY},
          {"copy before the start", with_cap(8, {0x0A, 'q', 0x00, 0x10, 0xFF, 0x00, 0x00}), FUZZ_ANY}};
}

std::vector<FuzzCase> lzb_corpus() {
  return {{"text", with_cap(64, lzb_encode(sample(2000))), FUZZ_READ},
          {"one literal", with_cap(1, {0x02, 0x41, 0xFF}), FUZZ_ANY},
          {"no room", with_cap(0, {0x01, 0xFF}), FUZZ_ANY},
          {"copy before the start", with_cap(2, {0x06, 'k', 0x80, 0xFF}), FUZZ_ANY}};
}

std::vector<FuzzCase> ot_corpus() {
  return {{"pack", roomy(ot_pack_write(seed_items())), FUZZ_ANY}, {"one empty item", FuzzBytes{1, 0, 0, 0}, FUZZ_ANY}};
}
std::vector<FuzzCase> ofs_corpus() {
  return {{"pack", roomy(ofs_pack_write(seed_items())), FUZZ_ANY}, {"table only", FuzzBytes{4, 0, 0, 0}, FUZZ_ANY}};
}
std::vector<FuzzCase> file_corpus() {
  return {{"pack", roomy(file_pack_write(seed_items())), FUZZ_ANY}, {"end record", FuzzBytes(8, 0), FUZZ_ANY}};
}
std::vector<FuzzCase> round_trip_corpus() {
  return {{"text", sample(2000), FUZZ_READ}, {"zeros", FuzzBytes(4000, 0), FUZZ_READ}, {"one byte", FuzzBytes{1}, FUZZ_READ},
          {"nothing", FuzzBytes{}, FUZZ_READ}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() {
  return {
      {"lza", [](const u8* d, size_t n) { return decode_stream(true, d, n); }, lza_corpus, 4096, 3000},
      {"lzb", [](const u8* d, size_t n) { return decode_stream(false, d, n); }, lzb_corpus, 4096, 3000},
      {"ot_pack", [](const u8* d, size_t n) { return walk_pack(OT, d, n); }, ot_corpus, 4096, 3000},
      {"ofs_pack", [](const u8* d, size_t n) { return walk_pack(OFS, d, n); }, ofs_corpus, 4096, 3000},
      {"file_pack", [](const u8* d, size_t n) { return walk_pack(FILEPACK, d, n); }, file_corpus, 4096, 3000},
      {"round_trip", round_trip, round_trip_corpus, 4096, 3000},
  };
}
