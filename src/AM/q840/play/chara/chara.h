// The character select (front-end state 1): each playing side picks the
// dancer behind its steps from a grid of dancer lines, one line a dancer
// and its costumes across it, while the chosen dancers stand live in the
// middle of the screen; a side that has not entered may join by START.
// Its work record lives in the front end's scene work area; leaving writes
// g_game_w.dancer_id.
//
// Needs: the dancers (loading from the doll pack, changes, the display
// step), the front-end helpers (wipe, guide bar), the pads, the save
// data's unlock bits. The step machine and the lookups: chara_sel.cpp; the
// seven display objects: chara_disp.cpp.
#pragma once

#include "platform/types.h"

constexpr int CHARA_LINES = 9;
constexpr int CHARA_COLUMNS = 4;
constexpr int CHARA_CELL_EMPTY = 32;   // the first cell of the no-dancer line
constexpr int CHARA_ID_NONE = 26;      // the no-dancer line's entry
constexpr int CHARA_ID_GAP = 240;      // a cell that holds nothing
constexpr u8 CHARA_NOT_OFFERED = 255;  // disp_ok of a cell the grid does not offer
constexpr int CHARA_OBJS = 7;

// Display object states.
enum {
  COBJ_HIDDEN = 0,
  COBJ_OPENING = 1,
  COBJ_OPEN = 2,
  COBJ_CLOSING = 3,
  COBJ_CLOSED = 4,
  COBJ_OPEN_REQ = 5,
  COBJ_CLOSE_REQ = 6,
};
// Display objects, drawn in this order.
enum { COBJ_FADE, COBJ_TITLE, COBJ_BAR, COBJ_BACK, COBJ_BALLOON, COBJ_PLATE, COBJ_DOLL };
// control_flag of a slot.
enum { CSLOT_DONE = 0, CSLOT_P1 = 2, CSLOT_P2 = 3, CSLOT_DECIDED = 4 };

struct chara_select_work {
  u32 loadaddr;              // the dancer data area
  f32 plate_x[3];            // unused
  f32 doll_cx[3], doll_cz[3]; // the dancers' floor positions per slot
  s32 doll_p_counter;        // the dancers' motion clock, +40 a frame
  s32 doll_rand_disp_counter;
  s32 obj_counter[CHARA_OBJS];
  s32 hn;
  s32 oc_counter[2][2];      // per side: [0] column-move, [1] line-move bounce
  s32 decide_ct[2];          // per side: -1, or frames since it decided (to 15)
  s32 timer;                 // frames since the selection ended (to 120)
  s32 cursor_diff[3];        // per slot: frames since its dancer was decided (to 10)
  s32 new_entry_player;      // the side that may still join, -1 none
  s32 new_entry_ct;          // -1, or frames since a player joined (to 30)
  u8 obj_status[CHARA_OBJS];
  u8 control_flag[3];
  u8 cursor_id[3];           // grid cell line * 4 + column
  u8 before_line[3];         // position within the line kept over line changes
  u8 disp_ok[CHARA_LINES][CHARA_COLUMNS];
  s8 cursor_player;          // the side of slot 0 when one side plays, -1 in versus
  s8 number;                 // slots in use
  s8 end_num;                // real dancers chosen
  s8 step;
  s8 rand_call_flag;
  s8 pdata_done;             // the doll pack is read and checked
  s8 shrink[3];              // per slot: frames the balloon has been shrinking, -1 not
};

// chara_sel.cpp
void chara_select_init(void* work);
int chara_select_step(void* work);
void chara_select_finish(void* work);
void set_new_entry_in_csel(chara_select_work* w);
void CharaDollSetPosition(chara_select_work* w, int mode);
// The grid's dancer id of a cell (CHARA_ID_GAP outside the grid).
int chara_face(int cell);
// The costume sheet's line and column of a dancer id; -1 for 26 and 240.
int get_dancer_tex_line_num(int id);
int get_clothes_texNo_from_top(int id);
// The side (0 or 1) a slot belongs to.
int chara_slot_side(const chara_select_work* w, int slot);
// A slot's cell holds a dancer the grid offers (not the no-dancer line).
bool chara_slot_real(const chara_select_work* w, int slot);

// chara_disp.cpp: the seven display objects.
void CharaFadeInOutDisp(chara_select_work* w);
void CharaTitleDisp(chara_select_work* w);
void CharaTopBarDisp(chara_select_work* w);
void CharaBackDisp(chara_select_work* w);
void CharaHukidasiDisp(chara_select_work* w);
void CharaNamePlateDisp(chara_select_work* w);
void CharaDollDisp(chara_select_work* w);
