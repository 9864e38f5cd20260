// The character select's step machine: the entry of the dancers under the
// cursors, their load from the doll pack, the cursors' moves over the grid,
// the join of a waiting player, the decisions, the closing, and the leave
// that writes the chosen dancers into g_game_w.dancer_id.
#include "src/AM/q840/play/chara/chara.h"

#include "core/pad.h"                     // pad_trigger, pad_repeat
#include "core/sound.h"                   // SdRequest
#include "core/sys_w.h"                   // u_counter
#include "data/savedata.h"                // SaveData.HideDoll, HideNewDoll
#include "platform/ee/ee.h"               // ee_addr
#include "src/AM/q840/doll/doll.h"        // ps2dancerInit, ps2dancerEntry ...
#include "src/AM/q840/doll/doll_draw.h"   // ps2dancerSetSelOfs
#include "src/AM/q840/doll/doll_mem.h"    // DANCER_DATA_ADDR, DOLL_PACK_ADDR, doll_icon_row
#include "src/AM/q840/play/game_w.h"      // g_game_w: players, dancer_id, bar_state
#include "render/spr.h"                   // spr_load, spr_get_load_addr
#include "src/CS/fe_parts/fe_parts.h"     // fe_bar_show, FE_BAR_COSTUMES

#include <algorithm> // max
#include <cmath>   // fabsf
#include <cstring> // memset

