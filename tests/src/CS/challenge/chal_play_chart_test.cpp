// What challenge play takes from the subject: the special charts out of
// the data file, checked before the play core sees them, and the window of
// the stretch.
#include "src/CS/challenge/chal_sys.h"
#include "src/CS/challenge/chal_file.h"

#include "core/mem_map.h"          // LOAD_AREA_ADDR
#include "platform/ee/ee.h"        // ee_ptr
#include "platform/le.h"           // le_put32
#include "src/AM/q840/play/play.h" // edi_normal_seq, edi_freeze_seq
#include "tools/lz/pack_write.h"   // ofs_pack_write

#include <gtest/gtest.h>

#include <cstring> // memcpy, memcmp
#include <vector>

namespace {

// A chart whose first word is `freeze`, with `len` bytes in all; byte 4
// (the style) is 1 and the rest counts up.
std::vector<u8> chart(u32 freeze, u32 len) {
  std::vector<u8> c(len);
  for (u32 i = 0; i < len; i++) c[i] = static_cast<u8>(i * 7 + 1);
  if (len >= 4) le_put32(c.data(), freeze);
  if (len > 4) c[4] = 1;
  return c;
}

TEST(ChalSpecialChart, TakenOnlyWhenStepsAndFreezesFit) {
  struct Case {
    const char* name;
    u32 freeze, len;
    bool taken;
  };
  const Case k_cases[] = {
      {"eight rows", 24, 32, true},
      {"freezes past the chart's end", 24, 28, false},
      {"freeze offset inside the header", 15, 32, false},
      {"freeze offset 0", 0, 32, false},
      {"freeze offset past the chart", 40, 32, false},
      {"shorter than the header", 16, 8, false},
      {"2,400 rows, the whole buffer", 16 + 2400, 16 + 4800, true},
      {"2,401 rows", 16 + 2401, 16 + 2401, false},
      {"larger than the buffer", 16 + 100, 16 + 4801, false},
      {"no rows", 16, 16, true},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    chal_work_clear();
    PackItems items(CHAL_ITEMS, std::vector<u8>{0});
    items[CHAL_ITEM_CHART_FIRST + 2] = chart(c.freeze, c.len); // special chart 3
    std::vector<u8> file = ofs_pack_write(items);
    std::memcpy(ee_ptr(LOAD_AREA_ADDR, static_cast<u32>(file.size())), file.data(), file.size());
    chal_func_set_bin(LOAD_AREA_ADDR, static_cast<u32>(file.size()));
    edi_normal_seq = edi_freeze_seq = nullptr;
    ASSERT_EQ(chal_func_load_special_chart(3), c.taken ? 1 : 0);
    if (!c.taken) {
      EXPECT_EQ(edi_normal_seq, nullptr);
      continue;
    }
    const u8* buf = chal_sp_chart_buffer();
    EXPECT_EQ(edi_normal_seq, buf);
    EXPECT_EQ(edi_freeze_seq, buf + c.freeze);
    EXPECT_EQ(edi_normal_size, c.freeze);
    EXPECT_EQ(edi_freeze_size, c.freeze - 16);
    EXPECT_EQ(buf[4], 0);
    std::vector<u8> want = chart(c.freeze, c.len);
    EXPECT_EQ(std::memcmp(buf + 16, want.data() + 16, c.len - 16), 0);
  }
}

TEST(ChalBarWindow, SongEndStaysOpen) {
  struct Case {
    u32 start, end, adjust;
    s32 lo, hi;
  };
  static const Case k_cases[] = {
      {4096 * 6, 0xFFFFFFFFu, 4096, 4096 * 7, -1},
      {0, 4096 * 8, 12288, 12288, 12288 + 4096 * 8},
      {4096, 0xFFFFFFFFu, 0, 4096, -1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.start);
    s32 lo = 0, hi = 0;
    chal_bar_window(c.start, c.end, c.adjust, &lo, &hi);
    EXPECT_EQ(lo, c.lo);
    EXPECT_EQ(hi, c.hi);
  }
}

} // namespace
