// Fuzz entries of the IOP side's readers of disc files. The sound bank: the
// bytes are SD.BIN; a bank that parses has each of its sounds started on a
// voice, channel by channel, and mixed for a while, so the voices follow
// the bank's own block flags (ends, loops) through its data.
#include "tests/support/fuzz.h"

#include "platform/iop/sd_bank.h"     // sd_bank_parse, sd_bank_write
#include "platform/iop/sd_internal.h" // the mixer's voices

#include <algorithm> // copy
#include <memory>    // the file, sized exactly
#include <string>

namespace {

constexpr u64 MIX_FRAMES = 600;

bool read_bank(const u8* data, size_t size) {
  // A block of the file's own size, so a read past it is caught.
  std::unique_ptr<u8[]> file(new u8[size ? size : 1]);
  std::copy(data, data + size, file.get());
  std::vector<SdBankSound> sounds;
  std::string error;
  if (!sd_bank_parse(file.get(), size, &sounds, &error)) {
    if (error.empty()) fuzz_broken("sd_bank", "refused without a reason");
    return false;
  }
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

std::vector<FuzzEntry> fuzz_entries() { return {{"sd_bank", read_bank, bank_corpus, 8192, 2000}}; }
