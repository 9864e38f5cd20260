// The camera's reference interface for games and backgrounds: window
// placement and moves, depth, colour-change wipes, the two-screen mode,
// screen capture, filter choice, effect slots and the hit checks that tell
// how much motion the camera sees inside a rectangle or a circle. Every
// function works on the camera record and takes effect at the next update;
// none draws anything.
#pragma once

#include "src/eyetoy/eye_system.h"

struct _EYETOY_CHECK_W {
  s32 num;   // pixels whose motion value exceeds check_depth
  s32 total; // pixels examined
};

// Rectangle: x0 = x, y0 = y, x1 = w, y1 = h; circle: x0, y0 the centre, x1
// the radius; screen units (x -320..320, y -240..240).
struct _EYETOY_CHECK_POS_W {
  s32 x0, y0, x1, y1, x2, y2, x3, y3;
};

void EyeRefSetOneWindow(s16 _x, s16 _y, s16 _w, s16 _h);
void EyeRefSetMoveOneWindow(s16 _x, s16 _y, s16 _w, s16 _h);
void EyeRefSetPositionZ(s32 _z);
s32 EyeRefSetColorChangeAnime(s32 _speed, u8 _r, u8 _g, u8 _b, char _type);
void EyeRefChangeDualScreen(f32 time);
void EyeRefSetDefaultDualScreen(s32 num);
void EyeRefSetDefaultOldPictNum(s32 num);
void EyeRefScreenCapture(void* data);
void EyeRefSetFilter(s32 screen, s32 filter, s32 packmode, s32 count);
_EYEEFF_W* EyeRegGetEffectWork();
void EyeRefSetEffect(_EYEEFF_W* slot, void (*_func)(_EYEEFF_W*));

void EyeRefGetCheckTotal(const u16* check_data, _EYETOY_CHECK_W* check, const _EYETOY_CHECK_POS_W* pos);
s32 EyeRefGetCheckStrike(s32 _x, s32 _y, s32 _w, s32 _h, s32 _frame);
s32 EyeRefGetCheckStrikePDF(s32 _x, s32 _y, s32 _w, s32 _h, s32 _frame, s32 _pdf);
void EyeRefGetCircleCheckTotal(const u16* check_data, _EYETOY_CHECK_W* check, const _EYETOY_CHECK_POS_W* pos);
s32 EyeRefGetCircleCheckStrike(s32 _x, s32 _y, s32 _r, s32 _frame);
s32 EyeRefGetCircleCheckStrikePDF(s32 _x, s32 _y, s32 _r, s32 _frame, s32 _pdf);
