// The song tests' songs, disc and runs (song_harness.h).
#include "tests/core/song_harness.h"

#include "core/chart/chart.h"            // chart_chunk_append: the chart pack's one chart
#include "core/sd_song_format.h"         // the file layout
#include "core/sound.h"                  // SdRequest, SdWaitAck, SdFlush, SdGetStatus
#include "platform/cdvd/cdvd.h"          // host_cdvd_set_root, sceCdSearchFile
#include "platform/ee/ee.h"              // host_ee_reset
#include "platform/iop/iop_mem.h"        // host_iop_mem_reset
#include "platform/iop/sd_bank.h"        // the driver's bank
#include "platform/iop/sound_driver.h"   // host_sd_install, host_sd_song_mix
#include "platform/iop/spu_adpcm.h"      // spu_adpcm_decode
#include "platform/iop/stream_module.h"  // sdstr3_module_start
#include "platform/le.h"                 // le_put32, le_append32
#include "platform/sif/sif.h"            // host_sif_unregister_all, host_sif_dma_refuse
#include "tests/support/disc_start.h"    // test_disc_start
#include "tests/support/run_game.h"      // run_game
#include "tools/audio/adpcm_encode.h"    // adpcm_encode_blocks
#include "tools/lz/pack_write.h"         // ofs_pack_write: the chart pack

#include <unistd.h> // getpid

#include <cmath>   // the melody
#include <cstdio>  // snprintf
#include <cstring> // memcpy
#include <fstream> // the disc's files

namespace song_test {

namespace fs = std::filesystem;

namespace {

// Builds song files, computes the samples they should give, and runs the song system against a
// temporary disc folder. A test queues songs on the fixture, and run() writes them out, points the
// song tables at them, restarts the emulated machine and calls the test's body on its main thread.
// Meanwhile the driver's output is gathered in `mix`, which the test then searches for the
// expected samples with find_start and first_difference. The song tables and the sink are global,
// so the fixture saves and restores the tables and detaches the sink.
constexpr u32 ADPCM_PER_CHANNEL_BLOCK = SD_SONG_CHANNEL_BLOCK / SPU_ADPCM_BLOCK_BYTES;

// The size word counts audio bytes without the header: 5 blocks give 81,920. The audio is left
// zero for the callers to fill.
std::vector<u8> song_shell(u32 blocks, u32 rate) {
  std::vector<u8> f(SD_SONG_HEADER_SIZE + static_cast<size_t>(blocks) * BLOCK, 0);
  set_header_word(&f, SD_SONG_WORD_SIZE, blocks * BLOCK);
  set_header_word(&f, SD_SONG_WORD_RATE, rate);
  return f;
}

// The stream is a temporary, so the file is flushed and closed before the function returns and a
// disc search can follow at once.
void write_file(const fs::path& p, const std::vector<u8>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<std::streamsize>(bytes.size()));
}

// The bank's one sound is a single silent ADPCM block whose flag byte carries the end mark.
std::vector<u8> test_bank() {
  SdBankSound s;
  s.kind = SD_KIND_EFFECT;
  s.id = 1;
  s.name = "tick";
  std::vector<u8> d(16, 0);
  d[1] = SPU_ADPCM_END;
  return sd_bank_write({s}, {d});
}

struct Tee {
  std::vector<s16>* mix;
  HostAudioSink* wav;
} g_tee;

// `n` counts stereo frames, so 2 * n values are appended. The context argument is ignored; the
// targets come from g_tee, which run() sets before it installs the sink.
void tee_write(void*, const s16* f, size_t n) {
  g_tee.mix->insert(g_tee.mix->end(), f, f + 2 * n);
  if (g_tee.wav) g_tee.wav->write(g_tee.wav->ctx, f, n);
}

} // namespace

void set_header_word(std::vector<u8>* file, int word, u32 value) { le_put32(file->data() + 4 * word, value); }

