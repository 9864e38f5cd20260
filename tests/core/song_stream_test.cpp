// The ring's refill machine on whole songs: the refill reads and when they
// are made, the clears behind the end, the end report, and a course's two
// songs chained through the ring, each heard sample for sample.
#include "tests/core/song_harness.h"

#include "core/sound.h"              // SdGetStatus
#include "data/minfo.h"              // music_info
#include "platform/cdvd/cdvd.h"      // the read log, sceCdSearchFile
#include "platform/ee/ee.h"          // ee_ptr
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <cmath>   // floor
#include <cstring> // memcmp
#include <string>

using namespace song_test;

namespace {

constexpr u32 HALF_BLOCKS = RING_BLOCKS / 2;

// Player 1's chart with its finish mark one beat before the music count
// that falls in song block `blocks` - 1 (so the streaming ends after that
// block).
void chart_ending_in_block(u32 blocks) {
  sequence* q = g_game_w.player[0].sequence_buff;
  std::memset(q, 0, 4 * sizeof(sequence));
  s32 mc = static_cast<s32>(std::floor((blocks - 0.5) * 325.07938 * 0.15));
  q[0] = {0, -1, 0, 0, 0, 0, 0, {}, {}};
  q[1] = {0, -3, 0, 0, 0, 0, 0, {}, {}};
  q[2] = {10240, SEQ_KIND_FINISH, -1, static_cast<s16>(mc - 75), 0, 0, 0, {}, {}};
  q[3] = {10240 + 1024, SEQ_KIND_END, 0, static_cast<s16>(mc), 0, 0, 0, {}, {}};
}

bool ring_block_is(u32 ring_block, const u8* want) {
  return std::memcmp(ee_ptr(SD_RING_ADDR + ring_block * BLOCK, BLOCK), want, BLOCK) == 0;
}

const std::vector<u8> k_zero_block(BLOCK, 0);

class SongStream : public SongRun {};

} // namespace

TEST_F(SongStream, RefillsFollowTheFeedAndTheRingIsClearedBehindTheEnd) {
  // 5.5 MB: the ring is read again four times, the last time half full.
  const u32 blocks = 352;
  const std::vector<u8> song = make_song(blocks, 7);
  put_stream_song(0, song);
  struct Refill {
    u32 offset, sectors, landed;
  };
  std::vector<Refill> refills;
  u32 landed_at_end = 0;
  bool ring_as_expected = false;
  std::vector<s16> want;
  run([&] {
    g_game_w.music = 1;
    load_stream(0);
    sceCdlFILE f = {};
    ASSERT_EQ(sceCdSearchFile(&f, "\\DAZ70418\\SONG00.BIN"), 1);
    host_cdvd_clear_reads();
    SdSongStart(0, 0, 0, 1.0f);
    bool ended = false;
    for (int n = 0; n < 8000 && !SdFadeIsActive(2); n++) {
      for (const HostCdRead& r : host_cdvd_reads())
        refills.push_back({(r.lsn - f.lsn) * DISC_SECTOR_SIZE, r.sectors, driver_blocks()});
      host_cdvd_clear_reads();
      if (!ended && SdStreamIsEnd()) {
        ended = true;
        landed_at_end = driver_blocks();
      }
      frame();
    }
    ring_as_expected = true;
    for (u32 b = 0; b < RING_BLOCKS; b++) {
      bool song_block = b >= HALF_BLOCKS && b < HALF_BLOCKS + 32;
      const u8* w = song_block ? song.data() + 2048 + (256 + b) * BLOCK : k_zero_block.data();
      ring_as_expected = ring_as_expected && ring_block_is(b, w);
    }
    want = expected_mix(song, 0, blocks);
  });
  std::memset(&g_game_w, 0, sizeof g_game_w);

  // Each half is read again once the feed has sent its last block and
  // before the feed comes back to it; the last read stops at the audio's end.
  ASSERT_EQ(refills.size(), 4u);
  for (u32 n = 0; n < 4; n++) {
    SCOPED_TRACE("refill " + std::to_string(n));
    EXPECT_EQ(refills[n].offset, 2048 + (2 * 1024 * 1024) + n * 1024 * 1024);
    EXPECT_EQ(refills[n].sectors, n < 3 ? 512u : 256u);
    EXPECT_GE(refills[n].landed, HALF_BLOCKS * n + HALF_BLOCKS);
    EXPECT_LT(refills[n].landed, HALF_BLOCKS * n + RING_BLOCKS);
  }
  // The end is reported once the last block has gone, not before.
  EXPECT_EQ(landed_at_end, blocks - 1);
  // Behind the song's last block the ring holds silence.
  EXPECT_TRUE(ring_as_expected);
  size_t at = find_start(mix, want);
  ASSERT_NE(at, NONE);
  EXPECT_EQ(first_difference(mix, at, want), NONE);
}

