// The camera system's tests' fixture (eye_fixture.h).
#include "tests/src/eyetoy/eye_fixture.h"

#include "data/savedata.h"   // SaveData.eyetoy_option
#include "platform/ee/ee.h"  // host_ee_reset
#include "platform/gs/gs.h"  // host_gs_reset
#include "render/gs_pkt.h"   // gs_pkt_bind, gs_pkt_reset
#include "render/tex.h"      // tex_clear_all, tex_frame_reset

// The clock is static, so one count serves the whole run; SetUp puts it back to 0 and each frame
// adds 1.
u64 EyeTest::field;

namespace {
// A plain function can be handed over as the clock callback, and the static field lets it read the
// time without a fixture object.
u64 clock_now() { return EyeTest::field; }
} // namespace

void EyeTest::SetUp() {
  host_ee_reset();
  host_gs_reset();
  gs_pkt_bind();
  tex_clear_all();
  vram_reset();
  // Depth 2 means a motion threshold of 4 * 2 + 12 = 20, the figure the hit-count tests rely on.
  SaveData.eyetoy_option.depth = 2;
  SaveData.eyetoy_option.bright = 128; // the camera's neutral
  field = 0;
  host_eyetoy_set_clock(clock_now);
  EyeSystemCreate();
}

// The source is unplugged before it is freed, so the camera system is not left pointing at
// released memory. A test that never called camera() passes null pointers here.
void EyeTest::TearDown() {
  EyeSystemReset();
  host_eyetoy_set_source(nullptr);
  host_cam_source_free(source_);
  host_cam_script_free(script_);
  host_eyetoy_set_clock(nullptr);
}

void EyeTest::camera(const std::string& script) {
  std::vector<std::string> errors;
  script_ = host_cam_script_parse(script, "t.cam", &errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  source_ = host_cam_synth_source(script_, 1);
  host_eyetoy_set_source(source_);
}

void EyeTest::frame() {
  gs_pkt_reset();
  tex_frame_reset();
  EyeSystemFunc();
  field++;
}

void EyeTest::start_steady() {
  ASSERT_EQ(EyeSystemInit(), 1);
  // The limit of 10 frames turns a camera that never reaches status 4 into a failed assertion
  // instead of an endless loop.
  for (int i = 0; i < 10 && EyeRegGetSystemStatus() != 4; i++) frame();
  ASSERT_EQ(EyeRegGetSystemStatus(), 4);
}
