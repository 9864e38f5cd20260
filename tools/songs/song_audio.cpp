// Song audio encoding and decoding: each channel is one continuous ADPCM
// stream, cut into 8,192-byte pieces that alternate in the file.
#include "tools/songs/song_audio.h"

#include "core/sd_song_format.h"        // layout
#include "platform/le.h"                // le_put32
#include "platform/iop/spu_adpcm.h"     // decoder
#include "tools/audio/adpcm_encode.h"   // encoder

#include <algorithm> // min
#include <thread>    // the second channel

// Encoding pads both channels to the same whole number of blocks, runs one ADPCM stream per
// channel, and scatters the pieces of each stream to the offsets sd_song_offset gives. Decoding
// checks the header, gathers the pieces by the same offsets and carries one history through all
// blocks of a channel, because the predictor state runs on across the cuts. Both directions start
// from a zero history and must keep using the same offset function.
std::vector<u8> song_audio_encode(const std::vector<s16>& left, const std::vector<s16>& right) {
  size_t n = std::max(left.size(), right.size());
  size_t blocks = (n + SD_SONG_BLOCK_SAMPLES - 1) / SD_SONG_BLOCK_SAMPLES;
  // Empty input still gives one block of silence, so the file is never just a header.
  if (blocks == 0) blocks = 1;
  size_t samples = blocks * SD_SONG_BLOCK_SAMPLES;
  u32 size = static_cast<u32>(blocks * SD_SONG_BLOCK);
  std::vector<u8> out(SD_SONG_HEADER_SIZE + size, 0);
  le_put32(out.data() + 4 * SD_SONG_WORD_SIZE, size);
  le_put32(out.data() + 4 * SD_SONG_WORD_RATE, SD_SONG_RATE_44K);
  const size_t adpcm_per_block = SD_SONG_CHANNEL_BLOCK / SPU_ADPCM_BLOCK_BYTES;
  // The two channels are independent streams: encode them side by side.
  std::vector<u8> streams[2];
  // Each call writes only its own streams[c] and reads the rest, so the two threads need no lock.
  auto encode = [&](int c) {
    const std::vector<s16>& src = c ? right : left;
    std::vector<s16> pcm(samples, 0);
    std::copy(src.begin(), src.end(), pcm.begin());
    streams[c].resize(blocks * SD_SONG_CHANNEL_BLOCK);
    SpuAdpcmHistory h = {0, 0};
    adpcm_encode_blocks(pcm.data(), blocks * adpcm_per_block, &h, streams[c].data());
  };
  std::thread second(encode, 1);
  encode(0);
  // The copy loop below reads streams[1], so the thread must have finished first.
  second.join();
  for (int c = 0; c < 2; c++) {
    const std::vector<u8>& stream = streams[c];
    for (size_t b = 0; b < blocks; b++)
      std::copy(stream.begin() + static_cast<long>(b * SD_SONG_CHANNEL_BLOCK),
                stream.begin() + static_cast<long>((b + 1) * SD_SONG_CHANNEL_BLOCK),
                out.begin() + sd_song_offset(static_cast<u32>(b * SD_SONG_CHANNEL_BLOCK), c));
  }
  return out;
}

bool song_audio_decode(const u8* file, size_t size, std::vector<s16>* left, std::vector<s16>* right,
                       u32* rate, std::string* err) {
  if (size < SD_SONG_HEADER_SIZE) {
    *err = "shorter than its header";
    return false;
  }
  u32 audio = sd_song_word(file, SD_SONG_WORD_SIZE);
  *rate = sd_song_word(file, SD_SONG_WORD_RATE);
  // The length check above keeps this subtraction from wrapping. An audio size of 0 passes and
  // gives two empty channels.
  if (audio % SD_SONG_BLOCK != 0 || audio > size - SD_SONG_HEADER_SIZE) {
    *err = "the audio size does not fit the file in whole blocks";
    return false;
  }
  size_t blocks = audio / SD_SONG_BLOCK;
  const size_t adpcm_per_block = SD_SONG_CHANNEL_BLOCK / SPU_ADPCM_BLOCK_BYTES;
  for (int c = 0; c < 2; c++) {
    std::vector<s16>* dst = c ? right : left;
    dst->assign(blocks * SD_SONG_BLOCK_SAMPLES, 0);
    SpuAdpcmHistory h = {0, 0};
    for (size_t b = 0; b < blocks; b++)
      spu_adpcm_decode(file + sd_song_offset(static_cast<u32>(b * SD_SONG_CHANNEL_BLOCK), c), adpcm_per_block, &h,
                       dst->data() + b * SD_SONG_BLOCK_SAMPLES);
  }
  return true;
}
