// The LZ-A decoder. Flag bytes are read lazily, when a bit is wanted and the
// previous flag byte is used up, so every bit of a token comes before any of
// its data bytes.
#include "core/lz/lz.h"

namespace {

struct Reader {
  const u8* src;
  u32 len;
  u32 pos;
  u32 flags; // remaining bits of the current flag byte, bit 8 marks the end
};

// Next flag bit, or -1 when the source ends where a flag byte is due.
inline int next_bit(Reader& r) {
  if (r.flags == 1) {
    if (r.pos >= r.len) return -1;
    r.flags = 0x100u | r.src[r.pos++];
  }
  int b = static_cast<int>(r.flags & 1);
  r.flags >>= 1;
  return b;
}

} // namespace

LzDecoded lza_decode(const u8* src, u32 src_len, u8* dst, u32 dst_cap) {
  Reader r{src, src_len, 0, 1};
  u32 out = 0;
  auto fail = [&](LzStatus s) { return LzDecoded{s, r.pos, out}; };
  for (;;) {
    int b = next_bit(r);
    if (b < 0) return fail(LZ_ERR_SOURCE);
    if (b == 0) {
      if (r.pos >= src_len) return fail(LZ_ERR_SOURCE);
      if (out >= dst_cap) return fail(LZ_ERR_SPACE);
      dst[out++] = src[r.pos++];
      continue;
    }
    b = next_bit(r);
    if (b < 0) return fail(LZ_ERR_SOURCE);
    u32 length, distance;
    if (b == 1) {
      int a = next_bit(r);
      if (a < 0) return fail(LZ_ERR_SOURCE);
      int c = next_bit(r);
      if (c < 0) return fail(LZ_ERR_SOURCE);
      length = 2u * static_cast<u32>(a) + static_cast<u32>(c) + 2u;
      if (r.pos >= src_len) return fail(LZ_ERR_SOURCE);
      distance = src[r.pos++];
      if (distance == 0) distance = 256;
    } else {
      if (src_len - r.pos < 2) return fail(LZ_ERR_SOURCE);
      u32 w = static_cast<u32>(src[r.pos]) << 8 | src[r.pos + 1];
      r.pos += 2;
      if (w == 0) return LzDecoded{LZ_OK, r.pos, out};
      distance = w >> 4;
      if (distance == 0) return fail(LZ_ERR_DISTANCE);
      if ((w & 15) == 0) {
        if (r.pos >= src_len) return fail(LZ_ERR_SOURCE);
        length = src[r.pos++] + 1u;
      } else {
        length = (w & 15) + 2u;
      }
    }
    if (distance > out) return fail(LZ_ERR_DISTANCE);
    if (length > dst_cap - out) return fail(LZ_ERR_SPACE);
    const u8* from = dst + out - distance;
    for (u32 i = 0; i < length; i++) dst[out + i] = from[i];
    out += length;
  }
}

const char* lz_status_name(LzStatus status) {
  switch (status) {
    case LZ_OK: return "ok";
    case LZ_ERR_SOURCE: return "stream runs past its source";
    case LZ_ERR_SPACE: return "output does not fit its destination";
    case LZ_ERR_DISTANCE: return "copy from before the output or of distance 0";
  }
  return "unknown";
}
