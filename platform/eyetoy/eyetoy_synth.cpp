// The synthetic camera: the player of eyetoy_scene.cpp, moved by a camera
// script or the built-in dance, one new picture every field. Parameter 4
// scales the picture's luminance (128 neutral).
#include "platform/eyetoy/eyetoy.h"

namespace {

struct Synth {
  const HostCamScript* script = nullptr;
  u32 seed = 0;
  int gain = 128;
  u32 damages_seen = 0;
  bool drawn = false; // the picture of field `last` is in the caller's buffer
  u64 last = 0;
  HostCamSource source{};
};

bool synth_plugged(void* ctx, u64 field) {
  HostCamPose pose;
  host_cam_script_pose(static_cast<Synth*>(ctx)->script, field, &pose);
  return pose.plugged;
}

bool synth_open(void* ctx) {
  static_cast<Synth*>(ctx)->drawn = false;
  return true;
}
void synth_close(void*) {}

u32 synth_frame(void* ctx, u64 field, HostCamPicture* pic, bool* damaged) {
  auto* s = static_cast<Synth*>(ctx);
  *damaged = false;
  // The picture of a field is drawn once; a fetch in the same field repeats it.
  if (s->drawn && field == s->last) return static_cast<u32>(field) + 1;
  HostCamPose pose;
  host_cam_script_pose(s->script, field, &pose);
  s->drawn = true;
  s->last = field;
  host_cam_scene_draw(pose, s->seed, field, pic);
  host_cam_apply_gain(pic, s->gain);
  *damaged = pose.damages > s->damages_seen;
  s->damages_seen = pose.damages;
  return static_cast<u32>(field) + 1;
}

void synth_param(void* ctx, int param, int value) {
  if (param != EYETOY_PARAM_BRIGHTNESS) return;
  static_cast<Synth*>(ctx)->drawn = false;
  static_cast<Synth*>(ctx)->gain = value < 0 ? 0 : value > 255 ? 255 : value;
}

void synth_release(void* ctx) { delete static_cast<Synth*>(ctx); }

} // namespace

const HostCamSource* host_cam_synth_source(const HostCamScript* script, u32 seed) {
  auto* s = new Synth;
  s->script = script;
  s->seed = seed;
  s->source = {synth_plugged, synth_open, synth_close, synth_frame, synth_param, synth_release, s};
  return &s->source;
}
