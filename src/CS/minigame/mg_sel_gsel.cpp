// The game carousel: the icons' set-up, their drop and rise, the turns
// between games, the zoom with the live camera picture, and the icons'
// 3D drawing (each a textured card on a ring, rotated about the vertical
// axis through the icon view matrix and projected by a run of the 3D
// layer).
#include "src/CS/minigame/mg_sel_file.h"
#include "src/CS/minigame/mg_sel_obj.h"

#include "platform/vu0/vu0.h"      // libvu0_* matrices
#include "render/tex.h"            // tex_use_user
#include "src/eyetoy/eye_system.h" // EYETOYW, eye_sprite

#include <algorithm> // min
#include <iterator>  // size
#include <utility>   // swap

namespace {

constexpr f32 DROP_R = 434, DROP_V = 44, DROP_G = 2;
constexpr f32 RING = 420;                // the ring's radius
constexpr f32 ICON_W = 240, ICON_H = 176; // an icon's card
constexpr f32 ICON_Y = -40;              // the cards' centre line
constexpr f32 VIEW_Z = 360, SCREEN_Z = 360;
constexpr int ZOOM_FRAMES = 8;
// The sorted layers of the carousel and of the zoom view.
constexpr u32 Z_ICONS = 24576, Z_ZOOM = 30000;
// The zoomed picture's inner and outer rectangles: x0, x1, y0, y1.
const f32 gi_zoom0_c[4] = {-144.5f, 139.5f, -168, 30};
const f32 gi_zoom0_w[4] = {-160, 160, -183, 57};

enum { ST_HIDDEN, ST_INTO_VIEW, ST_OUT_OF_VIEW, ST_LEAVING_FRONT, ST_TO_FRONT, ST_FRONT, ST_SIDE, ST_ZOOM };

_MG_SELECT_W& W() { return *mg_sel_wp; }
// The icons on the ring, never more than it holds.
int count() {
  int n = W().gicon.g_icon_suu;
  return n < 1 ? 1 : std::min(n, static_cast<int>(std::size(W().gicon.one)));
}

int icon_tex(int no) {
  if (W().mode) return no < MG_WITH_GAMES ? with_fr_tex_id[no] : -1;
  return no < MG_WITHOUT_GAMES ? without_fr_tex_id[no] : -1;
}

// The icons that take part in the drop: the front one and its neighbours.
bool in_view(const MgSelGIconOne& g) { return g.stat != ST_HIDDEN; }

u8 drop_alpha(f32 r) {
  if (r >= 400) return 0;
  if (r <= 80) return 128;
  return static_cast<u8>(128 * (400 - r) / 320);
}

// One icon's drop: 1 once it rests at 0.
bool drop_step(MgSelGIconOne& g) {
  if (g.timer > 0) {
    g.timer -= 1;
    return false;
  }
  switch (g.step) {
    case 0: // falling, slowed on the way
      g.r -= g.v;
      g.v = g.v > DROP_G * 2 ? g.v - DROP_G : DROP_G * 2;
      if (g.r <= 0) {
        g.r = 0;
        g.v = -10; // the bounce
        g.step = 1;
      }
      break;
    case 1: // the bounce's arc
      g.r -= g.v;
      g.v += DROP_G;
      if (g.r <= 0) {
        g.r = 0;
        g.v = 0;
        g.step = 2;
      }
      break;
  }
  g.alpha = drop_alpha(g.r);
  return g.step == 2;
}

// The ring angle an icon is drawn at, with the turn in progress.
f32 icon_angle(const MgSelGIconOne& g) {
  f32 d = W().gicon.drot;
  if (g.stat == ST_FRONT || g.stat == ST_SIDE || g.stat == ST_ZOOM || g.stat == ST_HIDDEN) d = 0;
  return MgSel_AngleNormal(g.roty + (W().gicon.rot_dir ? d : -d));
}

// An icon's depth on the screen (larger nearer), from its card's centre.
f32 icon_depth(const MgSelGIconOne& g) {
  f32 v[4] = {0, ICON_Y - g.r, -RING, 1}, out[3];
  MgSel_RotTransPersF(v, icon_angle(g), out);
  return out[2];
}

void gsel_icon_disp_3d(const MgSelGIconOne& g) {
  int tex = icon_tex(g.no);
  if (tex < 0 || g.alpha == 0) return;
  f32 a = icon_angle(g);
  if (a > 1.2f || a < -1.2f) return;
  // The card on the ring, from its centre: the run turns it with the ring.
  const f32 y0 = ICON_Y - g.r - ICON_H / 2, y1 = y0 + ICON_H;
  const f32 card[4][3] = {
      {-ICON_W / 2, y0, -RING}, {ICON_W / 2, y0, -RING}, {-ICON_W / 2, y1, -RING}, {ICON_W / 2, y1, -RING}};
  int bri = g.stat == ST_FRONT || g.stat == ST_TO_FRONT ? 128 : 96;
  mgs_card3d(tex, card, a, Z_ICONS, bri, g.alpha);
}

// The zoomed icon: flat between its outer and inner rectangles, t 0..1 of
// the zoom, with the live camera picture inside.
void gsel_icon_disp_zoom(const MgSelGIconOne& g, f32 t) {
  f32 o[4], c[4];
  const f32 base[4] = {-ICON_W / 2, ICON_W / 2, ICON_Y - ICON_H / 2, ICON_Y + ICON_H / 2};
  for (int k = 0; k < 4; k++) {
    o[k] = base[k] + (gi_zoom0_w[k] - base[k]) * t;
    c[k] = base[k] + (gi_zoom0_c[k] - base[k]) * t;
  }
  mgs_sprite_fit(MGTEX_ZOOM_FRAME, o[0], o[2], o[1] - o[0], o[3] - o[2], Z_ZOOM, 128, 128);
  tex_slot ts;
  if (EYETOYW && MgSel_IsEyeToyOk() && tex_use_user(&ts, EYETOYW->now_view_screen) >= 0) {
    eye_sprite(c[0], c[2], c[1], c[3], Z_ZOOM + 1, 1, 0, 318, 240, 128, 128, 128, 128);
  } else {
    int tex = icon_tex(g.no);
    if (tex >= 0) mgs_sprite_fit(tex, c[0], c[2], c[1] - c[0], c[3] - c[2], Z_ZOOM + 1, 64, 128);
  }
}

} // namespace

