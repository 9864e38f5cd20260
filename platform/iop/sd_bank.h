// The sound bank file (SD.BIN): the driver's effects, voices, music tracks
// and cues, each a sound in the ADPCM of spu_adpcm.h. The content tools
// write it and the driver reads it with these functions, so the layout is
// defined once.
//
// Layout, little-endian:
//   header (32 bytes): "SDBK", version (u32, 1), entry count (u32), entry
//     table offset (u32), sample data offset (u32), sample data size (u32),
//     8 bytes zero;
//   entries (48 bytes each): kind (u8), channels (u8, 1 or 2), id (u16),
//     source rate in Hz (u32), data offset from the file start (u32), ADPCM
//     bytes per channel (u32, a multiple of 16; channel 1 follows channel
//     0), volume 0-127 (u8), pan 0-255 with 128 the centre (u8), flags (u8),
//     instance limit (u8, 0 = no limit), 4 bytes zero, name (24 bytes, NUL
//     padded);
//   sample data.
// A bank from the disc is outside input: the parser checks every count,
// offset and size against the file before the driver plays anything.
#pragma once

#include "platform/types.h"

#include <string> // names, errors
#include <vector> // the file, the entries

constexpr u32 SD_BANK_VERSION = 1;
constexpr u32 SD_BANK_HEADER_BYTES = 32;
constexpr u32 SD_BANK_ENTRY_BYTES = 48;
constexpr u32 SD_BANK_NAME_BYTES = 24;
constexpr u32 SD_BANK_MAX_ENTRIES = 4096;
constexpr u32 SD_BANK_MIN_RATE = 4000;
constexpr u32 SD_BANK_MAX_RATE = 96000;

// What a request code names in the bank.
enum SdBankKind : u8 {
  SD_KIND_EFFECT = 1, // plain codes 1..0x15A
  SD_KIND_VOICE = 2,  // announcer voices, code 0x04vv0000 + id
  SD_KIND_MUSIC = 3,  // music tracks, codes 0x05vv0000 + id and 0x06vv0000 + id
  SD_KIND_CUE = 4,    // the driver's own cues, by the low 16 bits of the code
};

enum {
  SD_SOUND_LOOP = 0x01,   // plays until stopped (the ADPCM carries the loop)
  SD_SOUND_SPEECH = 0x02, // spoken: a new speech sound cuts the one before
};

struct SdBankSound {
  u8 kind = 0;
  u8 channels = 1;
  u16 id = 0;
  u32 rate = 44100;
  u32 offset = 0; // of channel 0's data in the file
  u32 bytes = 0;  // per channel
  u8 volume = 127;
  u8 pan = 128;
  u8 flags = 0;
  u8 limit = 0;
  std::string name;
};

// The header's words the reader uses.
struct SdBankHeader {
  u32 count; // entries
  u32 table; // offset of the entry table
};

// Checks the header (SD_BANK_HEADER_BYTES at `data`) of a bank file of
// `file_size` bytes: the tag, the version, the entry count, and the entry
// table inside the file. False with a reason when anything is out of place.
bool sd_bank_header_check(const u8* data, u64 file_size, SdBankHeader* header, std::string* error);
// Reads the `count` entries of the table at `table` (count x
// SD_BANK_ENTRY_BYTES), each checked against a file of `file_size` bytes.
bool sd_bank_entries_parse(const u8* table, u32 count, u64 file_size, std::vector<SdBankSound>* sounds,
                           std::string* error);
// Both on a whole file; `sounds` keeps the file's order.
bool sd_bank_parse(const u8* data, size_t size, std::vector<SdBankSound>* sounds, std::string* error);

// Builds a bank file from sounds and their ADPCM data: `data[i]` holds
// sound i's channels one after the other. Offsets and sizes are filled in.
std::vector<u8> sd_bank_write(std::vector<SdBankSound> sounds, const std::vector<std::vector<u8>>& data);
