// The fluct effect: a snapshot of the shown camera picture drawn over it,
// growing from its own size and fading out, for one second after each
// EyeEffFluctDispStart.
#include "src/eyetoy/eye_eff.h"

#include "render/tex.h"     // tex_find_free_user, tex_register_user, tex_use_user

#include <algorithm> // min, max

namespace {

constexpr s32 START_ALPHA = 80;
constexpr f32 GROW = 0.01f, MAX_SIZE = 4.0f;
constexpr f32 TICK = 1.6683351f; // hundredths of a second a field
constexpr f32 LENGTH = 100.0f;
constexpr s32 OVER_Z = 1536;

} // namespace

s32 eye_eff_picture(sceImage* img) {
  img->type = IMAGE_TYPE_32;
  EYEsceImageResize(img, EYE_EFF_W, EYE_EFF_H);
  if (!img->data) return -1; // the camera area is full: the effect is not drawn
  int n = tex_find_free_user();
  if (n < 0 || !tex_register_user(img->data, n, EYE_EFF_W, EYE_EFF_H, 0)) return -1;
  return n;
}

s32 EyeEffFluctInit(_EYEEFF_W* slot) {
  _EYEEFF_FLUCT_W* f = eye_fluct(slot);
  f->disp_info[0] = eye_eff_picture(&f->disp);
  slot->step = 1;
  return 0;
}

s32 EyeEffFluctSet(_EYEEFF_W* slot) {
  if (slot->code == 2) {
    slot->step = 2;
    slot->code = 0;
  }
  return 0;
}

s32 EyeEffFluctStart(_EYEEFF_W* slot) {
  slot->step = 3;
  return 1;
}

s32 EyeEffFluctMain(_EYEEFF_W*) { return 1; }
s32 EyeEffFluctEnd(_EYEEFF_W*) { return 1; }

s32 (*const EyeEffFluct_Func[5])(_EYEEFF_W* slot) = {EyeEffFluctInit, EyeEffFluctSet, EyeEffFluctStart,
                                                     EyeEffFluctMain, EyeEffFluctEnd};

void EyeEffFluctFunc(_EYEEFF_W* slot) {
  if (slot->step < 0 || slot->step > 4) return;
  if (EyeEffFluct_Func[slot->step](slot)) EyeEffFluctDraw(slot);
}

void EyeEffFluctDraw(_EYEEFF_W* slot) {
  _EYEEFF_FLUCT_W* f = eye_fluct(slot);
  if (!(f->status & 1)) return;
  if (f->timer >= LENGTH) f->status &= ~1; // this frame is still drawn
  f->size = std::min(f->size + GROW, MAX_SIZE);
  f->alpha = std::max(f->alpha - 2, 0);
  f->timer += TICK;
  tex_slot t;
  if (f->disp_info[0] < 0 || tex_use_user(&t, f->disp_info[0]) < 0) return;
  const _EYETOY_W& w = *EYETOYW;
  eye_sprite(-320 * f->size, -224 * f->size, 320 * f->size, 224 * f->size, static_cast<u32>(w.position_z + OVER_Z), 0,
             8, 320, 224, 128, 128, 128, static_cast<u8>((f->alpha * w.alpha) / 128));
}

void EyeEffFluctDispStart(_EYEEFF_W* slot) {
  _EYEEFF_FLUCT_W* f = eye_fluct(slot);
  const _EYETOY_W& w = *EYETOYW;
  image_copy(w.screen[w.now_view_screen & 1].disp, &f->disp);
  f->status |= 1;
  f->size = 1.0f;
  f->alpha = START_ALPHA;
  f->timer = 0;
}