std::vector<u8> make_song(u32 blocks, u32 seed, u32 rate) {
  std::vector<u8> f = song_shell(blocks, rate);
  // One generator state runs on through both channels and all blocks, so no block repeats the one
  // before; the same seed gives the same song again.
  u32 x = seed * 2654435761u + 1;
  for (u32 b = 0; b < blocks; b++)
    for (int c = 0; c < 2; c++) {
      u8* p = f.data() + sd_song_offset(b * SD_SONG_CHANNEL_BLOCK, c);
      for (u32 a = 0; a < ADPCM_PER_CHANNEL_BLOCK; a++, p += SPU_ADPCM_BLOCK_BYTES) {
        // The low four bits are the shift (9 to 11, which keeps the noise quiet) and the high four
        // the prediction filter (0 to 2). For a = 7 this is 10 | 1 << 4 = 0x1A.
        p[0] = static_cast<u8>((9 + a % 3) | ((a / 5) % 3) << 4);
        // No end or loop flag, so the data itself never stops or loops the voice.
        p[1] = 0;
        for (int i = 2; i < SPU_ADPCM_BLOCK_BYTES; i++) {
          // The top byte is used because the low bits of such a generator repeat after short
          // periods.
          x = x * 1664525u + 1013904223u;
          p[i] = static_cast<u8>(x >> 24);
        }
      }
    }
  return f;
}

std::vector<u8> make_encoded_song(u32 blocks) {
  std::vector<u8> f = song_shell(blocks, SD_SONG_RATE_44K);
  size_t n = static_cast<size_t>(blocks) * SD_SONG_BLOCK_SAMPLES;
  static const double k_notes[8] = {261.63, 293.66, 329.63, 349.23, 392.00, 440.00, 493.88, 523.25};
  for (int c = 0; c < 2; c++) {
    std::vector<s16> pcm(n);
    for (size_t i = 0; i < n; i++) {
      size_t note = i / 8820; // a fifth of a second each
      // Both 5 and 3 are coprime to 8, so each channel goes through all eight notes, in a
      // different order: note 1 is 440.00 Hz in channel 0 and 349.23 Hz in channel 1.
      double hz = k_notes[(note * (c ? 3 : 5)) % 8], t = static_cast<double>(i) / SD_SONG_SAMPLE_RATE;
      double env = 1.0 - static_cast<double>(i % 8820) / 8820.0;
      double v = std::sin(2 * M_PI * hz * t) + 0.3 * std::sin(4 * M_PI * hz * t);
      // The two sines stay below 1.3 together, so the peak is under 11,700 and fits 16 bits.
      pcm[i] = static_cast<s16>(9000.0 * env * v);
    }
    std::vector<u8> stream(static_cast<size_t>(blocks) * SD_SONG_CHANNEL_BLOCK);
    // Each channel is encoded as one stream with its own history, and only then cut into blocks
    // and interleaved.
    SpuAdpcmHistory h = {0, 0};
    adpcm_encode_blocks(pcm.data(), n / SPU_ADPCM_BLOCK_SAMPLES, &h, stream.data());
    for (u32 b = 0; b < blocks; b++)
      std::copy(stream.begin() + b * SD_SONG_CHANNEL_BLOCK, stream.begin() + (b + 1) * SD_SONG_CHANNEL_BLOCK,
                f.begin() + sd_song_offset(b * SD_SONG_CHANNEL_BLOCK, c));
  }
  return f;
}

std::vector<s16> decode_channel(const std::vector<u8>& file, int c, u32 from, u32 count) {
  std::vector<s16> out(static_cast<size_t>(count) * SD_SONG_BLOCK_SAMPLES);
  // The history carries over from block to block but starts at zero at `from`, so decoding from
  // block 12 need not equal the tail of a decode from block 0.
  SpuAdpcmHistory h = {0, 0};
  for (u32 b = 0; b < count; b++)
    spu_adpcm_decode(file.data() + sd_song_offset((from + b) * SD_SONG_CHANNEL_BLOCK, c), ADPCM_PER_CHANNEL_BLOCK,
                     &h, out.data() + static_cast<size_t>(b) * SD_SONG_BLOCK_SAMPLES);
  return out;
}