namespace {

// Dancer ids of the grid by line and column.
const u8 k_face[CHARA_LINES][CHARA_COLUMNS] = {
    {0, 1, 2, 240},     {3, 4, 5, 240},     {6, 7, 8, 240},     {9, 10, 11, 240}, {12, 13, 15, 14},
    {16, 17, 18, 19},   {20, 21, 22, 240},  {23, 24, 25, 240},  {26, 26, 26, 26},
};

// Floor positions (x, z); 7 is out of view.
const f32 k_pos[8][2] = {{0, 70}, {-15, 70}, {15, 70}, {-9.8f, 70}, {9.8f, 70}, {-40, 70}, {40, 70}, {999, 999}};
// Layout per kind (0 versus, 1 player 1 alone, 2 player 2 alone) and slot.
const u8 k_layout[3][3] = {{3, 4, 7}, {3, 6, 7}, {4, 5, 7}};
// The layouts a join places the dancers at: player 1 joined, player 2 joined.
const u8 k_join_layout[2][3] = {{5, 4, 7}, {3, 6, 7}};

constexpr int SPR_ICONS = 49, SPR_TITLE = 50, SPR_SUBTITLE = 51;
// balloon_side and join_side divide by their own literal 30, so a new length here has to be
// carried over to them.
constexpr int NEW_ENTRY_FRAMES = 30;
constexpr int DECIDE_FRAMES = 15;
constexpr int DECIDED_SHOW = 10;
constexpr int END_SHOW = 120;
// The balloon's lambda draws 16 minus the counter as its offset, so this limit must stay equal to
// that 16 for a bounce to end at rest.
constexpr int BOUNCE = 16;
constexpr u32 DOLL_READ_AFTER = 16;

constexpr u32 SE_DECIDE = 3, SE_OPEN = 4, SE_LINE = 102, SE_COLUMN = 121, SE_REFUSE = 225, SE_ENTER = 267,
              SE_CLOSE = 0xF109;

chara_select_work& work_of(void* p) { return *static_cast<chara_select_work*>(p); }

int style_of(int p) { return g_game_w.player[p].mode.style; }
// Style 0 is a side that has not entered and 7 the partner in a double, so neither counts as a
// player with a dancer of its own.
bool plays(int p) { return style_of(p) != 0 && style_of(p) != 7; }

// A set HideDoll bit means the dancer is offered. The no-dancer entry always is, and a gap (240)
// is turned away before it could index the array. Id 19, for example, is word 0, bit 19.
bool offered_id(int id) {
  if (id == CHARA_ID_NONE) return true;
  if (id > CHARA_ID_NONE) return false;
  return (SaveData.HideDoll[id >> 5] >> (id & 31) & 1) != 0;
}

// There is no range check: the cell must be below 36, which chara_slot_real makes sure of by
// asking chara_face first.
u8 offer_of(const chara_select_work& w, int cell) { return w.disp_ok[cell / 4][cell % 4]; }

// The cell of a line at position `pos` among its offered cells, or -1.
int cell_at(const chara_select_work& w, int line, int pos) {
  for (int c = 0; c < CHARA_COLUMNS; c++)
    if (w.disp_ok[line][c] == pos) return line * 4 + c;
  return -1;
}

int offered_in_line(const chara_select_work& w, int line) {
  int n = 0;
  for (int c = 0; c < CHARA_COLUMNS; c++) n += w.disp_ok[line][c] != CHARA_NOT_OFFERED;
  return n;
}

int kind_of(const chara_select_work& w) { return w.cursor_player < 0 ? 0 : w.cursor_player == 0 ? 1 : 2; }

// The pads that steer a slot: its side's, and in double the partner's.
int slot_pads(const chara_select_work& w, int slot, int pads[2]) {
  // A done or decided slot gets no pads, which is what locks its cursor once its side has chosen.
  int flag = w.control_flag[slot];
  if (flag != CSLOT_P1 && flag != CSLOT_P2) return 0;
  int p = flag == CSLOT_P1 ? 0 : 1;
  int n = 0;
  pads[n++] = p;
  if (style_of(p) == 2 && style_of(1 - p) == 7) pads[n++] = 1 - p;
  return n;
}

void bounce(s32* c, int dir) { *c = dir; }

// RIGHT (dir 1) or LEFT (-1): the next line whose first cell is offered.
void move_line(chara_select_work& w, int slot, int dir) {
  int line = w.cursor_id[slot] / 4;
  for (int k = 0; k < CHARA_LINES; k++) {
    line = (line + dir + CHARA_LINES) % CHARA_LINES;
    if (w.disp_ok[line][0] != CHARA_NOT_OFFERED) break;
  }
  int cell = cell_at(w, line, w.before_line[slot]);
  // A line too short for the remembered position lends its last offered cell. Coming from position
  // 3 to a line with three offered cells lands on position 2, while before_line stays 3, so a
  // longer line later gives position 3 back.
  if (cell < 0) cell = cell_at(w, line, offered_in_line(w, line) - 1);
  w.cursor_id[slot] = static_cast<u8>(cell);
  SdRequest(SE_LINE);
  bounce(&w.oc_counter[chara_slot_side(&w, slot)][1], dir);
}

// DOWN (dir 1) or UP (-1): the next offered cell of the line, wrapping.
void move_column(chara_select_work& w, int slot, int dir) {
  int cell = w.cursor_id[slot], line = cell / 4;
  int n = offered_in_line(w, line);
  // The four cells of the last line are all the same entry, so moving among them would change
  // nothing; a line with a single offered cell is refused likewise.
  if (line == CHARA_LINES - 1 || n <= 1 || offer_of(w, cell) == CHARA_NOT_OFFERED) {
    SdRequest(SE_REFUSE);
    return;
  }
  // Positions count offered cells only, so closed costumes are skipped. With n = 3, UP from
  // position 0 gives (0 - 1 + 3) % 3 = 2.
  int pos = (offer_of(w, cell) + dir + n) % n;
  w.cursor_id[slot] = static_cast<u8>(cell_at(w, line, pos));
  w.before_line[slot] = static_cast<u8>(pos);
  SdRequest(SE_COLUMN);
  bounce(&w.oc_counter[chara_slot_side(&w, slot)][0], dir);
}

bool all_settled(const chara_select_work& w) {
  for (int s = 0; s < 3; s++)
    if (w.control_flag[s] != CSLOT_DONE && w.control_flag[s] != CSLOT_DECIDED) return false;
  return true;
}

// Step 17: the selection.
void select_frame(chara_select_work& w) {
  // A join takes the whole frame: the return keeps the same START from also reaching the
  // end-of-selection test below, where the new player would already count as playing.
  for (int p = 0; p < 2; p++)
    if (style_of(p) == 0 && w.new_entry_player == p && (pad_trigger(p) & PAD_START)) {
      set_new_entry_in_csel(&w);
      SdRequest(SE_DECIDE);
      return;
    }
  // Input is held while the newcomer's dancer and balloon come in. Only when the count passes 30
  // are both fields cleared, which also withdraws the invitation for good.
  if (w.new_entry_ct >= 0) {
    if (++w.new_entry_ct > NEW_ENTRY_FRAMES) w.new_entry_ct = w.new_entry_player = -1;
    return;
  }
  bool decided = false, circled[2] = {false, false};
  for (int s = 0; s < w.number; s++) {
    int pads[2];
    int n = slot_pads(w, s, pads);
    u32 rep = 0, trg = 0;
    for (int i = 0; i < n; i++) rep |= pad_repeat(pads[i]), trg |= pad_trigger(pads[i]);
    // One move a frame, with the vertical directions first. It comes before the CIRCLE test, so
    // pressing both decides the cell just moved to.
    if (rep & PAD_UP) move_column(w, s, -1);
    else if (rep & PAD_DOWN) move_column(w, s, 1);
    else if (rep & PAD_LEFT) move_line(w, s, -1);
    else if (rep & PAD_RIGHT) move_line(w, s, 1);
    int side = n ? pads[0] : 0;
    if (n && (trg & PAD_CIRCLE) && !circled[side]) {
      circled[side] = true;
      int cell = w.cursor_id[s], id = chara_face(cell);
      if (id == CHARA_ID_NONE) {
        // No dancer means nothing to show, so the slot is done at once. A real dancer passes
        // through CSLOT_DECIDED, which CharaHukidasiDisp turns into CSLOT_DONE after 10 frames;
        // all_settled accepts either.
        w.control_flag[s] = CSLOT_DONE;
      } else if (offer_of(w, cell) != CHARA_NOT_OFFERED) {
        w.control_flag[s] = CSLOT_DECIDED;
        w.cursor_diff[s] = 0;
      } else {
        continue;
      }
      decided = true;
      w.shrink[s] = 0;
      SdRequest(SE_DECIDE);
      bool is_double = style_of(0) == 2 || style_of(1) == 2;
      if (!is_double && w.new_entry_ct < 0 && w.decide_ct[0] < 0 && w.decide_ct[1] < 0) w.decide_ct[side] = 0;
    }
  }
  bool start = false;
  for (int p = 0; p < 2; p++) start = start || (plays(p) && (pad_trigger(p) & PAD_START));
  // START from a playing side ends the selection for both: slots not yet done give up their
  // dancer, and slots already done keep theirs.
  if (start) {
    for (int s = 0; s < 3; s++)
      if (w.control_flag[s] != CSLOT_DONE) {
        w.control_flag[s] = CSLOT_DONE;
        w.cursor_id[s] = CHARA_CELL_EMPTY;
      }
    w.step = 18;
    SdRequest(SE_DECIDE);
    return;
  }
  if (decided && all_settled(w)) {
    w.step = 18;
    return;
  }
  // With player 1 absent, slot 1 follows slot 0. If player 1 then joins, set_new_entry_in_csel
  // makes that copy player 2's own slot.
  if (!plays(0)) w.cursor_id[1] = w.cursor_id[0];
}

void end_selection(chara_select_work& w) {
  // Slot 1 only mirrored player 2's choice while player 1 stood out.
  if (!plays(0)) w.cursor_id[1] = CHARA_CELL_EMPTY;
  w.rand_call_flag = 0;
  SdRequest(SE_CLOSE);
  int n = 0;
  for (int s = 0; s < 3; s++) n += chara_slot_real(&w, s);
  w.end_num = static_cast<s8>(n);
  for (int o : {COBJ_TITLE, COBJ_BALLOON, COBJ_PLATE, COBJ_BAR}) w.obj_status[o] = COBJ_CLOSE_REQ;
  // With no dancer to show, the fade starts together with the panels' closing; otherwise step 19
  // leaves the dancers standing for END_SHOW frames first.
  if (n == 0) {
    w.obj_status[COBJ_FADE] = COBJ_CLOSE_REQ;
    w.step = 20;
  } else {
    w.step = 19;
  }
}

// The frame's counters after the step, and the guide bar's costume hint.
void after_step(chara_select_work& w) {
  // A move sets the counter to 1 or -1, and this runs before the drawing, so the first offset
  // drawn is 16 - 2 = 14. It shrinks by one a frame to 0, then the counter returns to 0 and is
  // idle.
  for (auto& side : w.oc_counter)
    for (s32& c : side) {
      if (c > 0) c = c + 1 > BOUNCE ? 0 : c + 1;
      else if (c < 0) c = c - 1 < -BOUNCE ? 0 : c - 1;
    }
  for (s32& d : w.decide_ct)
    if (d >= 0 && d < DECIDE_FRAMES) d++;
  // Counts the first two slots whose line has an offered dancer in its first three columns, so the
  // result is 0 to 2. The no-dancer line adds nothing.
  int hints = 0;
  for (int s = 0; s < 2; s++) {
    int line = w.cursor_id[s] / 4;
    bool real = false;
    for (int c = 0; c < 3; c++) real = real || (k_face[line][c] < CHARA_ID_NONE && w.disp_ok[line][c] != CHARA_NOT_OFFERED);
    hints += real;
  }
  if (hints) g_game_w.bar_state |= FE_BAR_COSTUMES;
  else g_game_w.bar_state &= ~FE_BAR_COSTUMES;
  g_game_w.is_new_clothes = static_cast<u8>(hints);
}

} // namespace

