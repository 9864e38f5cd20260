// The camera system: the status table, the steady count, the steps and
// their fades, the window move, the effect slots, decode failures, the
// ring's fit in the image area, the saved depth and the hit checks on the
// synthetic player.
#include "tests/src/eyetoy/eye_fixture.h"

#include "data/savedata.h" // SaveData.eyetoy_option

#include <cmath>

namespace {

TEST_F(EyeTest, StatusFollowsTheLibraryThePortAndTheSteadyCount) {
  EXPECT_EQ(EyeRegGetSystemStatus(), 0); // library closed
  EyeSceInit();
  EXPECT_EQ(EyeRegGetSystemStatus(), 1); // no camera
  camera("");
  EXPECT_EQ(EyeRegGetSystemStatus(), 2); // present, not opened
  ASSERT_EQ(EyeSystemInit(), 1);
  // The steady bit counts frames: status 3 after three, 4 from the fourth.
  const int k_status[] = {3, 3, 3, 4, 4};
  for (int i = 0; i < 5; i++) {
    SCOPED_TRACE(i);
    frame();
    EXPECT_EQ(EyeRegGetSystemStatus(), k_status[i]);
  }
  EXPECT_EQ(eyetoy_get_state(0), EYETOY_PORT_CAPTURING);
  u32 top = EYETOYW->mem_last_addr;
  EXPECT_EQ(EyeSystemInit(), 2); // started: nothing changes
  EXPECT_EQ(EYETOYW->mem_last_addr, top);
  EXPECT_EQ(EYETOYW->mem_set_addr - top, eye_init_bytes(4, 1));
  EXPECT_EQ(eye_init_bytes(4, 1) - eye_cam_buf_bytes() - eye_bitstream_bytes(), 3646656u);
}

TEST_F(EyeTest, StepsRunTheirFadesAndEndWhereTheRequestSays) {
  struct Case {
    const char* name;
    bool no_fade;
    int code_in_set;  // written while in Set (0: none, then 1)
    int code_in_main; // written once the picture runs
    int fade_in_frames, end_status;
  };
  // The fade moves 10 a frame and takes the target within 10 of it.
  static const Case k_cases[] = {
      {"stop back to Set", false, 0, 3, 13, 4},
      {"stop and destroy", false, 0, 4, 13, 0},
      {"destroy now", false, 0, 5, 13, 0},
      {"no fades", true, 0, 3, 1, 4},
      {"end while in Set", false, 4, 0, 0, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    camera("");
    start_steady();
    if (c.no_fade) EYETOYW->di_flg |= EYE_DI_NOFADE;
    if (c.code_in_set) {
      EYETOYW->code = c.code_in_set;
      frame(); // to Destroy
      frame();
      EXPECT_EQ(EyeRegGetSystemStatus(), c.end_status);
      continue;
    }
    EYETOYW->code = EYE_CODE_START;
    int frames = 0;
    for (; frames < 40 && EyeRegGetSystemStatus() != 6; frames++) frame();
    EXPECT_EQ(EYETOYW->alpha, 128);
    EXPECT_EQ(frames, c.fade_in_frames + 2); // Set to Start, the fade, Start to Main
    EYETOYW->code = c.code_in_main;
    for (int i = 0; i < 40 && EyeRegGetSystemStatus() >= 6; i++) frame();
    EXPECT_EQ(EyeRegGetSystemStatus(), c.end_status);
    if (c.end_status == 4) {
      EXPECT_EQ(EYETOYW->alpha, 0);
      EXPECT_FALSE(EYETOYW->status & EYE_ST_SHOWN); // back in Set, the picture gone
    } else {
      EXPECT_EQ(EYETOYW->status, 0u); // as after creation
      EXPECT_EQ(EYETOYW->mem_last_addr, EYE_AREA_TOP);
    }
  }
}

TEST_F(EyeTest, AWindowMoveGlidesFifteenFramesAndSnapsOnTheSixteenth) {
  camera("");
  start_steady();
  EyeRefSetMoveOneWindow(-100, -100, 200, 200);
  f32 x0 = -320;
  for (int t = 0; t < 16; t++) {
    SCOPED_TRACE(t);
    frame();
    if (t < 15) x0 += std::sin(3.14159265358979f * static_cast<f32>(t) / 60.0f) * (-100 - x0);
    else x0 = -100;
    EXPECT_FLOAT_EQ(EYETOYW->window.x0, x0);
    EXPECT_EQ((EYETOYW->status & EYE_ST_MOVE) != 0, t < 15);
  }
  EXPECT_FLOAT_EQ(EYETOYW->window.y1, 100);
}

int g_effect_calls;
void effect(_EYEEFF_W* slot) {
  g_effect_calls++;
  slot->step++;
}

TEST_F(EyeTest, EffectSlotsRunOnDeliveredFramesAndClearAtStepFive) {
  camera("20 unplug\n");
  start_steady();
  g_effect_calls = 0;
  _EYEEFF_W* slot = EyeRegGetEffectWork();
  EyeRefSetEffect(slot, effect); // runs once at once
  EXPECT_EQ(g_effect_calls, 1);
  EXPECT_EQ(EyeRegGetEffectWork(), &EYETOYW->effect[1]);
  for (int i = 0; i < 4; i++) frame(); // steps 1 to 4 call the effect
  EXPECT_EQ(g_effect_calls, 5);
  EXPECT_EQ(slot->step, 5);
  frame(); // step 5: the slot is cleared in this frame
  EXPECT_EQ(g_effect_calls, 5);
  EXPECT_EQ(slot->Func, nullptr);
  EyeRefSetEffect(slot, effect);
  field = 20; // pulled out: no frame, no effect
  frame();
  EXPECT_EQ(g_effect_calls, 6);
}

TEST_F(EyeTest, AFrameThatFailsLeavesNoBrokenPictureInTheRing) {
  camera("8 damage\n");
  start_steady();
  while (field < 8) frame();
  int before = EYETOYW->imagenum;
  frame(); // field 8: the damaged frame
  EXPECT_EQ(EYETOYW->imagenum, before);
  for (int i = 0; i < EYETOYW->old_pict_num; i++) {
    SCOPED_TRACE(i);
    const u16* p = image_pixels16(EYETOYW->lum_hit[i]);
    ASSERT_NE(p, nullptr);
    EXPECT_GT(p[120 * 320 + 10], 150); // the bright wall, never an empty picture
  }
  frame();
  EXPECT_EQ(EYETOYW->imagenum, (before + 1) % 4);
}

TEST_F(EyeTest, ARingTooLongForTheAreaIsShortened) {
  camera("");
  EyeRefSetDefaultOldPictNum(30);
  testing::internal::CaptureStdout();
  ASSERT_EQ(EyeSystemInit(), 1);
  std::string out = testing::internal::GetCapturedStdout();
  int ring = EYETOYW->old_pict_num;
  EXPECT_LT(ring, 30);
  EXPECT_GE(ring, EYE_RING_MIN);
  EXPECT_EQ(out, "EyeSystemInit: a ring of 30 pictures does not fit, using " + std::to_string(ring) + "\n");
  EXPECT_GE(EYETOYW->mem_last_addr, EYE_AREA_BOTTOM);
  EXPECT_NE(EYETOYW->bitstream, 0u);
  EXPECT_EQ(eye_mem_take(EYETOYW->mem_last_addr - EYE_AREA_BOTTOM + 64), 0u); // nothing below the bottom
}

TEST_F(EyeTest, TheSavedDepthIsClampedToItsSettings) {
  struct Case {
    s8 depth;
    s32 check_depth;
  };
  static const Case k_cases[] = {{0, 12}, {2, 20}, {4, 28}, {100, 28}, {-5, 12}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.depth);
    SaveData.eyetoy_option.depth = c.depth;
    EyeSystemCreate();
    EXPECT_EQ(EYETOYW->check_depth, c.check_depth);
  }
}

TEST_F(EyeTest, AHandGlidingOntoTheWallStrikesAsItArrivesAndNowhereElse) {
  // The left hand rises from the waist onto the wall at (-200, -150) by
  // field 40; the area over the wall on the other side stays still.
  camera("30 hand left -200 -150 10\n");
  start_steady();
  EYETOYW->di_flg |= EYE_DI_CHECK;
  int first = -1, last = -1, elsewhere = 0;
  while (field < 60) {
    frame();
    if (EyeRefGetCheckStrike(-240, -190, 80, 80, 0)) {
      if (first < 0) first = static_cast<int>(field - 1);
      last = static_cast<int>(field - 1);
    }
    elsewhere += EyeRefGetCheckStrike(150, -100, 60, 60, 0) != 0;
  }
  EXPECT_GE(first, 30);
  EXPECT_LE(first, 41);
  EXPECT_GE(last, 39);
  EXPECT_LE(last, 42); // within two frames of arriving
  EXPECT_EQ(elsewhere, 0);
}

} // namespace
