// The centre windows' geometry, the label sheet and the pulse.
#include "edit/edit_centre.h"

#include "edit/edit_work.h"
#include "render/gs_pkt.h"  // GS_FLG_SEMI, GS_TARGET_CH0
#include "render/gs_prim.h" // gs_sprite
#include "render/tex.h"     // tex_use, tex_select_on

namespace {

// Size at counter 0, what each counter step takes off it, and the fixed centre. Every height
// reaches 0 at counter 8 (16.375 * 8 = 131), but the two 480-wide windows keep 20 of their width.
struct Shape {
  f32 w, dw, h, dh, cx, cy;
  int rows_kind; // 0 height > limit, 1 width >= limit
  f32 limit;
};
// Indexed directly by EditCentreKind, so the rows must stay in that enum's order. With these
// limits rows show only at counter 0, except in the area menu, which also passes at 1 (175 >= 154)
// and fails at 2 (150).
constexpr Shape k_shapes[] = {
    {520, 65, 131, 16.375f, 0, 81, 0, 120},   // recording settings
    {480, 57.5f, 175, 21.875f, 0, 81, 0, 160}, // sequence menu
    {480, 57.5f, 125, 15.625f, 0, 81, 0, 120}, // options
    {200, 25, 190, 23.75f, 0, -40, 1, 154},    // area menu
    {100, 12.5f, 108, 13.5f, 88, 14, 1, 95},   // mirror
    {100, 12.5f, 128, 16, 118, 36, 1, 95},     // quantize
};

struct Group {
  int count;
  bool centred;
  s16 uv[7][2];
};
// Groups 0-13 of the label sheet (group 3 has no labels); group 14 is the
// digits.
constexpr Group k_groups[14] = {
    {6, false, {{300, 60}, {0, 0}, {0, 20}, {0, 40}, {0, 60}, {0, 80}}},
    {4, false, {{150, 40}, {150, 160}, {150, 200}, {150, 220}}},
    {4, false, {{150, 240}, {150, 300}, {150, 320}, {150, 340}}},
    {0, false, {}},
    {7, true, {{0, 100}, {0, 120}, {0, 140}, {0, 160}, {0, 180}, {0, 200}, {0, 280}}},
    {3, false, {{0, 220}, {0, 240}, {0, 260}}},
    {4, false, {{0, 300}, {0, 320}, {0, 340}, {0, 360}}},
    {3, true, {{300, 140}, {300, 160}, {300, 180}}},
    {4, true, {{150, 20}, {300, 200}, {300, 360}, {300, 220}}},
    {2, true, {{300, 0}, {300, 20}}},
    {3, true, {{300, 300}, {300, 240}, {300, 260}}},
    {5, true, {{150, 60}, {150, 80}, {150, 100}, {150, 120}, {150, 140}}},
    {2, true, {{150, 260}, {150, 280}}},
    {2, true, {{150, 20}, {150, 0}}},
};
constexpr int LABEL_PICT = 11;

} // namespace

EditCentreGeom edit_centre_geom(EditCentreKind kind, int counter) {
  const Shape& s = k_shapes[kind];
  int c = counter < 0 ? 0 : counter > 8 ? 8 : counter;
  EditCentreGeom g;
  g.w = s.w - s.dw * c;
  g.h = s.h - s.dh * c;
  g.cx = s.cx;
  g.cy = s.cy;
  g.rows = s.rows_kind == 0 ? g.h > s.limit : g.w >= s.limit;
  return g;
}

// `count` bounds the item, so unused uv slots are never handed out, and `out` is untouched on
// false. Digits sit in one column, 20 apart: digit 7 is cut from v 280.
bool edit_label_cut(int group, int item, EditLabelCut* out) {
  if (group == 14) {
    if (item < 0 || item > 9) return false;
    *out = EditLabelCut{450, static_cast<s16>(140 + 20 * item), 14, false};
    return true;
  }
  if (group < 0 || group >= 14 || item < 0 || item >= k_groups[group].count) return false;
  const Group& g = k_groups[group];
  *out = EditLabelCut{g.uv[item][0], g.uv[item][1], 150, g.centred};
  return true;
}

// Takes item before group, the reverse of edit_label_cut. A bad label or a texture slot that
// cannot be used draws nothing.
void edit_label_draw(int item, int group, f32 x, f32 y, u32 z, u8 alpha) {
  EditLabelCut c;
  if (!edit_label_cut(group, item, &c)) return;
  int slot = static_cast<int>(edit_get_work()->tex_base) + LABEL_PICT;
  tex_slot t{};
  if (tex_use(&t, slot) < 0) return;
  tex_select_on(slot, GS_TARGET_CH0);
  gs_sprite_rec r{};
  // 75 is half of the 150-wide cut, so x is the middle of a centred label and the left edge of any
  // other.
  r.x0 = gs_xy_screen(c.centred ? x - 75 : x);
  r.y0 = gs_xy_screen(y);
  r.z0 = z;
  r.w = c.w;
  r.h = 20;
  r.u = c.u;
  r.v = c.v;
  r.r0 = r.g0 = r.b0 = 128;
  r.a0 = alpha;
  r.flg = GS_TARGET_CH0 | GS_FLG_SEMI;
  gs_sprite(&r);
}

// The caller's arrays need room for three digits. Places are 14 apart, one digit's width, and each
// count is centred on vx + 1: 47 gives 7 at vx + 1 and 4 at vx - 13.
int edit_bright_digits(int value, f32 vx, f32* xs, int* digits) {
  int v = value < 0 ? 0 : value > 100 ? 100 : value;
  if (v < 10) {
    xs[0] = vx - 6, digits[0] = v;
    return 1;
  }
  if (v < 100) {
    xs[0] = vx + 1, digits[0] = v % 10;
    xs[1] = vx - 13, digits[1] = v / 10;
    return 2;
  }
  xs[0] = vx + 8, digits[0] = 0;
  xs[1] = vx - 6, digits[1] = 0;
  xs[2] = vx - 20, digits[2] = 1;
  return 3;
}

// The direction turns only after a limit is passed. From 128 the value climbs to 212, then swings
// between 74 and 212, 23 frames each way.
void edit_pulse_step(EditPulse* p) {
  if (!p->down) {
    p->value += 6;
    if (p->value >= 209) p->down = true;
  } else {
    p->value -= 6;
    if (p->value < 80) p->down = false;
  }
}