int chara_face(int cell) { return cell >= 0 && cell < CHARA_LINES * CHARA_COLUMNS ? k_face[cell / 4][cell % 4] : CHARA_ID_GAP; }

int get_dancer_tex_line_num(int id) { return doll_icon_row(id); }
int get_clothes_texNo_from_top(int id) { return doll_icon_column(id); }

int chara_slot_side(const chara_select_work* w, int slot) {
  if (w->cursor_player < 0) return slot == 1 ? 1 : 0;
  return w->cursor_player;
}

// An empty, gap or out-of-range cell fails the id test, so offer_of is never asked about a cell
// outside the grid.
bool chara_slot_real(const chara_select_work* w, int slot) {
  int cell = w->cursor_id[slot];
  return chara_face(cell) < CHARA_ID_NONE && offer_of(*w, cell) != CHARA_NOT_OFFERED;
}

void chara_select_init(void* p) {
  chara_select_work& w = work_of(p);
  // Zero already means step 0, hidden objects and done slots. The fields where 0 is a live value,
  // such as the join and decision counters, are set to -1 further down.
  std::memset(&w, 0, sizeof w);
  for (u8& c : w.cursor_id) c = CHARA_CELL_EMPTY;
  w.obj_status[COBJ_FADE] = COBJ_OPEN_REQ;
  if (style_of(0) == 5) {
    w.control_flag[0] = CSLOT_P1, w.control_flag[1] = CSLOT_P2;
    w.cursor_id[0] = 0, w.cursor_id[1] = 16;
    w.cursor_player = -1;
    w.number = 2;
  } else {
    bool p2 = style_of(0) == 0 || style_of(0) == 7;
    w.control_flag[0] = p2 ? CSLOT_P2 : CSLOT_P1;
    w.cursor_id[0] = p2 ? 16 : 0;
    w.cursor_player = static_cast<s8>(plays(0) ? 0 : 1);
    w.number = 1;
  }
  for (int s = 0; s < 3; s++) w.before_line[s] = w.cursor_id[s] & 3;
  // disp_ok holds a running position, not a flag. If only the second cell of a line is closed, its
  // four values are 0, 255, 1, 2, which is what cell_at and move_column rely on.
  for (int l = 0; l < CHARA_LINES; l++) {
    u8 pos = 0;
    for (int c = 0; c < CHARA_COLUMNS; c++) w.disp_ok[l][c] = offered_id(k_face[l][c]) ? pos++ : CHARA_NOT_OFFERED;
  }
  w.new_entry_ct = -1;
  bool is_double = style_of(0) == 2 || style_of(1) == 2;
  // A join is possible only when exactly one side plays and nobody plays double, since a double
  // already takes both pads.
  w.new_entry_player = plays(0) != plays(1) && !is_double ? (plays(0) ? 1 : 0) : -1;
  w.decide_ct[0] = w.decide_ct[1] = -1;
  for (s8& s : w.shrink) s = -1;
  // The icons and the titles are this screen's own pictures; the dancers'
  // data follows them and the front end's pictures.
  for (int id : {SPR_ICONS, SPR_TITLE, SPR_SUBTITLE}) spr_load(id);
  // Taking the higher of the two addresses keeps the dancers from overwriting either set of
  // pictures, so the pictures above must be loaded first.
  w.loadaddr = ps2dancerInit(std::max(ee_addr(g_game_w.last_data_addr), spr_get_load_addr()), 4);
  ps2dancerPdataLoadInit(DOLL_PACK_ADDR);
}

