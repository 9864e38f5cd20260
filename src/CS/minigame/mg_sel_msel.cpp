// The two mode icons of the mode select (without the camera on the left,
// the camera games on the right): their flight in from the screen's
// edges, their pulse while the player chooses, the chosen icon's bounce
// and their flight out, drawn as textured cards through the icon view.
#include "src/CS/minigame/mg_sel_file.h"
#include "src/CS/minigame/mg_sel_obj.h"

#include <cmath> // sinf, cosf

namespace {

constexpr f32 REST_X[2] = {-160, 160};
constexpr f32 BACK_Z = 110; // the icon not chosen stands back
constexpr f32 ICON_W = 200, ICON_H = 150, ICON_Y = -40;
constexpr f32 SLOW = 2.4f;

_MG_SELECT_W& W() { return *mg_sel_wp; }
MgSelMIcon& M() { return W().micon; }

// Flight of icon i toward its rest: 1 once there.
bool fly_in(MgSelMIconOne& o, int i) {
  if (o.timer > 0) {
    o.timer -= 1;
    return false;
  }
  f32 dir = o.pos[0] < REST_X[i] ? 1.0f : -1.0f;
  o.pos[0] += dir * o.v;
  o.v = o.v > SLOW ? o.v - SLOW : SLOW;
  if ((dir > 0 && o.pos[0] >= REST_X[i]) || (dir < 0 && o.pos[0] <= REST_X[i])) {
    o.pos[0] = REST_X[i];
    o.step = 1;
    return true;
  }
  return false;
}

void icon_disp(int i, int bri) {
  const MgSelMIconOne& o = M().one[i];
  f32 z = o.pos[2];
  const f32 cx[4] = {-ICON_W / 2, ICON_W / 2, -ICON_W / 2, ICON_W / 2};
  const f32 cy[4] = {-ICON_H / 2, -ICON_H / 2, ICON_H / 2, ICON_H / 2};
  // A slight turn toward the middle gives the pair depth; the view takes
  // points from the ring's centre, 420 behind the front.
  f32 turn = (i == 0 ? 0.25f : -0.25f);
  f32 card[4][3];
  for (int k = 0; k < 4; k++) {
    card[k][0] = o.pos[0] + cx[k] * cosf(turn);
    card[k][1] = cy[k] + ICON_Y + o.pos[1];
    card[k][2] = -420 + z + cx[k] * sinf(turn);
  }
  mgs_card3d(i == 0 ? MGTEX_MODE_PAD : MGTEX_MODE_CAMERA, card, 0, 24000, bri, 128);
}

} // namespace

void MgSel_msel_icon_init() {
  MgSelMIcon& m = M();
  m = {};
  for (int i = 0; i < 2; i++) {
    m.one[i].pos[0] = REST_X[i];
    m.one[i].pos[2] = i == W().mode ? 0 : BACK_Z;
    m.one[i].step = 1;
  }
  m.flag = 1;
  m.bri = 128;
}

s32 MSObj_MIconApper(MgSelObj* o) {
  MgSelMIcon& m = M();
  if (!o->ini_f) {
    o->ini_f = 1;
    bool back = W().flag & MGSEL_F_MODE; // coming back from the game select
    for (int i = 0; i < 2; i++) {
      MgSelMIconOne& one = m.one[i];
      one = {};
      f32 side = i == 0 ? -1.0f : 1.0f;
      if (back) side = -side;
      one.pos[0] = side * (back ? 646.4f : 630.4f);
      one.v = back ? 64.8f : 49.6f;
      one.timer = back ? (i == W().mode ? 22.0f : 32.0f) : 0.0f;
      one.pos[2] = i == W().mode ? 0 : BACK_Z;
    }
    m.flag = 0;
    m.phase = 0;
    m.bri = 128;
  }
  bool a = m.one[0].step == 1 || fly_in(m.one[0], 0);
  bool b = m.one[1].step == 1 || fly_in(m.one[1], 1);
  if (!(a && b)) return 0;
  m.flag |= 1;
  return 1;
}

s32 MSObj_MIconExec(MgSelObj*) {
  MgSelMIcon& m = M();
  for (int i = 0; i < 2; i++) {
    f32 target = i == W().mode ? 0 : BACK_Z;
    f32& z = m.one[i].pos[2];
    z += (target - z) / 4;
  }
  if (!(m.flag & 2)) {
    m.phase += 0.0785398f;
    m.bri = static_cast<u8>(168 - 40 * cosf(m.phase));
    return 0;
  }
  if (m.flag & 4) return 0;
  m.phase += 0.1570796f;
  if (m.phase >= MGS_PI) {
    m.phase = MGS_PI;
    m.flag |= 4;
  }
  m.one[W().mode].pos[1] = -30 * sinf(m.phase);
  m.bri = (static_cast<int>(m.phase / 0.1570796f) / 2) % 2 ? 192 : 128;
  return 0;
}

s32 MSObj_MIconDisap(MgSelObj* o) {
  MgSelMIcon& m = M();
  if (!o->ini_f) {
    o->ini_f = 1;
    for (MgSelMIconOne& one : m.one) one.v = 0, one.pos[1] = 0;
  }
  bool gone = true;
  for (int i = 0; i < 2; i++) {
    MgSelMIconOne& one = m.one[i];
    one.v += SLOW;
    one.pos[0] += (i == 0 ? -1.0f : 1.0f) * one.v;
    if (one.pos[0] > -640 && one.pos[0] < 640) gone = false;
  }
  return gone;
}

void MSObj_MIconDisp(MgSelObj* o) {
  MgSelMIcon& m = M();
  // The icon standing back first, the chosen one over it.
  const int order[2] = {1 - W().mode, W().mode};
  for (int i : order) {
    bool chosen = i == W().mode;
    int bri = o->step == MSOBJ_SHOWN && chosen ? m.bri : (chosen ? 128 : 80);
    icon_disp(i, bri > 255 ? 255 : bri);
  }
}
