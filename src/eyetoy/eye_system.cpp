// The camera system's life cycle, its step table and the per-frame update.
//
// Created once at boot, reset at every demo run, started by whoever wants
// the picture and stepped by the main loop after the top-level task. A
// user starts it (EyeSystemInit), waits for status 4, then writes `code`:
// 1 start (the picture fades in), 3 stop (fades out, back to Set), 4 stop
// and destroy, 5 destroy now.
#include "src/eyetoy/eye_system.h"

#include "data/savedata.h"          // SaveData.eyetoy_option
#include "platform/ee/ee.h"         // ee_ptr
#include "platform/eyetoy/eyetoy.h" // the camera library
#include "render/tex.h"             // tex_register_user

#include <algorithm> // clamp
#include <cmath>     // sinf
#include <cstdio>    // printf
#include <cstring>   // memset

namespace {

// Owns the single camera record and drives it through a table of steps: Set waits for a request,
// Start fades in, Main runs, Stop fades out and Destroy releases everything. EyeSystemInit opens
// the library, allocates the pictures and marks the system started; from then on EyeSystemFunc
// runs the current step once per call and, unless that step destroyed the system, the picture
// update. The update fetches a camera frame, decodes it into a ring of luminance pictures, filters
// it for display and derives the motion picture that the hit checks read. Requests arrive through
// one `code` field, so a newer one overwrites one not yet taken.
_EYETOY_W g_eye;

// A fade between 0 and 128 takes 12 calls: the twelfth reaches 120 or 8, less than a step from the
// target, and lands on it.
constexpr int FADE_STEP = 10;
constexpr int MOVE_FRAMES = 15;
constexpr f32 PI = 3.14159265358979f;

void lib_exit() {
  // Blocks until the library reports 0.
  while (eyetoy_end() != 0) {
  }
}

// Zeroes the record and applies the defaults.
void defaults() {
  // This wipes the status and default flags as well, so a caller that needs them must save them
  // first.
  std::memset(&g_eye, 0, sizeof g_eye);
  // The two addresses are equal while nothing is allocated; mem_last_addr then moves down from the
  // top towards EYE_AREA_BOTTOM.
  g_eye.mem_set_addr = g_eye.mem_last_addr = EYE_AREA_TOP;
  image_mem_bind(g_eye.mem_last_addr, EYE_AREA_BOTTOM);
  g_eye.old_pict_num = EYE_RING_MIN;
  // Motion is measured against the ring picture two places back.
  g_eye.check_frame = -2;
  // The saved depth is outside input (a memory card): only 0..4 are settings.
  g_eye.check_depth = 4 * std::clamp<int>(SaveData.eyetoy_option.depth, 0, 4) + 12;
  g_eye.check_pdf = 20;
  g_eye.dual_screen = 1;
  g_eye.r = g_eye.g = g_eye.b = 128;
}

// Gives back the allocated part of the image area and the image library's blocks.
void give_back() {
  // The used part runs from mem_last_addr up to mem_set_addr. Call this before defaults, which
  // resets both addresses and loses the extent.
  if (g_eye.mem_last_addr < g_eye.mem_set_addr && g_eye.mem_last_addr >= EYE_AREA_BOTTOM)
    std::memset(ee_ptr(g_eye.mem_last_addr, g_eye.mem_set_addr - g_eye.mem_last_addr), 0,
                g_eye.mem_set_addr - g_eye.mem_last_addr);
  image_block_free_all();
}

void set_full(_eRECT* r) { *r = {-320.0f, 320.0f, -240.0f, 240.0f}; }

// One frame of the fade of steps Start and Stop: true when it is done.
bool fade(_EYETOY_W* w) {
  if (w->alpha == w->salpha) {
    w->status &= ~EYE_ST_FADE;
    return true;
  }
  int a = w->alpha, s = w->salpha;
  a += a < s ? FADE_STEP : -FADE_STEP;
  // Lands on the target when less than one step remains or when the step has crossed it, so alpha
  // cannot swing around the target.
  if (std::abs(s - a) < FADE_STEP || (w->alpha < s) != (a < s)) {
    w->alpha = w->salpha;
    w->status &= ~EYE_ST_FADE;
    return true;
  }
  w->alpha = static_cast<u8>(a);
  return false;
}

void alloc_pict(sceImage* img, int type, int width, int height) {
  img->type = type;
  EYEsceImageResize(img, width, height);
}

} // namespace

