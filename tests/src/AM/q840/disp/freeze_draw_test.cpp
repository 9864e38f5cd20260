// Freeze arrows: the body's pieces and their cuts by appearance mode, the
// full layer, and the glow bands' quads.
#include "tests/src/AM/q840/disp/lane_support.h"

#include "render/prim.h" // prim_layer_get, sprite_pool_get

#include <vector>

namespace {

// Only the row position, the texture row and the height take part in the comparison, so a wrong
// column, width or color passes unnoticed here.
struct Piece {
  int y, v, h;
  bool operator==(const Piece& o) const { return y == o.y && v == o.v && h == o.h; }
};
std::ostream& operator<<(std::ostream& os, const Piece& p) { return os << "{" << p.y << ", " << p.v << ", " << p.h << "}"; }

// Reads elements 0 to n - 1 in drawing order without checking n, so n must be the count that the
// drawing call left in this layer.
std::vector<Piece> pieces(int n) {
  std::vector<Piece> out;
  for (int i = 0; i < n; i++) {
    const prim_rec& r = prim_layer_get(0, LANE_LAYER_P1)->elem[i].rec;
    out.push_back({r.sprt.y, r.sprt.v, r.sprt.h});
  }
  return out;
}

TEST_F(LaneTest, FreezeBodyIsCutIntoHeadPartialAndFullPieces) {
  struct Case {
    const char* name;
    int top, tail, mode;
    std::vector<Piece> want;
  };
  // A body ends at top + tail + 64, and its last piece ends at texture row 448. With top -200 and
  // tail 1,000 the end is 864: the last piece would cover 544 to 864, the 256-high ones before it
  // start at 288, 32 and -224. The one at 32 is cut to 192 rows by the screen bottom at 224, and
  // the topmost starts only at -168, 32 below the head's top, leaving 200 rows from texture row
  // 184.
  const Case k_cases[] = {
      {"tap in a freeze row: head and half a cap", 0, 0, 0, {{0, 0, 64}, {32, 416, 32}}},
      {"1,000 pixels, top on screen", -200, 1000, 0, {{-200, 0, 64}, {-168, 184, 200}, {32, 128, 192}}},
      {"1,000 pixels, the last piece carries the cap", -900, 1000, 0, {{-224, 316, 68}, {-156, 128, 320}}},
      {"short tail", -100, 16, 0, {{-100, 0, 64}, {-68, 400, 48}}},
      {"hidden: nothing above 24", -50, 100, 1, {{24, 358, 90}}},
      {"sudden: nothing below -48", -100, 100, 2, {{-100, 0, 52}, {-68, 316, 20}}},
      {"hidden turned to the middle band: no body", -100, 300, 6, {}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    lane_world_reset();
    // The second argument is the layer's count so far and the result is the new count, so starting
    // from 0 makes n the number of pieces.
    int n = lane_freeze_body(LANE_LAYER_P1, 0, -304, c.top, c.tail, c.mode, 0, 0, 3, -1);
    EXPECT_EQ(pieces(n), c.want);
  }
}

TEST_F(LaneTest, AFullFreezeLayerDrawsNoMorePieces) {
  // This body takes three pieces when there is room, as in the table above. From 199 only one
  // still fits, and from 200 none does.
  EXPECT_EQ(lane_freeze_body(LANE_LAYER_P1, 199, -304, -200, 1000, 0, 0, 0, 0, -1), 200);
  EXPECT_EQ(lane_freeze_body(LANE_LAYER_P1, 200, -304, -200, 1000, 0, 0, 0, 0, -1), 200);
}

TEST_F(LaneTest, HiddenGlowBandFadesTheFreezeOutAbove24) {
  // The upward band from -40 to 24: level 0 at its top, 128 at the edge.
  int n = lane_freeze_glow(0, -304, -100, 200, 1, 24, 5, 0, 0, 15, 1);
  // An assertion that stops the test, because the pool entries below are read on the strength of
  // this count.
  ASSERT_EQ(n, 4);
  const prim_rec* head = sprite_pool_get(0);
  const prim_rec* body = sprite_pool_get(2);
  // The head spans -100 to -36, so the band's top at -40 cuts 60 rows and leaves 4. The level
  // rises by 2 a row over the band's 64 rows, which gives 8 at -36, where the body takes over, and
  // 128 at 24.
  EXPECT_EQ(head->gt4.v0.y, -40);
  EXPECT_EQ(head->gt4.g[1].t.y, -36);
  EXPECT_EQ(head->gt4.v0.v, 124) << "the head's rows move with the cut";
  EXPECT_EQ(head->r, 0);
  EXPECT_EQ(head->gt4.g[1].r, 8);
  EXPECT_EQ(body->gt4.v0.y, -36);
  EXPECT_EQ(body->gt4.g[1].t.y, 24);
  EXPECT_EQ(body->gt4.v0.v, 128);
  EXPECT_EQ(body->gt4.g[1].t.v, 129) << "one row stretched";
  EXPECT_EQ(body->gt4.g[1].r, 128);
  EXPECT_EQ(body->gt4.g[0].t.x - body->gt4.v0.x, 62);
  EXPECT_EQ(body->gt4.g[1].t.word, 15);
}

TEST_F(LaneTest, StealthShowsNothingOfAFreezeBeforeTheZone) {
  g_game_w.player[0].mode.hidden = 3;
  // With its top at -100 the freeze has not yet reached the zone's edge at -146. The counts in
  // g_lane are checked as well as the result, since this call keeps them itself.
  EXPECT_EQ(lane_freeze_disp(0, 0, 0, -304, -100, 200, 0, 0, 3, 256), 0);
  EXPECT_EQ(g_lane.layer_count[0], 0);
  EXPECT_EQ(g_lane.glow_count, 0);
  // Past the zone: the black cover below -146 and the body above it.
  lane_freeze_disp(0, 0, 0, -304, -200, 200, 0, 0, 3, 256);
  std::vector<Piece> p = pieces(g_lane.layer_count[0]);
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p[0], (Piece{-146, 416, 32}));
  EXPECT_EQ(prim_layer_get(0, LANE_LAYER_P1)->elem[0].rec.r, 0);
  // Element 0 is the cover, so the check starts at 1: each remaining piece must end at or above
  // the cover's top.
  for (size_t i = 1; i < p.size(); i++) EXPECT_LE(p[i].y + p[i].h, -146);
  EXPECT_EQ(g_lane.glow_count, 2) << "the darkening band over the head";
}

} // namespace
