// The camera option screen: the cursor, the depth and brightness rules,
// the texts, the exits, the card's depth on opening, and the brightness
// reaching the camera (while it changes and at every camera open).
#include "tests/src/eyetoy/eye_fixture.h"

#include "src/eyetoy/eye_opt.h"

#include "core/pad.h"       // PadWork, pad_init, the button bits
#include "data/savedata.h"  // SaveData.eyetoy_option
#include "render/gs_pkt.h"  // gs_pkt_reset
#include "render/tex.h"     // tex_frame_reset

#include <cstring>

namespace {

// press() writes the button words straight into this record, so no pad hardware is read for them.
PadWork g_pads;
// A copy of the synthetic source with only set_param replaced; g_inner keeps the original, to
// which the replacement passes its calls on.
HostCamSource g_recording;
const HostCamSource* g_inner;
// The last brightness sent, or -1 when none has been sent since the reset; -1 lies outside the
// screen's range of 28 to 228.
int g_bright_sent;

// The synthetic camera with its brightness parameter recorded.
void record_param(void* ctx, int param, int value) {
  // Only brightness is noted, but each parameter still goes on to the synthetic camera, so its
  // behaviour does not change.
  if (param == EYETOY_PARAM_BRIGHTNESS) g_bright_sent = value;
  g_inner->set_param(ctx, param, value);
}

class EyeOpt : public EyeTest {
protected:
  // camera() has to run first, because the recording source is copied from source_. The copy then
  // takes its place as the plugged-in source, while source_ still holds the original for TearDown
  // to free.
  void SetUp() override {
    EyeTest::SetUp();
    std::memset(&g_pads, 0, sizeof g_pads);
    pad_init(&g_pads);
    SaveData.eyetoy_option = {2, 0, 0, 96};
    camera("");
    g_inner = source_;
    g_recording = *source_;
    g_recording.set_param = record_param;
    host_eyetoy_set_source(&g_recording);
    g_bright_sent = -1;
  }
  // One frame with these words on pad 0; EyeOptionMain's result.
  int press(u32 repeat, u32 trigger, u32 held) {
    // The three words are set separately because the screen reads them by different rules: depth
    // steps on repeat, brightness on held, and the exits on trigger.
    g_pads.rep[0] = static_cast<s32>(repeat);
    g_pads.trig[0] = static_cast<s32>(trigger);
    g_pads.held[0] = static_cast<s32>(held);
    gs_pkt_reset();
    tex_frame_reset();
    // The option screen runs before the camera's step, and its result is kept so that the frame is
    // finished even when the player leaves.
    int r = EyeOptionMain();
    EyeSystemFunc();
    field++;
    return r;
  }
  // The longest text, "BRIGHT:228\n", takes 11 characters and a terminator, so 16 bytes are
  // enough.
  std::string line(int n) {
    char t[16];
    eye_opt_line(n, t, sizeof t);
    return t;
  }
};

TEST_F(EyeOpt, InitStartsTheCameraWithTheCheckOn) {
  // Depth 9 is cut to 4, which gives the threshold 4 * 4 + 12 = 28 expected below.
  SaveData.eyetoy_option.depth = 9; // from the card: out of range
  EXPECT_EQ(EyeOptionInit(), 1);
  EXPECT_EQ(SaveData.eyetoy_option.depth, 4);
  EXPECT_EQ(EYETOYW->check_depth, 28);
  EXPECT_EQ(EYETOYW->code, EYE_CODE_START);
  EXPECT_EQ(EYETOYW->di_flg & (EYE_DI_CHECK | EYE_DI_DEPTH_LINE), EYE_DI_CHECK | EYE_DI_DEPTH_LINE);
  EXPECT_EQ(EYEOPTW->line_cursor, EYEOPT_DEPTH);
  SaveData.eyetoy_option.depth = -3;
  EyeSystemReset();
  EyeOptionInit();
  EXPECT_EQ(SaveData.eyetoy_option.depth, 0);
  EXPECT_EQ(EyeOptionEnd(), 1);
  EXPECT_EQ(EYETOYW->code, EYE_CODE_END);
}

// The rows form one session: each starts from the cursor and values the row before left, so moving
// or dropping one changes what later rows expect. A result of 1 only reports the exit; the test
// keeps pressing afterwards.
TEST_F(EyeOpt, CursorAndValueRules) {
  EyeOptionInit();
  struct Case {
    const char* name;
    u32 rep, trig, held;
    int cursor, depth, bright, result;
  };
  static const Case k_cases[] = {
      {"up at the top", PAD_UP, 0, 0, 0, 2, 96, 0},
      {"depth right", PAD_RIGHT, 0, 0, 0, 3, 96, 0},
      {"depth right", PAD_RIGHT, 0, 0, 0, 4, 96, 0},
      {"depth stops at 4", PAD_RIGHT, 0, 0, 0, 4, 96, 0},
      {"depth: held is not repeat", 0, 0, PAD_LEFT, 0, 4, 96, 0},
      {"depth left", PAD_LEFT, 0, 0, 0, 3, 96, 0},
      {"depth square", 0, PAD_SQUARE, 0, 0, 2, 96, 0},
      {"down", PAD_DOWN, 0, 0, 1, 2, 96, 0},
      {"bright: repeat is not held", PAD_RIGHT, 0, 0, 1, 2, 96, 0},
      {"bright held right", 0, 0, PAD_RIGHT, 1, 2, 98, 0},
      {"bright held left", 0, 0, PAD_LEFT, 1, 2, 96, 0},
      {"bright square", 0, PAD_SQUARE, PAD_LEFT, 1, 2, 94, 0}, // held Left comes first
      {"bright square", 0, PAD_SQUARE, 0, 1, 2, 96, 0},
      {"down", PAD_DOWN, 0, 0, 2, 2, 96, 0},
      {"down at the bottom", PAD_DOWN, 0, 0, 2, 2, 96, 0},
      {"square on exit", 0, PAD_SQUARE, 0, 2, 2, 96, 0},
      {"right on exit", PAD_RIGHT, 0, PAD_RIGHT, 2, 2, 96, 0},
      {"circle leaves", 0, PAD_CIRCLE, 0, 2, 2, 96, 1},
      {"cross leaves", 0, PAD_CROSS, 0, 2, 2, 96, 1},
      {"up", PAD_UP, 0, 0, 1, 2, 96, 0},
      {"circle elsewhere stays", 0, PAD_CIRCLE, 0, 1, 2, 96, 0},
      {"select leaves", 0, PAD_SELECT, 0, 1, 2, 96, 1},
      {"up", PAD_UP, 0, 0, 0, 2, 96, 0},
      {"triangle leaves from depth", 0, PAD_TRIANGLE, 0, 0, 2, 96, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(press(c.rep, c.trig, c.held), c.result);
    EXPECT_EQ(EYEOPTW->line_cursor, c.cursor);
    EXPECT_EQ(SaveData.eyetoy_option.depth, c.depth);
    EXPECT_EQ(SaveData.eyetoy_option.bright, c.bright);
    // The threshold must follow the depth within the same frame: depth 3 gives 24, depth 4 gives
    // 28.
    EXPECT_EQ(EYETOYW->check_depth, 4 * c.depth + 12);
    EXPECT_EQ((EYETOYW->di_flg & EYE_DI_DEPTH_LINE) != 0, c.cursor == 0);
  }
}

TEST_F(EyeOpt, BrightnessRunsFrom28To228AndReachesTheCamera) {
  EyeOptionInit();
  press(PAD_DOWN, 0, 0);
  // From 96, 66 frames at 2 a frame reach 228, so the other 34 press against the limit. The way
  // down to 28 takes 100 of the 200 frames below.
  for (int i = 0; i < 100; i++) press(0, 0, PAD_RIGHT);
  EXPECT_EQ(SaveData.eyetoy_option.bright, 228); // 2 a frame while held, up to 228
  EXPECT_EQ(g_bright_sent, 228);
  EXPECT_EQ(line(EYEOPT_BRIGHT), "BRIGHT:228\n");
  for (int i = 0; i < 200; i++) press(0, 0, PAD_LEFT);
  EXPECT_EQ(SaveData.eyetoy_option.bright, 28);
  EXPECT_EQ(g_bright_sent, 28);
}

// The camera is never started here: the texts come straight from the saved options, and the depth
// line prints the threshold, not the stored step.
TEST_F(EyeOpt, TheTextsShowTheThreshold) {
  const struct {
    s8 depth;
    const char* text;
  } k_cases[] = {{0, "DEPTH :12\n"}, {2, "DEPTH :20\n"}, {4, "DEPTH :28\n"}};
  for (const auto& c : k_cases) {
    SaveData.eyetoy_option.depth = c.depth;
    EXPECT_EQ(line(EYEOPT_DEPTH), c.text);
  }
  EXPECT_EQ(line(EYEOPT_BRIGHT), "BRIGHT:96\n");
  EXPECT_EQ(line(EYEOPT_EXIT), "EXIT\n");
}

TEST_F(EyeOpt, TheSavedBrightnessIsSentAtEveryCameraOpen) {
  SaveData.eyetoy_option.bright = 140;
  start_steady();
  EXPECT_EQ(g_bright_sent, 140);
  // Closed and opened again: sent again.
  EyeSystemReset();
  // Clearing the record and choosing a new value means that neither the earlier 140 nor a
  // remembered setting can satisfy the last check.
  g_bright_sent = -1;
  SaveData.eyetoy_option.bright = 60;
  start_steady();
  EXPECT_EQ(g_bright_sent, 60);
}

} // namespace