// There is no resampling here, so a match needs a song whose samples the driver puts out one for
// one.
std::vector<s16> expected_mix(const std::vector<u8>& file, u32 from, u32 count) {
  std::vector<s16> l = decode_channel(file, 0, from, count), r = decode_channel(file, 1, from, count);
  std::vector<s16> out(2 * l.size());
  host_sd_song_mix(l.data(), r.data(), l.size(), 127, out.data());
  return out;
}

void put_chart_120bpm() {
  // One tempo chunk (time base 1,000 a second): beat 0 at 0 ms, beat 100 at
  // 50,000 ms; then the closing 0 word.
  std::vector<u8> chart, times;
  le_append32(&times, 0);
  le_append32(&times, 50000);
  // The beats are in 1,024ths: 100 beats in 50 s make 120 a minute, and beat 8 (8,192) falls at
  // 4,000 ms.
  chart_chunk_append(&chart, CHART_CHUNK_TEMPO, 1000, {0, 1024 * 100}, times);
  chart_end_append(&chart);
  std::vector<u8> pack = ofs_pack_write({chart});
  std::memcpy(ee_ptr(RES_CHART_PACK_ADDR, static_cast<u32>(pack.size())), pack.data(), pack.size());
}

size_t find_start(const std::vector<s16>& got, const std::vector<s16>& want, size_t from) {
  size_t n = std::min<size_t>(512, want.size());
  // Values alternate left and right, so the search starts on an even index and steps by two;
  // otherwise a match could begin on a right value.
  for (size_t i = from & ~size_t{1}; i + n <= got.size(); i += 2)
    if (std::equal(want.begin(), want.begin() + static_cast<long>(n), got.begin() + static_cast<long>(i))) return i;
  return NONE;
}

// The result is an index into `want`, not `got`. A `got` that ends early differs at that point,
// while values after the end of `want` are ignored.
size_t first_difference(const std::vector<s16>& got, size_t at, const std::vector<s16>& want) {
  for (size_t i = 0; i < want.size(); i++)
    if (at + i >= got.size() || got[at + i] != want[i]) return i;
  return NONE;
}