const u8 with_mg_tex_id[MG_WITH_GAMES] = {11, 12, 13, 14, 15};
const u8 without_mg_tex_id[MG_WITHOUT_GAMES] = {16, 17, 18, 19};
const u8 with_fr_tex_id[MG_WITH_GAMES] = {20, 21, 22, 23, 24};
const u8 without_fr_tex_id[MG_WITHOUT_GAMES] = {25, 26, 27, 28};

int mg_sel_next(int i) { return (i + 1) % count(); }
int mg_sel_prev(int i) { return (i + count() - 1) % count(); }

void gsel_icon_init() {
  MgSelGIcon& gi = W().gicon;
  gi.g_icon_suu = W().mode ? MG_WITH_GAMES : MG_WITHOUT_GAMES;
  gi.drot = 0;
  gi.flag = 0;
  for (int i = 0; i < 5; i++) gi.one[i] = {0, 0, 0, 0, 0, 128, ST_HIDDEN, static_cast<u8>(i)};
  int f = W().tmp_no % count();
  gi.one[f].stat = ST_FRONT;
  gi.one[mg_sel_next(f)].stat = ST_SIDE;
  gi.one[mg_sel_next(f)].roty = -0.5f;
  gi.one[mg_sel_prev(f)].stat = ST_SIDE;
  gi.one[mg_sel_prev(f)].roty = 0.5f;
}

void MgSel_GameSelectSet() {
  W().tmp_no = W().mode ? W().with : W().without;
  gsel_icon_init();
  mg_sel_obj_set(MSOBJ_GICON, MSOBJ_APPEAR);
}

