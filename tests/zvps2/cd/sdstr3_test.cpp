// The disc-stream reader: chunking, the request's life as the poll sees it,
// and the stream module's leave before each chunk.
#include "zvps2/cd/sdstr3.h"

#include "platform/cdvd/cdvd.h"         // the drive, its read log
#include "platform/ee/ee.h"             // host_ee_reset
#include "platform/graph/graph.h"       // sceGsSyncV: one vertical blank
#include "platform/iop/stream_module.h" // the module and its refusals
#include "platform/kernel/host_kernel.h" // host_vblank_count
#include "platform/kernel/kernel.h"     // the vertical-blank-end handler
#include "tests/support/run_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr u32 SCRATCH = 0x01000000;
constexpr int MAX_BLANKS = 5000;

int wake_reader(int) {
  SdStriVsync();
  return 1;
}

// Runs `body` with the drive started and the reader woken at every
// vertical-blank end, chunking as the disc reader sets it.
void run_reader(const std::function<void()>& body) {
  host_cdvd_set_root(VL_DISC_DIR);
  host_cdvd_reset();
  host_ee_reset();
  sdstr3_module_start();
  run_game([&] {
    sceCdInit(SCECdINIT);
    AddIntcHandler(INTC_VBLANK_E, wake_reader, 0);
    EnableIntc(INTC_VBLANK_E);
    SdStr3EeReadUse = 0;
    SdStrCdInit();
    SdStrSetDiv(500, 200);
    body();
  });
}

// Polls once per blank until the request is over; the blanks it took, or -1.
int finish() {
  for (int b = 0; b < MAX_BLANKS; b++) {
    if (SdStrCdSync(1) == 0) return b;
    sceGsSyncV(0);
  }
  return -1;
}

TEST(SdStr3, ReadsGoInChunksOfTheDivision) {
  struct Case {
    u32 sectors;
    std::vector<u32> chunks;
  };
  const Case cases[] = {
      {1201, {500, 500, 201}},
      {700, {700}},
      {701, {500, 201}},
      {1000, {500, 500}},
      {1, {1}},
  };
  run_reader([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.sectors) + " sectors");
      host_cdvd_clear_reads();
      ASSERT_EQ(SdStrCdRead(CDVD_FIRST_FILE_SECTOR, c.sectors, SCRATCH, nullptr), 1);
      u64 start = host_vblank_count();
      ASSERT_GE(finish(), 0);
      // Ask, allowed, read, read over, report: five blanks a chunk at least.
      EXPECT_GE(host_vblank_count() - start, 5 * c.chunks.size());
      const std::vector<HostCdRead>& got = host_cdvd_reads();
      ASSERT_EQ(got.size(), c.chunks.size());
      u32 lsn = CDVD_FIRST_FILE_SECTOR;
      for (size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(got[i].lsn, lsn);
        EXPECT_EQ(got[i].sectors, c.chunks[i]);
        lsn += c.chunks[i];
      }
    }
  });
}

TEST(SdStr3, RequestIsOpenUntilItsLastStep) {
  run_reader([] {
    EXPECT_EQ(SdStrCdSync(1), 0);
    ASSERT_EQ(SdStrCdRead(CDVD_FIRST_FILE_SECTOR, 10, SCRATCH, nullptr), 1);
    EXPECT_EQ(SdStrCdRead(CDVD_FIRST_FILE_SECTOR, 10, SCRATCH, nullptr), 0);
    int polls = 0;
    while (SdStrCdSync(1) == 1 && polls < MAX_BLANKS) {
      polls++;
      sceGsSyncV(0);
    }
    EXPECT_GE(polls, 5);
    EXPECT_EQ(SdStrCdSync(1), 0);
    EXPECT_EQ(host_cdvd_reads().size(), 1u);
    EXPECT_EQ(SdStrCdRead(CDVD_FIRST_FILE_SECTOR, 10, SCRATCH, nullptr), 1);
    EXPECT_GE(finish(), 0);
  });
}

TEST(SdStr3, ChunkWaitsForTheStreamModulesLeave) {
  run_reader([] {
    host_sdstr3_refuse(-1);
    ASSERT_EQ(SdStrCdRead(CDVD_FIRST_FILE_SECTOR, 10, SCRATCH, nullptr), 1);
    for (int b = 0; b < 100; b++) sceGsSyncV(0);
    EXPECT_EQ(SdStrCdSync(1), 1);
    EXPECT_TRUE(host_cdvd_reads().empty());
    HostSdstr3Stats held = host_sdstr3_stats();
    EXPECT_GT(held.asks, 50u); // asked again at every blank
    EXPECT_EQ(held.grants, 0u);

    host_sdstr3_refuse(0);
    EXPECT_GE(finish(), 0);
    EXPECT_EQ(host_cdvd_reads().size(), 1u);
    HostSdstr3Stats after = host_sdstr3_stats();
    EXPECT_EQ(after.grants, 1u);
    EXPECT_EQ(after.done, 1u);
  });
}

} // namespace
