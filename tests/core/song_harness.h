// Test songs, a disc that holds them, and runs of the song system on the
// virtual clock with the sound driver, the disc reader and the stream
// reader started as the system starts them; the driver's mix is captured.
#pragma once

#include "core/song.h"               // the song system
#include "platform/iop/sd_sink.h"     // HostAudioSink
#include "tests/support/disc_start.h" // TestDiscStart

#include <gtest/gtest.h>

#include <array>      // the song entries
#include <filesystem> // the disc folder
#include <functional> // run bodies
#include <string>
#include <vector>

namespace song_test {

constexpr u32 BLOCK = 16384;
constexpr u32 RING_BLOCKS = 128;
constexpr size_t NONE = static_cast<size_t>(-1);

// A song file of `blocks` blocks of varied ADPCM (every block differs), at
// base rate `rate`.
std::vector<u8> make_song(u32 blocks, u32 seed, u32 rate = 4096);
// A song file whose audio is a short melody, made by the content tools'
// encoder.
std::vector<u8> make_encoded_song(u32 blocks);
// Overwrites header word `word` of a song file.
void set_header_word(std::vector<u8>* file, int word, u32 value);
// Channel `c` of blocks [from, from + count), decoded from block `from` on
// with a fresh prediction history, as the driver decodes a song it starts
// there.
std::vector<s16> decode_channel(const std::vector<u8>& file, int c, u32 from, u32 count);
// What the mix makes of blocks [from, from + count) of a song played alone
// at full level (stereo frames, left then right).
std::vector<s16> expected_mix(const std::vector<u8>& file, u32 from, u32 count);
// Puts a chart of 120 beats a minute for song index 0 into the resident
// chart pack (beat b, in 1,024ths, falls at b / 2,048 s).
void put_chart_120bpm();
// The first place at or after `from` where `got` holds the start of `want`
// (its first 512 values), or NONE.
size_t find_start(const std::vector<s16>& got, const std::vector<s16>& want, size_t from = 0);
// The first place where `got` from `at` on differs from `want`, or NONE.
size_t first_difference(const std::vector<s16>& got, size_t at, const std::vector<s16>& want);

class SongRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Songs for the disc: streamed song `index`, or memory song `index`.
  void put_stream_song(int index, const std::vector<u8>& file);
  void put_mem_song(int index, const std::vector<u8>& file);
  // Writes the disc, starts the system on it and runs `body` as its main
  // thread; the song tables name the songs put on the disc since the last
  // run (and nothing else). The mix starts empty.
  void run(const std::function<void()>& body);

  // One frame as the system runs it: the refill step, the flush, the clock,
  // the wait for the next vertical blank.
  void frame();
  // Frames until `done` holds (checked before each frame); the frames run,
  // or -1 after `max`.
  int frames_until(const std::function<bool()>& done, int max);
  // Loads streamed song `index` from `beat` (SdStreamInit first).
  void load_stream(int index, int beat = 0);
  // The driver's status words, as the system last received them.
  static bool playing();
  static u32 driver_level();  // the song level it plays at
  static u32 driver_rate();
  static u32 driver_blocks(); // blocks landed since the song's start

  std::vector<s16> mix;       // stereo frames the driver made
  std::string wav_path;       // non-empty: the mix also goes to this WAV file

 private:
  struct DiscSong {
    bool streamed;
    int index;
    std::string name;
    std::vector<u8> file;
  };
  std::filesystem::path disc_;
  std::vector<DiscSong> songs_;
  std::array<DiscFileEntry, 64> entries_{};
  const DiscFileEntry* saved_stream_[SD_STREAM_SONGS];
  const DiscFileEntry* saved_mem_[SD_MEM_SONGS];
  HostAudioSink sink_{};
  HostAudioSink* wav_ = nullptr;
  TestDiscStart start_{};
};

} // namespace song_test
