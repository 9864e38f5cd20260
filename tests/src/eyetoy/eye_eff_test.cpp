// The frost and fluct effects in the camera's effect slots: the step
// machine and the slot codes, the wipe and the regrowth by speed and frame
// phase, the back picture's ceiling and its checks, the cover's depths, a
// full camera area, and the fluct's one-second timeline.
#include "tests/src/eyetoy/eye_fixture.h"

#include "src/eyetoy/eye_eff.h"

#include "core/mem_map.h"   // LOAD_AREA_ADDR
#include "core/sys_w.h"     // g_sys_w.u_counter
#include "platform/ee/ee.h" // ee_ptr
#include "render/gs_pkt.h"  // gs_pkt_reset
#include "render/tcb/tcb.h" // tcb_write
#include "render/tex.h"     // tex_register_user, tex_slot_get

#include <iterator> // size
#include <vector>

namespace {

constexpr u32 PICT_ADDR = LOAD_AREA_ADDR; // free while the camera runs alone

// A 32-bit picture file at PICT_ADDR of every pixel `rgba`: its bytes.
u32 put_picture(u32 type, u32 w, u32 h, u32 rgba) {
  std::vector<u8> pixels(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < pixels.size(); i += 4)
    for (int b = 0; b < 4; b++) pixels[i + b] = static_cast<u8>(rgba >> (8 * b));
  u32 cap = tcb_file_bytes(type, w, h, 0);
  return tcb_write(ee_ptr(PICT_ADDR, cap), cap, type, w, h, pixels.data(), nullptr, 0);
}

class EyeEff : public EyeTest {
protected:
  void SetUp() override {
    EyeTest::SetUp();
    camera("");
    start_steady();
    g_sys_w.u_counter = 0;
  }
  _EYEEFF_W* install(void (*func)(_EYEEFF_W*)) {
    _EYEEFF_W* e = EyeRegGetEffectWork();
    EyeRefSetEffect(e, func);
    return e;
  }
  u32* pane(_EYEEFF_W* e) { return image_pixels32(eye_frost(e)->disp); }
  u16* motion() { return image_pixels16(EYETOYW->check_tex); }
  void draw(_EYEEFF_W* e) {
    gs_pkt_reset();
    tex_frame_reset();
    EyeEffFrostDraw(e);
    g_sys_w.u_counter++;
  }
};

TEST_F(EyeEff, FrostStepsFollowTheSlotCode) {
  _EYEEFF_W* e = install(EyeEffFrostFunc);
  _EYEEFF_FROST_W* f = eye_frost(e);
  EXPECT_EQ(e->step, 1); // Init ran at once
  EXPECT_EQ(pane(e)[0], EYE_FROST_WHITE);
  EXPECT_EQ(f->back_col, EYE_FROST_WHITE);
  EXPECT_GE(f->disp_info[0], 0);
  EXPECT_EQ(f->disp_info[1], -1);
  EXPECT_EQ(f->disp_z, EYE_FROST_Z);
  EXPECT_EQ(EYETOYW->mem_set_addr - EYETOYW->mem_last_addr, eye_init_bytes(4, 1) + 317504u);
  struct Case {
    s32 code;
    int step_after; // one call of the slot's function
    bool check_on;
  };
  static const Case k_cases[] = {
      {0, 1, false}, {2, 2, false}, {0, 3, true}, {0, 3, true}, // start
      {3, 4, true},  {0, 1, false},                             // end, back to Set
      {2, 2, false}, {0, 3, true},  {4, 4, true}, {4, 5, false}, // again, then release
  };
  for (size_t i = 0; i < std::size(k_cases); i++) {
    SCOPED_TRACE(i);
    if (k_cases[i].code) e->code = k_cases[i].code;
    e->Func(e);
    EXPECT_EQ(e->step, k_cases[i].step_after);
    EXPECT_EQ((EYETOYW->di_flg & EYE_DI_CHECK) != 0, k_cases[i].check_on);
  }
  EXPECT_EQ(e->code, 0);
  frame(); // the camera's update clears a slot at step 5
  frame();
  EXPECT_EQ(e->Func, nullptr);
}

TEST_F(EyeEff, RegrowthBySpeedAndFramePhase) {
  struct Case {
    s32 speed;
    int grow[4]; // at u mod 4 = 0..3
  };
  static const Case k_cases[] = {{0, {0, 0, 0, 0}}, {1, {1, 0, 0, 0}}, {2, {1, 0, 1, 0}},  {3, {1, 1, 1, 0}},
                                 {4, {1, 1, 1, 1}}, {5, {2, 1, 1, 1}}, {6, {2, 1, 2, 1}},  {7, {2, 2, 2, 1}},
                                 {8, {2, 2, 2, 2}}, {9, {3, 3, 3, 3}}, {11, {5, 5, 5, 5}}, {12, {0, 0, 0, 0}},
                                 {-1, {0, 0, 0, 0}}};
  for (const Case& c : k_cases)
    for (int u = 0; u < 8; u++) EXPECT_EQ(eye_frost_regrowth(c.speed, u), c.grow[u % 4]) << c.speed << " u " << u;
  _EYEEFF_W* e = install(EyeEffFrostFunc);
  const s32 k_set[][2] = {{12, 0}, {-3, 0}, {11, 11}, {5, 5}, {0, 0}};
  for (const auto& s : k_set) {
    EyeEffFrostSetFrostSpeed(e, s[0]);
    EXPECT_EQ(eye_frost(e)->frost_speed, s[1]) << s[0];
  }
}

TEST_F(EyeEff, MotionWipesThePaneAndItGrowsBack) {
  _EYEEFF_W* e = install(EyeEffFrostFunc);
  const int wiped = 100 * 320 + 50, low = 238 * 320 + 5;
  motion()[wiped] = motion()[low] = 255;
  motion()[wiped + 1] = static_cast<u16>(EYETOYW->check_depth); // not above the depth
  draw(e);
  EXPECT_EQ(pane(e)[wiped], 0x00FFFFFFu);
  EXPECT_EQ(pane(e)[wiped + 1], EYE_FROST_WHITE);
  EXPECT_EQ(pane(e)[low], EYE_FROST_WHITE); // the last two rows are never walked
  motion()[wiped] = 0;
  for (int i = 0; i < 50; i++) draw(e); // speed 0: it only clears
  EXPECT_EQ(pane(e)[wiped] >> 24, 0u);
  EyeEffFrostSetFrostSpeed(e, 4);
  for (int i = 0; i < 127; i++) draw(e);
  EXPECT_EQ(pane(e)[wiped] >> 24, 127u);
  draw(e);
  draw(e);
  EXPECT_EQ(pane(e)[wiped], EYE_FROST_WHITE); // back to the ceiling after 128 frames
}

TEST_F(EyeEff, TheBackPictureIsCheckedAndSetsTheCeiling) {
  struct Case {
    const char* name;
    u32 type, w, h;
    int avail_short; // bytes short of the whole file
    bool taken;
  };
  static const Case k_cases[] = {{"a sound picture", TCB_CT32, 320, 240, 0, true},
                                 {"too small", TCB_CT32, 160, 120, 0, false},
                                 {"16-bit", TCB_CT16, 320, 240, 0, false},
                                 {"cut short", TCB_CT32, 320, 240, 1, false}};
  const u32 col = 0x60203040u;
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    _EYEEFF_W* e = install(EyeEffFrostFunc);
    u32 bytes = put_picture(c.type, c.w, c.h, 0x40808080u);
    ASSERT_GT(bytes, 0u);
    EyeEffFrostSetBackTex(e, PICT_ADDR, col, bytes - c.avail_short);
    _EYEEFF_FROST_W* f = eye_frost(e);
    EXPECT_EQ(pane(e)[1234], c.taken ? 0x40808080u : col);
    EXPECT_EQ(f->original_data, c.taken ? PICT_ADDR + EYE_BACK_PIXELS_AT : 0u);
    EXPECT_EQ(f->back_col, EYE_FROST_WHITE);
    if (!c.taken) continue;
    // The ceiling is the back picture's alpha: 64, even at the fastest speed.
    pane(e)[1234] &= 0x00FFFFFF;
    EyeEffFrostSetFrostSpeed(e, 11);
    for (int i = 0; i < 20; i++) draw(e);
    EXPECT_EQ(pane(e)[1234] >> 24, 64u);
  }
  _EYEEFF_W* e = install(EyeEffFrostFunc);
  EyeEffFrostSetBackTex(e, 0, col, 0); // no picture: the pane takes the colour
  EXPECT_EQ(pane(e)[0], col);
}

