// The full-screen fade: a black or white rectangle over everything, its
// alpha stepped by the caller toward transparent or opaque, drawn every
// frame by the main loop as the last drawing of the frame.
//
// Needs: gs_rect (drawn in channel 3, blended).
// Leaves out: when the fade advances; callers call gs_fade_step.
#include "render/gs_state.h"

#include "render/gs_prim.h" // gs_rect
#include "render/gs_pkt.h"  // draw flags

namespace {

// Idle until the run reset sets it up.
gs_fade_state g_fade = {0, 0, 0, 0.0f, 0, -1, 0, 4.0f, 65535};
gs_fade_state* g_fade_w = &g_fade;

void fade_begin(int dir, int white, int tag) {
  gs_fade_state& f = *g_fade_w;
  if (f.alpha < 0.0f) f.alpha = 0.0f;
  if (f.alpha > 128.0f) f.alpha = 128.0f;
  u32 c = white ? 255 : 0;
  f.r = c;
  f.g = c;
  f.b = c;
  f.dir = static_cast<s16>(dir);
  f.white = static_cast<s16>(white);
  f.tag = tag;
}

} // namespace

void gs_fade_reset() {
  gs_fade_state& f = *g_fade_w;
  f.dir = -1;
  f.speed = 4.0f;
  f.z = 65535;
}

void gs_fade_start(int dir, int white, int tag) { fade_begin(dir, white, tag); }

void gs_fade_start_far(int dir, int white, int tag) {
  if (dir == 0) g_fade_w->alpha = 128.0f;
  if (dir == 1) g_fade_w->alpha = 0.0f;
  fade_begin(dir, white, tag);
}

int gs_fade_step() {
  gs_fade_state& f = *g_fade_w;
  if (f.dir == 0) {
    f.alpha -= f.speed;
    if (f.alpha <= 0.0f) {
      f.alpha = 0.0f;
      return 1;
    }
  } else if (f.dir == 1) {
    f.alpha += f.speed;
    if (!(f.alpha < 128.0f)) {
      f.alpha = 128.0f;
      return 2;
    }
  }
  return 0;
}

void gs_fade_disp() {
  gs_fade_state& f = *g_fade_w;
  if (f.dir == -1) return;
  gs_rect_rec r = {};
  r.x0.fd = -320.0f;
  r.y0.fd = -224.0f;
  r.z0 = static_cast<u32>(f.z);
  r.w = 640.0f;
  r.h = 480.0f;
  r.r0 = static_cast<u8>(f.r);
  r.g0 = static_cast<u8>(f.g);
  r.b0 = static_cast<u8>(f.b);
  r.a0 = static_cast<u8>(static_cast<s32>(f.alpha));
  r.flg = GS_FLG_SEMI | GS_TARGET_CH3;
  gs_rect(&r);
  if ((f.dir == 0 && f.alpha == 0.0f) || (f.dir == 1 && f.alpha == 128.0f)) f.dir = -1;
}

int gs_fade_get_tag() { return g_fade_w->tag; }
gs_fade_state* gs_fade_get() { return g_fade_w; }
