// The frost effect: a pane that starts opaque white (or a back picture),
// loses its alpha wherever the camera sees motion and regrows toward its
// ceiling at the speed set, drawn over the camera picture with an optional
// cover picture under or over it.
#include "src/eyetoy/eye_eff.h"

#include "core/sys_w.h"     // g_sys_w.u_counter
#include "platform/ee/ee.h" // ee_ptr
#include "render/tcb/tcb.h" // tcb_read
#include "render/tex.h"     // tex_register, tex_use

#include <algorithm> // min
#include <cstring>   // memcpy

namespace {

// Keeps a 320 x 240 pane whose alpha is the frost, and steps it through a table of functions
// indexed by slot->step. Init makes the pane, Set waits for code 2, Start and Main run the effect,
// and End goes back to Set or on to Destroy. A step that returns nonzero is followed by the draw,
// which updates the alphas from the camera's motion picture and then draws the pane and cover. The
// setters change the same record between steps and need Init to have run, since it makes the pane
// and marks the cover slot as not held.
constexpr u32 BACK_BYTES = EYE_EFF_W * EYE_EFF_H * 4;
constexpr u32 ALPHA_MASK = 0xFF000000u;

u32 alpha_of(u32 p) { return p >> 24; }

// The pane and the cover: the whole screen from texel (1, 8), 318 x 224.
void pane_sprite(u32 z, u8 a) { eye_sprite(-320, -224, 320, 224, z, 1, 8, 318, 224, 128, 128, 128, a); }

} // namespace

// Speeds 1 to 7 get fractional rates by varying the step over four frames. Speed 3 gives 1, 1, 1,
// 0, or 0.75 a frame, and speed 5 gives 2, 1, 1, 1, or 1.25. Speed 0 and values outside the table
// give no regrowth.
int eye_frost_regrowth(s32 speed, s32 u) {
  int q = u & 3, h = u & 1;
  switch (speed) {
    case 1: return q == 0;
    case 2: return h == 0;
    case 3: return q < 3;
    case 4: return 1;
    case 5: return q == 0 ? 2 : 1;
    case 6: return h == 0 ? 2 : 1;
    case 7: return q < 3 ? 2 : 1;
    case 8: return 2;
    case 9: return 3;
    case 10: return 4;
    case 11: return 5;
    default: return 0;
  }
}

s32 EyeEffFrostInit(_EYEEFF_W* slot) {
  _EYEEFF_FROST_W* f = eye_frost(slot);
  f->disp.type = IMAGE_TYPE_32;
  f->disp_info[0] = eye_eff_picture(&f->disp);
  // A newly taken picture is all zero, so the OR leaves each pixel white with alpha 128.
  if (u32* p = image_pixels32(f->disp))
    for (u32 i = 0; i < f->disp.pixels; i++) p[i] |= EYE_FROST_WHITE;
  f->back_col = EYE_FROST_WHITE;
  f->original_data = 0;
  f->disp_info[1] = -1;
  f->disp_z = EYE_FROST_Z;
  slot->step = 1;
  return 0;
}

s32 EyeEffFrostSet(_EYEEFF_W* slot) {
  if (slot->code == 2) {
    slot->step = 2;
    slot->code = 0;
  }
  // Returning 0 skips the draw, so a waiting pane is neither shown, wiped nor regrown.
  return 0;
}

s32 EyeEffFrostStart(_EYEEFF_W* slot) {
  EYETOYW->di_flg |= EYE_DI_CHECK;
  slot->step = 3;
  return 1;
}

s32 EyeEffFrostMain(_EYEEFF_W* slot) {
  if (slot->code == 3) {
    slot->step = 4;
    slot->code = 0;
  } else if (slot->code == 4) {
    // Code 4 is left in place because EyeEffFrostEnd reads it to tell a release from a return to
    // Set; code 3 is cleared at once.
    slot->step = 4;
  }
  return 1;
}

s32 EyeEffFrostEnd(_EYEEFF_W* slot) {
  EYETOYW->di_flg &= ~EYE_DI_CHECK;
  if (slot->code == 4) {
    slot->step = 5;
    slot->code = 0;
  } else {
    // Going back to Set skips Init, so the next start continues with the pane as it was left.
    slot->step = 1;
  }
  return 1;
}

s32 EyeEffFrostDestroy(_EYEEFF_W*) { return 1; }

s32 (*const EyeEffFrost_Func[6])(_EYEEFF_W* slot) = {EyeEffFrostInit, EyeEffFrostSet, EyeEffFrostStart,
                                                     EyeEffFrostMain, EyeEffFrostEnd, EyeEffFrostDestroy};

void EyeEffFrostFunc(_EYEEFF_W* slot) {
  if (slot->step < 0 || slot->step > 5) return;
  if (EyeEffFrost_Func[slot->step](slot)) EyeEffFrostDraw(slot);
}

