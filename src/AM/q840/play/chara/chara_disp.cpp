// The character select's seven display objects: the fade, the title, the
// guide bar, the background, the balloons with the variant icons, the name
// plates with the join invitation, and the live dancers. Each opens and
// closes on its own clock (obj_counter) from the state the step machine
// asks for (obj_status); an element works from P = 4096 x t / d.
#include "src/AM/q840/play/chara/chara.h"

#include "core/sys_w.h"                 // u_counter
#include "data/savedata.h"              // SaveData.HideNewDoll
#include "render/gs_pkt.h"              // GS_FLG_SEMI
#include "render/gs_prim.h"             // gs_sprite_scaled
#include "render/prim.h"                // pobj_*
#include "render/spr.h"                 // spr_get, spr_use
#include "src/AM/q840/doll/doll.h"      // ps2dancerSetup, ps2dancerChange
#include "src/AM/q840/doll/doll_draw.h" // ps2dancerSetSelOfs, ps2dancerDispStep ...
#include "src/AM/q840/play/game_w.h"    // g_game_w: the players' styles
#include "src/CS/fe_parts/fe_parts.h"   // fe_sprite, fe_wipe_draw, fe_bar_disp

#include <algorithm> // clamp, min
#include <cmath>     // sinf
#include <cstdlib>   // abs

