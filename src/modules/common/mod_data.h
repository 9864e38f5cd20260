// The data file of a mode module: its texts (rows of strings by language)
// and its pictures (picture files, the first of them the title card; a
// module may keep a large one packed as an LZ-A stream that it unpacks
// itself, against the room it unpacks into). The
// module's reader checks the whole file once when the module starts, since
// it comes from the disc; the content compiler's writer makes it. Both take
// the layout from here.
//
// Layout (little-endian u32 words, offsets from the file's start):
//   0  magic       MOD_DATA_MAGIC
//   4  size        bytes of the file
//   8  langs       rows of strings: 1 (every language reads row 0) or 6
//  12  count       strings in each row
//  16  strings     offset of the langs x count string offsets
//  20  picts       number of pictures
//  24  pict_table  offset of the picts {offset, size} pairs
//  28  zero
// Every string ends with a zero byte inside the file; every picture lies
// inside the file.
#pragma once

#include "platform/types.h"

#include <string> // the writer
#include <vector>

constexpr u32 MOD_DATA_MAGIC = 0x46444D56; // "VMDF"
constexpr u32 MOD_DATA_HEADER = 32;
constexpr u32 MOD_DATA_LANGS = 6;
constexpr u32 MOD_DATA_MAX_STRINGS = 256;
constexpr u32 MOD_DATA_MAX_PICTS = 16;

struct ModData {
  u32 addr;  // where the file lies in main memory
  u32 size;
  u32 langs, count;
  u32 strings;
  u32 picts, pict_table;
};

// Checks the file at `addr` (at most `cap` bytes may belong to it); true
// and the record when every offset, count and string is sound.
bool mod_data_open(u32 addr, u32 cap, ModData* out);
// String `id` in the language `lang` (0-5), or "" for an id it lacks.
const char* mod_data_text(const ModData* md, int id, int lang);
// Picture `n`: its address and size; false when the file has none.
bool mod_data_pict(const ModData* md, int n, u32* addr, u32* size);
// Picture `n` kept packed as one LZ-A stream, unpacked to `dst` (at most
// `cap` bytes): the bytes written, or 0 when the file has no picture `n`,
// its stream is damaged or it does not fit the room.
u32 mod_data_unpack(const ModData* md, int n, u32 dst, u32 cap);

// The writer: rows of strings (one row, or six) and picture files.
struct ModDataDesc {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::vector<u8>> picts;
};
bool mod_data_write(const ModDataDesc& desc, std::vector<u8>* out, std::string* error);
