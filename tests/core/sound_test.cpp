// The request hub against a stand-in driver that records every call: the
// queue's limits and closing word, the flush's own codes, the start made
// once, the acknowledgement rule, the effect and output-mode helpers, and
// the check of the driver's buffer address.
#include "core/sound.h"

#include "platform/graph/graph.h"        // sceGsSyncV
#include "platform/kernel/host_kernel.h" // host_kernel_run
#include "platform/sif/sif.h"            // host_sif_register_server

#include <gtest/gtest.h>

#include <functional> // the test body
#include <string>
#include <vector>

namespace {

struct FakeDriver {
  int starts = 0;
  std::vector<std::vector<u32>> frames; // each frame call's 64 words
  u32 ack = 1;                          // the start counts as one
  std::vector<u32> addrs;               // buffer addresses to answer, the last repeats
};

FakeDriver g_fake;

int fake_server(void*, u32 fno, const void* send, int ssize, void* recv, int rsize) {
  if (fno == 0xF010) {
    g_fake.starts++;
    return 0;
  }
  const u32* w = static_cast<const u32*>(send);
  g_fake.frames.emplace_back(w, w + ssize / 4);
  u32* out = static_cast<u32*>(recv);
  for (int i = 0; i < rsize / 4; i++) out[i] = 0;
  size_t n = g_fake.frames.size();
  out[3] = g_fake.addrs.empty() ? 0x1A0000 : g_fake.addrs[std::min(n, g_fake.addrs.size()) - 1];
  out[8] = g_fake.ack;
  return rsize;
}

void run_body(void* p) {
  (*static_cast<std::function<void()>*>(p))();
  host_kernel_request_exit(0);
}

// Runs `body` as the main thread with the fake driver on server 0x57.
void run(std::function<void()> body) {
  sd_request_reset_all();
  host_sif_unregister_all();
  host_sif_register_server(0x57, fake_server, nullptr);
  HostKernelConfig config;
  host_kernel_run(config, run_body, &body);
}

void start_driver() {
  SdRequest(0xF010);
  g_fake.frames.clear();
}

// The codes of the last frame call, up to its closing 0 word.
std::vector<u32> last_codes() {
  std::vector<u32> out;
  for (u32 w : g_fake.frames.back()) {
    if (w == 0) break;
    out.push_back(w);
  }
  return out;
}

class SoundHub : public ::testing::Test {
 protected:
  void SetUp() override { g_fake = FakeDriver{}; }
};

} // namespace

TEST_F(SoundHub, QueueHoldsSixtyCodesAndThreeOfTheFlushesOwn) {
  run([] {
    start_driver();
    for (u32 i = 1; i <= 70; i++) SdRequest(i);
    SdRequestReserved(0xF203);
    SdRequestReserved(0xF207);
    SdFlush();
    sceGsSyncV(0);
  });
  ASSERT_EQ(g_fake.frames.size(), 1u);
  const std::vector<u32>& w = g_fake.frames[0];
  ASSERT_EQ(w.size(), 64u);
  for (u32 i = 0; i < 60; i++) EXPECT_EQ(w[i], i + 1);
  EXPECT_EQ(w[60], 0xF203u);
  EXPECT_EQ(w[61], 0xF207u);
  EXPECT_EQ(w[62], 0xF201u); // the flush's query still found its slot
  EXPECT_EQ(w[63], 0u);
}

TEST_F(SoundHub, ZeroQueuesNothingAndEachFlushAsksForTheBlockRequest) {
  run([] {
    start_driver();
    SdRequest(0);
    SdFlush();
    sceGsSyncV(0);
    SdRequest(5);
    SdFlush();
    sceGsSyncV(0);
  });
  ASSERT_EQ(g_fake.frames.size(), 2u);
  EXPECT_EQ(g_fake.frames[0][0], 0xF201u);
  EXPECT_EQ(g_fake.frames[0][1], 0u);
  EXPECT_EQ(last_codes(), (std::vector<u32>{5, 0xF201}));
}

TEST_F(SoundHub, DriverStartsOnceAndKeepsItsBuffer) {
  run([] {
    SdRequest(0xF010);
    SdRequest(0xF010);
  });
  EXPECT_EQ(g_fake.starts, 1);
  EXPECT_EQ(SdGetIopAddr(), 0x1A0000u);
}

TEST_F(SoundHub, BufferOutsideIopMemoryIsNotTaken) {
  // No address yet, then one whose second half leaves IOP memory, then a good one.
  g_fake.addrs = {0, 0x1FC000, 0x100000};
  run([] { SdRequest(0xF010); });
  EXPECT_EQ(SdGetIopAddr(), 0x100000u);
  EXPECT_EQ(g_fake.frames.size(), 3u);
}

TEST_F(SoundHub, CallStillRunningKeepsTheQueue) {
  run([] {
    start_driver();
    SdRequest(7);
    SdFlush(); // starts a call
    SdRequest(8);
    SdFlush(); // the call has not come back: 8 waits
    sceGsSyncV(0);
    SdFlush();
    sceGsSyncV(0);
  });
  ASSERT_EQ(g_fake.frames.size(), 2u);
  EXPECT_EQ(last_codes(), (std::vector<u32>{8, 0xF201}));
}