void gsel_icon_rot_set(int dir) {
  MgSelGIcon& gi = W().gicon;
  int f = W().tmp_no % count();
  gi.rot_dir = static_cast<u8>(dir ? 1 : 0);
  gi.one[f].stat = ST_LEAVING_FRONT;
  int to = dir ? mg_sel_next(f) : mg_sel_prev(f);
  int after = dir ? mg_sel_next(to) : mg_sel_prev(to);
  int away = dir ? mg_sel_prev(f) : mg_sel_next(f);
  gi.one[to].stat = ST_TO_FRONT;
  gi.one[away].stat = ST_OUT_OF_VIEW;
  gi.one[after].stat = ST_INTO_VIEW;
  gi.one[after].roty = dir ? -1.0f : 1.0f;
  gi.one[after].alpha = 128;
  gi.one[after].r = 0;
}

void gsel_icon_rot_end() {
  MgSelGIcon& gi = W().gicon;
  int dir = gi.rot_dir;
  for (int i = 0; i < count(); i++) {
    MgSelGIconOne& g = gi.one[i];
    switch (g.stat) {
      case ST_TO_FRONT: g.stat = ST_FRONT, g.roty = 0; break;
      case ST_LEAVING_FRONT: g.stat = ST_SIDE, g.roty = dir ? 0.5f : -0.5f; break;
      case ST_OUT_OF_VIEW: g.stat = ST_HIDDEN; break;
      case ST_INTO_VIEW: g.stat = ST_SIDE, g.roty = dir ? -0.5f : 0.5f; break;
    }
  }
  int f = W().tmp_no % count();
  W().tmp_no = static_cast<u8>(dir ? mg_sel_next(f) : mg_sel_prev(f));
  if (W().mode)
    W().with = W().tmp_no;
  else
    W().without = W().tmp_no;
  gi.drot = 0;
  MgSel_MesIdSet(1, 0);
}

void MgSel_GselMatSet() {
  // The carousel's front lies in the plane z 0, its ring's centre RING
  // behind it; the camera stands VIEW_Z in front, looking along +z with y
  // down, and the screen is SCREEN_Z from it: one unit a pixel at the
  // front, both ways (the icons are drawn in the 640 x 448 units of the 2D
  // pictures around them).
  const libvu0_fvector eye = {0, 0, -VIEW_Z, 1}, zd = {0, 0, 1, 0}, yd = {0, 1, 0, 0};
  libvu0_fmatrix world_view, view_screen;
  libvu0_camera_matrix(world_view, eye, zd, yd);
  libvu0_view_screen_matrix(view_screen, SCREEN_Z, 1.0f, 1.0f, 2048.0f, 2048.0f, 1.0f, 4095.9375f, 1.0f, 65536.0f);
  libvu0_mul_matrix(W().wsm, view_screen, world_view);
}

void MgSel_IconMatrix(f32 roty, f32 out[4][4]) {
  // Turned about the ring's axis (a positive turn carries the front toward
  // +x), then moved from the ring's centre to its place behind the front.
  libvu0_fmatrix local;
  libvu0_unit_matrix(local);
  libvu0_rot_matrix_y(local, local, -roty);
  local[3][2] = RING;
  libvu0_mul_matrix(out, W().wsm, local);
}

void MgSel_RotTransPersF(const f32 v[4], f32 roty, f32 out[3]) {
  libvu0_fmatrix m;
  MgSel_IconMatrix(roty, m);
  const libvu0_fvector p = {v[0], v[1], v[2], 1};
  libvu0_fvector q;
  libvu0_apply_matrix(q, m, p);
  f32 w = q[3] > 1 ? q[3] : 1;
  out[0] = q[0] / w - 2048.0f;
  out[1] = q[1] / w - 2048.0f;
  out[2] = q[2] / w;
}