void EyeEffFrostDraw(_EYEEFF_W* slot) {
  _EYEEFF_FROST_W* f = eye_frost(slot);
  const _EYETOY_W& w = *EYETOYW;
  u32* pane = image_pixels32(f->disp);
  // Motion is used only when its pixel count equals the pane's, so one index serves both.
  const u16* motion = w.check_tex.pixels == f->disp.pixels ? image_pixels16(w.check_tex) : nullptr;
  if (pane && f->disp.width == EYE_EFF_W && f->disp.height == EYE_EFF_H) {
    // The last two rows are skipped; they lie below the rows 8 to 231 that the sprite shows.
    const u32 count = EYE_EFF_W * EYE_FROST_ROWS;
    const u32 grow = static_cast<u32>(eye_frost_regrowth(f->frost_speed, g_sys_w.u_counter));
    const u32* back = nullptr;
    if (f->original_data && ee_range_ok(f->original_data, BACK_BYTES))
      back = reinterpret_cast<const u32*>(ee_ptr(f->original_data, BACK_BYTES));
    const s32 depth = w.check_depth;
    for (u32 i = 0; i < count; i++) {
      u32 p = pane[i];
      if (motion && motion[i] > depth) {
        // Only the alpha is cleared. The colour stays, so regrowth brings back the same picture.
        p &= ~ALPHA_MASK;
      } else if (grow) {
        u32 ceiling = alpha_of(back ? back[i] : f->back_col);
        u32 a = alpha_of(p) + grow;
        // The sum is held in 32 bits and capped before it is shifted back, so it cannot spill out
        // of the alpha byte: 126 + 5 under a ceiling of 128 gives 128.
        p = (p & ~ALPHA_MASK) | (a < ceiling ? a : ceiling) << 24;
      }
      pane[i] = p;
    }
  }
  int layer[2];
  const int n = eye_frost_layers(f, layer);
  for (int i = 0; i < n; i++) {
    tex_slot t;
    if (layer[i] == EYE_LAYER_COVER) {
      if (tex_use(&t, f->disp_info[1]) >= 0) pane_sprite(static_cast<u32>(f->disp_cov_z), w.alpha);
    } else if (tex_use_user(&t, f->disp_info[0]) >= 0) {
      pane_sprite(static_cast<u32>(f->disp_z), w.alpha);
    }
  }
}

// The cover's depth decides its place: 22272 or 336 puts it before the pane, 22784 after, and any
// other value leaves it out. These cases exclude each other, so two entries are enough for the
// caller's array.
int eye_frost_layers(const _EYEEFF_FROST_W* f, int* layer) {
  int n = 0;
  const bool cover = f->disp_info[1] >= 0;
  if (cover && (f->disp_cov_z == EYE_COVER_UNDER_Z || f->disp_cov_z == EYE_COVER_UNDER_Z2)) layer[n++] = EYE_LAYER_COVER;
  if (f->disp_info[0] >= 0) layer[n++] = EYE_LAYER_FROST;
  if (cover && f->disp_cov_z == EYE_COVER_OVER_Z) layer[n++] = EYE_LAYER_COVER;
  return n;
}

void EyeEffFrostSetFrostSpeed(_EYEEFF_W* slot, s32 speed) {
  eye_frost(slot)->frost_speed = speed >= 0 && speed < EYE_FROST_SPEEDS ? speed : 0;
}

void EyeEffFrostSetBackTex(_EYEEFF_W* slot, u32 data, u32 col, u32 avail) {
  _EYEEFF_FROST_W* f = eye_frost(slot);
  u32* pane = image_pixels32(f->disp);
  // Cleared before any check, so a refused picture cannot leave the old one's ceilings in use.
  f->original_data = 0;
  if (!pane || f->disp.pixels != EYE_EFF_W * EYE_EFF_H) return;
  // The picture comes from a data file: only a 320 x 240 32-bit picture
  // that lies whole inside the bytes given is copied.
  if (data && data < EE_RAM_SIZE) {
    // The length is cut to both the end of memory and the bytes the caller vouches for, so the
    // parser is not given more than either allows.
    u32 len = std::min(EE_RAM_SIZE - data, avail);
    TcbInfo info;
    if (tcb_read(ee_ptr(data, len), len, &info) == TCB_OK && info.type == TCB_CT32 && info.w == EYE_EFF_W &&
        info.h == EYE_EFF_H && info.image_bytes >= BACK_BYTES + TCB_TAG_BYTES) {
      std::memcpy(pane, ee_ptr(data + EYE_BACK_PIXELS_AT, BACK_BYTES), BACK_BYTES);
      // The address is kept, not a copy: the draw reads the ceilings from it each frame, so the
      // file must stay in memory while the pane uses it.
      f->original_data = data + EYE_BACK_PIXELS_AT;
      return;
    }
  }
  for (u32 i = 0; i < f->disp.pixels; i++) pane[i] = col;
}

void EyeEffFrostSetCovTex(_EYEEFF_W* slot, u32 data, s32 _z) {
  _EYEEFF_FROST_W* f = eye_frost(slot);
  if (!data) {
    // The slot number is kept, so a later cover reuses it instead of taking another.
    if (f->disp_info[1] >= 0) tex_clear(f->disp_info[1]);
    return;
  }
  if (f->disp_info[1] < 0) {
    int n = tex_find_free_user();
    if (n < 0) return;
    // The slot is taken once, on the first cover: free number 3 becomes texture slot 175.
    f->disp_info[1] = EYE_COVER_SLOT_BASE + n;
  }
  f->disp_cov_z = _z;
  tex_register(data, f->disp_info[1]);
}
