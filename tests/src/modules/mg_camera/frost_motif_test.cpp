// The frost game's back pictures: each is a pane whose alpha stays within
// the frost's range and traces a motif of its own, with bare pane between
// the motif's lines.
#include "src/modules/mg_camera/frost_motif.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<u32> draw(int type) {
  std::vector<u32> p(FROST_MOTIF_W * FROST_MOTIF_H, 0);
  frost_motif_draw(type, p.data());
  return p;
}

TEST(FrostMotif, EachTracesItsOwnMotifWithinTheFrostsAlphas) {
  const char* k_names[FROST_MOTIFS] = {"jungle", "cobweb", "snow", "space", "bubbles", "ghosts"};
  std::vector<std::vector<u32>> all;
  for (int t = 0; t < FROST_MOTIFS; t++) {
    SCOPED_TRACE(k_names[t]);
    std::vector<u32> p = draw(t);
    int bare = 0, lines = 0;
    for (u32 px : p) {
      u32 a = px >> 24;
      ASSERT_GE(a, FROST_MOTIF_ALPHA_LOW);
      ASSERT_LE(a, FROST_MOTIF_ALPHA_HIGH);
      bare += a == FROST_MOTIF_ALPHA_LOW;
      lines += a >= FROST_MOTIF_ALPHA_HIGH - 8;
    }
    const int n = static_cast<int>(p.size());
    EXPECT_GT(bare, n / 5) << "bare pane between the lines";
    EXPECT_GT(lines, n / 50) << "the motif's lines";
    EXPECT_LT(lines, n / 2);
    for (const std::vector<u32>& other : all) EXPECT_NE(p, other) << "a motif of its own";
    all.push_back(p);
  }
  EXPECT_EQ(draw(FROST_MOTIFS), all[0]) << "a type past the last draws as the first";
  EXPECT_EQ(draw(-1), all[0]);
}

} // namespace
