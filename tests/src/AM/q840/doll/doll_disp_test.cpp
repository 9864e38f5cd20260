// The dancers' camera and frame: the camera's change rules and shot
// positions, the placement on the stage, the fade-in and focus shading,
// blinking, the floor's alpha grid and winding, and the depth clear.
#include "src/AM/q840/doll/doll_draw.h"

#include "tests/src/AM/q840/doll/doll_reset.h" // doll_test_reset

#include "src/AM/q840/doll/doll_mem.h"    // DANCER_DATA_ADDR
#include "src/AM/q840/doll/doll_motion.h" // doll_plan
#include "core/util.h"                    // rand_seed
#include "render/gs_pkt.h"
#include "src/gs/gs3d.h"

#include "platform/ee/ee.h"
#include "platform/gs/gs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Drives the camera and frame code through shared state: the control block, the camera record, the
// per-slot plans and models, and the gs3d camera. After the reset, a test enters its dancers, sets
// counters or fields by hand, calls one step and reads the results back from that state. Entering
// comes first, because it fills the control block before the camera is set up. Counters run 4096
// to a bar, so a bar begins when the last and current counts fall on two sides of a multiple of
// 4096.
DANCER_CTRL_W_& C() { return *doll_ctrl(); }

class DollDisp : public testing::Test {
protected:
  void SetUp() override {
    doll_test_reset();
  }
  // n entered dancers of character 0 in slots 0.. n-1.
  void enter(int n, int playmode) {
    // The slots from n up must hold CHARA_NONE and chr_num must agree with them, and both are
    // stored before the camera setup runs.
    C().playmode = static_cast<s8>(playmode);
    for (int p = 0; p < DOLL_SLOTS; p++) C().chr_id[p] = static_cast<s8>(p < n ? 0 : CHARA_NONE);
    C().chr_num = static_cast<s8>(n);
    ps2dancerCameraInit(0, -16, 1);
  }
  // One frame of the counters as the play screen stores them.
  void counter(camera_w& cw, s32 last, s32 cur) {
    cw.lastcnt = last;
    cw.curcnt = cur;
  }
};

TEST_F(DollDisp, TheCameraChangesOnBarsFromTheThirdOn) {
  enter(3, 0);
  camera_w& cw = *GetDancerCameraW();
  EXPECT_EQ(cw.type, 5);
  EXPECT_EQ(cw.pnum, 3);
  struct Case {
    s32 last, cur;
    s8 mode, pnum;
    s32 changed;
    s16 measure_after;
  };
  // The counts 8100 to 8200 cross 8192, where the third bar begins, and that is the first cut.
  // 4000 to 4100 also crosses a bar line, but too early, so measure stays 0.
  static const Case k_cases[] = {
      {4000, 4100, 0, 3, 0, 0},  // before bar 3, whatever the bar
      {7000, 8100, 0, 3, 0, 0},
      {8100, 8200, 0, 3, 1, 0},  // a bar began: one bar a shot
      {8200, 8300, 0, 3, 0, 0},  // inside the bar
      {12200, 12300, 1, 3, 0, 1}, // the default set keeps the follow shot, the bars still count
      {12200, 12300, 0, 0, 1, 0}, // nobody entered: no pick of a dancer
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.cur);
    C().playmode = c.mode;
    cw.pnum = c.pnum;
    cw.measure = 0;
    s8 pid = cw.pid;
    counter(cw, c.last, c.cur);
    EXPECT_EQ(change_camera_type(&cw, 1), c.changed);
    EXPECT_EQ(cw.measure, c.measure_after);
    if (c.pnum == 0) {
      EXPECT_EQ(cw.pid, pid);
    }
  }
  // Types 6 and 7 last two bars.
  C().playmode = 0;
  // measure is cleared once and then left alone: crossing 16384 counts the first bar and crossing
  // 20480 the second, which makes the cut.
  cw.pnum = 3;
  cw.measure = 0;
  counter(cw, 16300, 16400);
  EXPECT_EQ(change_camera_type(&cw, 2), 0);
  counter(cw, 20400, 20500);
  EXPECT_EQ(change_camera_type(&cw, 2), 1);
}

TEST_F(DollDisp, OneDancerNeverGetsTheSweepAndEveryCutChangesTheShot) {
  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    enter(1, mode);
    camera_w& cw = *GetDancerCameraW();
    for (int bar = 3; bar < 200; bar++) {
      s16 old = cw.type;
      // The counts straddle the bar line by 10 on each side, so with measure at 0 each pass is a
      // cut.
      counter(cw, bar * 4096 - 10, bar * 4096 + 10);
      cw.measure = 0;
      ASSERT_EQ(change_camera_type(&cw, 1), 1);
      EXPECT_NE(cw.type, 7);
      if (mode == 2) {
        EXPECT_NE(cw.type, 0);
      }
      // The first cut follows the opening shot that enter set up, so shots are compared from the
      // second cut on.
      if (bar > 3) {
        EXPECT_NE(cw.type, old); // the slot stays 0, so the type differs
      }
      EXPECT_EQ(cw.pid, 0);
    }
  }
}

