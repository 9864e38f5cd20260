// The camera's reference interface: setters that the next update acts on,
// the effect slots, and the hit checks over the motion picture.
//
// The hit checks count only the part of an area that lies inside the
// 320 x 240 motion picture, so an area reaching past the picture's edge
// measures what the camera sees of it.
#include "src/eyetoy/eye_ref.h"

#include <algorithm> // clamp, max, min
#include <cmath>     // sqrtf
#include <cstring>   // memset

namespace {

// Turns requests into fields and flags of the shared camera record, and measures motion for hit
// checks. The setters mostly store a target and raise a flag which the camera's update later
// consumes, so a second request before that update replaces the first. The hit checks map screen
// units to pixels of a motion picture, count the pixels above the record's threshold, and reduce
// the count to a percentage with a minimum. Ring length and screen count are read at set-up too,
// so they belong before EyeSystemInit.
_eRECT target(s16 x, s16 y, s16 w, s16 h) {
  // Four zeros stand for the whole screen, not for an empty window.
  if (!x && !y && !w && !h) return {-320.0f, 320.0f, -240.0f, 240.0f};
  return {static_cast<f32>(x), static_cast<f32>(x + w), static_cast<f32>(y), static_cast<f32>(y + h)};
}

const u16* motion_picture(s32 frame) {
  const sceImage& img = frame ? EYETOYW->check_tex2 : EYETOYW->check_tex;
  // A picture of another size gives null, which the counting functions turn into a total of 0 and
  // so no hit.
  if (img.width != EYE_PICT_W || img.height != EYE_PICT_H) return nullptr;
  return image_pixels16(img);
}

s32 strike(const _EYETOY_CHECK_W& c, s32 pdf) {
  if (c.total == 0) return 0;
  // Widened to 64 bits so that the product cannot overflow. With 50 of 200 pixels moving p is 25
  // and passes a minimum of 20; with 30 of 200 it is 15 and the result is 0.
  s32 p = static_cast<s32>((static_cast<s64>(c.num) * 100) / c.total);
  return p < pdf ? 0 : p;
}

} // namespace

void EyeRefSetOneWindow(s16 _x, s16 _y, s16 _w, s16 _h) {
  // Current and target window are set together, so a glide still in progress has no distance left
  // to cover.
  EYETOYW->move_window = EYETOYW->window = target(_x, _y, _w, _h);
  EYETOYW->di_flg &= ~EYE_DI_SPLIT;
}

void EyeRefSetMoveOneWindow(s16 _x, s16 _y, s16 _w, s16 _h) {
  EYETOYW->move_window = target(_x, _y, _w, _h);
  EYETOYW->di_flg &= ~EYE_DI_SPLIT;
  EYETOYW->status |= EYE_ST_MOVE;
  // Restarts the glide from the window's present position, even in the middle of an earlier move.
  EYETOYW->move_timer = 0;
}

void EyeRefSetPositionZ(s32 _z) { EYETOYW->position_z = _z ? _z : 320; }

s32 EyeRefSetColorChangeAnime(s32 _speed, u8 _r, u8 _g, u8 _b, char _type) {
  _EYETOY_W& w = *EYETOYW;
  // A wipe in progress is left alone and the caller gets 0, since its start colour and range are
  // still in use.
  if (w.di_flg & EYE_DI_WIPE) return 0;
  w.colani_speed = _speed <= 0 ? 1 : _speed;
  w.colani_type = _type >= 0 && _type <= 4 ? _type : 0;
  // The old colour is saved before r, g and b take the new one; the wipe needs both.
  w.colani_r = w.r;
  w.colani_g = w.g;
  w.colani_b = w.b;
  w.r = _r;
  w.g = _g;
  w.b = _b;
  w.di_flg |= EYE_DI_WIPE;
  w.colani_range = 0;
  return 1;
}

void EyeRefChangeDualScreen(f32 time) {
  _EYETOY_W& w = *EYETOYW;
  w.now_view_screen = w.now_view_screen ? 0 : 1;
  // A signed byte holds the step: a time too short for it (or below zero)
  // cross-fades at the fastest step.
  f32 step = time > 0 ? 128.0f / (60.0f * time) : 127.0f;
  // The fraction is dropped: one second gives 128 / 60 = 2.13, a step of 2, which crosses 0..128
  // in 64 updates.
  w.change_speed = static_cast<signed char>(step >= 127.0f ? 127 : static_cast<int>(step));
  w.status |= EYE_ST_DUAL;
}

void EyeRefSetDefaultDualScreen(s32 num) {
  if (num == 2) {
    EYETOYW->dual_screen = 2;
    // The flag makes EyeSystemClearInit carry the choice over its reset; the second screen's
    // pictures are allocated in EyeSystemInit only when dual_screen is 2.
    EYETOYW->def_flag |= EYE_DEF_DUAL;
  } else {
    EYETOYW->dual_screen = 1;
    EYETOYW->def_flag &= ~EYE_DEF_DUAL;
  }
}

void EyeRefSetDefaultOldPictNum(s32 num) {
  // EyeSystemInit allocates this many pictures per ring and may shorten the ring to fit its
  // memory.
  EYETOYW->old_pict_num = std::clamp(num, EYE_RING_MIN, EYE_RING_MAX);
  EYETOYW->def_flag |= EYE_DEF_KEEP_RING;
}

