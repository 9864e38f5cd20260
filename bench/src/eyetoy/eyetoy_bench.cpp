// One camera update as the main loop runs it: fetch, decode into the ring,
// smoothing, the screen's conversion, the motion picture and the drawing of
// the picture, with the picture running. The synthetic camera's own
// drawing (a host cost, not the console's) is timed on its own. Each filter
// kind is timed alone on a decoded frame, and so is the frost drawing
// (wipe, regrowth against a back picture's ceiling, the sprite).
#include "src/eyetoy/eye_eff.h"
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

// The camera started on a still synthetic frame, the picture running.
const HostCamSource* camera_up() {
  host_ee_reset();
  host_gs_reset();
  gs_pkt_bind();
  tex_clear_all();
  vram_reset();
  SaveData.eyetoy_option.depth = 2;
  SaveData.eyetoy_option.bright = 128;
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
  return src;
}

void camera_down(const HostCamSource* src) {
  EyeSystemReset();
  host_eyetoy_set_source(nullptr);
  host_cam_source_free(src);
  host_eyetoy_set_clock(nullptr);
}

void BM_CameraUpdate(benchmark::State& state) {
  const HostCamSource* src = camera_up();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(EYETOYW->imagenum);
  }
  camera_down(src);
}
BENCHMARK(BM_CameraUpdate)->Unit(benchmark::kMicrosecond);

// One filter pass of kind range(0) (strength range(1)) on the decoded
// frame; the luminance is put back first, as every decode does.
void BM_Filter(benchmark::State& state) {
  const HostCamSource* src = camera_up();
  EyeRefSetFilter(0, static_cast<s32>(state.range(0)), 0, static_cast<s32>(state.range(1)));
  _DUAL_DISP_W& s = EYETOYW->screen[0];
  const sceImage& decoded = EYETOYW->lum_hit[EYETOYW->imagenum];
  for (auto _ : state) {
    image_copy(decoded, &s.lum_y);
    EyeSystemFilter(EYETOYW, 0);
    benchmark::DoNotOptimize(image_pixels32(s.disp)[0]);
  }
  camera_down(src);
}
BENCHMARK(BM_Filter)
    ->ArgsProduct({{0, 1, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14}, {0}})
    ->Args({2, 1})
    ->Args({4, 2})
    ->Args({11, 8})
    ->Unit(benchmark::kMicrosecond);

void BM_FrostDraw(benchmark::State& state) {
  const HostCamSource* src = camera_up();
  _EYEEFF_W* e = EyeRegGetEffectWork();
  EyeRefSetEffect(e, EyeEffFrostFunc);
  EyeEffFrostSetFrostSpeed(e, 6);
  for (auto _ : state) {
    gs_pkt_reset();
    tex_frame_reset();
    EyeEffFrostDraw(e);
    benchmark::DoNotOptimize(image_pixels32(eye_frost(e)->disp)[0]);
  }
  camera_down(src);
}
BENCHMARK(BM_FrostDraw)->Unit(benchmark::kMicrosecond);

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