TEST_F(DollDisp, ShotsPlaceTheCamera) {
  enter(3, 0);
  camera_w& cw = *GetDancerCameraW();
  dancer_model_w& m = *doll_model(1);
  libvu0_unit_matrix(m.m[0]);
  m.x = 4, m.z = -2;
  cw.pid = 1;
  struct Case {
    s16 type;
    float neck;
    float cam[3], eye[3];
    int see;
  };
  // A see of -1 means no dancer is in focus. In the type 2 rows the camera looks level at the neck
  // height from straight in front: -2 + 30 = 28 and -2 + 75 = 73.
  static const Case k_cases[] = {
      {0, 0, {0, -10, 87}, {0, -10, 0}, -1},
      {4, 0, {0, -10, 75}, {0, -10, 0}, -1},
      {9, 0, {0, -10, 75}, {0, -10, 0}, -1},
      {8, 0, {1, -12, 58}, {4, -9.5f, -2}, 1},
      {2, -15, {4, -15, 28}, {4, -15, -2}, 1}, // crouching: e = 0, distance 30
      {2, 5, {4, 5, 73}, {4, 5, -2}, 1},       // e = 15, distance 75
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.type);
    cw.type = c.type;
    cw.step = 0;
    m.m[12][3][1] = c.neck;
    ps2dancerCameraStep();
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(gs3d->cam_p[k], c.cam[k], 1e-4) << k;
      EXPECT_NEAR(gs3d->eye_p[k], c.eye[k], 1e-4) << k;
    }
    EXPECT_EQ(cw.see_pid, c.see);
  }
  // The glide is half-way between its orbit points half-way through the bar.
  cw.type = 3;
  cw.step = 0;
  cw.cnt = 0;
  ps2dancerCameraStep();
  // step is not cleared here, so the second call goes on with the same glide. Count 2048 of 4096
  // weighs both orbit points by a half.
  cw.cnt = 2048;
  ps2dancerCameraStep();
  for (int k = 0; k < 3; k++) {
    float centre = k == 0 ? 4 : (k == 1 ? cw.height : -2);
    EXPECT_NEAR(gs3d->cam_p[k], centre + 0.5f * (cw.pos[k] + cw.vec[k]), 1e-3) << k;
  }
  EXPECT_NEAR(std::sqrt(cw.pos[0] * cw.pos[0] + cw.pos[1] * cw.pos[1] + cw.pos[2] * cw.pos[2]), 75, 1e-3);
}

TEST_F(DollDisp, BrightnessFadesInAndDimsTheDancersOutOfFocus) {
  enter(3, 0);
  C().base_bri = 80;
  struct Fade {
    s32 counter, bri;
  };
  // With a base of 80 the rows fit a loss of 1 for every 20 counts before the start: -800 gives 80
  // - 40 = 40, -1600 would give 0 but is held at 10, and -1 loses nothing.
  static const Fade k_fade[] = {{-800, 40}, {-1600, 10}, {-5000, 10}, {-1, 80}, {0, 80}, {9000, 80}};
  for (const Fade& f : k_fade) {
    doll_plan(0)->cur_p_counter = f.counter;
    EXPECT_EQ(doll_scene_bright(), f.bri) << f.counter;
  }
  // Mode 2 has no fade, so the same -800 now leaves the full 80.
  C().playmode = 2;
  doll_plan(0)->cur_p_counter = -800;
  EXPECT_EQ(doll_scene_bright(), 80);
  struct Shade {
    s8 mode, num;
    s32 bri, pid_bri;
    int see, pid;
    s8 shadow;
    s32 bright;
  };
  // With three dancers, one out of focus loses 20 and its shadow: 80 gives 60, and 25 gives 5,
  // raised to 10. Two dancers are not dimmed. Mode 4 takes the slot's own brightness instead,
  // limited to 0 to 100.
  static const Shade k_shade[] = {
      {0, 3, 80, 0, 1, 1, 1, 80},  {0, 3, 80, 0, 1, 0, 0, 60}, {0, 3, 25, 0, 1, 2, 0, 10},
      {0, 3, 80, 0, -1, 0, 0, 80}, {0, 2, 80, 0, 1, 0, 1, 80}, {0, 1, 5, 0, -1, 0, 1, 10},
      {4, 3, 80, 150, 0, 0, 1, 100}, {4, 3, 80, -5, 0, 1, 0, 0},
  };
  for (const Shade& s : k_shade) {
    SCOPED_TRACE(testing::Message() << int(s.mode) << " " << int(s.num) << " " << s.see << " " << s.pid);
    C().playmode = s.mode;
    C().chr_num = s.num;
    ps2dancerSetPidBright(s.pid, s.pid_bri);
    doll_dancer_shade(s.pid, s.bri, s.see);
    EXPECT_EQ(C().shadow, s.shadow);
    EXPECT_EQ(C().bright, s.bright);
  }
}

