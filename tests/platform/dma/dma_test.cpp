// DMA channel 2: chain tags send what they say, normal sends run at once,
// and a chain that points outside main memory stops with a line.
#include "platform/dma/dma.h"

#include "platform/ee/ee.h"
#include "platform/gs/gs.h" // gs_gif_write

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds DMA chains by hand in main memory, sends them on channel 2 and compares what arrives. The
// fixture binds record as the channel's receiver in place of gs_gif_write, and record keeps the
// first word of the quadwords it is given. Since put_data numbers its quadwords, the list in
// g_seen shows both which data was sent and in what order. That list is shared by the whole file,
// so it has to be cleared before a new chain is sent.
std::vector<u32> g_seen; // first word of every quadword delivered

void record(const u8* data, u32 qwc) {
  // qwc counts units of 16 bytes, so data must hold 16 * qwc bytes.
  for (u32 i = 0; i < qwc; i++) {
    u32 w;
    std::memcpy(&w, data + 16 * i, 4);
    g_seen.push_back(w);
  }
}

// Writes a tag quadword at addr.
void put_tag(u32 addr, DmaTagId id, u32 qwc, u32 target) {
  u64 t = dma_tag(id, qwc, target);
  std::memcpy(ee_ptr(addr, 16), &t, 8);
  // The tag fills the low 8 bytes of its quadword; the high 8 are zeroed so no old memory is left
  // in them.
  std::memset(ee_ptr(addr + 8, 8), 0, 8);
}
// Writes n data quadwords at addr numbered first, first + 1, ...
void put_data(u32 addr, u32 n, u32 first) {
  for (u32 i = 0; i < n; i++) {
    std::memset(ee_ptr(addr + 16 * i, 16), 0, 16);
    u32 v = first + i;
    std::memcpy(ee_ptr(addr + 16 * i, 4), &v, 4);
  }
}

class Dma : public ::testing::Test {
protected:
  void SetUp() override {
    host_ee_reset();
    sceDmaReset(1);
    host_dma_bind(SCE_DMA_GIF, record);
    g_seen.clear();
  }
  // Puts the usual receiver back, or later tests in the same process would go on delivering to
  // record.
  void TearDown() override { host_dma_bind(SCE_DMA_GIF, gs_gif_write); }
};

