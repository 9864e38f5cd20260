// The picture toolkit's files: a canvas written as each picture type and
// read back keeps its colours (exactly for the indexed types while the
// colours fit, to the type's precision otherwise), and colour reduction
// keeps the picture's look.
#include "render/tcb/tcb.h"
#include "tools/pic/pic.h"

#include <gtest/gtest.h>

#include <algorithm> // max
#include <cstdlib>   // abs

namespace {

// Twelve colours, some half clear, in bands.
Pic bands() {
  Pic p = pic_new(20, 10);
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      int k = (x / 2 + y) % 12;
      p.px[static_cast<size_t>(y) * p.w + x] = pic_rgba(20 * k, 255 - 20 * k, 100 + 10 * k, k % 3 ? 255 : 128);
    }
  return p;
}

int channel_error(u32 a, u32 b) {
  int e = 0;
  for (int k = 0; k < 32; k += 8)
    e = std::max(e, std::abs(static_cast<int>((a >> k) & 255) - static_cast<int>((b >> k) & 255)));
  return e;
}

TEST(PicFile, EveryTypeReadsBackItsColours) {
  struct Case {
    const char* name;
    u32 type;
    int max_error;
    bool keeps_alpha;
  };
  static const Case k_cases[] = {
      {"4-bit", TCB_T4, 1, true},   {"8-bit", TCB_T8, 1, true},    {"32-bit", TCB_CT32, 1, true},
      {"24-bit", TCB_CT24, 0, false}, {"16-bit", TCB_CT16, 7, false},
  };
  Pic p = bands();
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> file = pic_tcb_from(p, c.type);
    TcbInfo info;
    ASSERT_EQ(tcb_read(file.data(), static_cast<u32>(file.size()), &info), TCB_OK);
    EXPECT_EQ(info.type, c.type);
    EXPECT_EQ(file.size(), tcb_file_bytes(c.type, 20, 10, info.colors));
    Pic back;
    std::string error;
    ASSERT_TRUE(pic_tcb_decode(file.data(), static_cast<u32>(file.size()), 0, &back, &error)) << error;
    int worst = 0;
    for (size_t i = 0; i < p.px.size(); i++) {
      u32 want = p.px[i], got = back.px[i];
      if (!c.keeps_alpha) want |= 0xFF000000u, got |= 0xFF000000u;
      worst = std::max(worst, channel_error(want, got));
    }
    EXPECT_LE(worst, c.max_error);
  }
}

TEST(PicFile, ReductionToSixteenColoursKeepsAGradientClose) {
  Pic p = pic_new(64, 16);
  pic_gradient(&p, 0, 0, 64, 16, pic_rgba(0, 0, 0), pic_rgba(255, 128, 64), true);
  PicIndexed q = pic_quantise(p, 16);
  EXPECT_LE(q.palette.size(), 16u);
  int worst = 0;
  for (size_t i = 0; i < p.px.size(); i++) worst = std::max(worst, channel_error(p.px[i], q.palette[q.index[i]]));
  EXPECT_LE(worst, 12);
  // The ends of the gradient stay apart.
  EXPECT_NE(q.index[0], q.index[63]);
}

} // namespace