// Returns 0 while the screen runs and 4 once it may be left. Requests made by a step are seen by
// the display objects in the same call, because they are drawn after it; the final call draws
// nothing.
int chara_select_step(void* p) {
  chara_select_work& w = work_of(p);
  switch (w.step) {
    case 0:
      ps2dancerResetEntry();
      for (int s = 0; s < 3; s++) {
        int cell = w.cursor_id[s], id = chara_face(cell);
        if (id == CHARA_ID_NONE) {
          ps2dancerEntry(s, 0);
          ps2dancerSetSelOfs(s, 999, 999, 999);
        } else {
          // A cell the grid does not offer is loaded as a random pick and never shown.
          ps2dancerEntry(s, offer_of(w, cell) == CHARA_NOT_OFFERED ? CHARA_RANDOM : id);
        }
      }
      // The character packs are read after the dancer data block.
      ps2dancerLoadInit(w.loadaddr + DOLL_READ_AFTER);
      w.step = 1;
      break;
    case 1:
      // Both loads are polled once a frame. The fade stays black while the step is below 15, so
      // the wait is not seen.
      if (!w.pdata_done) {
        w.pdata_done = static_cast<s8>(ps2dancerPdataLoadStep());
        break;
      }
      if (!ps2dancerLoadStep()) break;
      ps2dancerSetup();
      ps2dancerCameraInit(0.0f, -100.0f, 0.7f);
      CharaDollSetPosition(&w, 1);
      w.doll_p_counter = 0;
      w.obj_status[COBJ_DOLL] = COBJ_OPEN_REQ;
      SdRequest(SE_ENTER);
      w.step = 15;
      break;
    case 15:
      if (w.obj_status[COBJ_FADE] != COBJ_OPEN) break;
      for (int o : {COBJ_PLATE, COBJ_BALLOON, COBJ_TITLE, COBJ_BAR}) w.obj_status[o] = COBJ_OPEN_REQ;
      SdRequest(SE_OPEN);
      w.step = 16;
      break;
    case 16:
      if (w.obj_status[COBJ_BALLOON] == COBJ_OPEN) w.step = 17;
      break;
    case 17:
      select_frame(w);
      // Step 18 lasts no frame of its own: end_selection replaces it with 19 or 20 in this same
      // call.
      if (w.step == 18) end_selection(w);
      break;
    case 19:
      if (++w.timer >= END_SHOW) {
        w.obj_status[COBJ_FADE] = COBJ_CLOSE_REQ;
        w.step = 20;
      }
      break;
    case 20:
      // CharaDollDisp drops the dancers at once on a close request, so it is sent only when the
      // screen is fully black.
      if (w.obj_status[COBJ_FADE] == COBJ_CLOSED) {
        w.obj_status[COBJ_DOLL] = COBJ_CLOSE_REQ;
        w.step = 21;
      }
      break;
    case 21:
      // The plates need 60 frames to close and the fade 36. When both started together, as with no
      // dancer chosen, the plates finish last and must be waited for.
      if (w.obj_status[COBJ_DOLL] == COBJ_CLOSED && w.obj_status[COBJ_PLATE] == COBJ_CLOSED) return 4;
      break;
    default: break;
  }
  after_step(w);
  CharaFadeInOutDisp(&w);
  CharaTitleDisp(&w);
  CharaTopBarDisp(&w);
  CharaBackDisp(&w);
  CharaHukidasiDisp(&w);
  CharaNamePlateDisp(&w);
  CharaDollDisp(&w);
  return 0;
}

