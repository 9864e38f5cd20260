// The song's start, the clock, the controls and the song headers: the clock
// from the first playing frame on, tempo ramps, fades and mute as the driver
// plays them, a first block that has to wait for the DMA queue, what is
// refused of a header, a start or a song number, and the mix of a song
// started at a beat, sample for sample, in the WAV file.
#include "tests/core/song_harness.h"

#include "core/mem_map.h"             // LOAD_AREA_ADDR: the analysis work
#include "core/sd_song_format.h"      // header words
#include "core/sound.h"               // SdRequest
#include "platform/ee/ee.h"           // ee_ptr
#include "platform/hostio/host_wav.h" // host_wav_read: the WAV file
#include "platform/sif/sif.h"         // host_sif_dma_refuse
#include "src/sound/fft/sd_fft.h"     // the spectrum decode

#include <algorithm> // any_of
#include <cstdio>  // printf: the clock's readings
#include <cstring> // memset, memcmp
#include <string>

using namespace song_test;

namespace {

class Song : public SongRun {
 protected:
  // The beat clock of the first `n` frames on which the driver reports the
  // song playing; the frames before them are counted in *waited and must
  // read 0.
  std::vector<s32> clock_from_first_playing(int n, int* waited) {
    std::vector<s32> out;
    *waited = 0;
    for (int f = 0; f < 600 && static_cast<int>(out.size()) < n; f++) {
      if (SdFadeIsActive(1))
        out.push_back(SdGetBeatClock());
      else if (SdGetBeatClock() != 0)
        return {-1};
      else
        ++*waited;
      frame();
    }
    return out;
  }
};

} // namespace

