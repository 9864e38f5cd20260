// The sound driver through its SIF server: the start and the bank from the
// disc (and the wait for a missing one), the acknowledgement counter over
// every kind of request, the mix on the field clock, the sounds' lifetimes
// and the song stream's protocol.
#include "platform/iop/sound_driver.h"

#include "platform/cdvd/cdvd.h"          // host_cdvd_set_root
#include "platform/graph/graph.h"        // sceGsSyncV
#include "platform/iop/iop_mem.h"        // the stream buffer
#include "platform/iop/sd_bank.h"        // sd_bank_write
#include "platform/kernel/host_kernel.h" // host_kernel_run
#include "platform/sif/sif.h"            // sceSifCallRpc

#include <gtest/gtest.h>

#include <cstring>    // memcpy
#include <filesystem> // the disc folder
#include <fstream>    // SD.BIN
#include <functional> // test bodies
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A sound of `blocks` ADPCM blocks holding a steady square-ish tone; the
// last carries the end flag (or the repeat for a loop).
std::vector<u8> tone(int blocks, bool loop) {
  std::vector<u8> d(blocks * 16);
  for (int b = 0; b < blocks; b++) {
    d[b * 16] = 0x04; // shift 4, filter 0: nibble 7 gives 1792
    for (int i = 2; i < 16; i++) d[b * 16 + i] = (i & 2) ? 0x77 : 0x99;
  }
  if (loop) d[1] = 0x04;
  d[(blocks - 1) * 16 + 1] = loop ? 0x03 : 0x01;
  return d;
}

std::vector<u8> test_bank() {
  auto sound = [](u8 kind, u16 id, const char* name) {
    SdBankSound s;
    s.kind = kind;
    s.id = id;
    s.name = name;
    return s;
  };
  std::vector<SdBankSound> s = {sound(SD_KIND_EFFECT, 3, "decide"), sound(SD_KIND_VOICE, 0x41, "combo"),
                                sound(SD_KIND_MUSIC, 0x15, "style"), sound(SD_KIND_CUE, 0xF010, "startup"),
                                sound(SD_KIND_CUE, 0xF105, "transition")};
  s[1].flags = SD_SOUND_SPEECH;
  s[2].flags = SD_SOUND_LOOP;
  s[2].channels = 2;
  // decide lasts 100 blocks (2,800 samples, about 64 ms at 44.1 kHz).
  return sd_bank_write(s, {tone(100, false), tone(50, false), [] {
                             std::vector<u8> l = tone(40, true), r = tone(40, true);
                             l.insert(l.end(), r.begin(), r.end());
                             return l;
                           }(),
                           tone(20, false), tone(20, false)});
}

struct Capture {
  HostAudioSink sink;
  std::vector<s16> frames;
};

void capture_write(void* ctx, const s16* f, size_t n) {
  Capture* c = static_cast<Capture*>(ctx);
  c->frames.insert(c->frames.end(), f, f + 2 * n);
}

class SoundDriver : public ::testing::Test {
 protected:
  fs::path disc;
  Capture cap{{capture_write, nullptr, &cap}, {}};
  sceSifClientData cd{};
  u32 status[64] = {};

  void SetUp() override {
    disc = fs::temp_directory_path() / ("sd_test_" + std::to_string(::getpid()));
    fs::remove_all(disc);
    fs::create_directories(disc / "DAZ70418");
    host_cdvd_set_root(disc.string());
    host_sif_unregister_all();
    host_iop_mem_reset();
    host_sd_set_sink(&cap.sink);
    host_sd_reset();
  }
  void TearDown() override {
    host_sd_set_sink(nullptr);
    host_sif_unregister_all();
    fs::remove_all(disc);
  }

  void write_bank() {
    std::vector<u8> b = test_bank();
    std::ofstream(disc / "DAZ70418" / "SD.BIN", std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    host_cdvd_set_root(disc.string()); // a disc with the bank is put in
  }

  static void body(void* p) {
    (*static_cast<std::function<void()>*>(p))();
    host_kernel_request_exit(0);
  }
  void run(std::function<void()> f) {
    host_sd_install();
    HostKernelConfig config;
    host_kernel_run(config, body, &f);
  }

  void start() {
    sceSifBindRpc(&cd, SD_SERVER_ID, 0);
    u8 init[256] = {};
    const char path[] = "\\DAZ70418\\SD.BIN;1";
    std::memcpy(init + 1, path, sizeof path);
    init[1 + sizeof path] = 2;
    init[2 + sizeof path] = 0x7F;
    sceSifCallRpc(&cd, SD_FUNC_START, 0, init, 256, init, 256, nullptr, nullptr);
  }
  // One frame call with `codes`; the status lands in `status`.
  void frame(std::vector<u32> codes) {
    u32 q[64] = {};
    for (size_t i = 0; i < codes.size() && i < 63; i++) q[i] = codes[i];
    sceSifCallRpc(&cd, SD_FUNC_FRAME, 0, q, 256, status, 256, nullptr, nullptr);
  }
  void fields(int n) {
    for (int i = 0; i < n; i++) sceGsSyncV(0);
  }
};

} // namespace