_EYETOY_W* EYETOYW = &g_eye;

void EyeSystemCreate() { defaults(); }

void EyeSystemReset() {
  if (g_eye.status & EYE_ST_OPEN) {
    lib_exit();
    g_eye.status &= ~EYE_ST_OPEN;
  }
  give_back();
  defaults();
}

void EyeSystemClearInit() {
  // Saved before defaults zeroes them. The status is restored whole, so an open library stays
  // marked open; the other values return only if their flag asks for it.
  u32 status = g_eye.status, def = g_eye.def_flag, top = g_eye.mem_set_addr;
  s32 ring = g_eye.old_pict_num, dual = g_eye.dual_screen;
  defaults();
  if (def & EYE_DEF_KEEP_TOP) {
    g_eye.mem_set_addr = g_eye.mem_last_addr = top;
    // defaults has just bound the area at its standard top, so the kept top has to be bound again.
    image_mem_bind(top, EYE_AREA_BOTTOM);
  }
  if (def & EYE_DEF_KEEP_RING) g_eye.old_pict_num = ring;
  if (def & EYE_DEF_DUAL) g_eye.dual_screen = dual;
  g_eye.def_flag = def;
  g_eye.status = status;
}

void EyeSceInit() {
  while (eyetoy_init() != 0) {
  }
  g_eye.status |= EYE_ST_OPEN;
}

void EyeSceEnd() {
  if (!(g_eye.status & EYE_ST_OPEN)) return;
  lib_exit();
  g_eye.status &= ~EYE_ST_OPEN;
}