TEST_F(EyeEff, TheCoverIsDrawnUnderOrOverTheFrostByItsDepth) {
  _EYEEFF_W* e = install(EyeEffFrostFunc);
  ASSERT_GT(put_picture(TCB_CT32, 64, 32, 0x80FFFFFFu), 0u);
  struct Case {
    s32 z;
    int n, first, second;
  };
  static const Case k_cases[] = {{EYE_COVER_OVER_Z, 2, EYE_LAYER_FROST, EYE_LAYER_COVER},
                                 {EYE_COVER_UNDER_Z, 2, EYE_LAYER_COVER, EYE_LAYER_FROST},
                                 {EYE_COVER_UNDER_Z2, 2, EYE_LAYER_COVER, EYE_LAYER_FROST},
                                 {20000, 1, EYE_LAYER_FROST, -1}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.z);
    EyeEffFrostSetCovTex(e, PICT_ADDR, c.z);
    int layer[2] = {-1, -1};
    ASSERT_EQ(eye_frost_layers(eye_frost(e), layer), c.n);
    EXPECT_EQ(layer[0], c.first);
    if (c.n > 1) { EXPECT_EQ(layer[1], c.second); }
    draw(e);
  }
  const int held = eye_frost(e)->disp_info[1];
  EXPECT_GE(held, EYE_COVER_SLOT_BASE);
  EXPECT_TRUE(tex_slot_get(held)->flg & TEX_FLG_REGISTERED);
  EyeEffFrostSetCovTex(e, 0, 0); // cleared, the slot kept for a later cover
  EXPECT_FALSE(tex_slot_get(held)->flg & TEX_FLG_REGISTERED);
  EXPECT_EQ(eye_frost(e)->disp_info[1], held);
}

