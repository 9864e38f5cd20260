// The camera's two effects for the effect slots: frost, a frosted pane over
// the picture that the player wipes clear by moving and that frosts over
// again, and fluct, a snapshot of the picture that grows and fades out over
// one second. A game takes a slot (EyeRegGetEffectWork), installs
// EyeEffFrostFunc or EyeEffFluctFunc (EyeRefSetEffect, which runs the first
// step at once) and steers it through the slot's `code` (2 start, 3 end
// and back to Set, 4 end and release) and the setters below. Each record
// lives in the slot's private area; its pictures come from the camera image
// area and are given back with the whole area.
#pragma once

#include "src/eyetoy/eye_system.h"

constexpr int EYE_EFF_W = 320, EYE_EFF_H = 240;
constexpr s32 EYE_FROST_Z = 22528;
constexpr s32 EYE_COVER_UNDER_Z = 22272, EYE_COVER_UNDER_Z2 = 336, EYE_COVER_OVER_Z = 22784;
constexpr int EYE_COVER_SLOT_BASE = 172; // cover texture slot 172 + n
constexpr u32 EYE_FROST_WHITE = 0x80FFFFFFu;
constexpr int EYE_FROST_SPEEDS = 12;
constexpr int EYE_FROST_ROWS = 238; // the rows the wipe and regrowth walk
constexpr u32 EYE_BACK_PIXELS_AT = 80; // a back picture's pixels after its start

struct _EYEEFF_FROST_W {
  s32 status;
  s32 step;
  s32 disp_z;
  s32 disp_cov_z;   // 22272 or 336 under the frost, 22784 over it, else no cover
  s32 disp_info[4]; // [0] camera texture of the pane (-1 none), [1] cover texture slot (-1 none)
  sceImage disp;    // the pane, 320 x 240 RGBA
  s32 frost_speed;  // regrowth 0..11
  u32 back_col;     // a plain pane's colour; its alpha is the regrowth ceiling
  u32 original_data; // main-memory address of the back picture's pixels, 0 none
};

struct _EYEEFF_FLUCT_W {
  s32 status; // bit 0: running
  s32 step;
  s32 alpha;
  f32 size;
  f32 timer; // hundredths of a second
  s32 disp_info[4];
  sceImage disp; // the snapshot
};

static_assert(sizeof(_EYEEFF_FROST_W) <= sizeof(_EYEEFF_W::work), "the frost record fits the slot");
static_assert(sizeof(_EYEEFF_FLUCT_W) <= sizeof(_EYEEFF_W::work), "the fluct record fits the slot");

inline _EYEEFF_FROST_W* eye_frost(_EYEEFF_W* slot) { return reinterpret_cast<_EYEEFF_FROST_W*>(slot->work); }
inline _EYEEFF_FLUCT_W* eye_fluct(_EYEEFF_W* slot) { return reinterpret_cast<_EYEEFF_FLUCT_W*>(slot->work); }

// eye_eff_frost.cpp
void EyeEffFrostFunc(_EYEEFF_W* slot);
s32 EyeEffFrostInit(_EYEEFF_W* slot);
s32 EyeEffFrostSet(_EYEEFF_W* slot);
s32 EyeEffFrostStart(_EYEEFF_W* slot);
s32 EyeEffFrostMain(_EYEEFF_W* slot);
s32 EyeEffFrostEnd(_EYEEFF_W* slot);
s32 EyeEffFrostDestroy(_EYEEFF_W* slot);
extern s32 (*const EyeEffFrost_Func[6])(_EYEEFF_W* slot);
void EyeEffFrostDraw(_EYEEFF_W* slot);
// What the frost drawing draws, in order (at most two): the cover under
// the pane, the pane, the cover over it. Unregistered pictures are left out.
enum { EYE_LAYER_FROST, EYE_LAYER_COVER };
int eye_frost_layers(const _EYEEFF_FROST_W* f, int* layer);
// The alpha a pane pixel regrows by this frame at a speed and frame clock.
int eye_frost_regrowth(s32 speed, s32 u);
// Speeds of 12 and above, and below 0, stop the regrowth.
void EyeEffFrostSetFrostSpeed(_EYEEFF_W* slot, s32 speed);
// `data`: the main-memory address of a picture file (320 x 240, 32-bit,
// its pixels EYE_BACK_PIXELS_AT bytes on), of which `avail` bytes may be
// read; it is checked, copied into the pane and its pixels' alphas become
// the regrowth ceilings. Without data, or when the picture does not check
// out, the pane is filled with `col` and there is no back picture.
void EyeEffFrostSetBackTex(_EYEEFF_W* slot, u32 data, u32 col, u32 avail);
// `data`: a picture file for the cover, drawn at depth `_z`; 0 clears the
// cover's registration (its slot stays held).
void EyeEffFrostSetCovTex(_EYEEFF_W* slot, u32 data, s32 _z);

// eye_eff_fluct.cpp
void EyeEffFluctFunc(_EYEEFF_W* slot);
s32 EyeEffFluctInit(_EYEEFF_W* slot);
s32 EyeEffFluctSet(_EYEEFF_W* slot);
s32 EyeEffFluctStart(_EYEEFF_W* slot);
s32 EyeEffFluctMain(_EYEEFF_W* slot);
s32 EyeEffFluctEnd(_EYEEFF_W* slot);
extern s32 (*const EyeEffFluct_Func[5])(_EYEEFF_W* slot);
void EyeEffFluctDraw(_EYEEFF_W* slot);
// Snapshots the shown screen's picture and (re)starts the animation.
void EyeEffFluctDispStart(_EYEEFF_W* slot);

// Both: the effect picture's allocation and camera texture (-1 when the
// area or the textures are full).
s32 eye_eff_picture(sceImage* img);