void chara_select_finish(void* p) {
  chara_select_work& w = work_of(p);
  ps2dancerInit(DANCER_DATA_ADDR, 0);
  for (int s = 0; s < 3; s++)
    g_game_w.dancer_id[s] = static_cast<u8>(w.end_num > 0 && chara_slot_real(&w, s) ? chara_face(w.cursor_id[s]) : CHARA_ID_NONE);
  for (int s = 0; s < 3; s++) {
    int id = g_game_w.dancer_id[s];
    // A chosen dancer is no longer new: clearing its bit removes the mark that balloon_side draws
    // on its icon.
    if (id < CHARA_ID_NONE) SaveData.HideNewDoll[id >> 5] &= ~(1u << (id & 31));
    ps2dancerEntry(s, id);
  }
  fe_bar_show();
  SdRequest(SE_CLOSE);
  w.rand_call_flag = 0;
}

void set_new_entry_in_csel(chara_select_work* w) {
  if (style_of(0) == 5 || style_of(1) == 5) return;
  bool p1_joins = !plays(0);
  // In versus the slot number equals the side, so player 2's cursor must move from slot 0 to slot
  // 1 before slot 0 is reset for player 1.
  if (p1_joins) {
    w->cursor_id[1] = w->cursor_id[0];
    w->before_line[1] = w->before_line[0];
    w->cursor_id[0] = 0;
    w->before_line[0] = 0;
    CharaDollSetPosition(w, 2);
  } else {
    w->cursor_id[1] = 16;
    w->before_line[1] = 0;
    CharaDollSetPosition(w, 3);
  }
  w->control_flag[0] = CSLOT_P1, w->control_flag[1] = CSLOT_P2, w->control_flag[2] = CSLOT_DONE;
  w->cursor_player = -1;
  w->number = 2;
  // Starts the hold in select_frame. new_entry_player stays set until that ends, since the drawing
  // needs to know which side is coming in.
  w->new_entry_ct = 0;
  G_GAME_W_& g = g_game_w;
  if (g.style == 1 || g.style == 10) {
    g.style = 5;
    int main = p1_joins ? 1 : 0;
    g.player[main].mode.style = 5;
    g.player[1 - main].mode.style = 5;
    if (g.player[1 - main].select != 3) g.player[1 - main].select = 5;
  }
}