s32 EyeSystemInit() {
  if (!(g_eye.status & EYE_ST_OPEN))
    EyeSceInit();
  else if (g_eye.status & EYE_ST_STARTED)
    return 2;
  // Reached only when the system is not started. A second call before a destroy returns 2 above
  // and leaves pictures, window and step as they are.
  EyeSystemClearInit();
  _EYETOY_W& w = g_eye;
  w.old_pict_num = std::clamp(w.old_pict_num, EYE_RING_MIN, EYE_RING_MAX);
  w.dual_screen = w.dual_screen == 2 ? 2 : 1;
  // A ring that does not fit the area is shortened, down to the shortest.
  u32 room = w.mem_last_addr > EYE_AREA_BOTTOM ? w.mem_last_addr - EYE_AREA_BOTTOM : 0;
  // The shortest ring is used even if it exceeds the room, as the loop stops there without testing
  // it.
  int ring = w.old_pict_num;
  while (ring > EYE_RING_MIN && eye_init_bytes(ring, w.dual_screen) > room) ring--;
  if (ring != w.old_pict_num) {
    std::printf("EyeSystemInit: a ring of %d pictures does not fit, using %d\n", w.old_pict_num, ring);
    w.old_pict_num = ring;
  }
  alloc_pict(&w.tmprgba, IMAGE_TYPE_32, EYE_PICT_W, EYE_PICT_H);
  alloc_pict(&w.check_tex, IMAGE_TYPE_16, EYE_PICT_W, EYE_PICT_H);
  alloc_pict(&w.check_tex2, IMAGE_TYPE_16, EYE_PICT_W, EYE_PICT_H);
  for (int i = 0; i < w.old_pict_num; i++) alloc_pict(&w.lum_hit[i], IMAGE_TYPE_16, EYE_PICT_W, EYE_PICT_H);
  // With one screen the second one's pictures stay as zeroed, without data, and the registration
  // below skips them.
  for (int s = 0; s < w.dual_screen; s++) {
    _DUAL_DISP_W& sc = w.screen[s];
    sc.packmode = 0;
    alloc_pict(&sc.lum_y, IMAGE_TYPE_16, EYE_PICT_W, EYE_PICT_H);
    // Chroma is held at half the width and height, a quarter of the luminance pixels.
    alloc_pict(&sc.cr, IMAGE_TYPE_16, EYE_PICT_W / 2, EYE_PICT_H / 2);
    alloc_pict(&sc.cb, IMAGE_TYPE_16, EYE_PICT_W / 2, EYE_PICT_H / 2);
    alloc_pict(&sc.disp, IMAGE_TYPE_32, EYE_PICT_W, EYE_PICT_H);
    alloc_pict(&sc.tmpimage1, IMAGE_TYPE_16, EYE_PICT_W, EYE_PICT_H);
    alloc_pict(&sc.tmpimage2, IMAGE_TYPE_16, EYE_PICT_W / 2, EYE_PICT_H / 2);
    alloc_pict(&sc.tmpimage3, IMAGE_TYPE_16, EYE_PICT_W / 2, EYE_PICT_H / 2);
    for (int i = 0; i < w.old_pict_num; i++) alloc_pict(&sc.rgba_disp[i], IMAGE_TYPE_32, EYE_PICT_W, EYE_PICT_H);
  }
  image_convert_init();
  w.buff = eye_mem_take(IMAGE_DECODE_WORK);
  w.cam_buf = eye_mem_take(eye_cam_buf_bytes());
  w.bitstream = eye_mem_take(eye_bitstream_bytes());
  if (w.screen[0].disp.data) tex_register_user(w.screen[0].disp.data, 0, EYE_PICT_W, EYE_PICT_H, 0);
  if (w.screen[1].disp.data) tex_register_user(w.screen[1].disp.data, 1, EYE_PICT_W, EYE_PICT_H, 0);
  if (w.tmprgba.data) tex_register_user(w.tmprgba.data, 2, EYE_PICT_W, EYE_PICT_H, 0);
  set_full(&w.window);
  set_full(&w.move_window);
  w.position_z = 320;
  // The system idles in Set until a start code arrives, but the update already runs, so the camera
  // is opened and the ring filled meanwhile.
  w.step[0] = EYE_STEP_SET;
  w.step[1] = EYE_SUB_BEGIN;
  // Set last: this is the flag that lets EyeSystemFunc run the steps and the update.
  w.status |= EYE_ST_STARTED;
  return 1;
}

void EyeSystemRequest(int code) { g_eye.code = code; }

s32 EyeRegGetSystemStatus() {
  // 0 means the library is closed, 1 no camera, 2 a camera not yet opened and 3 a system not yet
  // steady. From 4 on the step is added: 4 is Set, ready for a start code, and 6 is Main.
  if (!(g_eye.status & EYE_ST_OPEN)) return 0;
  int port = eyetoy_get_state(0);
  if (port == EYETOY_PORT_NONE) return 1;
  if (port == EYETOY_PORT_PRESENT) return 2;
  if (!(g_eye.status & EYE_ST_STEADY)) return 3;
  return 4 + std::min<int>(g_eye.step[0], EYE_STEP_DESTROY);
}

s32 EyeSystemSet(_EYETOY_W* w) {
  if (w->code == EYE_CODE_START) {
    w->step[0] = EYE_STEP_START;
    w->step[1] = EYE_SUB_BEGIN;
    w->code = 0;
  } else if (w->code == EYE_CODE_END || w->code == EYE_CODE_DESTROY) {
    w->step[0] = EYE_STEP_DESTROY;
    w->code = 0;
  }
  return 1;
}

