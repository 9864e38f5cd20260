// One camera update as the main loop runs it: fetch, decode into the ring,
// smoothing, the screen's conversion, the motion picture and the drawing of
// the picture, with the picture running. The synthetic camera's own
// drawing (a host cost, not the console's) is timed on its own.
#include "src/eyetoy/eye_ref.h"

#include "data/savedata.h"
#include "platform/ee/ee.h"
#include "platform/eyetoy/eyetoy.h"
#include "platform/gs/gs.h"
#include "render/gs_pkt.h"
#include "render/tex.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

u64 g_field;
u64 clock_now() { return g_field; }

void frame() {
  gs_pkt_reset();
  tex_frame_reset();
  EyeSystemFunc();
}

void BM_CameraUpdate(benchmark::State& state) {
  host_ee_reset();
  host_gs_reset();
  gs_pkt_bind();
  tex_clear_all();
  vram_reset();
  SaveData.eyetoy_option.depth = 2;
  // A still camera: the frame is packed once and the fetch repeats it, so
  // only the camera system's work is timed.
  const HostCamSource* src = host_cam_synth_source(nullptr, 1);
  host_eyetoy_set_source(src);
  host_eyetoy_set_clock(clock_now);
  EyeSystemCreate();
  EyeSystemInit();
  for (int i = 0; i < 6; i++) frame();
  EYETOYW->code = EYE_CODE_START;
  EYETOYW->di_flg |= EYE_DI_CHECK | EYE_DI_NOFADE;
  for (int i = 0; i < 4; i++) frame();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(EYETOYW->imagenum);
  }
  EyeSystemReset();
  host_eyetoy_set_source(nullptr);
  host_cam_source_free(src);
  host_eyetoy_set_clock(nullptr);
}
BENCHMARK(BM_CameraUpdate)->Unit(benchmark::kMicrosecond);

void BM_SynthPicture(benchmark::State& state) {
  auto pic = std::make_unique<HostCamPicture>();
  HostCamPose pose;
  u64 f = 0;
  for (auto _ : state) {
    host_cam_script_pose(nullptr, f, &pose);
    host_cam_scene_draw(pose, 1, f++, pic.get());
    benchmark::DoNotOptimize(pic->y[0]);
  }
}
BENCHMARK(BM_SynthPicture)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