TEST_F(Dma, ChainTagsSendWhatTheySay) {
  struct Case {
    const char* name;
    // A function rather than ready data, because the chain must be written after the case's
    // host_ee_reset.
    void (*build)();
    std::vector<u32> want;
  };
  static const Case k_cases[] = {
      {"cnt then end",
       [] {
         put_tag(0x1000, DMA_TAG_CNT, 2, 0);
         put_data(0x1010, 2, 10);
         // The cnt tag at 0x1000 is followed by two data quadwords at 0x1010 and 0x1020, so the
         // next tag is read at 0x1030.
         put_tag(0x1030, DMA_TAG_END, 1, 0);
         put_data(0x1040, 1, 20);
       },
       {10, 11, 20}},
      {"ref sends data elsewhere, refe ends",
       [] {
         put_data(0x8000, 3, 30);
         put_data(0x9000, 1, 40);
         put_tag(0x1000, DMA_TAG_REF, 3, 0x8000);
         // A ref's data lies elsewhere, so the next tag comes straight after the ref, at 0x1010.
         put_tag(0x1010, DMA_TAG_REFE, 1, 0x9000);
         put_tag(0x1020, DMA_TAG_END, 1, 0); // never reached
         put_data(0x1030, 1, 99);
       },
       {30, 31, 32, 40}},
      {"call and ret come back after the call's data",
       [] {
         put_tag(0x1000, DMA_TAG_CALL, 1, 0x5000);
         put_data(0x1010, 1, 1);
         // The return address is the quadword after the call's own data: 0x1000 + 16 for the tag +
         // 16 for the data = 0x1020.
         put_tag(0x1020, DMA_TAG_END, 1, 0);
         put_data(0x1030, 1, 4);
         put_tag(0x5000, DMA_TAG_CNT, 1, 0);
         put_data(0x5010, 1, 2);
         put_tag(0x5020, DMA_TAG_RET, 1, 0);
         put_data(0x5030, 1, 3);
       },
       {1, 2, 3, 4}},
      {"two calls deep",
       [] {
         // With no data of their own, the calls return to 0x1010 and 0x5010. The innermost data
         // goes out first, hence 7, 8, 9.
         put_tag(0x1000, DMA_TAG_CALL, 0, 0x5000);
         put_tag(0x1010, DMA_TAG_END, 1, 0);
         put_data(0x1020, 1, 9);
         put_tag(0x5000, DMA_TAG_CALL, 0, 0x6000);
         put_tag(0x5010, DMA_TAG_RET, 1, 0);
         put_data(0x5020, 1, 8);
         put_tag(0x6000, DMA_TAG_RET, 1, 0);
         put_data(0x6010, 1, 7);
       },
       {7, 8, 9}},
      {"ret with no call pending ends",
       [] {
         put_tag(0x1000, DMA_TAG_RET, 1, 0);
         put_data(0x1010, 1, 5);
         // Would add a 6 to the list if the chain went on past the ret.
         put_tag(0x1020, DMA_TAG_END, 1, 0);
         put_data(0x1030, 1, 6);
       },
       {5}},
      {"next jumps",
       [] {
         put_tag(0x1000, DMA_TAG_NEXT, 1, 0x3000);
         put_data(0x1010, 1, 1);
         put_tag(0x3000, DMA_TAG_END, 1, 0);
         put_data(0x3010, 1, 2);
       },
       {1, 2}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    host_ee_reset();
    g_seen.clear();
    c.build();
    EXPECT_EQ(sceDmaSend(sceDmaGetChan(SCE_DMA_GIF), 0x1000), 0);
    // Compared before sceDmaSync, so the data must have arrived by the time sceDmaSend returns.
    EXPECT_EQ(g_seen, c.want);
    EXPECT_EQ(sceDmaSync(sceDmaGetChan(SCE_DMA_GIF), 0, 0), 0);
    EXPECT_EQ(dma_reg_read(SCE_DMA_GIF, DMA_CHCR) & DMA_CHCR_STR, 0u);
  }
}

TEST_F(Dma, BadChainsStopWithALine) {
  struct Case {
    const char* name;
    void (*build)();
    // Data delivered ahead of the bad tag stays delivered; the bad tag itself must send nothing,
    // not even the part that fits.
    std::vector<u32> sent_before;
    const char* line;
  };
  static const Case k_cases[] = {
      {"ref outside main memory",
       [] {
         put_tag(0x1000, DMA_TAG_CNT, 1, 0);
         put_data(0x1010, 1, 1);
         // Four quadwords are 64 bytes, but 32 remain before the end of memory, so the block runs
         // 32 bytes over.
         put_tag(0x1020, DMA_TAG_REF, 4, EE_RAM_SIZE - 32);
       },
       {1}, "data outside main memory at 0x01FFFFE0"},
      {"next to a tag outside",
       [] { put_tag(0x1000, DMA_TAG_NEXT, 0, 0x7FFFFFF0); }, {}, "tag outside main memory at 0x7FFFFFF0"},
      {"cnt running off the end",
       [] { put_tag(EE_RAM_SIZE - 16, DMA_TAG_CNT, 2, 0); }, {}, "data outside main memory"},
      {"three calls deep",
       [] {
         put_tag(0x1000, DMA_TAG_CALL, 0, 0x2000);
         put_tag(0x2000, DMA_TAG_CALL, 0, 0x3000);
         put_tag(0x3000, DMA_TAG_CALL, 0, 0x4000);
       },
       {}, "call nested deeper than two"},
      {"a chain that loops", [] { put_tag(0x1000, DMA_TAG_NEXT, 0, 0x1000); }, {}, "runs on without an end tag"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    host_ee_reset();
    g_seen.clear();
    c.build();
    // The start address is picked by the case's name, so renaming that row means changing this
    // string too.
    u32 start = std::string(c.name) == "cnt running off the end" ? EE_RAM_SIZE - 16 : 0x1000;
    testing::internal::CaptureStderr();
    EXPECT_EQ(sceDmaSend(sceDmaGetChan(SCE_DMA_GIF), start), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("dma: channel 2 (GIF) stopped"), std::string::npos) << err;
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
    EXPECT_EQ(g_seen, c.sent_before);
    EXPECT_EQ(dma_reg_read(SCE_DMA_GIF, DMA_CHCR) & DMA_CHCR_STR, 0u);
  }
}

TEST_F(Dma, NormalSendsAndRegisterStarts) {
  put_data(0x2000, 3, 50);
  EXPECT_EQ(sceDmaSendN(sceDmaGetChan(SCE_DMA_GIF), 0x2000, 3), 0);
  EXPECT_EQ(g_seen, (std::vector<u32>{50, 51, 52}));
  // A chain started through the registers, as code that drives the
  // channel itself does: TADR, QWC 0, CHCR with chain mode and STR.
  g_seen.clear();
  put_tag(0x3000, DMA_TAG_END, 1, 0);
  put_data(0x3010, 1, 60);
  dma_reg_write(SCE_DMA_GIF, DMA_TADR, 0x3000);
  dma_reg_write(SCE_DMA_GIF, DMA_QWC, 0);
  // CHCR is written last because its STR bit starts the channel with TADR and QWC as they then
  // stand.
  dma_reg_write(SCE_DMA_GIF, DMA_CHCR, 0x105);
  EXPECT_EQ(g_seen, (std::vector<u32>{60}));
  EXPECT_EQ(dma_reg_read(SCE_DMA_GIF, DMA_CHCR) & DMA_CHCR_STR, 0u);
  testing::internal::CaptureStderr();
  // The first quadword is the last one in memory and the second lies past the end, so the send is
  // refused.
  EXPECT_EQ(sceDmaSendN(sceDmaGetChan(SCE_DMA_GIF), EE_RAM_SIZE - 16, 2), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("outside main memory"), std::string::npos);
}

} // namespace
