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
#include <cstdio>
#include <string>

constexpr char GSR_MARK[8] = {'G', 'S', 'R', 'E', 'C', '0', '1', '\n'};

enum GsrKind : uint32_t { GSR_GIF = 1, GSR_PRIV = 2, GSR_REG = 3, GSR_FIELD = 4 };

struct GsrHead {
  uint32_t kind;
  uint32_t a;
  uint64_t b;
};
static_assert(sizeof(GsrHead) == 16);

// The answer both tools give to --help (`usage` on stdout) and --version
// ("NAME (vorlante) VERSION"): true when `arg` was one of them.
inline bool gsr_help_or_version(const std::string& arg, const char* name, const char* usage, const char* version) {
  if (arg == "--help") std::fputs(usage, stdout);
  else if (arg == "--version") std::printf("%s (vorlante) %s\n", name, version);
  else return false;
  return true;
}