// Mode 1 places the dancers at once, and 2 and 3 put them at the start of a join by player 1 or 2.
// Mode 0, called each frame, eases them towards the current layout.
void CharaDollSetPosition(chara_select_work* w, int mode) {
  if (mode >= 1) {
    const u8* lay = mode == 1 ? k_layout[kind_of(*w)] : k_join_layout[mode - 2];
    for (int s = 0; s < 3; s++) w->doll_cx[s] = k_pos[lay[s]][0], w->doll_cz[s] = k_pos[lay[s]][1];
    return;
  }
  const u8* lay = k_layout[kind_of(*w)];
  for (int s = 0; s < 3; s++) {
    f32 tx = k_pos[lay[s]][0], tz = k_pos[lay[s]][1];
    // Once the selection is over the dancers shift from z 70 to 60; a slot parked out of view
    // stays where it is.
    if (w->step >= 19 && lay[s] != 7) tz -= 10;
    // A quarter of the remaining x distance, at least 0.05, serves both axes. From -40 to -9.8 the
    // first step is 30.2 / 4 = 7.55. With x at rest, z moves only 0.05 a frame.
    f32 step = std::fabs(tx - w->doll_cx[s]) / 4;
    if (step < 0.05f) step = 0.05f;
    auto ease = [step](f32& v, f32 t) {
      // Landing exactly when within one step prevents overshooting and swinging round the target.
      if (std::fabs(t - v) <= step) v = t;
      else v += t > v ? step : -step;
    };
    ease(w->doll_cx[s], tx);
    ease(w->doll_cz[s], tz);
  }
}