void SongRun::SetUp() {
  // Process id and test name keep tests that run at the same time out of each other's folder.
  disc_ = fs::temp_directory_path() / ("song_test_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(disc_);
  std::copy(SdStreamSongTable, SdStreamSongTable + SD_STREAM_SONGS, saved_stream_);
  std::copy(SdMemSongTable, SdMemSongTable + SD_MEM_SONGS, saved_mem_);
}

void SongRun::TearDown() {
  host_sd_set_sink(nullptr);
  if (wav_) host_audio_close(wav_);
  wav_ = nullptr;
  host_sif_unregister_all();
  host_sif_dma_refuse(0);
  // run() leaves the tables pointing into this fixture's entries_, which are gone once the test
  // object is destroyed.
  std::copy(saved_stream_, saved_stream_ + SD_STREAM_SONGS, SdStreamSongTable);
  std::copy(saved_mem_, saved_mem_ + SD_MEM_SONGS, SdMemSongTable);
  fs::remove_all(disc_);
}

// Only queues the song; run() writes the file and uses `index` unchecked as the table slot.
void SongRun::put_stream_song(int index, const std::vector<u8>& file) {
  char name[32];
  std::snprintf(name, sizeof name, "SONG%02d.BIN", index);
  songs_.push_back({true, index, name, file});
}

void SongRun::put_mem_song(int index, const std::vector<u8>& file) {
  char name[32];
  std::snprintf(name, sizeof name, "MEM%02d.BIN", index);
  songs_.push_back({false, index, name, file});
}

void SongRun::run(const std::function<void()>& body) {
  fs::remove_all(disc_);
  mix.clear();
  write_file(disc_ / "DAZ70418" / "FILEDATA.BIN", std::vector<u8>(DISC_SECTOR_SIZE, 0));
  write_file(disc_ / "DAZ70418" / "SD.BIN", test_bank());
  for (const DiscSong& s : songs_) write_file(disc_ / "DAZ70418" / s.name, s.file);
  host_cdvd_set_root(disc_.string());
  host_cdvd_reset();
  // With the slots emptied, a song number that was not put on the disc has no entry, which the
  // refusal tests rely on.
  std::fill(SdStreamSongTable, SdStreamSongTable + SD_STREAM_SONGS, nullptr);
  std::fill(SdMemSongTable, SdMemSongTable + SD_MEM_SONGS, nullptr);
  for (size_t i = 0; i < songs_.size(); i++) {
    sceCdlFILE f = {};
    ASSERT_EQ(sceCdSearchFile(&f, ("\\DAZ70418\\" + songs_[i].name).c_str()), 1);
    // The size is rounded up to whole sectors: a song of 20 blocks has 2,048 + 327,680 bytes,
    // which is 161 sectors.
    entries_[i] = disc_entry_make(0, f.lsn, (f.size + DISC_SECTOR_SIZE - 1) / DISC_SECTOR_SIZE);
    (songs_[i].streamed ? SdStreamSongTable : SdMemSongTable)[songs_[i].index] = &entries_[i];
  }

  host_ee_reset();
  host_iop_mem_reset();
  host_sif_unregister_all();
  if (!wav_path.empty()) {
    std::string error;
    wav_ = host_audio_wav_open(wav_path.c_str(), &error);
    ASSERT_NE(wav_, nullptr) << error;
  }
  g_tee = {&mix, wav_};
  sink_ = {tee_write, nullptr, nullptr};
  host_sd_set_sink(&sink_);
  host_sd_reset();
  host_sd_install();
  sdstr3_module_start();
  sd_request_reset_all();
  sd_song_reset_all();
  run_game([&] {
    test_disc_start(&start_);
    SdRequest(SD_CODE_START);
    SdRequest(SD_CODE_LEVEL_MUSIC + 31); // the music group at full level
    // The body must not begin before the start and level requests have been acknowledged.
    while (SdWaitAck() != 1) {
    }
    body();
  });
  // The sink goes first, so that tee_write cannot write to a closed WAV file.
  host_sd_set_sink(nullptr);
  if (wav_) host_audio_close(wav_);
  wav_ = nullptr;
  // Each run needs its songs put again, even within one test.
  songs_.clear();
}

// The flush comes before the clock, so what the clock queues, such as a ramp's rate, leaves with
// the next frame's flush.
void SongRun::frame() {
  SdStreamStep();
  SdFlush();
  SdSongClock();
  vsync_wait();
}

// `done` is called up to max + 1 times and may do work itself, as the load polls do. If it first
// holds after the last frame, the result is max, not -1.
int SongRun::frames_until(const std::function<bool()>& done, int max) {
  for (int f = 0; f < max; f++) {
    if (done()) return f;
    frame();
  }
  return done() ? max : -1;
}

void SongRun::load_stream(int index, int beat) {
  SdStreamInit(1);
  SdLoad r = SdLoad::Busy;
  // Each call of SdSongLoad moves the load on, one call a frame. A failed assertion leaves only
  // this helper; the test's body goes on.
  ASSERT_GE(frames_until([&] { return (r = SdSongLoad(index, 1, beat)) != SdLoad::Busy; }, 2000), 0);
  ASSERT_EQ(r, SdLoad::Ready);
  SdSetSongInfo(SD_SONG_HEAD_ADDR);
}

bool SongRun::playing() { return (SdGetStatus(SD_STAT_STATE) & SD_STATE_PLAYING) != 0; }
// One status word holds level and rate: 0x007F1000 would be level 127 at rate 4,096.
u32 SongRun::driver_level() { return SdGetStatus(0xF205) >> 16; }
u32 SongRun::driver_rate() { return SdGetStatus(0xF205) & 0xFFFF; }
u32 SongRun::driver_blocks() { return SdGetStatus(0xF203); }

} // namespace song_test