TEST_F(DollDisp, DancersStandRoundTheCentreAndSpreadFromBarThree) {
  struct Case {
    int n, pid;
    s32 counter;
    float r;
    s32 angle;
  };
  // Angles are 4096 to a turn and may run past it. Two dancers stand half a turn apart, 3072 and
  // 5120; three stand 1365 apart, so slot 2 adds 2730.
  static const Case k_cases[] = {
      {1, 0, 0, 0.0f, 0},          {2, 0, 0, 0.18f, 3072},    {2, 1, 0, 0.18f, 5120},
      {3, 2, 0, 0.30f, 3414 + 2730}, {3, 2, 8192, 0.27918f, 3414 + 2730}, {2, 1, 9000, 0.231f, 5120},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.pid << " " << c.counter);
    enter(c.n, 0);
    doll_plan(c.pid)->cur_p_counter = c.counter;
    ps2dancerAdjPos(c.pid);
    const _GsCOORDINATE2& root = doll_coord(c.pid)[0];
    float s = get_dancer_scale(0);
    float a = 6.2831853f * static_cast<float>(c.angle) / 4096.0f;
    // For slot 0 of two, 3072 is three quarters of a turn with sine -1, so x is 0.18 x 4096 = 737
    // over the scale, and z is 0.
    EXPECT_NEAR(root.coord.t[0], -c.r * 4096.0f * std::sin(a) / s, 2.0);
    EXPECT_NEAR(root.coord.t[2], -c.r * 4096.0f * std::cos(a) / s, 2.0);
    // A cleared flg makes the library work out the node's matrix again from the moved translation.
    EXPECT_EQ(root.flg, 0u);
  }
}

TEST_F(DollDisp, TheFloorFadesOutAndItsWindingFollowsTheCamera) {
  struct Alpha {
    float ex, ez;
    int a;
  };
  // Alpha stays 127 up to distance 2 and falls to 0 at 10. At (3, 4) the distance is 5, so 127 x 5
  // / 8 = 79, cut down to a whole number.
  static const Alpha k_alpha[] = {{0, 0, 127}, {2, 0, 127}, {0, 6, 63}, {3, 4, 79}, {10, 0, 0}, {0, -12, 0}};
  for (const Alpha& c : k_alpha) EXPECT_EQ(doll_floor_alpha(c.ex, c.ez), c.a) << c.ex << " " << c.ez;
  gs3dSetFrustum(0, -16, 1, 1400);
  struct View {
    float cam_y;
    int sign;
  };
  // The cameras look at the origin from opposite sides in y, so the same floor winds the other way
  // on screen and the sign must flip.
  static const View k_views[] = {{-10, 1}, {6, -1}};
  for (const View& v : k_views) {
    gs3d->cam_p[0] = 0, gs3d->cam_p[1] = v.cam_y, gs3d->cam_p[2] = 60;
    gs3d->eye_p[0] = 0, gs3d->eye_p[1] = 0, gs3d->eye_p[2] = 0;
    gs3dSetRenderUnitMatrix();
    s32 t = get_floor_cull(0.5f);
    EXPECT_EQ(t > 0 ? 1 : -1, v.sign) << v.cam_y;
  }
}

TEST_F(DollDisp, TheDepthClearCoversTheDrawingArea) {
  clear_zbuf();
  const gs_pkt_chan* ch = gs_pkt_chan_get(0);
  ASSERT_EQ(ch->offset + ch->pending, 8u); // then the depth test put back
  const gs_qword* q = reinterpret_cast<const gs_qword*>(ee_ptr(ch->base, 8 * 16));
  // The alpha test never passes and a failed pixel writes depth alone, while the depth test always
  // passes, so the sprite leaves the colours as they are.
  EXPECT_EQ(q[1].lo, 0x32001u);
  EXPECT_EQ(q[1].hi, static_cast<u64>(GS_TEST_1));
  EXPECT_EQ(static_cast<u32>(q[3].lo >> 47) & 7u, 6u); // a sprite
  // Corners are in sixteenths of a pixel: 1728 to 2368 is 640 wide and 1824 to 2272 is 448 high,
  // both centred on 2048.
  EXPECT_EQ(q[4].lo, gs_qword_ints(1728 * 16, 1824 * 16, 0, 0).lo);
  EXPECT_EQ(q[5].lo, gs_qword_ints(2368 * 16, 2272 * 16, 0, 0).lo);
  EXPECT_EQ(q[4].hi, 0u); // depth 0, the farthest
  EXPECT_EQ(q[7].hi, static_cast<u64>(GS_TEST_1));
}

} // namespace