TEST_F(EyeEff, NoTextureOrNoRoomMeansNothingIsDrawn) {
  for (int n = 0; n < TEX_USERS; n++) tex_register_user(PICT_ADDR, n, 16, 16, 0);
  _EYEEFF_W* e = install(EyeEffFrostFunc);
  EXPECT_EQ(eye_frost(e)->disp_info[0], -1);
  ASSERT_GT(put_picture(TCB_CT32, 64, 32, 0x80FFFFFFu), 0u);
  EyeEffFrostSetCovTex(e, PICT_ADDR, EYE_COVER_OVER_Z); // no free index: no cover
  EXPECT_EQ(eye_frost(e)->disp_info[1], -1);
  int layer[2];
  EXPECT_EQ(eye_frost_layers(eye_frost(e), layer), 0);
  TearDown();
  SetUp();
  eye_mem_take(EYETOYW->mem_last_addr - EYE_AREA_BOTTOM); // the camera area is full
  e = install(EyeEffFrostFunc);
  EXPECT_EQ(eye_frost(e)->disp_info[0], -1);
  EXPECT_EQ(pane(e), nullptr);
  EyeEffFrostSetBackTex(e, PICT_ADDR, 0, 1 << 20);
  e->code = 2;
  e->Func(e);
  e->Func(e); // started and drawn: nothing to draw
  _EYEEFF_W* g = install(EyeEffFluctFunc);
  EXPECT_EQ(eye_fluct(g)->disp_info[0], -1);
  EyeEffFluctDispStart(g);
  EyeEffFluctDraw(g);
}

TEST_F(EyeEff, FluctGrowsAndFadesForOneSecond) {
  _EYEEFF_W* e = install(EyeEffFluctFunc);
  _EYEEFF_FLUCT_W* f = eye_fluct(e);
  EXPECT_EQ(e->step, 1);
  e->code = 2;
  e->Func(e);
  e->Func(e);
  EXPECT_EQ(e->step, 3);
  u32* shown = image_pixels32(EYETOYW->screen[0].disp);
  shown[777] = 0x80123456u;
  EyeEffFluctDispStart(e);
  EXPECT_EQ(image_pixels32(f->disp)[777], 0x80123456u);
  int frames = 0, clear_at = -1;
  while ((f->status & 1) && frames < 200) {
    gs_pkt_reset();
    tex_frame_reset();
    e->Func(e);
    frames++;
    if (f->alpha == 0 && clear_at < 0) clear_at = frames;
  }
  EXPECT_EQ(frames, 61);
  EXPECT_EQ(clear_at, 40);
  EXPECT_NEAR(f->size, 1.61f, 0.001f);
  EXPECT_EQ(e->step, 3); // it never leaves Main by itself
  // A second start mid-way starts again with a new snapshot.
  EyeEffFluctDispStart(e);
  for (int i = 0; i < 10; i++) e->Func(e);
  shown[777] = 0x80654321u;
  EyeEffFluctDispStart(e);
  EXPECT_EQ(f->size, 1.0f);
  EXPECT_EQ(f->alpha, 80);
  EXPECT_EQ(f->timer, 0.0f);
  EXPECT_EQ(image_pixels32(f->disp)[777], 0x80654321u);
}

} // namespace