namespace {

constexpr int SPR_BACK = 19, SPR_FRAME = 20, SPR_PIECES = 46, SPR_JOIN = 47, SPR_NAMES = 48, SPR_ICONS = 49,
              SPR_TITLE = 50, SPR_SUBTITLE = 51;
constexpr int FADE_FRAMES = 36, PANEL_FRAMES = 60, DOLL_FRAMES = 36;
constexpr int BAR_OBJ = 1;
constexpr int ICON = 36, ICON_STEP = 38;
constexpr s32 MOTION_WRAP = 0xFFFFF;

int level(int t, int d) { return d ? t * 4096 / d : 4096; }
int clampi(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
// The part of a stretch [a, b] of P that has run, 0..1.
float part(int p, int a, int b) { return static_cast<float>(clampi(p - a, 0, b - a)) / static_cast<float>(b - a); }

// A registry sprite's texture rectangle drawn into any screen rectangle.
void quad(int id, float x0, float y0, float x1, float y1, int u, int v, int w, int h, int z, int bri = 128) {
  const tex_bind* known = spr_get(id);
  if (!known || known->state != 1 || x1 - x0 < 0.5f || y1 - y0 < 0.5f) return;
  const tex_bind* e = spr_use(id);
  gs_sprite_scaled_rec s = {};
  s.x0.fd = x0, s.y0.fd = y0, s.x1.fd = x1, s.y1.fd = y1;
  s.z0 = s.z1 = static_cast<u32>(z);
  s.w = static_cast<f32>(w), s.h = static_cast<f32>(h);
  s.u = static_cast<f32>(e->px + u), s.v = static_cast<f32>(e->py + v);
  s.r0 = s.g0 = s.b0 = static_cast<u8>(bri);
  s.a0 = 128;
  s.flg = GS_FLG_SEMI;
  gs_sprite_scaled(&s);
}

int style_of(int p) { return g_game_w.player[p].mode.style; }
bool plays(int p) { return style_of(p) != 0 && style_of(p) != 7; }

// The slot a side steers, or -1.
int side_slot(const chara_select_work& w, int side) {
  if (w.cursor_player < 0) return side < w.number ? side : -1;
  return side == w.cursor_player ? 0 : -1;
}

// Moves an object that opens over `open` frames and closes over `close`.
void tick(chara_select_work& w, int o, int open, int close) {
  u8& st = w.obj_status[o];
  s32& c = w.obj_counter[o];
  switch (st) {
    case COBJ_OPEN_REQ: st = COBJ_OPENING, c = 0; break;
    case COBJ_OPENING:
      if (++c >= open) st = COBJ_OPEN, c = open;
      break;
    case COBJ_CLOSE_REQ: st = COBJ_CLOSING, c = open; break;
    case COBJ_CLOSING:
      if (++c >= open + close) st = COBJ_CLOSED, c = open + close;
      break;
    default: break;
  }
}

// P of a panel object this frame: 0..4096 opening, 4096 open, to 8192 closing.
int panel_level(const chara_select_work& w, int o) {
  int st = w.obj_status[o];
  if (st == COBJ_OPEN) return 4096;
  if (st == COBJ_HIDDEN || st == COBJ_OPEN_REQ || st == COBJ_CLOSED) return -1;
  return level(w.obj_counter[o], PANEL_FRAMES);
}

// The variant icons of a line: the offered cells other than the no-dancer line.
int line_icons(const chara_select_work& w, int line, int cells[CHARA_COLUMNS]) {
  int n = 0;
  for (int c = 0; c < CHARA_COLUMNS; c++)
    if (w.disp_ok[line][c] != CHARA_NOT_OFFERED && chara_face(line * 4 + c) < CHARA_ID_NONE) cells[n++] = line * 4 + c;
  return n;
}

// Per side: the balloon, the marker, the variant icons, the current one's
// frame and the new-dancer marks.
void balloon_side(chara_select_work& w, int side, int p) {
  int slot = side_slot(w, side);
  if (slot < 0) return;
  int cell = w.cursor_id[slot], line = cell / 4;
  if (line == CHARA_LINES - 1) return;
  int cells[CHARA_COLUMNS];
  int n = line_icons(w, line, cells);
  if (n == 0) return;
  // Grows in the second half of the opening and shrinks in the first half
  // of the closing; after a decision it shrinks over 15 frames, and a
  // joining side's grows over 30.
  float scale = p <= 4096 ? part(p, 2048, 4096) : 1.0f - part(p, 4096, 6144);
  if (w.shrink[slot] >= 0) scale *= 1.0f - std::min<int>(w.shrink[slot], 15) / 15.0f;
  if (w.new_entry_ct >= 0 && side == w.new_entry_player) scale *= std::min(w.new_entry_ct, 30) / 30.0f;
  if (scale <= 0.0f) return;
  int ix = side == 1 ? 270 : -306;
  // Bounces follow the moves: a line move pushes sideways, a column move down or up.
  auto bounce = [](s32 c) { return c > 0 ? 16 - c : c < 0 ? -16 - c : 0; };
  int bx = bounce(w.oc_counter[side][1]), by = bounce(w.oc_counter[side][0]);
  float wob = p == 4096 && scale >= 1.0f ? 2.0f * std::sin(static_cast<float>(g_sys_w.u_counter % 40) * 6.2831853f / 40) : 0;
  float cx = ix + ICON / 2.0f + bx, top = 4, bottom = 34.0f + ICON_STEP * n + 4;
  float cy = (top + bottom) / 2 + wob;
  auto sx = [&](float x) { return cx + (x - cx) * scale; };
  auto sy = [&](float y) { return cy + (y + wob - cy) * scale; };
  int cur = 0;
  for (int k = 0; k < n; k++)
    if (cells[k] == cell) cur = k;
  if (n > 1) {
    // The balloon in nine pieces: its corners keep their size, its edges
    // and middle stretch round the icons.
    const float xs[4] = {ix - 14.0f, ix - 14.0f + 24, ix + 50.0f - 24, ix + 50.0f};
    const float ys[4] = {top, top + 28, bottom - 28, bottom};
    const int us[4] = {0, 24, 128, 152}, vs[4] = {62, 90, 130, 158};
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++)
        quad(SPR_PIECES, sx(xs[i]), sy(ys[j]), sx(xs[i + 1]), sy(ys[j + 1]), us[i], vs[j], us[i + 1] - us[i],
             vs[j + 1] - vs[j], 12544);
  }
  quad(SPR_PIECES, sx(ix - 6.0f), sy(12), sx(ix + 42.0f), sy(30), 0, 206, 48, 18, 12800);
  int row = get_dancer_tex_line_num(chara_face(cell));
  for (int k = 0; k < n; k++) {
    int id = chara_face(cells[k]);
    int col = get_clothes_texNo_from_top(id);
    float y = 34.0f + ICON_STEP * k + by;
    quad(SPR_ICONS, sx(ix), sy(y), sx(ix + ICON), sy(y + ICON), col * ICON, row * ICON, ICON, ICON, 12800,
         k == cur ? 128 : 64);
    if (SaveData.HideNewDoll[id >> 5] >> (id & 31) & 1)
      quad(SPR_PIECES, sx(ix - 6.0f), sy(y - 6), sx(ix + 42.0f), sy(y + 42), 48, 158, 48, 48, 12800);
  }
  // The frame pulses between brightness 64 and 128 over 128 frames.
  int pulse = 64 + std::abs(static_cast<int>(g_sys_w.u_counter % 128) - 64);
  float fy = 28.0f + ICON_STEP * cur + by;
  quad(SPR_PIECES, sx(ix - 6.0f), sy(fy), sx(ix + 42.0f), sy(fy + 48), 0, 158, 48, 48, 13312, pulse);
}

// One side's plate, tag and name; slides in from its side.
void plate_side(const chara_select_work& w, int side, int p) {
  if (style_of(side) == 7) return; // the partner of a double player
  float in = part(p, 1024, 2048);
  int dir = side == 0 ? -1 : 1;
  int px = (side == 0 ? -310 : 158) + static_cast<int>(dir * 184 * (1 - in));
  int tx = (side == 0 ? -299 : 169) + static_cast<int>(dir * 184 * (1 - in));
  int nx = (side == 0 ? -299 : 169) + static_cast<int>(dir * 162 * (1 - in));
  fe_sprite(SPR_PIECES, px, -160, 0, 0, 152, 62, 13056);
  fe_sprite(SPR_NAMES, tx, -158, side == 1 ? 130 : 0, 0, 130, 24, 17152);
  int slot = side_slot(w, side);
  if (!plays(side) || slot < 0) {
    fe_sprite(SPR_NAMES, nx, -134, 0, 144, 130, 24, 17152);
    return;
  }
  int cell = w.cursor_id[slot];
  if (!chara_slot_real(&w, slot)) {
    fe_sprite(SPR_NAMES, nx, -134, 0, 144, 130, 24, 17152);
    if (in >= 1.0f) fe_sprite(SPR_NAMES, side == 0 ? -205 : 73, 8, 0, 120, 130, 24, 17152);
    return;
  }
  fe_sprite(SPR_NAMES, nx, -134, 130 * (cell / 16), 24 + 24 * ((cell % 16) / 4), 130, 24, 17152);
}

// The invitation to join on the side that may still join.
void join_side(const chara_select_work& w, int p) {
  int side = w.new_entry_player;
  if (side < 0) return;
  float out = p <= 4096 ? 1.0f - part(p, 3072, 4096) : part(p, 4096, 5120);
  if (w.new_entry_ct >= 0) out = std::max(out, std::min(w.new_entry_ct, 30) / 30.0f);
  if (out >= 1.0f) return;
  int dir = side == 0 ? -1 : 1;
  int x = (side == 0 ? -276 : 68) + static_cast<int>(dir * 256 * out);
  int bri = 96 + std::abs(static_cast<int>(g_sys_w.u_counter % 64) - 32);
  fe_sprite(SPR_JOIN, x, -28, 0, 0, 208, 112, 12800, bri, bri, bri);
}

} // namespace

