// The LZ-B decoder: groups of one control byte and eight items.
#include "core/lz/lz.h"

LzDecoded lzb_decode(const u8* src, u32 src_len, u8* dst, u32 dst_cap, void (*group_hook)()) {
  u32 in = 0, out = 0;
  auto fail = [&](LzStatus s) { return LzDecoded{s, in, out}; };
  for (;;) {
    if (in >= src_len) return fail(LZ_ERR_SOURCE);
    u32 control = src[in++];
    for (int item = 0; item < 8; item++, control >>= 1) {
      if (in >= src_len) return fail(LZ_ERR_SOURCE);
      if ((control & 1) == 0) {
        if (out >= dst_cap) return fail(LZ_ERR_SPACE);
        dst[out++] = src[in++];
        continue;
      }
      u32 t = src[in++];
      u32 length, distance;
      if (t < 0x80) {
        if (in >= src_len) return fail(LZ_ERR_SOURCE);
        length = (t >> 2) + 3;
        distance = (t & 3) << 8 | src[in++];
        if (distance == 0) return fail(LZ_ERR_DISTANCE);
      } else if (t < 0xC0) {
        length = ((t >> 4) & 3) + 2;
        distance = (t & 15) + 1;
      } else if (t < LZB_END) {
        u32 n = (t & 0x3F) + LZB_RUN_MIN;
        if (n > src_len - in) return fail(LZ_ERR_SOURCE);
        if (n > dst_cap - out) return fail(LZ_ERR_SPACE);
        for (u32 i = 0; i < n; i++) dst[out + i] = src[in + i];
        in += n;
        out += n;
        continue;
      } else {
        return LzDecoded{LZ_OK, in, out};
      }
      if (distance > out) return fail(LZ_ERR_DISTANCE);
      if (length > dst_cap - out) return fail(LZ_ERR_SPACE);
      const u8* from = dst + out - distance;
      for (u32 i = 0; i < length; i++) dst[out + i] = from[i];
      out += length;
    }
    if (group_hook) group_hook();
  }
}
