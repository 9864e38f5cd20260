// The motion plan: the segment table of every motion set and the motions it
// names in the built files, the segment choice at bar changes with its fade
// weights, and the dances' continuity: inside a chain no joint jumps more at
// a bar change than from one frame to the next within the bars.
#include "src/AM/q840/doll/doll_motion.h"

#include "src/AM/q840/doll/doll_decode.h" // dancer_motion_decode

#include "platform/ee/ee.h"     // main memory
#include "platform/le.h"        // le_put32
#include "tools/mkdoll/mkdoll.h" // doll_find_motion, doll_joints_at
#include "tests/src/AM/q840/doll/doll_files.h" // the built files

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

Bytes set_file(int set) { return doll_file("motion" + std::to_string(set) + ".bin"); }

// Puts motion set `set` into buffer 0 for slot `pid`, as the loader leaves it.
void give_set(int pid, int set) {
  host_ee_reset();
  ps2dancerInit(DANCER_DATA_ADDR, 1);
  Bytes d = set_file(set);
  std::memcpy(ee_ptr(doll_mot_addr(0) + 4, static_cast<u32>(d.size())), d.data(), d.size());
  le_put32(ee_ptr(doll_mot_addr(0), 4), 0);
  doll_ctrl()->mot_len[0] = static_cast<u32>(d.size());
  doll_ctrl()->mot_loaded_id[0][0] = static_cast<s8>(set);
  doll_ctrl()->mot_adr[pid] = doll_mot_addr(0);
  set_dance_motion_pack_tab(pid);
  dancer_motion_setup(pid, set);
}

TEST(DollMotion, EverySetsSegmentsNameMotionsOfItsFile) {
  for (int set = 0; set < 8; set++) {
    SCOPED_TRACE("set " + std::to_string(set));
    Bytes f = set_file(set);
    for (int pid = 0; pid < 2; pid++) {
      dancer_motion_setup(pid, set);
      const doll_motion_plan& p = *doll_plan(pid);
      ASSERT_EQ(p.nseg, 53);
      EXPECT_EQ(p.seg[0].kind, 2);
      EXPECT_STREQ(p.seg[0].motion_name[0], "normal_00");
      EXPECT_STREQ(p.seg[1].motion_name[0], pid == 0 ? "normal_m1" : "normal_f2");
      EXPECT_EQ(p.seg[4].kind, 5);
      EXPECT_LE(p.top[16], 16);
      for (int s = 0; s < p.nseg; s++)
        for (int k = 0; k < 2; k++) {
          u32 m;
          EXPECT_TRUE(doll_find_motion(f.data(), static_cast<u32>(f.size()), p.seg[s].motion_name[k], &m))
              << p.seg[s].motion_name[k];
        }
    }
  }
  // A tail of five letters: a chain start, two inside and a chain end.
  dancer_motion_setup(0, 3); // thouse2, thouse3, hopping1, capoera1
  const doll_motion_plan& p = *doll_plan(0);
  int at = -1;
  for (int s = 0; s < p.nseg; s++)
    if (std::strcmp(p.seg[s].motion_name[0], "hopping1a") == 0) at = s;
  ASSERT_GE(at, 0);
  const struct {
    int kind;
    const char *a, *b;
  } k_want[] = {{3, "hopping1a", "hopping1b"}, {1, "hopping1b", "hopping1c"}, {1, "hopping1c", "hopping1d"},
                {4, "hopping1d", "hopping1e"}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(p.seg[at + i].kind, k_want[i].kind);
    EXPECT_STREQ(p.seg[at + i].motion_name[0], k_want[i].a);
    EXPECT_STREQ(p.seg[at + i].motion_name[1], k_want[i].b);
  }
}

// Moves the slot's counter and runs the frame's choice.
void at_counter(int pid, s32 counter, s32 r) {
  doll_motion_plan& p = *doll_plan(pid);
  p.last_p_counter = p.cur_p_counter;
  p.cur_p_counter = counter;
  set_dance_motion(pid, r);
}

