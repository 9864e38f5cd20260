// The mini-game select screen: it loads its pictures and texts, starts the
// camera, lets the player confirm a mode (with or without the camera) and
// pick a game from a turning carousel of 3D icons, shows each game's rules,
// runs the chosen game through the dispatcher's rows, saves to the card and
// comes back to the carousel. Ten screen objects, one of each kind, draw it
// (mg_sel_obj.h).
#pragma once

#include "platform/types.h"

// The object kinds, indexes of _MG_SELECT_W.obj.
enum {
  MSOBJ_LABEL,
  MSOBJ_RULE,
  MSOBJ_MES,
  MSOBJ_BUTTON,
  MSOBJ_MICON,
  MSOBJ_GICON,
  MSOBJ_ARROW,
  MSOBJ_TITLE,
  MSOBJ_ZOOMBUTTON,
  MSOBJ_WARN,
  MSOBJ_KINDS,
};
// An object's step.
enum { MSOBJ_OFF, MSOBJ_APPEAR, MSOBJ_SHOWN, MSOBJ_DISAPPEAR };

// The screen's steps.
enum {
  MGSEL_LOAD,
  MGSEL_CAMERA,
  MGSEL_FADE_IN,
  MGSEL_MODE,
  MGSEL_GAME,
  MGSEL_LEAVE,
  MGSEL_HAND_OVER,
  MGSEL_PLAY,
  MGSEL_CARD_SAVE,
  MGSEL_WARN,
};

// flag bits
enum : u16 {
  MGSEL_F_ZOOM = 0x01,       // the front icon is zoomed
  MGSEL_F_MODE = 0x02,       // a mode was confirmed (game select)
  MGSEL_F_WARN = 0x04,       // the warning is shown
  MGSEL_F_LEAVING = 0x08,    // leaving
  MGSEL_F_NO_CAMERA = 0x10,  // leaving without a working camera
};

struct MgSelObj {
  u8 ini_f; // 0 until the phase's first frame has run
  u8 step;  // MSOBJ_OFF .. MSOBJ_DISAPPEAR
  u8 alpha;
  u8 bri;
  f32 timer;
  f32 fw;
  s32 iw; // a kind-specific mode
};

struct MgSelMIconOne {
  f32 pos[4];
  f32 v;
  f32 timer;
  u8 step;
};
struct MgSelMIcon {
  MgSelMIconOne one[2];
  f32 phase;
  u8 bri;
  u8 flag; // bit 0 in place, 1 a mode confirmed, 2 the bounce ended
};

struct MgSelGIconOne {
  f32 roty, r, v, timer;
  u8 step, alpha, stat, no;
};
struct MgSelGIcon {
  MgSelGIconOne one[5];
  f32 r;
  f32 drot;
  u8 g_icon_suu;
  u8 rot_dir;
  u8 flag; // bit 0 landed, 1 zoom finished, 2 zooming
};

struct MgSelTitle {
  u8 bri, alpha, step;
  f32 timer;
};

struct MgSelArrow {
  f32 timer, dx;
  u8 alpha, bri, step, flag;
};

struct MgSelMes {
  u8 id, old_id, step, flag;
  f32 timer, otimer;
};

struct _MG_SELECT_W {
  f32 wsm[4][4]; // view matrix of the game icons
  u8 step;
  u8 step_s;
  u8 tmp_no; // the front game in the current list
  u8 rule_alpha;
  u8 from; // 1 when coming back from a game
  u8 mode; // 1 camera games, 0 games without the camera
  u8 with, without;
  f32 timer;
  u16 flag;
  u8 eye_step, eye_flag;
  MgSelObj obj[MSOBJ_KINDS];
  MgSelMIcon micon;
  MgSelGIcon gicon;
  MgSelTitle title;
  MgSelArrow arrow[2];
  MgSelMes mes_w;
  const u8* str_ad; // the text block of the loaded select data
};
extern _MG_SELECT_W* mg_sel_wp;

// The game lists (rows of mgm_func) and the message ids.
constexpr int MG_WITH_GAMES = 5, MG_WITHOUT_GAMES = 4;
extern const s32 with_mg_no[MG_WITH_GAMES];
extern const s32 without_mg_no[MG_WITHOUT_GAMES];
extern const u8 mode_str_id[2];
extern const u8 with_str_id[MG_WITH_GAMES];
extern const u8 without_str_id[MG_WITHOUT_GAMES];

// mg_select.cpp: the screen.
void SetPreRead_MgSel();
void MgSelectInit();
s32 MgSelectMain(); // 1 when the player leaves the mode
void MgSelectEnd();
// Runs the chosen row: init, main until it answers non-zero, end; 1 when
// it has run (or the list has no such game).
s32 mg_sel_minigame(_MG_SELECT_W* w);
// The same over another table of MGM_ROWS rows.
struct MgmFunc;
s32 mg_sel_minigame_rows(_MG_SELECT_W* w, const MgmFunc* rows);
s32 MgSel_IsEyeToyOk();
s32 MgSel_PadTrg(u32 mask);
s32 MgSel_PadPush(u32 mask);
void MgSel_SetStartPid(u32 mask);
f32 MgSel_AngleNormal(f32 a);
// The camera status the screen reads (EyeRegGetSystemStatus; tests set
// their own).
extern s32 (*mg_sel_eye_status)();
// The row of the front game, or -1.
s32 mg_sel_row(const _MG_SELECT_W* w);

// mg_sel_gsel.cpp: the carousel.
void MgSel_GameSelectSet();
void gsel_icon_init();
void gsel_icon_rot_set(int dir);
void gsel_icon_rot_end();
// The icon view matrix: world to GS screen for a camera 360 units in front
// of the carousel's front with a screen distance of 360 (one unit a pixel
// at the front).
void MgSel_GselMatSet();
// An icon's matrix: a point given from the ring's centre, turned about the
// vertical axis by roty, then through wsm (GS coordinates before the
// division by the distance).
void MgSel_IconMatrix(f32 roty, f32 m[4][4]);
// Rotates v about the vertical axis by roty, transforms it by wsm and
// projects it: screen x, y (0 the centre) and the GS depth (larger nearer).
void MgSel_RotTransPersF(const f32 v[4], f32 roty, f32 out[3]);
int mg_sel_next(int i);
int mg_sel_prev(int i);

// mg_sel_msel.cpp: the mode icons.
void MgSel_msel_icon_init();

// mg_sel_com.cpp: the message cycle and the arrows.
void MgSel_MesIdSet(int game, int mode);
void MgSel_ArrowStepSet(int dir, int step);