TEST_F(Song, ClockFollowsTheFramesFromTheFirstPlayingFrame) {
  struct Case {
    const char* name;
    s32 pos;
    float factor;
    int refusals; // DMA calls refused as a full queue does
    int waited;   // frames before the first playing frame
    std::vector<s32> want;
  };
  // The start's flush carries the first block's report; the driver's answer
  // is read on the next frame. A first block refused at the start and on
  // two retries goes on the third frame.
  const Case cases[] = {
      // 100 counts is 666.7 ms: the clock starts at block 2, 650.15876 ms.
      {"position 100", 100, 1.0f, 0, 2, {97, 100, 102, 105, 107, 110}},
      {"from the start", 0, 1.0f, 0, 2, {0, 2, 5, 7, 10, 12}},
      {"twice the tempo", 0, 2.0f, 0, 2, {0, 5, 10, 15, 20, 25}},
      {"first block queued two frames late", 100, 1.0f, 3, 4, {97, 100, 102, 105, 107, 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put_stream_song(0, make_song(8, 1));
    std::vector<s32> got;
    int waited = 0;
    u32 rate = 0;
    run([&] {
      load_stream(0);
      host_sif_dma_refuse(c.refusals);
      SdSongStart(c.pos, 0, 0, c.factor);
      got = clock_from_first_playing(6, &waited);
      rate = driver_rate();
    });
    std::printf("%s: beat clock from the first playing frame:", c.name);
    for (s32 v : got) std::printf(" %d", v);
    std::printf("\n");
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(waited, c.waited);
    EXPECT_EQ(rate, static_cast<u32>(4096 * c.factor));
  }
}

TEST_F(Song, TempoRampRunsAtItsMeanRateAndARampWhileOneRunsIsRefused) {
  put_stream_song(0, make_song(40, 2));
  s32 at_end = 0, later = 0;
  int second = -1, again = -1;
  std::vector<u32> rates;
  run([&] {
    load_stream(0);
    SdSongStart(0, 0, 0, 1.0f);
    SdClockStart();
    frames_until([] { return SdFadeIsActive(1) != 0; }, 60);
    ASSERT_EQ(SdTempoRampStart(60, 2.0f), 1);
    frame(); // the ramp begins at this frame's clock
    second = SdTempoRampStart(10, 0.5f);
    // A rate queued by a frame's clock reaches the driver with the next
    // frame's flush.
    for (int f = 0; f < 61; f++) {
      frame();
      rates.push_back(driver_rate());
      if (f == 59) at_end = SdGetBeatClock();
    }
    for (int f = 0; f < 29; f++) frame();
    later = SdGetBeatClock();
    again = SdTempoRampStart(10, 1.0f);
  });
  EXPECT_EQ(second, 0);
  EXPECT_EQ(again, 1); // once the ramp is over
  // The rate climbs from 4,096 to 8,192 and the refused ramp changed nothing.
  ASSERT_EQ(rates.size(), 61u);
  EXPECT_GT(rates[1], 4096u);
  for (size_t i = 1; i < rates.size(); i++) EXPECT_GE(rates[i], rates[i - 1]);
  EXPECT_EQ(rates.back(), 8192u);
  // Two frames at rate 1 (the first playing frame and the ramp's first),
  // 60 frames at the mean 1.5, then 30 at 2.
  const double frame_ms = 1001.0 / 60.0;
  EXPECT_NEAR(at_end, static_cast<int>(150.0 * frame_ms * (1 + 60 * 1.5) / 1000.0), 1);
  EXPECT_NEAR(later - at_end, static_cast<int>(150.0 * frame_ms * 30 * 2 / 1000.0), 1);
}

TEST_F(Song, FadesAndMuteAsTheDriverPlaysThem) {
  struct Case {
    const char* name;
    s32 fade_in;
    s32 mute;
    s32 fade_out;     // after the fade-in; -1 none
    u32 level_after;  // the driver's level once the fade-in is over
    int stop_frames;  // frames from the fade-out until the playing bit drops
  };
  const Case cases[] = {
      {"fade-in over 4 frames", 4, 0, -1, 127, 0},
      {"muted through the fade-in", 4, 1, -1, 0, 0},
      // The clock's fade step queues the stop; the next flush sends it and
      // the frame after reads the driver's answer.
      {"fade-out over 0 frames takes one", 0, 0, 0, 127, 2},
      {"fade-out over 4 frames", 0, 0, 4, 127, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put_stream_song(0, make_song(16, 3));
    u32 level = 0;
    int stop = -1, ended_before = -1, ended_after = -1;
    run([&] {
      load_stream(0);
      SdSetMute(c.mute);
      SdSongStart(0, c.fade_in, 0, 1.0f);
      frames_until([] { return SdFadeIsActive(1) != 0; }, 60);
      for (int f = 0; f < c.fade_in + 2; f++) frame();
      level = driver_level();
      if (c.fade_out < 0) return;
      ended_before = SdFadeIsActive(2);
      SdFadeOut(c.fade_out);
      stop = frames_until([] { return !playing(); }, 60);
      frame();
      ended_after = SdFadeIsActive(2);
    });
    EXPECT_EQ(level, c.level_after);
    if (c.fade_out >= 0) {
      EXPECT_EQ(stop, c.stop_frames);
      EXPECT_EQ(ended_before, 0);
      EXPECT_EQ(ended_after, 1);
    }
  }
}

TEST_F(Song, DamagedHeadersStartsAndSongNumbersAreRefused) {
  struct Case {
    const char* name;
    int word;     // header word to damage, -1 none
    u32 value;
    int index;    // the song to load
    s32 pos;      // start position
    SdLoad load;  // what SdSongLoad gives
  };
  const SdLoad failed = SdLoad::Failed;
  const Case cases[] = {
      {"base rate 0", SD_SONG_WORD_RATE, 0, 0, 0, failed},
      {"base rate wider than the rate command", SD_SONG_WORD_RATE, 0x1000000, 0, 0, failed},
      {"audio size past the file", SD_SONG_WORD_SIZE, 9 * BLOCK, 0, 0, failed},
      {"audio size of a part block", SD_SONG_WORD_SIZE, 4 * BLOCK + 2048, 0, 0, failed},
      {"audio size 0", SD_SONG_WORD_SIZE, 0, 0, 0, failed},
      {"song number below the table", -1, 0, -1, 0, failed},
      {"song number past the table", -1, 0, SD_STREAM_SONGS, 0, failed},
      {"song not on the disc", -1, 0, 5, 0, failed},
      {"start past the song's end", -1, 0, 0, 150 * 3, SdLoad::Ready},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> song = make_song(8, 4);
    if (c.word >= 0) set_header_word(&song, c.word, c.value);
    put_stream_song(0, song);
    SdLoad load = SdLoad::Busy;
    bool played = false, overran = false;
    run([&] {
      // Past the song areas lies a guard the refused song must not touch.
      std::memset(ee_ptr(SD_SONG_AREA_END, 64), 0xA5, 64);
      SdStreamInit(1);
      frames_until([&] { return (load = SdSongLoad(c.index, 1, 0)) != SdLoad::Busy; }, 2000);
      SdSetSongInfo(SD_SONG_HEAD_ADDR);
      SdSongStart(c.pos, 0, 0, 1.0f);
      for (int f = 0; f < 10; f++) {
        frame();
        played = played || playing() || SdFadeIsActive(0);
      }
      for (int i = 0; i < 64; i++) overran = overran || ee_ptr(SD_SONG_AREA_END + i, 1)[0] != 0xA5;
    });
    EXPECT_EQ(load, c.load);
    EXPECT_FALSE(played);
    EXPECT_FALSE(overran);
  }
}

TEST_F(Song, AFailedLoadLeavesNoSongSoTheStartPlaysSilence) {
  struct Case {
    const char* name;
    int streamed;
    int missing; // a song the disc lacks, loaded after the good one
  };
  static const Case k_cases[] = {
      {"streamed song not on the disc", 1, 5},
      {"memory song not on the disc", 0, 4},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    if (c.streamed)
      put_stream_song(0, make_song(8, 9));
    else
      put_mem_song(0, make_song(8, 9));
    SdLoad good = SdLoad::Busy, bad = SdLoad::Busy;
    bool played = false;
    std::string out;
    run([&] {
      SdStreamInit(c.streamed);
      frames_until([&] { return (good = SdSongLoad(0, c.streamed, 0)) != SdLoad::Busy; }, 2000);
      testing::internal::CaptureStdout();
      frames_until([&] { return (bad = SdSongLoad(c.missing, c.streamed, 0)) != SdLoad::Busy; }, 2000);
      SdSongStart(0, 0, 0, 1.0f);
      for (int f = 0; f < 10; f++) {
        frame();
        played = played || playing() || SdFadeIsActive(0);
      }
      out = testing::internal::GetCapturedStdout();
    });
    EXPECT_EQ(good, SdLoad::Ready);
    EXPECT_EQ(bad, SdLoad::Failed);
    EXPECT_FALSE(played) << "the song loaded before is not the current song any more";
    EXPECT_NE(out.find("is not on the disc"), std::string::npos) << out;
    EXPECT_NE(out.find("SdSongStart: no song to start"), std::string::npos) << out;
  }
}

TEST_F(Song, MemorySongAreaIsClearedBehindItsAudioAndNeverPastIt) {
  struct Case {
    const char* name;
    u32 size_word;   // the header's audio size
    bool cleared;    // the area behind the audio is cleared
    bool starts;
  };
  const Case cases[] = {
      {"a song of 6 blocks", 6 * BLOCK, true, true},
      {"a header past the area", 0x700000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> song = make_song(6, 5);
    set_header_word(&song, SD_SONG_WORD_SIZE, c.size_word);
    put_mem_song(3, song);
    bool audio_kept = false, behind_clear = false, guard_kept = true, played = false;
    run([&] {
      const u32 behind = SD_MEM_SONG_ADDR + static_cast<u32>(song.size());
      std::memset(ee_ptr(behind, 4096), 0x5A, 4096);
      std::memset(ee_ptr(SD_SONG_AREA_END, 64), 0xA5, 64);
      int r = 0;
      frames_until([&] { return (r = SdSongReadMem(SD_MEM_SONG_ADDR, 3)) != 0; }, 600);
      ASSERT_EQ(r, 1);
      frames_until([] { return SdSongBufPrepStep() != 0; }, 600);
      audio_kept = std::memcmp(ee_ptr(SD_MEM_SONG_ADDR, static_cast<u32>(song.size())), song.data(), song.size()) == 0;
      behind_clear = true;
      for (u32 i = 0; i < 4096; i++) behind_clear = behind_clear && ee_ptr(behind + i, 1)[0] == 0;
      for (int i = 0; i < 64; i++) guard_kept = guard_kept && ee_ptr(SD_SONG_AREA_END + i, 1)[0] == 0xA5;
      SdStreamInit(0);
      SdSetSongInfo(SD_MEM_SONG_ADDR);
      SdSongStart(0, 0, 0, 1.0f);
      for (int f = 0; f < 4; f++) frame();
      played = playing();
    });
    EXPECT_TRUE(audio_kept);
    EXPECT_EQ(behind_clear, c.cleared);
    EXPECT_TRUE(guard_kept);
    EXPECT_EQ(played, c.starts);
  }
}

TEST_F(Song, MemorySongLoadsWholeAndPlaysToItsEnd) {
  std::vector<u8> song = make_song(5, 6);
  put_mem_song(0, song);
  size_t at = NONE, diff = 0;
  SdLoad load = SdLoad::Busy, missing = SdLoad::Busy;
  std::vector<s16> want;
  run([&] {
    SdStreamInit(0);
    missing = SdSongLoad(SD_MEM_SONGS, 0, 0);
    frames_until([&] { return (load = SdSongLoad(0, 0, 0)) != SdLoad::Busy; }, 600);
    SdSongStart(0, 0, 0, 1.0f);
    frames_until([] { return SdFadeIsActive(2) != 0; }, 1000);
    want = expected_mix(song, 0, 5);
  });
  EXPECT_EQ(missing, SdLoad::Failed);
  EXPECT_EQ(load, SdLoad::Ready);
  at = find_start(mix, want);
  ASSERT_NE(at, NONE);
  diff = first_difference(mix, at, want);
  EXPECT_EQ(diff, NONE);
}

// The spectrum decode of a memory song walks from before its audio to past
// its end: both sides decode as silence, the audio between as itself.
TEST_F(Song, SpectrumDecodeOfAMemorySongIsSilentOutsideItsAudio) {
  std::vector<u8> song = make_encoded_song(5);
  put_mem_song(0, song);
  std::vector<s16> first, last;
  int sounding = 0;
  run([&] {
    SdStreamInit(0);
    frames_until([&] { return SdSongLoad(0, 0, 0) != SdLoad::Busy; }, 600);
    SdFFTInit(LOAD_AREA_ADDR);
    SdSongStart(0, 0, 0, 1.0f);
    frames_until([] { return SdFadeIsActive(1) != 0; }, 60);
    SdFFTDecodeStep();
    first.assign(SdGetDecodeWorkR(), SdGetDecodeWorkR() + SD_FFT_DECODE_SAMPLES);
    // 5 blocks of 8,192 bytes a channel, 400 bytes a step.
    for (int i = 0; i < 130; i++) {
      SdFFTDecodeStep();
      const s16* r = SdGetDecodeWorkR();
      sounding += std::any_of(r, r + SD_FFT_DECODE_SAMPLES, [](s16 v) { return v != 0; });
    }
    last.assign(SdGetDecodeWorkR(), SdGetDecodeWorkR() + SD_FFT_DECODE_SAMPLES);
    SdSetFFTEnd();
  });
  const std::vector<s16> silence(SD_FFT_DECODE_SAMPLES, 0);
  EXPECT_EQ(first, silence);
  EXPECT_GT(sounding, 90);
  EXPECT_EQ(last, silence);
}

TEST_F(Song, WavFileHoldsTheSongFromItsStartBeatSampleForSample) {
  // A song at 120 beats a minute: beat 8 falls at 4 s, in block 12.
  const std::vector<u8> song = make_encoded_song(20);
  put_stream_song(0, song);
  wav_path = (std::filesystem::temp_directory_path() / ("song_test_" + std::to_string(::getpid()) + ".wav")).string();
  std::vector<s16> want;
  std::vector<s16> fft_first, fft_l, fft_want;
  run([&] {
    put_chart_120bpm();
    load_stream(0, 8 * 1024);
    SdFFTInit(LOAD_AREA_ADDR);
    SdSongStart(600, 0, 0, 1.0f);
    frames_until([] { return SdFadeIsActive(1) != 0; }, 60);
    SdFFTDecodeStep();
    fft_first.assign(SdGetDecodeWorkL(), SdGetDecodeWorkL() + SD_FFT_DECODE_SAMPLES);
    // 7,296 bytes behind the first block sent, 400 bytes a step: the 19th
    // step starts 96 bytes (6 blocks) before it.
    for (int i = 1; i < 19; i++) SdFFTDecodeStep();
    fft_l.assign(SdGetDecodeWorkL(), SdGetDecodeWorkL() + SD_FFT_DECODE_SAMPLES);
    SdSetFFTEnd();
    frames_until([] { return SdFadeIsActive(2) != 0; }, 2000);
    want = expected_mix(song, 12, 8);
  });
  // Before the audio in the ring the spectrum decode gives silence, then
  // the first block sent from its start.
  EXPECT_EQ(fft_first, std::vector<s16>(SD_FFT_DECODE_SAMPLES, 0));
  fft_want = decode_channel(song, 0, 12, 1);
  fft_want.resize(13 * 28);
  fft_want.insert(fft_want.begin(), 6 * 28, 0);
  EXPECT_EQ(fft_l, fft_want);

  HostWav file;
  std::string err;
  bool read = host_wav_read(wav_path, &file, &err);
  std::filesystem::remove(wav_path);
  ASSERT_TRUE(read) << err;
  EXPECT_EQ(file.channels, 2u);
  EXPECT_EQ(file.rate, 44100u);
  const std::vector<s16>& wav = file.samples;
  EXPECT_EQ(wav, mix);
  size_t at = find_start(wav, want);
  ASSERT_NE(at, NONE);
  EXPECT_EQ(first_difference(wav, at, want), NONE);
  // Nothing of the blocks before the start block sounded before it.
  EXPECT_EQ(find_start(wav, expected_mix(song, 11, 1)), NONE);
}