void EyeRefScreenCapture(void* data) {
  if (!data) return;
  // The copy is made after a later decode, so the buffer must stay valid until EYE_ST_CAPTURE is
  // cleared.
  EYETOYW->s_capt = data;
  EYETOYW->status |= EYE_ST_CAPTURE;
}

void EyeRefSetFilter(s32 screen, s32 filter, s32 packmode, s32 count) {
  _EYETOY_W& w = *EYETOYW;
  if (w.def_flag & EYE_DEF_DUAL) {
    if (screen >= 2) screen = 1;
  } else if (screen != 0) {
    return;
  }
  if (screen < 0) return;
  _DUAL_DISP_W& s = w.screen[screen];
  s.filter = filter >= 0 && filter < 15 ? filter : 0;
  s.packmode = packmode ? 3 : 0;
  s.count_num = count < 0 ? 0 : count;
  // The after-image blends each new picture into the old display, so it starts from zero rather
  // than from the previous filter's picture.
  if (s.filter == 6)
    if (u32* d = image_pixels32(s.disp)) std::memset(d, 0, image_bytes(s.disp));
}

_EYEEFF_W* EyeRegGetEffectWork() {
  for (_EYEEFF_W& e : EYETOYW->effect)
    if (!e.Func) return &e;
  // With all slots busy the first is handed out, and setting an effect there replaces the one
  // running.
  return &EYETOYW->effect[0];
}

void EyeRefSetEffect(_EYEEFF_W* slot, void (*_func)(_EYEEFF_W*)) {
  if (!slot) return;
  slot->Func = _func;
  slot->step = 0;
  slot->code = 0;
  std::memset(slot->work, 0, sizeof slot->work);
  // The first call comes at once with step 0 and cleared work, so the effect can set itself up
  // before the regular updates.
  if (_func) _func(slot);
}

void EyeRefGetCheckTotal(const u16* check_data, _EYETOY_CHECK_W* check, const _EYETOY_CHECK_POS_W* pos) {
  check->num = check->total = 0;
  // Two screen units make one pixel: x = -20 with a width of 40 covers columns 150 to 169.
  int x_init = (pos->x0 + 320) / 2, x_max = x_init + pos->x1 / 2;
  int y_init = (pos->y0 + 240) / 2, y_max = y_init + pos->y1 / 2;
  if (y_max <= y_init || !check_data) return;
  // Clipped after both ends are known, so a part outside the picture shrinks the total instead of
  // counting as still.
  x_init = std::max(x_init, 0);
  y_init = std::max(y_init, 0);
  x_max = std::min(x_max, EYE_PICT_W);
  y_max = std::min(y_max, EYE_PICT_H);
  s32 depth = EYETOYW->check_depth;
  for (int iy = y_init; iy < y_max; iy++)
    for (int ix = x_init; ix < x_max; ix++) {
      check->total++;
      if (check_data[iy * EYE_PICT_W + ix] > depth) check->num++;
    }
}

void EyeRefGetCircleCheckTotal(const u16* check_data, _EYETOY_CHECK_W* check, const _EYETOY_CHECK_POS_W* pos) {
  check->num = check->total = 0;
  int ox = (pos->x0 + 320) / 2, oy = (pos->y0 + 240) / 2, r = pos->x1 / 2;
  if (r <= 0 || !check_data) return;
  s32 depth = EYETOYW->check_depth;
  f32 r2 = static_cast<f32>(r) * static_cast<f32>(r);
  for (int iy = oy - r; iy < oy + r; iy++) {
    int dy = iy - oy;
    f32 f = 1.0f - static_cast<f32>(dy * dy) / r2;
    // Half the circle's width on this row: with r = 10 and dy = 5 it is 10 x sqrt(0.75) = 8.66,
    // cut to 8, so 16 columns are counted.
    int half = static_cast<int>(static_cast<f32>(r) * std::sqrt(std::fabs(f)));
    if (iy < 0 || iy >= EYE_PICT_H) continue;
    for (int ix = std::max(ox - half, 0); ix < std::min(ox + half, EYE_PICT_W); ix++) {
      check->total++;
      if (check_data[iy * EYE_PICT_W + ix] > depth) check->num++;
    }
  }
}

s32 EyeRefGetCheckStrikePDF(s32 _x, s32 _y, s32 _w, s32 _h, s32 _frame, s32 _pdf) {
  _EYETOY_CHECK_POS_W pos = {_x, _y, _w, _h, 0, 0, 0, 0};
  _EYETOY_CHECK_W c;
  EyeRefGetCheckTotal(motion_picture(_frame), &c, &pos);
  return strike(c, _pdf);
}

s32 EyeRefGetCheckStrike(s32 _x, s32 _y, s32 _w, s32 _h, s32 _frame) {
  // Uses the record's common minimum, 20 percent by default.
  return EyeRefGetCheckStrikePDF(_x, _y, _w, _h, _frame, EYETOYW->check_pdf);
}

s32 EyeRefGetCircleCheckStrikePDF(s32 _x, s32 _y, s32 _r, s32 _frame, s32 _pdf) {
  _EYETOY_CHECK_POS_W pos = {_x, _y, _r, 0, 0, 0, 0, 0};
  _EYETOY_CHECK_W c;
  EyeRefGetCircleCheckTotal(motion_picture(_frame), &c, &pos);
  return strike(c, _pdf);
}

s32 EyeRefGetCircleCheckStrike(s32 _x, s32 _y, s32 _r, s32 _frame) {
  return EyeRefGetCircleCheckStrikePDF(_x, _y, _r, _frame, EYETOYW->check_pdf);
}