s32 MSObj_GiconApper(MgSelObj* o) {
  MgSelGIcon& gi = W().gicon;
  if (!o->ini_f) {
    o->ini_f = 1;
    f32 extra = W().flag & MGSEL_F_MODE && !W().from ? 20.0f : 0.0f;
    int f = W().tmp_no % count();
    // The icons out of view wait in place for the turns to bring them in.
    for (int i = 0; i < count(); i++) {
      MgSelGIconOne& g = gi.one[i];
      bool drops = in_view(g);
      g.r = drops ? DROP_R : 0, g.v = DROP_V, g.step = drops ? 0 : 2, g.alpha = drops ? 0 : 128;
      g.timer = extra + (i == f ? 0.0f : 4.0f);
    }
    gi.flag &= static_cast<u8>(~1u);
  }
  bool all = true;
  for (int i = 0; i < count(); i++)
    if (in_view(gi.one[i]) && !drop_step(gi.one[i])) all = false;
  if (!all) return 0;
  gi.flag |= 1;
  return 1;
}

s32 MSObj_GiconExec(MgSelObj*) {
  MgSelGIcon& gi = W().gicon;
  MgSelGIconOne& g = gi.one[W().tmp_no % count()];
  if (g.stat != ST_ZOOM) return 0;
  if (g.step == 1) { // growing
    g.timer += 1;
    if (g.timer >= ZOOM_FRAMES) {
      g.timer = ZOOM_FRAMES;
      g.step = 2;
      W().flag |= MGSEL_F_ZOOM;
      gi.flag |= 2;
      mg_sel_obj_set(MSOBJ_ZOOMBUTTON, MSOBJ_APPEAR);
    }
  } else if (g.step == 3) { // back
    g.timer -= 1;
    if (g.timer <= 0) {
      g.timer = 0;
      g.step = 2;
      g.stat = ST_FRONT;
      gi.flag &= static_cast<u8>(~6u);
      mg_sel_obj_set(MSOBJ_ARROW, MSOBJ_APPEAR);
    }
  }
  return 0;
}

s32 MSObj_GiconDisap(MgSelObj* o) {
  MgSelGIcon& gi = W().gicon;
  int f = W().tmp_no % count();
  if (!o->ini_f) {
    o->ini_f = 1;
    for (int i = 0; i < count(); i++) {
      MgSelGIconOne& g = gi.one[i];
      g.timer = i == f ? 12.0f : 8.0f;
      g.v = -16;
      if (g.stat == ST_ZOOM) g.stat = ST_FRONT;
    }
  }
  bool all = true;
  for (int i = 0; i < count(); i++) {
    MgSelGIconOne& g = gi.one[i];
    if (!in_view(g) || g.r >= DROP_R) continue;
    all = false;
    if (g.timer > 0) {
      g.timer -= 1;
      continue;
    }
    g.r -= g.v;
    g.v -= DROP_G;
    if (g.r >= DROP_R) g.r = DROP_R;
    g.alpha = drop_alpha(g.r);
  }
  if (!all) return 0;
  gi.flag = 0;
  return 1;
}

void MSObj_GiconDisp(MgSelObj*) {
  MgSelGIcon& gi = W().gicon;
  MgSelGIconOne& front = gi.one[W().tmp_no % count()];
  bool zoom = front.stat == ST_ZOOM;
  // Back to front: the farthest card first, so that the nearer cover it;
  // the zoomed front over them all.
  int order[5], n = 0;
  for (int i = 0; i < count(); i++)
    if (in_view(gi.one[i]) && !(zoom && &gi.one[i] == &front)) order[n++] = i;
  // (An insertion sort: five at most, and equal depths keep their order.)
  for (int k = 1; k < n; k++)
    for (int j = k; j > 0 && icon_depth(gi.one[order[j]]) < icon_depth(gi.one[order[j - 1]]); j--)
      std::swap(order[j], order[j - 1]);
  for (int k = 0; k < n; k++) gsel_icon_disp_3d(gi.one[order[k]]);
  if (zoom) gsel_icon_disp_zoom(front, front.timer / ZOOM_FRAMES);
}
