// The select screen's object engine, its background, and the drawing
// helpers the kinds share (pictures of the select textures, rectangles,
// the 3D icons' cards, the nine-part window and the message lines).
#include "src/CS/minigame/mg_sel_obj.h"
#include "src/CS/minigame/mg_sel_str.h"

#include "platform/gs/gs.h"  // GS_PRIM_TRISTRIP, PRIM_*, TEST_ZTST
#include "render/font.h"     // font_put_kanji, FONT_*
#include "render/gs_prim.h"  // gs_sprite_scaled, gs_rect
#include "render/gs_pkt.h"   // GS_FLG_SEMI, gs_set_layer, gs_layer_get, GIFMARK_SLOT
#include "render/gs_regs.h"  // GS_ZTST_ALWAYS
#include "render/gs_state.h" // font_set_*, gs_reg_get
#include "render/tex.h"      // tex_use
#include "src/gs/gs3d.h"     // gs3dBegin .. gs3dEnd

#include <cmath> // floor

namespace {

gs_xy fx(f32 v) {
  gs_xy r;
  r.fd = v;
  return r;
}

u8 clamp8(int v) { return static_cast<u8>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// One object's frame by its step: each phase's end runs the next one in
// the same frame.
void obj_run(const MSObjFuncs& f, MgSelObj* o) {
  // The three tests are plain ifs in step order, so a kind can pass through several steps in one
  // call. ini_f is cleared at each change because the next function reads it to know that it must
  // set itself up.
  if (o->step == MSOBJ_APPEAR) {
    // A kind without an appear function counts as appeared at once, just as one without a
    // disappear function goes off at once.
    if (f.apper && !f.apper(o)) return;
    o->ini_f = 0;
    o->step = MSOBJ_SHOWN;
  }
  if (o->step == MSOBJ_SHOWN) {
    // A missing run function means the opposite: the object stays shown until mg_sel_obj_set moves
    // it on.
    if (!f.exec || !f.exec(o)) return;
    o->ini_f = 0;
    o->step = MSOBJ_DISAPPEAR;
  }
  if (o->step == MSOBJ_DISAPPEAR) {
    if (f.disap && !f.disap(o)) return;
    o->ini_f = 0;
    o->step = MSOBJ_OFF;
  }
}

s32 obj_done(MgSelObj*) { return 1; }

} // namespace

// The row order must follow the MSOBJ kind numbers, since the kind is the index. It is also the
// order in which mg_sel_obj_exec runs the objects and mg_sel_obj_disp draws them.
const MSObjFuncs ms_obj_func[MSOBJ_KINDS] = {
    {MSObj_LabelApper, MSObj_LabelExec, MSObj_LabelDisap, MSObj_LabelDisp},
    {MSObj_RuleApper, nullptr, MSObj_RuleDisap, MSObj_RuleDisp},
    {nullptr, MSObj_MesExec, nullptr, MSObj_MesDisp},
    {nullptr, nullptr, nullptr, MSObj_ButtonDisp},
    {MSObj_MIconApper, MSObj_MIconExec, MSObj_MIconDisap, MSObj_MIconDisp},
    {MSObj_GiconApper, MSObj_GiconExec, MSObj_GiconDisap, MSObj_GiconDisp},
    {MSObj_ArrowApper, MSObj_ArrowExec, MSObj_ArrowDisap, MSObj_ArrowDisp},
    {MSObj_TitleApper, MSObj_TitleExec, MSObj_TitleDisap, MSObj_TitleDisp},
    // The zoom buttons stay shown until the zoom ends.
    {obj_done, nullptr, obj_done, MSObj_ZoombuttonDisp},
    {obj_done, MSObj_WarnExec, MSObj_Disap, MSObj_WarnDisp},
};

MgSelObj* mg_sel_obj(int kind) { return &mg_sel_wp->obj[kind]; }

// Clearing ini_f makes the step's function set itself up again, even when the object was already
// in that step. iw changes only on appearing, so a caller that wants another value for a
// disappearing object writes it itself after this call.
void mg_sel_obj_set(int kind, int step, s32 iw) {
  MgSelObj* o = mg_sel_obj(kind);
  o->step = static_cast<u8>(step);
  o->ini_f = 0;
  if (step == MSOBJ_APPEAR) o->iw = iw;
}

void mg_sel_obj_all_off() {
  for (int k = 0; k < MSOBJ_KINDS; k++) mg_sel_obj_set(k, MSOBJ_OFF);
}

void mg_sel_obj_exec() {
  for (int k = 0; k < MSOBJ_KINDS; k++) obj_run(ms_obj_func[k], mg_sel_obj(k));
}

void mg_sel_obj_disp() {
  // A shown warning is drawn alone. The other objects keep their steps and still run in
  // mg_sel_obj_exec.
  if (mg_sel_obj(MSOBJ_WARN)->step == MSOBJ_SHOWN) {
    ms_obj_func[MSOBJ_WARN].disp(mg_sel_obj(MSOBJ_WARN));
    return;
  }
  for (int k = 0; k < MSOBJ_KINDS; k++)
    if (mg_sel_obj(k)->step != MSOBJ_OFF && ms_obj_func[k].disp) ms_obj_func[k].disp(mg_sel_obj(k));
}

void mg_sel_bg_disp() {
  // The warning's step is tested beside the flags, so the background stays away for as long as the
  // warning object is shown, even with the flag clear.
  if (mg_sel_wp->flag & (MGSEL_F_ZOOM | MGSEL_F_WARN) || mg_sel_obj(MSOBJ_WARN)->step == MSOBJ_SHOWN) return;
  mgs_sprite(0, -320, -224, 0, 128, 128);
  mgs_sprite(1, -320, -224, 4096, 128, 128);
  mgs_sprite(3, -305, 114, 32768, 128, 128);
}

void mgs_tex_size(int slot, f32* w, f32* h) {
  tex_slot t;
  tex_get(&t, slot);
  // An unregistered slot gives 0 x 0, which the callers test with w > 0 before they draw or divide
  // the picture.
  bool ok = t.flg & TEX_FLG_REGISTERED;
  *w = ok ? t.w : 0;
  *h = ok ? t.h : 0;
}

void mgs_sprite_part(int slot, f32 x, f32 y, f32 u, f32 v, f32 w, f32 h, f32 dw, f32 dh, u32 z, int bri, int alpha) {
  tex_slot t;
  // tex_use comes after the alpha test, so an invisible picture does not touch the texture state.
  // A negative result drops the picture silently.
  if (alpha <= 0 || tex_use(&t, slot) < 0) return;
  gs_sprite_scaled_rec s = {};
  s.x0 = fx(x), s.y0 = fx(y), s.x1 = fx(x + dw), s.y1 = fx(y + dh);
  s.z0 = s.z1 = z;
  s.u = u, s.v = v, s.w = w, s.h = h;
  s.r0 = s.g0 = s.b0 = clamp8(bri);
  s.a0 = clamp8(alpha);
  s.flg = GS_FLG_SEMI;
  gs_sprite_scaled(&s);
}

void mgs_sprite(int slot, f32 x, f32 y, u32 z, int bri, int alpha) {
  f32 w, h;
  mgs_tex_size(slot, &w, &h);
  if (w > 0) mgs_sprite_part(slot, x, y, 0, 0, w, h, w, h, z, bri, alpha);
}

void mgs_rect(f32 x, f32 y, f32 w, f32 h, u32 z, u8 r, u8 g, u8 b, u8 a) {
  gs_rect_rec q = {};
  q.x0 = fx(x), q.y0 = fx(y), q.z0 = z, q.w = w, q.h = h;
  q.r0 = r, q.g0 = g, q.b0 = b, q.a0 = a;
  q.flg = GS_FLG_SEMI;
  gs_rect(&q);
}

void mgs_sprite_fit(int slot, f32 x, f32 y, f32 dw, f32 dh, u32 z, int bri, int alpha) {
  f32 w, h;
  mgs_tex_size(slot, &w, &h);
  if (w > 0 && dw > 0 && dh > 0) mgs_sprite_part(slot, x, y, 0, 0, w, h, dw, dh, z, bri, alpha);
}

void mgs_card3d(int slot, const f32 v[4][3], f32 roty, u32 prio, int bri, int alpha) {
  tex_slot t;
  if (alpha <= 0 || tex_use(&t, slot) < 0 || t.rw <= 0 || t.rh <= 0) return;
  // Texture coordinates of the picture's right and bottom edges. A picture 200 wide with rw 256
  // ends at 200 / 256 = 0.78125, which is why rw and rh must be above zero.
  const f32 s1 = t.w / t.rw, t1 = t.h / t.rh;
  // The matrix has to be in place before the gs3dVertex calls below, which give their points in
  // the card's own space.
  MgSel_IconMatrix(roty, gs3d->local_screen);
  // The run goes into the sorted layer of `prio` with the picture's slot
  // marked on its tag for the layers' flattening, between two writes of
  // the depth test: the cards are ordered by their drawing, whatever depth
  // the projection gives them.
  constexpr u32 RUN_QWC = 1 + 3 * 4;
  // Asks for 17: the run's 13 (one tag and three for each of four vertices) and 4 more for the two
  // depth test writes around it.
  gs_set_layer(prio, RUN_QWC + 4);
  gs_set_reg(gs_set(gs_reg_get(GS_TEST_1), TEST_ZTST, GS_ZTST_ALWAYS), GS_TEST_1, GS_TARGET_LAYER);
  gs_sort_layer* layer = gs_layer_get(gs_layer_current());
  // Taken after the first depth test write, so it is the index of the run's own tag.
  const u32 at = layer->count;
  // The bottom gets 7/8 of the brightness: 128 at the top gives 112 below. Both are clamped, so a
  // brightness above 255 cannot wrap.
  const f32 a = static_cast<f32>(clamp8(alpha)), top = clamp8(bri), bottom = clamp8(bri * 7 / 8);
  gs3dBegin(GS_TARGET_LAYER, GS3D_VCT, GS_PRIM_TRISTRIP | 1u << PRIM_IIP.pos | 1u << PRIM_TME.pos |
                                           1u << PRIM_ABE.pos);
  for (int k = 0; k < 4; k++) {
    // Bit 0 of k is the right side and bit 1 the lower one, giving top left, top right, bottom
    // left, bottom right. That is the strip order and the order v must have.
    bool right = (k & 1) != 0, low = (k & 2) != 0;
    f32 c = low ? bottom : top; // a little shade toward the bottom
    gs3dTexture(right ? s1 : 0, low ? t1 : 0);
    gs3dColor(c, c, c, a);
    gs3dVertex(v[k][0], v[k][1], v[k][2]);
  }
  gs3dEnd();
  // The tag is marked only when exactly 13 entries were added, as otherwise the entry at `at` need
  // not be the expected tag. The slot goes in plus one, so slot 0 still leaves a nonzero mark.
  if (layer->count == at + RUN_QWC) layer->data[at].lo |= gs_val(GIFMARK_SLOT, static_cast<u64>(slot + 1));
  gs_set_reg(gs_reg_get(GS_TEST_1), GS_TEST_1, GS_TARGET_LAYER);
}

void ms_win_disp(f32 cx, f32 cy, f32 w, f32 h, u32 z, int alpha) {
  constexpr f32 C = 16;
  f32 tw, th;
  mgs_tex_size(6, &tw, &th);
  // The picture must hold three 16-unit parts each way and the window its two borders, or the
  // middle parts would get a negative size.
  if (tw < 3 * C || th < 3 * C || w < 2 * C || h < 2 * C) return;
  f32 x0 = std::floor(cx - w / 2), y0 = std::floor(cy - h / 2);
  // Each entry is the part's start in the picture, its length there and its place on the screen.
  // With cx 0 and w 200 the columns start at -100, -84 and 84 and are 16, 168 and 16 wide: the
  // corners keep their size and the middle stretches.
  f32 cols[3][3] = {{0, C, x0}, {C, tw - 2 * C, x0 + C}, {tw - C, C, x0 + w - C}};
  f32 rows[3][3] = {{0, C, y0}, {C, th - 2 * C, y0 + C}, {th - C, C, y0 + h - C}};
  f32 dsz[2][3] = {{C, w - 2 * C, C}, {C, h - 2 * C, C}};
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++)
      mgs_sprite_part(6, cols[c][2], rows[r][2], cols[c][0], rows[r][0], cols[c][1], rows[r][1], dsz[0][c],
                      dsz[1][r], z, 128, alpha);
}

void MgSel_WinStrDisp(int id, f32 x, f32 y, f32 step, bool centre, u32 z, int alpha) {
  MgSelText t;
  if (alpha <= 0 || !mg_sel_str_message(mg_sel_wp->str_ad, id, &t)) return;
  font_set_z(static_cast<s32>(z));
  // Alpha is capped at 128 here, while the picture helpers let it go up to 255.
  u32 a = static_cast<u32>(alpha > 128 ? 128 : alpha);
  if (t.colour)
    font_set_rgba(128, 112, 40, a);
  else
    font_set_rgba(128, 128, 128, a);
  font_set_alpha(a);
  s32 f = FONT_Z | FONT_ALPHA | FONT_COLOUR | (centre ? FONT_CENTRE : 0);
  for (u32 i = 0; i < t.lines; i++) font_put_kanji(t.line[i], f, x, y + step * static_cast<f32>(i));
}