TEST_F(SoundDriver, MissingBankIsWaitedFor) {
  run([&] {
    start();
    frame({3});
    EXPECT_EQ(status[SD_STATUS_BUFFER], 0u);
    EXPECT_EQ(status[SD_STATUS_STATE] & SD_STATE_READY, 0u);
    EXPECT_EQ(status[SD_STATUS_ACK], 1u); // the start only; the effect was refused
    write_bank();
    fields(1);
    frame({3});
    EXPECT_EQ(status[SD_STATUS_BUFFER], 0x1A0000u);
    EXPECT_EQ(status[SD_STATUS_ACK], 2u);
  });
}

TEST_F(SoundDriver, ABankIsCheckedFromItsHeaderBeforeItIsRead) {
  struct Case {
    const char* name;
    u64 size;         // of the file
    bool bank;        // a good bank's bytes (else zeros)
    u32 count;        // the header's entry count, 0 as written
    const char* said; // why it is refused; null: it loads
  };
  const u64 good = test_bank().size();
  const Case cases[] = {
      {"larger than the sound memory", 3ull << 30, false, 0, "the sound memory holds"},
      {"all zeros", 1 << 20, false, 0, "no SDBK tag"},
      {"an entry table past the file", 0, true, 100000, "entry count"},
      {"a sound past the file", 0, true, 0, "data outside the file"},
      {"a good bank", 0, true, 0, nullptr},
  };
  constexpr int CALLS = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = disc / "DAZ70418" / "SD.BIN";
    std::vector<u8> b = test_bank();
    if (c.count) std::memcpy(&b[8], &c.count, 4);
    if (std::string(c.name) == "a sound past the file") b.erase(b.end() - 16, b.end());
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      if (c.bank) out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    if (!c.bank) fs::resize_file(file, c.size); // sparse: no disc space taken
    host_cdvd_set_root(disc.string());
    host_cdvd_reset();
    host_sd_reset();
    testing::internal::CaptureStderr();
    run([&] {
      start();
      for (int i = 0; i < CALLS; i++) frame({});
    });
    std::string err = testing::internal::GetCapturedStderr();
    u64 read = host_cdvd_part_bytes();
    if (c.said) {
      EXPECT_EQ(status[SD_STATUS_BUFFER], 0u);
      EXPECT_NE(err.find(c.said), std::string::npos) << err;
      // Each try reads the header and the entry table at most.
      EXPECT_LE(read, (CALLS + 1) * (32 + b.size() / 4)) << "bytes read: " << read;
    } else {
      EXPECT_EQ(status[SD_STATUS_BUFFER], 0x1A0000u);
      EXPECT_LE(read, good + good / 4) << "the bank is read once";
    }
  }
}

TEST_F(SoundDriver, AcknowledgesWhatItCarriesOut) {
  struct Case {
    const char* name;
    u32 code;
    u32 grows; // by how much the counter grows
  };
  const Case cases[] = {
      {"effect in the bank", 3, 1},
      {"effect not in the bank", 5, 0},
      {"effect id past the range", 0x15B, 0},
      {"block-request query", 0xF201, 0},
      {"acknowledgement query", 0xF207, 0},
      {"pan prefix", 0x0D0000CF, 0},
      {"pan wider than 9 bits", 0x0D000200, 0},
      {"voice", 0x047F0041, 1},
      {"voice louder than 127", 0x04800041, 0},
      {"voice not in the bank", 0x047F0042, 0},
      {"music loop", 0x056E0015, 1},
      {"music once", 0x066E0015, 1},
      {"music not in the bank", 0x056E0016, 0},
      {"effect level", 0x0100001D, 1},
      {"level above 31", 0x01000020, 0},
      {"stop effect", 0x10000003, 1},
      {"output mono", 0xF065, 1},
      {"output mode past the three", 0xF067, 0},
      {"stop music", 0xF100, 1},
      {"fade music", 0xF101, 1},
      {"transition cue", 0xF105, 1},
      {"cue not in the bank", 0xF109, 0},
      {"song stop", 0x600, 1},
      {"song volume", 0xF27F0010, 1},
      {"song rate", 0xF3001000, 1},
      {"unknown system code", 0xF0FF, 0},
      {"unknown top byte", 0x20000001, 0},
  };
  write_bank();
  run([&] {
    start();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      frame({});
      u32 before = status[SD_STATUS_ACK];
      frame({c.code});
      EXPECT_EQ(status[SD_STATUS_ACK] - before, c.grows);
    }
  });
}