s32 EyeSystemStart(_EYETOY_W* w) {
  switch (w->step[1]) {
    case EYE_SUB_BEGIN:
      // Holds the picture back until EyeSystemFunc has been called often enough to cover the ring.
      // Codes are not read during Start; one written now waits for Main.
      if (!(w->status & EYE_ST_STEADY)) break;
      w->alpha = 0;
      w->salpha = 128;
      // EyeSystemFilter does nothing without this flag, so display pictures are produced from here
      // on.
      w->status |= EYE_ST_SHOWN;
      if (w->di_flg & EYE_DI_NOFADE) {
        w->alpha = 128;
        w->step[1] = EYE_SUB_DONE;
      } else {
        w->status |= EYE_ST_FADE;
        w->step[1] = EYE_SUB_FADING;
      }
      break;
    case EYE_SUB_FADING:
      if (fade(w)) w->step[1] = EYE_SUB_DONE;
      break;
    default:
      w->step[0] = EYE_STEP_MAIN;
      w->step[1] = EYE_SUB_BEGIN;
      break;
  }
  return 1;
}

s32 EyeSystemMain(_EYETOY_W* w) {
  if (w->code == EYE_CODE_STOP) {
    w->step[0] = EYE_STEP_STOP;
    w->step[1] = EYE_SUB_BEGIN;
    w->code = 0;
  } else if (w->code == EYE_CODE_END) {
    w->step[0] = EYE_STEP_STOP;
    w->step[1] = EYE_SUB_BEGIN;
  } else if (w->code == EYE_CODE_DESTROY) {
    w->step[0] = EYE_STEP_DESTROY;
    w->code = 0;
  }
  return 1;
}

s32 EyeSystemStop(_EYETOY_W* w) {
  switch (w->step[1]) {
    case EYE_SUB_BEGIN:
      w->salpha = 0;
      if (w->di_flg & EYE_DI_NOFADE) {
        w->alpha = 0;
        w->step[1] = EYE_SUB_DONE;
        break;
      }
      w->status |= EYE_ST_FADE;
      w->step[1] = EYE_SUB_FADING;
      // The first fade step is made in the same call, where Start waits for the next one.
      [[fallthrough]];
    case EYE_SUB_FADING:
      if (fade(w)) w->step[1] = EYE_SUB_DONE;
      break;
    default:
      // Clearing the lost mark lets fetch open and start the camera again for a later run.
      w->status &= ~(EYE_ST_SHOWN | EYE_ST_LOST);
      w->di_flg &= ~EYE_DI_REPORT;
      if (w->code == EYE_CODE_END) {
        w->step[0] = EYE_STEP_DESTROY;
        w->code = 0;
      } else {
        eyetoy_stop(0);
        w->step[0] = EYE_STEP_SET;
      }
      w->step[1] = EYE_SUB_BEGIN;
      break;
  }
  return 1;
}

s32 EyeSystemDestroy(_EYETOY_W* w) {
  eyetoy_close(0);
  while (eyetoy_end() != 0) {
  }
  (void)w;
  // The memory goes back before defaults clears the addresses that describe it. defaults also
  // drops the open and started flags, so the next EyeSystemInit begins from nothing.
  give_back();
  defaults();
  // Zero keeps EyeSystemFunc from updating a picture whose memory has just been given back.
  return 0;
}

// Indexed by step[0], so the order must match the EYE_STEP_ values.
s32 (*const EyeSystem_Func[5])(_EYETOY_W* w) = {EyeSystemSet, EyeSystemStart, EyeSystemMain, EyeSystemStop,
                                                EyeSystemDestroy};

void EyeSystemFunc() {
  if (!(g_eye.status & EYE_ST_STARTED)) return;
  // Call number old_pict_num is the first to set the steady flag; the count starts again only when
  // the record is reset.
  if (g_eye.counter < g_eye.old_pict_num - 1)
    g_eye.counter++;
  else
    g_eye.status |= EYE_ST_STEADY;
  // A step beyond the table is treated as Destroy.
  int step = std::min<int>(g_eye.step[0], EYE_STEP_DESTROY);
  if (EyeSystem_Func[step](&g_eye)) EyeSystemDrawPict(&g_eye);
}

