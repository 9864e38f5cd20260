// The file gs_record writes and gs_replay reads: the GS's input in the
// order the program gave it. A file is the 8-byte mark, then records, each
// a 16-byte head and, for GIF data, its quadwords:
//   GIF    a = quadword count, then a * 16 bytes   (gs_gif_write)
//   PRIV   a = register offset, b = value         (gs_priv_write)
//   REG    a = register number, b = value         (gs_reg_write)
//   FIELD  a = the field's count                  (a vertical blank)
// All numbers little-endian, as the GS reads its packets.
#pragma once

#include <cstdint>

constexpr char GSR_MARK[8] = {'G', 'S', 'R', 'E', 'C', '0', '1', '\n'};

enum GsrKind : uint32_t { GSR_GIF = 1, GSR_PRIV = 2, GSR_REG = 3, GSR_FIELD = 4 };

struct GsrHead {
  uint32_t kind;
  uint32_t a;
  uint64_t b;
};
static_assert(sizeof(GsrHead) == 16);