TEST_F(SoundDriver, MixFollowsTheFieldClock) {
  write_bank();
  u64 mixed = 0;
  run([&] {
    start();
    fields(600);
    mixed = host_sd_frames_mixed();
  });
  // 600 fields of 1001/60000 s at 44.1 kHz: 441,441 frames, with nothing lost
  // or added on the way.
  EXPECT_EQ(mixed, 441441u);
  EXPECT_EQ(cap.frames.size(), 2 * 441441u);
}

TEST_F(SoundDriver, SoundsPlayAndEnd) {
  write_bank();
  int during = 0, after = 0, looping = 0;
  size_t loud = 0;
  run([&] {
    start();
    frame({0x0100001F, 0x0200001F, 0x0300001F}); // levels; the start-up cue sounds
    fields(30);
    size_t from = cap.frames.size();
    frame({3});
    fields(2);
    during = host_sd_voices_playing();
    for (size_t i = from; i < cap.frames.size(); i++) loud += cap.frames[i] != 0;
    fields(10);
    after = host_sd_voices_playing();
    frame({0x056E0015});
    fields(60);
    looping = host_sd_voices_playing();
  });
  EXPECT_EQ(during, 1);
  EXPECT_GT(loud, 2000u);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(looping, 2); // the two channels of the track, still going
}

TEST_F(SoundDriver, SongStreamProtocol) {
  write_bank();
  std::vector<u32> pending, state;
  auto note = [&] {
    pending.push_back(status[SD_STATUS_PENDING]);
    state.push_back(status[SD_STATUS_STATE] & (SD_STATE_PLAYING | SD_STATE_STREAMING));
  };
  run([&] {
    start();
    // Both halves of the buffer hold a quiet tone.
    std::vector<u8> t = tone(2048, false);
    t[2047 * 16 + 1] = 0;
    std::memcpy(iop_ptr(0x1A0000, 32768), t.data(), 32768);
    // 16 sectors: two blocks of 16,384 bytes, both halves once.
    frame({0xF3001000, 0xF27F0010, 0xF206, 0xF200});
    note(); // playing, asks for half 1
    frame({0xF203});
    note(); // the block landed
    fields(20); // 325 ms: half 0 played
    frame({});
    note(); // asks for half 0 again
    frame({0xF203});
    fields(21);
    frame({});
    note(); // both halves played: the song has ended
  });
  EXPECT_EQ(pending, (std::vector<u32>{0xF204, 0, 0xF205, 0}));
  EXPECT_EQ(state, (std::vector<u32>{SD_STATE_PLAYING | SD_STATE_STREAMING, SD_STATE_PLAYING,
                                     SD_STATE_PLAYING | SD_STATE_STREAMING, 0}));
  EXPECT_EQ(status[SD_STATUS_PLAYED], 32768u);
}

TEST_F(SoundDriver, SongStopEndsAtOnce) {
  write_bank();
  u32 before = 0, after = 0;
  run([&] {
    start();
    frame({0xF206, 0xF200});
    before = status[SD_STATUS_STATE] & SD_STATE_PLAYING;
    frame({0x600});
    after = status[SD_STATUS_STATE] & SD_STATE_PLAYING;
  });
  EXPECT_EQ(before, static_cast<u32>(SD_STATE_PLAYING));
  EXPECT_EQ(after, 0u);
}

TEST_F(SoundDriver, SongEndsOnItsLastSamplePlayedAtItsRate) {
  struct Case {
    const char* name;
    u32 rate;
    int playing_at;  // fields after the start: still playing
    int ended_at;    // and ended
  };
  // Two blocks: 28,672 samples a channel, 735.7 frames a field.
  const Case cases[] = {
      {"the audio's own rate", 0x1000, 38, 40},
      {"twice the rate", 0x2000, 19, 20},
  };
  write_bank();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_sd_reset();
    u32 playing = 0, ended = 0;
    run([&] {
      start();
      frame({0xF3000000 | c.rate, 0xF27F0010, 0xF206, 0xF200});
      for (int f = 1; f <= c.ended_at; f++) {
        fields(1);
        frame({});
        if (f == c.playing_at) playing = status[SD_STATUS_STATE] & SD_STATE_PLAYING;
        if (f == c.ended_at) ended = status[SD_STATUS_STATE] & SD_STATE_PLAYING;
      }
    });
    EXPECT_EQ(playing, static_cast<u32>(SD_STATE_PLAYING));
    EXPECT_EQ(ended, 0u);
  }
}