TEST_F(SoundHub, WaitAckGivesOneOncePerIncrease) {
  std::vector<int> got;
  run([&] {
    start_driver();
    got.push_back(SdWaitAck()); // 1: the start
    got.push_back(SdWaitAck()); // unchanged
    g_fake.ack = 3;
    got.push_back(SdWaitAck()); // grown by two: still once
    got.push_back(SdWaitAck());
    g_fake.ack = 2;             // smaller never counts
    got.push_back(SdWaitAck());
    g_fake.ack = 4;
    got.push_back(SdWaitAck());
  });
  EXPECT_EQ(got, (std::vector<int>{1, 0, 1, 0, 0, 1}));
  EXPECT_EQ(SdGetStatus(0xF207), 4u);
}

TEST_F(SoundHub, EffectHelpersSendTheirPairs) {
  struct Case {
    const char* name;
    std::function<void()> send;
    std::vector<u32> want;
  };
  const std::vector<Case> cases = {
      {"effect 123 with 207", [] { SdRequestSe(123, 207); }, {0x0D0000CF, 123}},
      {"parameter cut to 9 bits", [] { SdRequestSe(0x4E, 0x27F); }, {0x0D00007F, 0x4E}},
      {"voice form goes", [] { SdRequestSe(0x047F0040, 1); }, {0x0D000001, 0x047F0040}},
      {"start-up form sends nothing", [] { SdRequestSe(0x0100001D, 5); }, {}},
      {"music form sends nothing", [] { SdRequestSe(0x056E0015, 5); }, {}},
      {"bits 24-27 of 12 send nothing", [] { SdRequestSe(0x0C000001, 5); }, {}},
      {"pair kind 4", [] { se_play_pair(9, 4); }, {0x0D0000CF, 123, 0x0D000078, 124}},
      {"pair kind 7", [] { se_play_pair(0, 7); }, {0x0D0000CF, 129, 0x0D000078, 130}},
      {"other kinds alone", [] { se_play_pair(0, 13); }, {0x0D000000, 13}},
      {"flag form", [] { SdRequestFlag(0xE6); }, {0x100000E6}},
      {"or form", [] { SdRequestOr(0x047F0000, 0x56); }, {0x047F0056}},
      {"sound option 1", [] { SdRequestOutputMode(1); }, {0xF065}},
      {"sound option 2", [] { SdRequestOutputMode(2); }, {0xF066}},
      {"sound option 7 is the default", [] { SdRequestOutputMode(7); }, {0xF064}},
      {"sound option -1 is the default", [] { SdRequestOutputMode(-1); }, {0xF064}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_fake = FakeDriver{};
    run([&] {
      start_driver();
      c.send();
      SdFlush();
      sceGsSyncV(0);
    });
    std::vector<u32> want = c.want;
    want.push_back(0xF201);
    EXPECT_EQ(last_codes(), want);
  }
}

TEST_F(SoundHub, EffectAndParameterNeverSplit) {
  run([] {
    start_driver();
    for (u32 i = 1; i <= 59; i++) SdRequest(i);
    SdRequestSe(123, 207); // one slot left: both are dropped
    SdFlush();
    sceGsSyncV(0);
  });
  std::vector<u32> codes = last_codes();
  ASSERT_EQ(codes.size(), 60u);
  EXPECT_EQ(codes[58], 59u);
  EXPECT_EQ(codes[59], 0xF201u);
}

TEST_F(SoundHub, DroppedCodesAreCountedInOneLineAFrame) {
  std::string out;
  run([&] {
    start_driver();
    testing::internal::CaptureStdout();
    for (u32 i = 1; i <= 100; i++) SdRequest(i); // 40 find no room
    SdRequestSe(123, 207);                       // and these two
    SdFlush();
    sceGsSyncV(0);
    SdRequest(1);                                // a quiet frame says nothing
    SdFlush();
    sceGsSyncV(0);
    for (u32 i = 1; i <= 61; i++) SdRequest(i);
    SdFlush();
    sceGsSyncV(0);
    out = testing::internal::GetCapturedStdout();
  });
  EXPECT_EQ(out,
            "SdRequest: queue full, 42 codes dropped (the first 0x0000003D)\n"
            "SdRequest: queue full, 1 code dropped (the first 0x0000003D)\n");
}

TEST_F(SoundHub, MusicHelpers) {
  run([] {
    start_driver();
    EXPECT_EQ(bgm_current(), -1);
    bgm_play(0x056E0015);
    EXPECT_EQ(bgm_current(), 0x056E0015);
    bgm_stop();
    EXPECT_EQ(bgm_current(), -1);
    SdFlush();
    sceGsSyncV(0);
  });
  EXPECT_EQ(last_codes(), (std::vector<u32>{0x056E0015, 0xF100, 0xF201}));
}