TEST(DollMotion, BarChangesChooseTheNextSegmentAndFadeOverTheSecondQuarter) {
  give_set(0, 1);
  doll_motion_plan& p = *doll_plan(0);
  ASSERT_NE(p.file, nullptr);
  p.cur_p_counter = 0;
  at_counter(0, 4095, 0);
  EXPECT_EQ(p.cur_dance_id, 0);
  at_counter(0, 4096, 0); // the first bar change keeps the opening
  EXPECT_EQ(p.cur_dance_id, 0);
  EXPECT_EQ(p.last_dance_id, 0);
  at_counter(0, 6000, 1); // inside the bar: no change
  at_counter(0, 5000, 1); // backwards: no change
  EXPECT_EQ(p.cur_dance_id, 0);
  at_counter(0, 8192, 1); // the opening goes on to 1 + r % 2
  EXPECT_EQ(p.cur_dance_id, 2);
  // A "normal" segment is followed by a chain start; the old motion fades.
  at_counter(0, 12288, 5);
  EXPECT_EQ(p.cur_dance_id, p.top[5 % p.top[16]]);
  struct Case {
    s32 frac, old_weight;
  };
  static const Case k_fade[] = {{0, 4096}, {1024, 4096}, {1536, 2048}, {2048, 0}, {3000, 0}};
  for (const Case& c : k_fade) {
    SCOPED_TRACE(c.frac);
    at_counter(0, 12288 + c.frac, 0);
    EXPECT_EQ(p.motion[1].weight, c.old_weight);
    EXPECT_EQ(p.motion[0].weight, 4096 - c.old_weight);
    EXPECT_GE(p.motion[0].m_id, 0);
  }
  // Half way through the fade the skeleton decodes into unit bone directions.
  at_counter(0, 12288 + 1536, 0);
  _GsCOORDINATE2 nodes[DOLL_NODES] = {};
  u8 change[DOLL_PARTS] = {};
  dancer_motion_decode(0, nodes, change);
  for (int n = 1; n < DOLL_NODES; n++) {
    SCOPED_TRACE(n);
    const PsMatrix& m = nodes[n].coord;
    double len = std::sqrt(double(m.m[0][1]) * m.m[0][1] + double(m.m[1][1]) * m.m[1][1] + double(m.m[2][1]) * m.m[2][1]);
    EXPECT_NEAR(len, 4096, 64);
  }
  // Inside a chain the boundary motion is shared: no fade.
  at_counter(0, 16384, 0);
  EXPECT_EQ(p.seg[p.last_dance_id].kind, 3);
  at_counter(0, 16384 + 1536, 0);
  EXPECT_EQ(p.motion[1].weight, 0);
  // Long before the go mark nothing changes.
  int seg = p.cur_dance_id;
  p.cur_p_counter = -20000;
  at_counter(0, -12000, 0);
  EXPECT_EQ(p.cur_dance_id, seg);
}

TEST(DollMotion, ARefusedSetLeavesTheRestPose) {
  give_set(0, 2);
  le_put32(ee_ptr(doll_mot_addr(0), 4), 0);
  le_put32(ee_ptr(doll_mot_addr(0) + 4, 4), 0x7FFFFFF0); // the opening's directory far past the end
  testing::internal::CaptureStdout();
  set_dance_motion_pack_tab(0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("dancer: motion set 2 refused"), std::string::npos) << out;
  at_counter(0, 100, 0);
  EXPECT_EQ(doll_plan(0)->motion[0].m_id, -1);
  // The skeleton keeps its pose.
  _GsCOORDINATE2 nodes[DOLL_NODES] = {};
  nodes[3].coord.m[1][1] = 1234;
  u8 change[DOLL_PARTS] = {7};
  dancer_motion_decode(0, nodes, change);
  EXPECT_EQ(nodes[3].coord.m[1][1], 1234);
  EXPECT_EQ(change[0], 7);
}

float jump(const DollJoints& a, const DollJoints& b) {
  float worst = 0;
  for (int q = 0; q < 17; q++) {
    float d = 0;
    for (int k = 0; k < 3; k++) d += (a.p[q][k] - b.p[q][k]) * (a.p[q][k] - b.p[q][k]);
    worst = std::max(worst, std::sqrt(d));
  }
  return worst;
}

TEST(DollMotion, InEveryDanceChainsJoinWithoutAJump) {
  for (int set = 0; set < 8; set++) {
    Bytes f = set_file(set);
    doll_chain_joins(set, f, [&](u32 a, u32 b) {
      // The largest step from one frame to the next within the bars.
      float within = 0;
      for (u32 m : {a, b}) {
        s32 last = doll_motion_frames(f.data(), m);
        for (s32 fr = 0; fr < last; fr++)
          within = std::max(within, jump(doll_joints_at(f.data(), m, fr), doll_joints_at(f.data(), m, fr + 1)));
      }
      s32 last_a = doll_motion_frames(f.data(), a);
      float at_change = jump(doll_joints_at(f.data(), a, (4095 * last_a) >> 12), doll_joints_at(f.data(), b, 0));
      EXPECT_LE(at_change, within);
      EXPECT_GT(within, 5.0f) << "the dance moves";
    });
  }
}

} // namespace
