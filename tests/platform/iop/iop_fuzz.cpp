// Fuzz entries of the IOP side's readers of disc files. The sound bank: the
// bytes are SD.BIN, read as the driver reads it (header, entry table, the
// whole file); a bank that reads has each of its sounds started on a voice,
// channel by channel, and mixed for a while, so the voices follow the
// bank's own block flags (ends, loops) through its data. The IOP files: the
// first byte picks the kind (bit 0: the replacement image, else a module),
// the rest is the file, of which the loader reads the first line.
#include "tests/support/fuzz.h"

#include "platform/iop/sd_bank.h"     // the bank's reader and writer
#include "platform/iop/iop.h"         // host_iop_file_name, the tags
#include "platform/iop/sd_internal.h" // the mixer's voices

#include <algorithm> // copy, min
#include <cstring>   // strlen
#include <memory>    // the file, sized exactly
#include <string>

namespace {

constexpr u64 MIX_FRAMES = 600;

// A copy of `n` bytes at `at` in a block of its own size, so a read past it
// is caught.
std::unique_ptr<u8[]> part(const u8* data, size_t at, size_t n) {
  std::unique_ptr<u8[]> b(new u8[n ? n : 1]);
  std::copy(data + at, data + at + n, b.get());
  return b;
}

// The driver's reads: the header, then the entry table, then the file.
bool read_bank(const u8* data, size_t size) {
  size_t head_bytes = size < SD_BANK_HEADER_BYTES ? size : SD_BANK_HEADER_BYTES;
  std::unique_ptr<u8[]> head = part(data, 0, head_bytes);
  SdBankHeader h;
  std::string error;
  if (!sd_bank_header_check(head.get(), head_bytes < SD_BANK_HEADER_BYTES ? 0 : size, &h, &error)) {
    if (error.empty()) fuzz_broken("sd_bank", "refused without a reason");
    return false;
  }
  size_t table_bytes = static_cast<size_t>(h.count) * SD_BANK_ENTRY_BYTES;
  if (h.table > size || table_bytes > size - h.table) fuzz_broken("sd_bank", "a table outside the file passed");
  std::unique_ptr<u8[]> table = part(data, h.table, table_bytes);
  std::vector<SdBankSound> sounds;
  if (!sd_bank_entries_parse(table.get(), h.count, size, &sounds, &error)) {
    if (error.empty()) fuzz_broken("sd_bank", "refused without a reason");
    return false;
  }
  std::unique_ptr<u8[]> file = part(data, 0, size);
  sd_mixer_reset();
  int voice = SD_FIRST_FREE_VOICE;
  for (const SdBankSound& s : sounds) {
    for (int c = 0; c < s.channels && voice < SD_VOICES; c++)
      sd_voice_start(voice++, s, file.get() + s.offset, c, SD_GROUP_EFFECT, SD_UNITY, s.pan);
    if (voice == SD_VOICES) break;
  }
  sd_mixer_render_to(MIX_FRAMES);
  return true;
}

bool name_in_file(const u8* data, size_t size) {
  if (size < 1) return false;
  const char* tag = data[0] & 1 ? IOP_IMAGE_TAG : IOP_MODULE_TAG;
  // What the loader reads: the tag, the longest name and a line end.
  size_t n = std::min(size - 1, std::strlen(tag) + IOP_NAME_MAX + 2);
  std::unique_ptr<u8[]> line = part(data, 1, n);
  std::string why;
  std::string name = host_iop_file_name(line.get(), n, tag, &why);
  if (name.empty()) {
    if (why.empty()) fuzz_broken("iop_file", "refused without a reason");
    return false;
  }
  if (name.size() > static_cast<size_t>(IOP_NAME_MAX)) fuzz_broken("iop_file", "a name longer than a module's");
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) fuzz_broken("iop_file", "a name of other characters");
  return true;
}

FuzzBytes iop_file(u8 kind, const std::string& text) {
  FuzzBytes b{kind};
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

std::vector<FuzzCase> iop_file_corpus() {
  return {{"a module", iop_file(0, "IOP module SDSTR3\nthe stream module\n"), FUZZ_READ},
          {"the image", iop_file(1, "IOP image IOPRP300\r\n"), FUZZ_READ},
          {"a name of fifteen", iop_file(0, "IOP module ABCDEFGHIJKLMNO"), FUZZ_READ},
          {"a name of sixteen", iop_file(0, "IOP module ABCDEFGHIJKLMNOP\n"), FUZZ_REFUSED},
          {"a module file read as the image", iop_file(1, "IOP module SDRDRV\n"), FUZZ_REFUSED},
          {"a name in small letters", iop_file(0, "IOP module sdrdrv\n"), FUZZ_REFUSED}};
}

// ADPCM blocks: `n` of them, the last with `last_flags`.
std::vector<u8> blocks(int n, u8 first_flags, u8 last_flags) {
  std::vector<u8> b(static_cast<size_t>(n) * SPU_ADPCM_BLOCK_BYTES);
  for (int i = 0; i < n; i++) {
    u8* blk = &b[static_cast<size_t>(i) * SPU_ADPCM_BLOCK_BYTES];
    blk[0] = static_cast<u8>(0x10 | (i % 12)); // filter 1, a shift
    blk[1] = i == 0 ? first_flags : i == n - 1 ? last_flags : 0;
    for (int k = 2; k < SPU_ADPCM_BLOCK_BYTES; k++) blk[k] = static_cast<u8>(0x17 * (k + i));
  }
  return b;
}

std::vector<FuzzCase> bank_corpus() {
  SdBankSound effect;
  effect.kind = SD_KIND_EFFECT;
  effect.id = 1;
  effect.rate = 22050;
  effect.name = "click";
  SdBankSound music;
  music.kind = SD_KIND_MUSIC;
  music.channels = 2;
  music.id = 3;
  music.rate = 44100;
  music.flags = SD_SOUND_LOOP;
  music.name = "loop";
  std::vector<u8> loop = blocks(6, SPU_ADPCM_LOOP_START, SPU_ADPCM_END | SPU_ADPCM_REPEAT);
  std::vector<u8> stereo = loop;
  stereo.insert(stereo.end(), loop.begin(), loop.end());
  FuzzBytes bank = sd_bank_write({effect, music}, {blocks(3, 0, SPU_ADPCM_END), stereo});
  // The music's data placed over the effect's: the entries may share it.
  FuzzBytes shared = bank;
  fuzz_put32(&shared, SD_BANK_HEADER_BYTES + SD_BANK_ENTRY_BYTES + 8, SD_BANK_HEADER_BYTES + 2 * SD_BANK_ENTRY_BYTES);
  FuzzBytes short_data = bank;
  short_data.erase(short_data.end() - 16, short_data.end());
  return {{"two sounds", bank, FUZZ_READ}, {"shared data", shared, FUZZ_READ}, {"data cut short", short_data, FUZZ_REFUSED}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() {
  return {{"sd_bank", read_bank, bank_corpus, 8192, 2000}, {"iop_file", name_in_file, iop_file_corpus, 256, 3000}};
}
