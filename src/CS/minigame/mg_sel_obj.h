// The select screen's object engine and what its kinds share: each kind
// has up to four functions (appear, run, disappear, draw), indexed by kind
// in ms_obj_func; the screen's flow only switches objects on, marks them
// to leave or switches them off, and every kind animates itself.
#pragma once

#include "src/CS/minigame/mg_select.h"

using MSObjFn = s32 (*)(MgSelObj* o);
struct MSObjFuncs {
  MSObjFn apper, exec, disap;
  void (*disp)(MgSelObj* o);
};
extern const MSObjFuncs ms_obj_func[MSOBJ_KINDS];

// mg_sel_obj.cpp: the engine, the background and the drawing helpers.
void mg_sel_obj_exec();
void mg_sel_obj_disp();
void mg_sel_bg_disp();
// Object `kind` appearing (iw set), shown, disappearing or off.
void mg_sel_obj_set(int kind, int step, s32 iw = 0);
void mg_sel_obj_all_off();
MgSelObj* mg_sel_obj(int kind);

// Drawing: the texture slot's picture at its own size, a part of it (w x h
// from (u, v)) stretched to dw x dh, the whole picture stretched to dw x
// dh, a plain rectangle.
void mgs_sprite(int slot, f32 x, f32 y, u32 z, int bri, int alpha);
void mgs_sprite_part(int slot, f32 x, f32 y, f32 u, f32 v, f32 w, f32 h, f32 dw, f32 dh, u32 z, int bri, int alpha);
void mgs_sprite_fit(int slot, f32 x, f32 y, f32 dw, f32 dh, u32 z, int bri, int alpha);
void mgs_rect(f32 x, f32 y, f32 w, f32 h, u32 z, u8 r, u8 g, u8 b, u8 a);
// A 3D icon's card: the picture of `slot` on four points given from the
// carousel ring's centre (top left, top right, bottom left, bottom right),
// turned by roty through the icon view (MgSel_IconMatrix) and drawn as
// one textured run of the 3D layer in the sorted layer of `prio`, shaded a
// little toward its bottom.
void mgs_card3d(int slot, const f32 v[4][3], f32 roty, u32 prio, int bri, int alpha);
// The nine-part window of texture 6, w x h centred at (cx, cy).
void ms_win_disp(f32 cx, f32 cy, f32 w, f32 h, u32 z, int alpha);
// The lines of message `id` from (x, y) down, `step` units a line
// (centred when `centre`), at alpha.
void MgSel_WinStrDisp(int id, f32 x, f32 y, f32 step, bool centre, u32 z, int alpha);
// The picture size of a texture slot (0 x 0 when it holds none).
void mgs_tex_size(int slot, f32* w, f32* h);

// Kinds' functions (mg_sel_com.cpp, mg_sel_msel.cpp, mg_sel_gsel.cpp).
s32 MSObj_LabelApper(MgSelObj*);
s32 MSObj_LabelExec(MgSelObj*);
s32 MSObj_LabelDisap(MgSelObj*);
void MSObj_LabelDisp(MgSelObj*);
s32 MSObj_RuleApper(MgSelObj*);
s32 MSObj_RuleDisap(MgSelObj*);
void MSObj_RuleDisp(MgSelObj*);
s32 MSObj_MesExec(MgSelObj*);
void MSObj_MesDisp(MgSelObj*);
void MSObj_ButtonDisp(MgSelObj*);
s32 MSObj_MIconApper(MgSelObj*);
s32 MSObj_MIconExec(MgSelObj*);
s32 MSObj_MIconDisap(MgSelObj*);
void MSObj_MIconDisp(MgSelObj*);
s32 MSObj_GiconApper(MgSelObj*);
s32 MSObj_GiconExec(MgSelObj*);
s32 MSObj_GiconDisap(MgSelObj*);
void MSObj_GiconDisp(MgSelObj*);
s32 MSObj_ArrowApper(MgSelObj*);
s32 MSObj_ArrowExec(MgSelObj*);
s32 MSObj_ArrowDisap(MgSelObj*);
void MSObj_ArrowDisp(MgSelObj*);
s32 MSObj_TitleApper(MgSelObj*);
s32 MSObj_TitleExec(MgSelObj*);
s32 MSObj_TitleDisap(MgSelObj*);
void MSObj_TitleDisp(MgSelObj*);
void MSObj_ZoombuttonDisp(MgSelObj*);
s32 MSObj_WarnExec(MgSelObj*);
s32 MSObj_Disap(MgSelObj*);
void MSObj_WarnDisp(MgSelObj*);

// The select texture numbers of the game titles and icon pictures.
extern const u8 with_mg_tex_id[MG_WITH_GAMES], without_mg_tex_id[MG_WITHOUT_GAMES];
extern const u8 with_fr_tex_id[MG_WITH_GAMES], without_fr_tex_id[MG_WITHOUT_GAMES];
// The message id of the front game's rules.
int mg_sel_rule_id();
// A camera game cannot start: camera mode without a running camera.
bool mg_sel_camera_blocked();

constexpr f32 MGS_PI = 3.141592f;
