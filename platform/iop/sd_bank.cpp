// Reading and writing the sound bank file.
#include "platform/iop/sd_bank.h"

#include "platform/iop/spu_adpcm.h" // SPU_ADPCM_BLOCK_BYTES
#include "platform/le.h"            // le_get, le_put

#include <algorithm> // min
#include <cstring>   // memcmp, memcpy
#include <set>       // duplicate check

namespace {

// Turns a sound bank between its file bytes and a list of SdBankSound. Reading goes in two steps,
// header and then entries, so a caller can check a bank before it holds the sample data;
// sd_bank_parse runs both on a whole file. Nothing here keeps state, and the first failed check
// ends the read with its reason. Writing lays out header, table and samples in that order, storing
// identical samples once.
const u8 k_magic[4] = {'S', 'D', 'B', 'K'};

bool fail(std::string* error, const std::string& why) {
  // A caller that wants no reason may pass null.
  if (error) *error = why;
  return false;
}

// True when [off, off + len) lies inside a file of `size` bytes.
bool inside(u64 off, u64 len, u64 size) { return off <= size && len <= size - off; }

} // namespace

bool sd_bank_header_check(const u8* data, u64 file_size, SdBankHeader* header, std::string* error) {
  if (!data || file_size < SD_BANK_HEADER_BYTES) return fail(error, "shorter than its header");
  if (std::memcmp(data, k_magic, 4) != 0) return fail(error, "not a sound bank (no SDBK tag)");
  if (le_get32(data + 4) != SD_BANK_VERSION) return fail(error, "version " + std::to_string(le_get32(data + 4)));
  u32 count = le_get32(data + 8);
  u32 table = le_get32(data + 12);
  if (count == 0 || count > SD_BANK_MAX_ENTRIES) return fail(error, "entry count " + std::to_string(count));
  if (!inside(table, static_cast<u64>(count) * SD_BANK_ENTRY_BYTES, file_size))
    return fail(error, "entry table outside the file");
  *header = {count, table};
  return true;
}

bool sd_bank_parse(const u8* data, size_t size, std::vector<SdBankSound>* sounds, std::string* error) {
  sounds->clear();
  SdBankHeader h;
  if (!sd_bank_header_check(data, size, &h, error)) return false;
  // The header check has already placed the whole table inside the file, so this pointer and count
  // are in range.
  return sd_bank_entries_parse(data + h.table, h.count, size, sounds, error);
}

// The table must hold count entries in memory; size is that of the whole file and serves only to
// check sample offsets. On failure, sounds keeps the entries accepted before the bad one.
bool sd_bank_entries_parse(const u8* table, u32 count, u64 size, std::vector<SdBankSound>* sounds,
                           std::string* error) {
  sounds->clear();
  std::set<u32> seen;
  for (u32 i = 0; i < count; i++) {
    const u8* e = table + static_cast<size_t>(i) * SD_BANK_ENTRY_BYTES;
    SdBankSound s;
    s.kind = e[0];
    s.channels = e[1];
    s.id = le_get16(e + 2);
    s.rate = le_get32(e + 4);
    s.offset = le_get32(e + 8);
    s.bytes = le_get32(e + 12);
    s.volume = e[16];
    s.pan = e[17];
    s.flags = e[18];
    s.limit = e[19];
    // One byte more than the field, zeroed, so a name filling all 24 bytes still ends.
    char name[SD_BANK_NAME_BYTES + 1] = {};
    std::memcpy(name, e + 24, SD_BANK_NAME_BYTES);
    s.name = name;
    std::string at = "entry " + std::to_string(i) + " (" + s.name + ")";
    if (s.kind < SD_KIND_EFFECT || s.kind > SD_KIND_CUE) return fail(error, at + ": kind " + std::to_string(s.kind));
    if (s.channels < 1 || s.channels > 2) return fail(error, at + ": channels " + std::to_string(s.channels));
    if (s.rate < SD_BANK_MIN_RATE || s.rate > SD_BANK_MAX_RATE) return fail(error, at + ": rate " + std::to_string(s.rate));
    if (s.bytes == 0 || s.bytes % SPU_ADPCM_BLOCK_BYTES) return fail(error, at + ": data size " + std::to_string(s.bytes));
    // Widened to u64 because two channels of more than 2 GiB each would wrap in 32 bits and pass.
    if (!inside(s.offset, static_cast<u64>(s.bytes) * s.channels, size)) return fail(error, at + ": data outside the file");
    if (s.volume > 127) return fail(error, at + ": volume " + std::to_string(s.volume));
    // The key joins kind and id, so kind 2 with id 5 is 0x20005 and another kind may use id 5 as
    // well.
    if (!seen.insert((static_cast<u32>(s.kind) << 16) | s.id).second) return fail(error, at + ": id used twice");
    sounds->push_back(s);
  }
  return true;
}

// Takes sounds by value, so the offsets and sizes are filled in on its own copy. data needs an
// element for each sound, and channels must not be 0.
std::vector<u8> sd_bank_write(std::vector<SdBankSound> sounds, const std::vector<std::vector<u8>>& data) {
  u32 table = SD_BANK_HEADER_BYTES;
  // Samples start right after the table: two sounds give 32 + 2 * 48 = 128.
  u32 at = table + static_cast<u32>(sounds.size()) * SD_BANK_ENTRY_BYTES;
  u32 data_start = at;
  std::vector<bool> shared(sounds.size(), false);
  for (size_t i = 0; i < sounds.size(); i++) {
    sounds[i].bytes = static_cast<u32>(data[i].size() / sounds[i].channels);
    // Entries with the same samples share them.
    size_t j = 0;
    while (j < i && data[j] != data[i]) j++;
    // The search stops at the earliest match, which has its own samples, so its offset is already
    // set.
    if (j < i) {
      sounds[i].offset = sounds[j].offset;
      shared[i] = true;
      continue;
    }
    sounds[i].offset = at;
    // Moves on by all channels together: 320 bytes placed at 128 put the next new samples at 448.
    at += static_cast<u32>(data[i].size());
  }
  std::vector<u8> out(at, 0);
  std::memcpy(out.data(), k_magic, 4);
  le_put32(&out[4], SD_BANK_VERSION);
  le_put32(&out[8], static_cast<u32>(sounds.size()));
  le_put32(&out[12], table);
  le_put32(&out[16], data_start);
  le_put32(&out[20], at - data_start);
  for (size_t i = 0; i < sounds.size(); i++) {
    const SdBankSound& s = sounds[i];
    u8* e = &out[table + i * SD_BANK_ENTRY_BYTES];
    e[0] = s.kind;
    e[1] = s.channels;
    le_put16(e + 2, s.id);
    le_put32(e + 4, s.rate);
    le_put32(e + 8, s.offset);
    le_put32(e + 12, s.bytes);
    e[16] = s.volume;
    e[17] = s.pan;
    e[18] = s.flags;
    e[19] = s.limit;
    // Copies at most 23 bytes; the rest of the zero-filled field supplies the NUL.
    std::memcpy(e + 24, s.name.data(), std::min<size_t>(s.name.size(), SD_BANK_NAME_BYTES - 1));
    // Empty data is skipped because its offset can equal the file's size, where indexing out would
    // be out of range.
    if (!shared[i] && !data[i].empty()) std::memcpy(&out[s.offset], data[i].data(), data[i].size());
  }
  return out;
}
