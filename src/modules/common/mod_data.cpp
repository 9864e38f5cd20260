// The module data file's reader: everything is checked at open, so the
// lookups afterwards only index what was found sound.
#include "src/modules/common/mod_data.h"

#include "core/lz/lz.h"     // lza_decode: the packed pictures
#include "platform/ee/ee.h" // ee_range_ok, ee_ptr

#include <cstring> // memcpy, memchr

namespace {

// Reads through memcpy, so the address need not be a multiple of 4; mod_data_open does not ask the
// file's tables to be aligned.
u32 word(u32 addr) {
  u32 v;
  std::memcpy(&v, ee_ptr(addr, 4), 4);
  return v;
}

// [off, off + n) lies inside a file of `size` bytes.
bool inside(u32 off, u64 n, u32 size) { return off <= size && n <= size - off; }

} // namespace

// `*out` is written only once every check has passed, so a refused file leaves the caller's record
// as it was.
bool mod_data_open(u32 addr, u32 cap, ModData* out) {
  // The order matters: the room must hold the 32 header bytes and be a valid range before the
  // first word is read.
  if (cap < MOD_DATA_HEADER || !ee_range_ok(addr, cap) || word(addr) != MOD_DATA_MAGIC) return false;
  ModData md = {addr, word(addr + 4), word(addr + 8), word(addr + 12), word(addr + 16), word(addr + 20),
                word(addr + 24)};
  // From here on offsets are checked against the file's own size, not against `cap`.
  if (md.size < MOD_DATA_HEADER || md.size > cap) return false;
  if ((md.langs != 1 && md.langs != MOD_DATA_LANGS) || md.count > MOD_DATA_MAX_STRINGS) return false;
  if (md.picts > MOD_DATA_MAX_PICTS || !inside(md.pict_table, 8ull * md.picts, md.size)) return false;
  // The 4ull makes the product 64 bits wide, so it cannot wrap before the test. The largest table
  // is 4 x 6 x 256 = 6,144 bytes.
  if (!inside(md.strings, 4ull * md.langs * md.count, md.size)) return false;
  const u8* file = ee_ptr(addr, md.size);
  for (u32 i = 0; i < md.langs * md.count; i++) {
    u32 off = word(addr + md.strings + 4 * i);
    // The offset test comes first because `md.size - off` would wrap for a larger offset. Finding
    // the zero byte here lets mod_data_text return a bare pointer.
    if (off >= md.size || !std::memchr(file + off, 0, md.size - off)) return false;
  }
  for (u32 i = 0; i < md.picts; i++)
    if (!inside(word(addr + md.pict_table + 8 * i), word(addr + md.pict_table + 8 * i + 4), md.size)) return false;
  *out = md;
  return true;
}

const char* mod_data_text(const ModData* md, int id, int lang) {
  if (!md || id < 0 || static_cast<u32>(id) >= md->count) return "";
  // A one-row file, or a language outside 0-5, reads row 0. With six rows of 10 strings, language
  // 2 and id 3 give entry 2 x 10 + 3 = 23.
  u32 row = md->langs == MOD_DATA_LANGS && lang >= 0 && lang < static_cast<int>(MOD_DATA_LANGS) ? lang : 0;
  u32 off = word(md->addr + md->strings + 4 * (row * md->count + static_cast<u32>(id)));
  return reinterpret_cast<const char*>(ee_ptr(md->addr + off, 1));
}

bool mod_data_pict(const ModData* md, int n, u32* addr, u32* size) {
  if (!md || n < 0 || static_cast<u32>(n) >= md->picts) return false;
  *addr = md->addr + word(md->addr + md->pict_table + 8 * static_cast<u32>(n));
  *size = word(md->addr + md->pict_table + 8 * static_cast<u32>(n) + 4);
  return true;
}

// The size of the unpacked picture is known only from the return value; a stream that does not end
// in LZ_OK counts as 0, whatever was written.
u32 mod_data_unpack(const ModData* md, int n, u32 dst, u32 cap) {
  u32 src, size;
  if (!mod_data_pict(md, n, &src, &size) || !cap || !ee_range_ok(dst, cap)) return 0;
  LzDecoded d = lza_decode(ee_ptr(src, size), size, ee_ptr(dst, cap), cap);
  return d.status == LZ_OK ? d.written : 0;
}