namespace {

// Step 1: the newest frame, or what to do about its absence.
bool fetch(_EYETOY_W* w) {
  // Brings the camera up one stage per call: a present camera is opened, an opened one is started,
  // and frames come on later calls. Returns true only with a frame in the bitstream buffer.
  u32 cap = eye_bitstream_bytes();
  u8* bits = w->bitstream && ee_range_ok(w->bitstream, cap) ? ee_ptr(w->bitstream, cap) : nullptr;
  if (bits && eyetoy_get_frame(0, bits, cap) > 0) return true;
  switch (eyetoy_get_state(0)) {
    case EYETOY_PORT_NONE:
      // The loss is recorded only if reporting was asked for. Once recorded it blocks reopening
      // and restarting until EyeSystemStop clears it.
      if (w->di_flg & EYE_DI_REPORT) w->status |= EYE_ST_LOST;
      break;
    case EYETOY_PORT_PRESENT: {
      if (w->status & EYE_ST_LOST) break;
      u32 buf_cap = eye_cam_buf_bytes();
      if (w->cam_buf && ee_range_ok(w->cam_buf, buf_cap) &&
          eyetoy_open(0, 0, 60, ee_ptr(w->cam_buf, buf_cap), buf_cap)) {
        eyetoy_set_param(0, EYETOY_PARAM_EXPOSURE, 0);
        // The saved brightness holds from the first picture on, not only
        // once the option screen changes it.
        eyetoy_set_param(0, EYETOY_PARAM_BRIGHTNESS, SaveData.eyetoy_option.bright);
      }
      break;
    }
    case EYETOY_PORT_OPENED:
      if (!(w->status & EYE_ST_LOST)) eyetoy_start(0);
      break;
    default: break;
  }
  return false;
}

// Step 2: decode into the ring; a frame that fails keeps no broken picture.
void decode(_EYETOY_W* w) {
  int n = w->old_pict_num;
  // The slot after the newest is the oldest one, so it is the one overwritten.
  w->imagenum = eye_ring(w->imagenum + 1, n);
  sceImage* lum = &w->lum_hit[w->imagenum];
  u32 cap = eye_bitstream_bytes();
  // Relies on fetch having checked this range earlier in the same update.
  const u8* bits = ee_ptr(w->bitstream, cap);
  u8* work = w->buff && ee_range_ok(w->buff, IMAGE_DECODE_WORK) ? ee_ptr(w->buff, IMAGE_DECODE_WORK) : nullptr;
  if (!work || image_decode_frame(bits, cap, lum, &w->screen[0].cb, &w->screen[0].cr, work, IMAGE_DECODE_WORK) != 0) {
    // The slot may hold half a picture, so it is refilled from its neighbour, the oldest one left,
    // and the index steps back. The next frame then tries the same slot again.
    image_copy(w->lum_hit[eye_ring(w->imagenum + 1, n)], lum);
    w->imagenum = eye_ring(w->imagenum - 1, n);
    return;
  }
  image_smooth_blocks(lum);
  // The filters blur and mask lum_y in place, so they get a copy; the ring must keep the
  // unfiltered luminance for the motion check.
  image_copy(*lum, &w->screen[0].lum_y);
  if (w->def_flag & EYE_DEF_DUAL) {
    image_copy(*lum, &w->screen[1].lum_y);
    image_copy(w->screen[0].cr, &w->screen[1].cr);
    image_copy(w->screen[0].cb, &w->screen[1].cb);
  }
  for (int s = 0; s < w->dual_screen; s++) EyeSystemFilter(w, s);
  // Taken after the filters, so the capture shows the viewed screen as displayed. The flag is
  // cleared to make it a single copy.
  if (w->status & EYE_ST_CAPTURE) {
    data_copy(w->screen[w->now_view_screen & 1].disp, w->s_capt);
    w->status &= ~EYE_ST_CAPTURE;
  }
}

// Step 3: the motion picture of the hit checks.
void motion(_EYETOY_W* w) {
  int n = w->old_pict_num, N = w->imagenum;
  // Saved before check_tex is overwritten below; this is the earlier picture that hit checks read
  // with a nonzero frame.
  if (w->di_flg & EYE_DI_KEEP) image_copy(w->check_tex, &w->check_tex2);
  const _DUAL_DISP_W& view = w->screen[w->now_view_screen & 1];
  int older, newer;
  if (view.filter == 9 || view.filter == 10) {
    // These two filters show a picture d frames old, so the comparison moves back as far, to match
    // what the player sees. With N = 5, d = 3 and check_frame = -2 it uses slots 0 and 2.
    int d = eye_ring(view.count_num, n);
    older = eye_ring(N + w->check_frame - d, n);
    newer = eye_ring(N - d, n);
  } else {
    older = eye_ring(N + w->check_frame, n);
    newer = eye_ring(N + w->now_view_screen, n);
  }
  image_sub_sat(w->lum_hit[older], w->lum_hit[newer], &w->check_tex);
}

// Step 4: the window's glide to its target.
void move(_EYETOY_W* w) {
  if (w->move_timer < MOVE_FRAMES) {
    // The share of the remaining distance covered this time: none at timer 0, half at timer 10
    // (sin 30 degrees), about two thirds at 14. The call after that lands exactly on the target.
    f32 s = std::sin(PI * static_cast<f32>(w->move_timer) / 60.0f);
    w->window.x0 += s * (w->move_window.x0 - w->window.x0);
    w->window.x1 += s * (w->move_window.x1 - w->window.x1);
    w->window.y0 += s * (w->move_window.y0 - w->window.y0);
    w->window.y1 += s * (w->move_window.y1 - w->window.y1);
    w->move_timer++;
  } else {
    w->window = w->move_window;
    w->status &= ~EYE_ST_MOVE;
  }
}

// Step 5: the cross-fade between the two screens.
void cross_fade(_EYETOY_W* w) {
  // dual_alpha runs to 0 for screen 0 and to 128 for screen 1. Each end is tested before the
  // store, so the byte cannot wrap.
  int a = w->dual_alpha;
  if (w->now_view_screen == 0) {
    if (a - w->change_speed > 0) {
      w->dual_alpha = static_cast<u8>(a - w->change_speed);
      w->status |= EYE_ST_DUAL;
    } else {
      w->dual_alpha = 0;
      w->status &= ~EYE_ST_DUAL;
    }
  } else {
    if (a + w->change_speed < 128) {
      w->dual_alpha = static_cast<u8>(a + w->change_speed);
      w->status |= EYE_ST_DUAL;
    } else {
      w->dual_alpha = 128;
      w->status &= ~EYE_ST_DUAL;
    }
  }
}

} // namespace

void EyeSystemDrawPict(_EYETOY_W* w) {
  // Without a new frame nothing below runs, so the glide, cross-fade, wipe and effects advance at
  // the camera's pace and not the main loop's.
  if (!fetch(w)) return;
  // A pause still fetches frames but leaves the ring and display pictures frozen.
  if (!(w->di_flg & EYE_DI_PAUSE)) decode(w);
  if (w->di_flg & EYE_DI_CHECK) motion(w);
  if (w->status & EYE_ST_MOVE) move(w);
  if (w->def_flag & EYE_DEF_DUAL) cross_fade(w);
  if (!(w->di_flg & EYE_DI_HIDE)) {
    if (w->di_flg & EYE_DI_WIPE) EyeSystemDispColorAnimeWindow(w);
    EyeSystemDispWindow(w);
  }
  for (_EYEEFF_W& e : w->effect) {
    if (!e.Func) continue;
    // Step 5 marks a finished effect. Its slot is zeroed instead of called, and the null Func
    // makes it free for EyeRegGetEffectWork.
    if (e.step == 5)
      std::memset(&e, 0, sizeof e);
    else
      e.Func(&e);
  }
}