TEST_F(SongStream, ARefillReadRefusedForGoodClearsItsHalfAndEndsTheSongThere) {
  // The song is longer than the ring, and its file is gone once it plays:
  // the first refill cannot be read.
  const u32 blocks = 200;
  const std::vector<u8> song = make_song(blocks, 8);
  put_stream_song(0, song);
  bool ended = false, first_half_clear = false;
  u32 landed = 0;
  std::string out;
  std::vector<s16> want;
  run([&] {
    g_game_w.music = 1;
    load_stream(0);
    SdStreamSongTable[0] = nullptr;
    testing::internal::CaptureStdout();
    SdSongStart(0, 0, 0, 1.0f);
    ended = frames_until([] { return SdFadeIsActive(2) != 0; }, 8000) >= 0;
    out = testing::internal::GetCapturedStdout();
    landed = driver_blocks();
    first_half_clear = true;
    for (u32 b = 0; b < HALF_BLOCKS; b++) first_half_clear = first_half_clear && ring_block_is(b, k_zero_block.data());
    want = expected_mix(song, 0, RING_BLOCKS);
  });
  std::memset(&g_game_w, 0, sizeof g_game_w);
  EXPECT_TRUE(ended);
  EXPECT_EQ(landed, RING_BLOCKS) << "no block past the audio the ring holds";
  EXPECT_TRUE(first_half_clear);
  EXPECT_NE(out.find("song 0: its audio from file byte 2099200 cannot be read; the song ends there\n"),
            std::string::npos)
      << out;
  size_t at = find_start(mix, want);
  ASSERT_NE(at, NONE);
  EXPECT_EQ(first_difference(mix, at, want), NONE);
  // The voice dies away over 5 ms past the song's end; then nothing sounds.
  const size_t release = 2 * 441;
  size_t loud = 0;
  for (size_t i = at + want.size() + release; i < mix.size(); i++) loud += mix[i] != 0;
  EXPECT_EQ(loud, 0u) << "silence after the ring's audio, not the megabyte played before";
}

TEST_F(SongStream, CourseChainsItsNextSongThroughTheRingAndPlaysItWhole) {
  struct Case {
    const char* name;
    u32 a_blocks;  // the first song
    u32 a_end;     // its streaming end from the chart, in blocks
    u32 a_heard;   // blocks of it played before the stage changes
  };
  // Stream kind 1: the first song's end lies in the ring's second half, so
  // the next song waits in the first; kind 2 the other way round.
  const Case cases[] = {
      {"next song in the first half", 140, 70, 76},
      {"next song in the second half", 200, 160, 166},
  };
  const u32 b_blocks = 140;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<u8> a = make_song(c.a_blocks, 11), b = make_song(b_blocks, 12);
    put_stream_song(0, a);
    put_stream_song(1, b);
    music_info next = {};
    next.dance_num = 2;
    size_t restart_at = 0;
    bool b_ended = false;
    std::vector<s16> want_a, want_b;
    run([&] {
      g_game_w.oni_nonstop_mode = 2;
      g_game_w.music = 1;
      g_game_w.oni_next_mip = &next;
      load_stream(0);
      chart_ending_in_block(c.a_end);
      SdSongSetEndFromChart();
      SdSongStart(0, 0, 0, 1.0f);
      ASSERT_GE(frames_until([&] { return driver_blocks() >= c.a_heard; }, 8000), 0);
      // The next stage: the song fades out over a frame and the stream goes
      // on with the next song, whose start already waits in the ring.
      SdFadeOut(1);
      SdStreamRestart();
      g_game_w.music = 2;
      g_game_w.oni_next_mip = nullptr;
      chart_ending_in_block(b_blocks + 10);
      SdSongSetEndFromChart();
      frame();
      ASSERT_EQ(SdSongReadDone(), 1);
      SdSetSongInfo(SD_SONG_HEAD_ADDR);
      restart_at = mix.size();
      SdSongStart(0, 0, 0, 1.0f);
      b_ended = frames_until([] { return SdFadeIsActive(2) != 0; }, 8000) >= 0;
      want_a = expected_mix(a, 0, c.a_end);
      want_b = expected_mix(b, 0, b_blocks);
    });
    std::memset(&g_game_w, 0, sizeof g_game_w);
    EXPECT_TRUE(b_ended);
    size_t at_a = find_start(mix, want_a);
    ASSERT_NE(at_a, NONE);
    EXPECT_EQ(first_difference(mix, at_a, want_a), NONE);
    size_t at_b = find_start(mix, want_b, restart_at);
    ASSERT_NE(at_b, NONE);
    EXPECT_EQ(first_difference(mix, at_b, want_b), NONE);
    // The next song sounds within two frames of its start: nothing is read
    // before it plays.
    EXPECT_LE(at_b - restart_at, 2u * 2 * 736);
  }
}

TEST_F(SongStream, StartAwayFromTheLoadedBlockPlaysOnThroughTheWrap) {
  struct Case {
    const char* name;
    s32 beat;     // the load's start beat
    s32 pos;      // the start position (1/150 s)
    u32 first;    // the first block heard
    s32 clock;    // the clock's first reading
  };
  // 120 beats a minute: beat 8 falls at 4 s, in block 12.
  const Case cases[] = {
      {"start two blocks after the load's", 0, 100, 2, 97},
      {"start before the block the load began at", 8 * 1024, 0, 12, 585},
  };
  const u32 blocks = 150;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<u8> song = make_song(blocks, 13);
    put_stream_song(0, song);
    s32 clock = -1;
    std::vector<s16> want;
    run([&] {
      g_game_w.music = 1;
      put_chart_120bpm();
      load_stream(0, c.beat);
      SdSongStart(c.pos, 0, 0, 1.0f);
      frames_until([] { return SdFadeIsActive(1) != 0; }, 60);
      clock = SdGetBeatClock();
      frames_until([] { return SdFadeIsActive(2) != 0; }, 8000);
      want = expected_mix(song, c.first, blocks - c.first);
    });
    std::memset(&g_game_w, 0, sizeof g_game_w);
    EXPECT_EQ(clock, c.clock);
    size_t at = find_start(mix, want);
    ASSERT_NE(at, NONE);
    EXPECT_EQ(first_difference(mix, at, want), NONE);
  }
}
