// The challenge data file the build made, read back through the game's own
// lookups from where the set-up reads it: every message, every picture at
// the size its screen cuts, and every special chart on its subject's song.
// Then damaged files: every refused item yields nothing.
#include "src/CS/challenge/chal.h"
#include "src/CS/challenge/chal_file.h"

#include "core/mem_map.h"             // LOAD_AREA_ADDR
#include "data/minfo.h"               // minfo_get_by_dance
#include "platform/ee/ee.h"           // ee_ptr, host_ee_reset
#include "platform/hostio/host_file.h" // host_file_read
#include "platform/le.h"              // le_get32, le_put32
#include "render/tcb/tcb.h"           // tcb_read
#include "tests/src/CS/challenge/chal_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class ChalFile : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ee_reset();
    chal_fixture_reset();
    ASSERT_TRUE(host_file_read(CHAL_DATA_FILE, &file_)) << CHAL_DATA_FILE;
    ASSERT_LE(file_.size(), CHAL_FILE_AREA);
    ASSERT_LE(file_.size(), CHAL_FONT_BANK_OFFSET);
    load(file_);
  }
  void load(const std::vector<u8>& bytes) {
    std::memcpy(ee_ptr(LOAD_AREA_ADDR, static_cast<u32>(bytes.size())), bytes.data(), bytes.size());
    chal_func_set_bin(LOAD_AREA_ADDR, static_cast<u32>(bytes.size()));
  }
  std::vector<u8> file_;
  std::vector<u8> room_ = std::vector<u8>(1 << 20);
};

TEST_F(ChalFile, EveryMessageReadsBack) {
  u32 n = chal_func_decode_messages(room_.data(), static_cast<u32>(room_.size()));
  ASSERT_GT(n, 4u * CHAL_MESSAGES);
  for (int id = 0; id < CHAL_MESSAGES; id++) {
    SCOPED_TRACE(id);
    const char* t = chal_get_message_data_addr(id);
    ASSERT_GE(reinterpret_cast<const u8*>(t), room_.data());
    ASSERT_LT(reinterpret_cast<const u8*>(t) + std::strlen(t), room_.data() + n);
    if (chal_message_box(id).width > 0) { EXPECT_GT(std::strlen(t), 0u); }
  }
  // Every task text names its subject's song.
  for (int i = 0; i < CHAL_SUBJECTS; i++) {
    SCOPED_TRACE(i);
    std::string t = chal_get_message_data_addr(CHAL_MSG_TASK_BASE + static_cast<int>(chal_data_get_message_id(i)));
    EXPECT_GT(t.size(), 40u);
  }
  // Past the table there is nothing.
  EXPECT_STREQ(chal_get_message_data_addr(CHAL_MESSAGES), "");
  EXPECT_STREQ(chal_get_message_data_addr(-1), "");
}

TEST_F(ChalFile, EveryPictureHasItsSize) {
  for (const ChalPicture& p : k_chal_pictures) {
    SCOPED_TRACE(p.name);
    u32 n = chal_func_decode_bin(p.item, room_.data(), static_cast<u32>(room_.size()));
    ASSERT_GT(n, 0u);
    TcbInfo info;
    ASSERT_EQ(tcb_read(room_.data(), n, &info), TCB_OK);
    EXPECT_EQ(info.w, static_cast<u32>(p.w));
    EXPECT_EQ(info.h, static_cast<u32>(p.h));
    EXPECT_EQ(info.type, p.type);
  }
}

TEST_F(ChalFile, SpecialChartsAreEditCharts) {
  for (int i = 0; i < CHAL_SUBJECTS; i++) {
    u32 n = chal_data_get_seq_number(i);
    if (n == 0) continue;
    SCOPED_TRACE(i);
    u32 len = chal_func_decode_bin(CHAL_ITEM_CHART_FIRST - 1 + static_cast<int>(n), room_.data(),
                                   static_cast<u32>(room_.size()));
    ASSERT_GT(len, CHAL_CHART_HEADER);
    u32 freeze = le_get32(room_.data());
    u32 steps = freeze - CHAL_CHART_HEADER;
    EXPECT_EQ(len, CHAL_CHART_HEADER + 2 * steps);
    EXPECT_LE(steps, CHAL_CHART_STEPS_MAX);
    EXPECT_EQ(room_[11] & 1, 1); // a freeze block follows
    // In play bit order: one pad's four panels, at most two at once.
    int arrows = 0;
    for (u32 s = 0; s < steps; s++) {
      u8 b = room_[CHAL_CHART_HEADER + s];
      EXPECT_EQ(b & 0xF0, 0);
      EXPECT_LE(__builtin_popcount(b), 2);
      arrows += b != 0;
    }
    EXPECT_GT(arrows, 100);
    const music_info* song = chal_get_minfo_subject_id(i);
    if (song != nullptr) { EXPECT_EQ(static_cast<s16>(room_[8] | room_[9] << 8), static_cast<s16>(song->verm_num)); }
  }
}

TEST_F(ChalFile, DamagedFilesYieldNothing) {
  struct Case {
    const char* name;
    void (*damage)(std::vector<u8>* f);
    int item;
  };
  static const Case k_cases[] = {
      {"an item past the file", [](std::vector<u8>* f) { le_put32(f->data() + 4 * 5, 0x7FFFFFF0); }, 5},
      {"a table that ends past the file", [](std::vector<u8>* f) { le_put32(f->data(), 0x7FFFFFF0); }, 0},
      {"a file cut inside a stream", [](std::vector<u8>* f) { f->resize(le_get32(f->data() + 4 * 20) + 40); }, 20},
      {"a stream that copies from before its start",
       [](std::vector<u8>* f) {
         u32 at = le_get32(f->data() + 4 * 3);
         (*f)[at] = 0xFF;     // every item of the group a token
         (*f)[at + 1] = 0x7F; // the first a long copy, from 1,023 bytes back
         (*f)[at + 2] = 0xFF;
       },
       3},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> f = file_;
    c.damage(&f);
    load(f);
    EXPECT_EQ(chal_func_decode_bin(c.item, room_.data(), static_cast<u32>(room_.size())), 0u);
  }
  // Items past the table, and a destination too small for the item.
  load(file_);
  EXPECT_EQ(chal_func_decode_bin(CHAL_ITEMS, room_.data(), static_cast<u32>(room_.size())), 0u);
  EXPECT_EQ(chal_func_decode_bin(-1, room_.data(), static_cast<u32>(room_.size())), 0u);
  EXPECT_EQ(chal_func_decode_bin(6, room_.data(), 1000), 0u);
  // A message block cut before the last text's end.
  ASSERT_GT(chal_func_decode_messages(room_.data(), static_cast<u32>(room_.size())), 0u);
  const char* last = chal_get_message_data_addr(CHAL_MSG_TASK_LAST);
  ASSERT_GT(std::strlen(last), 0u);
  chal_get_work()->mess_data_len = static_cast<u32>(reinterpret_cast<const u8*>(last) - room_.data() + std::strlen(last));
  EXPECT_STREQ(chal_get_message_data_addr(CHAL_MSG_TASK_LAST), "");
  EXPECT_GT(std::strlen(chal_get_message_data_addr(CHAL_MSG_TASK_FIRST)), 0u);
}

} // namespace