void CharaFadeInOutDisp(chara_select_work* w) {
  u8& st = w->obj_status[COBJ_FADE];
  s32& c = w->obj_counter[COBJ_FADE];
  if ((st == COBJ_OPEN_REQ || st == COBJ_OPENING) && w->step < 15) {
    // Black until the dancers are loaded.
    st = COBJ_OPENING, c = 0;
    fe_wipe_draw(1, FE_WIPE_FADE, 0, 1, 1);
    return;
  }
  tick(*w, COBJ_FADE, FADE_FRAMES, FADE_FRAMES);
  if (st == COBJ_OPENING) fe_wipe_draw(0, FE_WIPE_FADE, 0, c, FADE_FRAMES);
  else if (st == COBJ_CLOSING) fe_wipe_draw(1, FE_WIPE_FADE, 0, c - FADE_FRAMES, FADE_FRAMES);
  else if (st == COBJ_CLOSED) fe_wipe_draw(1, FE_WIPE_FADE, 0, 1, 1);
}

void CharaTitleDisp(chara_select_work* w) {
  tick(*w, COBJ_TITLE, PANEL_FRAMES, PANEL_FRAMES);
  int p = panel_level(*w, COBJ_TITLE);
  if (p < 0 || w->obj_status[COBJ_FADE] == COBJ_CLOSED) return;
  int x = -680 + static_cast<int>(372 * part(p, 0, 1024));
  fe_sprite(SPR_TITLE, x, -210, 0, 0, 360, 32, 16384);
  float open = p <= 4096 ? part(p, 3072, 4096) : 1.0f - part(p, 4096, 5120);
  float hw = 104 * open;
  quad(SPR_SUBTITLE, -204 - hw, -178, -204 + hw, -162, 0, 0, 208, 16, 16384);
}

void CharaTopBarDisp(chara_select_work* w) {
  w->hn = 0;
  tick(*w, COBJ_BAR, PANEL_FRAMES, PANEL_FRAMES);
  int st = w->obj_status[COBJ_BAR];
  if (st == COBJ_HIDDEN || st == COBJ_OPEN_REQ || st == COBJ_CLOSED) return;
  pobj_set_kind(BAR_OBJ, 15);
  pobj_set_blend(BAR_OBJ, -1);
  pobj_set_layer(BAR_OBJ, 12);
  int t = st == COBJ_OPEN ? 1 : w->obj_counter[COBJ_BAR];
  int d = st == COBJ_OPEN ? 1 : PANEL_FRAMES;
  int count = fe_bar_disp(BAR_OBJ, 0, FE_BAR_OPTIONS, t, d);
  pobj_set_count(BAR_OBJ, count);
  pobj_set_blend(BAR_OBJ, 0);
  pobj_disp(BAR_OBJ);
}

void CharaBackDisp(chara_select_work*) {
  // Opaque on the first channel, ahead of the dancers' packets there; the
  // frame's strips are blended in the layers over them.
  const tex_bind* known = spr_get(SPR_BACK);
  if (known && known->state == 1) {
    const tex_bind* e = spr_use(SPR_BACK);
    gs_sprite_rec b = {};
    b.x0.fd = -320, b.y0.fd = -224;
    b.w = 640, b.h = 448;
    b.u = e->px, b.v = e->py;
    b.r0 = b.g0 = b.b0 = b.a0 = 128;
    b.flg = GS_TARGET_CH0;
    gs_sprite(&b);
  }
  fe_sprite(SPR_FRAME, -320, -224, 0, 0, 640, 192, 8448);
  fe_sprite(SPR_FRAME, -320, 144, 0, 368, 640, 80, 8192);
}

void CharaHukidasiDisp(chara_select_work* w) {
  tick(*w, COBJ_BALLOON, PANEL_FRAMES, PANEL_FRAMES);
  // A decided slot shows its choice for 10 frames, then is done.
  for (int s = 0; s < 3; s++) {
    if (w->shrink[s] >= 0 && w->shrink[s] < 15) w->shrink[s]++;
    if (w->control_flag[s] != CSLOT_DECIDED) continue;
    if (++w->cursor_diff[s] >= 10) w->cursor_diff[s] = 10, w->control_flag[s] = CSLOT_DONE;
  }
  int p = panel_level(*w, COBJ_BALLOON);
  if (p < 0) return;
  for (int side = 0; side < 2; side++) balloon_side(*w, side, p);
}

void CharaNamePlateDisp(chara_select_work* w) {
  tick(*w, COBJ_PLATE, PANEL_FRAMES, PANEL_FRAMES);
  int p = panel_level(*w, COBJ_PLATE);
  if (p < 0 || w->obj_status[COBJ_FADE] == COBJ_CLOSED) return;
  for (int side = 0; side < 2; side++) plate_side(*w, side, std::min(p, 4096));
  join_side(*w, p);
}

void CharaDollDisp(chara_select_work* w) {
  u8& st = w->obj_status[COBJ_DOLL];
  s32& c = w->obj_counter[COBJ_DOLL];
  if (st == COBJ_CLOSE_REQ) st = COBJ_CLOSED;
  if (st == COBJ_HIDDEN || st == COBJ_CLOSED) return;
  if (st == COBJ_OPEN_REQ && w->obj_status[COBJ_FADE] != COBJ_OPEN) return;
  tick(*w, COBJ_DOLL, DOLL_FRAMES, 0);
  int bri = clampi(c * 100 / DOLL_FRAMES, 0, 100);
  w->doll_p_counter += 40;
  if (w->doll_p_counter >= MOTION_WRAP) {
    w->doll_p_counter = 0;
    ps2dancerSetup();
  }
  CharaDollSetPosition(w, 0);
  for (int s = 0; s < 3; s++) {
    bool shown = chara_slot_real(w, s);
    if (shown) ps2dancerSetSelOfs(s, w->doll_cx[s], -19.0f, w->doll_cz[s]);
    else ps2dancerSetSelOfs(s, 999.0f, 999.0f, 999.0f);
    ps2dancerSetPlayCounter(s, st == COBJ_OPEN ? w->doll_p_counter : w->doll_p_counter & 0xFFF);
    if (shown) ps2dancerChange(s, chara_face(w->cursor_id[s]));
    ps2dancerSetPidBright(s, bri);
  }
  ps2dancerSetToon(1);
  ps2dancerSetFloor(0);
  ps2dancerDispStep();
}
