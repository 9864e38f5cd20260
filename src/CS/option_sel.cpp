// The option select (front-end state 6): after a song is chosen each
// playing player sets its play options on a list of rows (a camera row in
// camera games, SPEED, BOOST, APPEAR, TURN, OTHER, SCROLL, FREEZE, STEP, OK)
// with a cursor and values of his own; the screen is left when every
// playing player rests on OK and one confirms. The leave writes the values
// into the players' option words, chart kinds and turn settings.
#include "src/CS/option_sel.h"

#include "core/pad.h"                // pad_trigger
#include "core/sound.h"              // SdRequest
#include "core/sys_w.h"              // s_counter, u_counter
#include "data/minfo.h"              // minfo_get_foot
#include "render/prim.h"             // pobj_*
#include "src/AM/q840/play/game_w.h"
#include "src/CS/fe_flow.h"
#include "src/CS/fe_parts/fe_parts.h"
#include "core/ovl_entry.h"           // the camera games' settings
#include "src/CS/modes.h"            // the course services

#include <cstring> // strcpy, memset

OptionRow option_rows[OPTION_ROWS];
u8 option_step_kinds[OPTION_STEP_MAX];

namespace {

// Twice the multiplier, in the order of the SPEED names: 3 is x1.5 and 16 is x8. The two lists
// must keep the same order, since the row's value indexes both.
constexpr int k_speeds[6] = {2, 3, 4, 6, 10, 16};
// The first four entries pair with OFF, MIRROR, LEFT and RIGHT. The eight from 6 to 13 all stand
// for SHUFFLE, which is a single value on the row.
constexpr int k_turns[12] = {1, 3, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13};
// The decision is marked by setting u_counter to this value; one count above it with no decision
// yet means that the time has run out.
constexpr int DECIDED_CLOCK = 1800;
constexpr u32 SD_VALUE = 11, SD_REFUSE = 23, SD_DOWN = 12, SD_UP = 14;

u8 g_run_mode[2];  // 0 none, 1 running down to OK, 2 running down resetting each row
u8 g_run_count[2];

OptionSelWork& work_of(void* w) { return *static_cast<OptionSelWork*>(w); }

bool playing(int p) {
  u8 s = g_game_w.player[p].mode.style;
  return s != 0 && s != 7;
}
bool editing_order() { return g_game_w.oni_order_step != 0; }
// Editing a course's order is kept apart from nonstop play although both can have mode 2, because
// the order editor offers a song's own charts instead of NORMAL and DIFFICULT.
bool nonstop() { return g_game_w.oni_nonstop_mode == 2 && !editing_order(); }
bool fixed_course() {
  int id = g_game_w.oni_nonstop_course_id;
  return nonstop() && id >= 28 && id <= 30;
}
bool edit_chart() { return g_game_w.player[0].mode.edseq_id != -1 || g_game_w.player[1].mode.edseq_id != -1; }
bool any_double() { return g_game_w.player[0].mode.style == 2 || g_game_w.player[1].mode.style == 2; }

void set_row(int r, const char* label, std::initializer_list<const char*> names) {
  OptionRow& row = option_rows[r];
  // Clearing the row first is what keeps the names terminated, as strncpy copies at most
  // OPTION_NAME - 1 characters. It also drops both players' old values; count is filled in at the
  // end of build_rows.
  row = OptionRow{};
  row.label = label;
  int i = 0;
  for (const char* n : names) std::strncpy(row.names[i++], n, OPTION_NAME - 1);
}

// Appends at the first empty name and stores the kind at the same index, so option_step_kinds[i]
// always belongs to names[i]. A name beyond OPTION_STEP_MAX is dropped.
void add_step(const char* name, u8 kind) {
  OptionRow& row = option_rows[OPT_STEP];
  int i = 0;
  while (i < OPTION_STEP_MAX && row.names[i][0]) i++;
  if (i >= OPTION_STEP_MAX) return;
  std::strncpy(row.names[i], name, OPTION_NAME - 1);
  option_step_kinds[i] = kind;
}

// Builds the rows for the current game mode and song. A row given no names ends with count 0,
// which is how the camera row is hidden and how a song without charts is recognised.
void build_rows() {
  const u8 eye = g_game_w.eyetoy_flag;
  if (eye & 0x02)
    set_row(OPT_CAMERA, "SCREEN", {"Jungle", "Cobweb", "Snow", "The Cosmos", "Bubble", "Ghost", "Random"});
  else if ((eye & 0x01) && !(eye & 0x0A))
    set_row(OPT_CAMERA, "EFFECT", {"OFF", "ON"});
  else
    set_row(OPT_CAMERA, "EYETOY", {});
  set_row(OPT_SPEED, "SPEED", {"x1", "x1.5", "x2", "x3", "x5", "x8"});
  set_row(OPT_BOOST, "BOOST", {"OFF", "ON"});
  set_row(OPT_APPEAR, "APPEAR", {"VISIBLE", "HIDDEN", "SUDDEN", "STEALTH"});
  set_row(OPT_TURN, "TURN", {"OFF", "MIRROR", "LEFT", "RIGHT", "SHUFFLE"});
  set_row(OPT_OTHER, "OTHER", {"OFF", "LITTLE", "DARK"});
  set_row(OPT_SCROLL, "SCROLL", {"STANDARD", "REVERSE"});
  set_row(OPT_FREEZE, "FREEZE", {"OFF", "ON"});
  set_row(OPT_STEP, "STEP", {});
  // set_row clears the names but not this parallel table.
  std::memset(option_step_kinds, 0, sizeof option_step_kinds);
  if (nonstop()) {
    add_step("NORMAL", 1);
    add_step("DIFFICULT", 2);
  } else {
    const music_info* m = g_game_w.mip;
    int col = any_double() ? 1 : 0;
    // While an order is edited with no song chosen there are no foot ratings to look up, so the
    // charts are offered without asking for them.
    bool all = editing_order() && !m;
    struct Chart {
      const char* name;
      u8 kind;
      int difficulty;
    };
    static const Chart k_charts[4] = {{"BEGINNER", 7, 4}, {"LIGHT", 1, 0}, {"STANDARD", 2, 1}, {"HEAVY", 3, 2}};
    for (const Chart& c : k_charts) {
      if (c.kind == 7 && col == 1) continue;
      // A chart with rating 0 is left out, so a chart's position varies: LIGHT is at 1 after
      // BEGINNER but at 0 in double. Code that needs the chart must go through option_step_kinds,
      // not the row's value.
      if (all || minfo_get_foot(m, col, c.difficulty) != 0) add_step(c.name, c.kind);
    }
    // This must stay the last entry: read_values and option_select_update find it as count - 1,
    // because its kind, 7, is also BEGINNER's.
    if (g_game_w.eyetoy_flag & 0x08) add_step("TOUCH&STEP", 7);
  }
  set_row(OPT_OK, "OK", {"EXIT"});
  for (OptionRow& row : option_rows) {
    row.count = 0;
    while (row.count < OPTION_VALUES && row.names[row.count][0]) row.count++;
  }
  // Double play keeps OFF and MIRROR. The other names stay in the row, but the shorter count puts
  // them out of reach.
  if (any_double() && !editing_order()) option_rows[OPT_TURN].count = 2;
}

int index_of(const int* table, int n, int v) {
  for (int i = 0; i < n; i++)
    if (table[i] == v) return i;
  // An unknown value falls back to the first entry, which is x1 for speeds and OFF for turns.
  return 0;
}

// A value read from a player's record (which the memory card may have
// filled) is kept inside its row.
int within(int row, int v) {
  int n = option_rows[row].count;
  return n <= 0 || v < 0 ? 0 : v >= n ? n - 1 : v;
}

// The reverse of option_select_finish: turns the player's stored settings into row values. It
// needs the counts from build_rows, since within would turn each value into 0 on an uncounted row.
void read_values(int p) {
  const play_mode& m = g_game_w.player[p].mode;
  auto set = [&](int row, int value) { option_rows[row].value[p] = within(row, value); };
  if (g_game_w.eyetoy_flag & 0x02)
    set(OPT_CAMERA, MgFrostGetBackType());
  else if (option_rows[OPT_CAMERA].count)
    set(OPT_CAMERA, MgBehindGetEffType());
  set(OPT_SPEED, index_of(k_speeds, 6, m.speed));
  set(OPT_BOOST, m.boost);
  set(OPT_APPEAR, m.hidden);
  // Entries after the fourth all show as SHUFFLE: a stored 9 is index 7 and becomes 4. In double,
  // where the row has two values, within then lowers anything above MIRROR to MIRROR.
  int turn = index_of(k_turns, 12, m.seq_transfer);
  set(OPT_TURN, turn > 4 ? 4 : turn);
  set(OPT_OTHER, m.thinout ? 1 : m.dark ? 2 : 0);
  set(OPT_SCROLL, m.scroll);
  set(OPT_FREEZE, m.freeze);
  // Stays 0, the first chart offered, when the song has no chart of the player's stored kind.
  int step = 0;
  if (nonstop())
    step = g_game_w.oni_nonstop_difficulty != 0 ? 1 : 0;
  else if ((g_game_w.eyetoy_flag & 0x08) && g_game_w.hand_solo_seq_kind == 1)
    step = option_rows[OPT_STEP].count - 1;
  else
    for (int i = 0; i < option_rows[OPT_STEP].count; i++)
      if (option_step_kinds[i] == m.seq_kind) {
        step = i;
        break;
      }
  set(OPT_STEP, step);
}

int top_row() { return option_rows[OPT_CAMERA].count ? OPT_CAMERA : OPT_SPEED; }

int default_of(int row) { return row == OPT_FREEZE ? 1 : 0; }

void reset_row(int p, int row) {
  // The camera, STEP and OK rows have no default to return to, so a resetting run passes over them
  // unchanged.
  if (row < OPT_SPEED || row > OPT_FREEZE) return;
  s32& v = option_rows[row].value[p];
  // The sound is asked for only if the value really changes, so a run over untouched rows makes
  // none.
  if (v != default_of(row)) SdRequest(SD_VALUE);
  v = default_of(row);
  if (editing_order()) option_rows[row].value[p ^ 1] = v;
}

// One value step of player p on his cursor's row.
void step_value(int p, int row, int step) {
  OptionRow& r = option_rows[row];
  int n = r.count;
  if (row == OPT_OK) return;
  if (row == OPT_STEP) {
    int id = g_game_w.oni_nonstop_course_id;
    if ((nonstop() && id >= 28 && id <= 30) || (!nonstop() && g_game_w.player[p].mode.edseq_id != -1) || n <= 0) {
      // A fixed course, an edit chart, or a song without a chart to offer.
      SdRequest(SD_REFUSE);
      return;
    }
    // Adding n first keeps the left side from going negative: from 0 of 5 values a step of -1
    // gives 4. This holds for steps down to -n.
    r.value[p] = (n + r.value[p] + step) % n;
    SdRequest(SD_VALUE);
    // Two players share one chart choice, so the partner's value follows.
    if (editing_order() || playing(p ^ 1)) r.value[p ^ 1] = r.value[p];
    return;
  }
  if (n <= 0) return;
  r.value[p] = (n + r.value[p] + step) % n;
  SdRequest(SD_VALUE);
  // The behind-the-player effect is one setting for both sides, so both columns are kept equal.
  bool behind_effect = row == OPT_CAMERA && !(g_game_w.eyetoy_flag & 0x02);
  if (editing_order() || behind_effect) r.value[p ^ 1] = r.value[p];
}

} // namespace

// Resets the work and rebuilds the rows before reading the players' values, which are clamped to
// the new counts. decide_time -1 means undecided, and flash -1 means no arrow is lit.
void option_select_init(void* p) {
  OptionSelWork& w = work_of(p);
  w = OptionSelWork{};
  g_run_mode[0] = g_run_mode[1] = 0;
  g_run_count[0] = g_run_count[1] = 0;
  g_game_w.nonstop_selopt_flag = 0;
  w.enter_time = static_cast<s32>(g_sys_w.s_counter);
  w.decide_time = -1;
  for (s32& f : w.flash) f = -1;
  build_rows();
  for (int pl = 0; pl < 2; pl++)
    if (playing(pl)) read_values(pl);
  w.cursor[0] = w.cursor[1] = top_row();
}

// Clamps to the row's current count, so a value set before the rows are built ends as 0.
void option_value_set(int p, int row, int value) {
  if (p < 0 || p > 1 || row < 0 || row >= OPTION_ROWS) return;
  option_rows[row].value[p] = within(row, value);
}

// One frame. After entry, t 0 to 20 fades in, 21 to 70 slides the rows in, then the screen rests;
// after the decision, d 0 to 50 fades out and at 71 the charts are stored. Returns 0 while input
// is not yet taken, 1 while choosing, 2 with the clock at DECIDED_CLOCK after a decision, 3 while
// leaving and 4 when done.
int option_select_update(void* p) {
  OptionSelWork& w = work_of(p);
  G_GAME_W_& g = g_game_w;
  pobj_set_kind(0, 15);
  pobj_set_blend(0, -1);
  pobj_set_layer(0, 10);
  int count = 0;
  int t = static_cast<int>(g_sys_w.s_counter) - w.enter_time;
  int d = w.decide_time < 0 ? -1 : static_cast<int>(g_sys_w.s_counter) - w.decide_time;
  if (t == 1 || d == 1) SdRequest(21);
  for (int pl = 0; pl < 2; pl++) {
    if (!playing(pl)) continue;
    // A side that isn't playing doesn't hold the flag back, so one player alone on OK is enough.
    bool on_ok = w.cursor[pl] == OPT_OK && (!playing(pl ^ 1) || w.cursor[pl ^ 1] == OPT_OK);
    if (on_ok)
      g.bar_state |= FE_BAR_ALL_OK;
    else
      g.bar_state &= ~FE_BAR_ALL_OK;
  }
  if (t >= 0 && t <= 20) {
    fe_wipe_draw(0, FE_WIPE_FADE, 0, t, 20);
    count = fe_back_disp(0, count);
  } else if (t <= 70 && t > 20) {
    count = fe_back_disp(0, count);
    count = option_rows_disp(w, 0, count, t - 20, 50, false);
    count = fe_bar_disp(0, count, FE_BAR_OPTION_SELECT, t - 20, 50);
  } else if (d < 0) {
    count = fe_back_disp(0, count);
    count = option_rows_disp(w, 0, count, 70, 70, true);
    count = fe_bar_disp(0, count, FE_BAR_OPTION_SELECT, 1, 1);
  } else if (d <= 50) {
    fe_wipe_draw(1, FE_WIPE_FADE, 0, d, 50);
    count = fe_back_disp(0, count);
    count = option_rows_disp(w, 0, count, d + 50, 50, true);
    count = fe_bar_disp(0, count, FE_BAR_OPTION_SELECT, d + 50, 50);
  } else if (d >= 71) {
    for (int pl = 0; pl < 2; pl++) {
      // A nonstop course takes its difficulty in option_select_finish instead, so the chart kind
      // is left alone here.
      if (!playing(pl) || nonstop()) continue;
      int v = option_rows[OPT_STEP].value[pl];
      bool touch = (g.eyetoy_flag & 0x08) && v == option_rows[OPT_STEP].count - 1;
      if (g.eyetoy_flag & 0x08) g.hand_solo_seq_kind = touch ? 1 : 0;
      // With no chart on offer the player keeps the kind he had.
      if (option_rows[OPT_STEP].count > 0) g.player[pl].mode.seq_kind = touch ? 7 : option_step_kinds[within(OPT_STEP, v)];
    }
    pobj_set_count(0, count);
    pobj_disp(0);
    return 4;
  }
  pobj_set_count(0, count);
  pobj_disp(0);
  if (g_sys_w.u_counter < 10 || t < 71) return 0;
  // Time ran out: this counts as a decision with the values as they stand. The clock is set back
  // by one so that the next test doesn't return 3 and this frame reports 2.
  if (g_sys_w.u_counter == DECIDED_CLOCK + 1 && w.decide_time == -1) {
    g_sys_w.u_counter = DECIDED_CLOCK;
    w.decide_time = static_cast<s32>(g_sys_w.s_counter);
  }
  if (g_sys_w.u_counter >= DECIDED_CLOCK + 1) return 3;
  // 0 means somebody is not on OK, 1 that all are, 2 or more that the screen is being left. It is
  // taken before input, so the press that moves a cursor onto OK can't also confirm.
  int all_ok = 1;
  for (int pl = 0; pl < 2; pl++)
    if (playing(pl) && w.cursor[pl] != OPT_OK) all_ok = 0;
  // A press sets 0 after this frame's drawing, and the count ends at 9, so the arrow is lit for
  // nine drawn frames.
  for (s32& f : w.flash)
    if (f >= 0 && ++f >= 9) f = -1;
  for (int pl = 0; pl < 2 && all_ok < 2; pl++) {
    if (!fe_player_active(pl)) continue;
    // A pad whose side has style 7 works the partner's cursor, so both pads can operate a double
    // player's list.
    int c = g.player[pl].mode.style == 7 ? pl ^ 1 : pl;
    s32& cur = w.cursor[c];
    // A run moves down one row on every fifth frame and ignores the pad until it reaches OK.
    if (g_run_mode[pl]) {
      if (++g_run_count[pl] >= 5) {
        g_run_count[pl] = 0;
        if (cur < OPT_OK) cur++;
        if (g_run_mode[pl] == 2) reset_row(c, cur);
      }
      if (cur == OPT_OK) g_run_mode[pl] = 0;
      continue;
    }
    u32 trig = pad_trigger(pl);
    bool down = false, up = false;
    if (fe_left_trg(pl)) {
      w.flash[2 * pl] = 0;
      step_value(c, cur, -1);
    } else if (fe_right_trg(pl)) {
      w.flash[2 * pl + 1] = 0;
      step_value(c, cur, +1);
    } else if (trig & PAD_START) {
      g_run_mode[pl] = 1;
      g_run_count[pl] = 0;
    } else if (trig & PAD_SELECT) {
      // The run resets rows after moving onto them, so the row it starts from has to be reset
      // here.
      reset_row(c, cur);
      g_run_mode[pl] = 2;
      g_run_count[pl] = 0;
    } else if (trig & PAD_CIRCLE) {
      // Circle moves down and, on OK, confirms. The down button is barred on OK, so holding to the
      // list's end and pressing again can't leave the screen; up is barred at the top in the same
      // way.
      down = true;
    } else if ((trig & PAD_DOWN) && cur != OPT_OK) {
      down = true;
    } else if (trig & PAD_CROSS) {
      up = true;
    } else if ((trig & PAD_UP) && cur != top_row()) {
      up = true;
    }
    if (up) {
      if (cur == top_row()) {
        // Cross on the top row leaves the order editor's option list at once, even though the
        // cursor is not on OK.
        if (editing_order()) all_ok += 2;
      } else {
        cur--;
        SdRequest(SD_UP);
        if (editing_order()) w.cursor[c ^ 1] = cur;
      }
    } else if (down) {
      if (cur == OPT_OK) {
        if (all_ok) all_ok++;
      } else {
        cur++;
        SdRequest(SD_DOWN);
        if (editing_order()) w.cursor[c ^ 1] = cur;
      }
    }
  }
  if (all_ok >= 2) {
    g_sys_w.u_counter = DECIDED_CLOCK;
    w.decide_time = static_cast<s32>(g_sys_w.s_counter);
  }
  return g_sys_w.u_counter == DECIDED_CLOCK && w.decide_time >= 0 ? 2 : 1;
}

// Writes the rows back into the players' records. The chart kind copied to temp_sqk is the one
// option_select_update stores just before returning 4, so this has to run after that.
void option_select_finish(void*) {
  G_GAME_W_& g = g_game_w;
  for (int pl = 0; pl < 2; pl++) {
    if (!playing(pl)) continue;
    play_mode& m = g.player[pl].mode;
    auto v = [&](int row) { return within(row, option_rows[row].value[pl]); };
    if (g.eyetoy_flag & 0x02)
      MgFrostSetBackType(v(OPT_CAMERA));
    else if (option_rows[OPT_CAMERA].count)
      MgBehindSetEffType(v(OPT_CAMERA));
    m.speed = static_cast<u32>(k_speeds[v(OPT_SPEED)]) & 31;
    m.boost = static_cast<u32>(v(OPT_BOOST)) & 3;
    m.hidden = static_cast<u32>(v(OPT_APPEAR)) & 7;
    int turn = v(OPT_TURN);
    // SHUFFLE picks one of the eight kinds 6 to 13 from the frame counter: a counter of 29 gives
    // 29 & 7 = 5, so 11.
    m.seq_transfer = static_cast<u8>(turn == 4 ? 6 + (g_sys_w.s_counter & 7) : k_turns[turn]);
    m.thinout = v(OPT_OTHER) == 1;
    m.dark = v(OPT_OTHER) == 2;
    m.scroll = static_cast<u32>(v(OPT_SCROLL)) & 3;
    m.freeze = static_cast<u32>(v(OPT_FREEZE)) & 1;
    g.temp_sqk[pl] = m.seq_kind;
  }
  auto alone = [&](int p) { return g.player[p].select == 2 || g.player[p].select == 4; };
  // The player whose record counts for both sides: the first with select 2 or 4, otherwise player
  // 0.
  int m = alone(0) ? 0 : alone(1) ? 1 : 0;
  if (g.player[m].mode.style == 2) {
    // Copied after the loop above, so the other side gets the new options too; its style must then
    // be set to 7, or it would count as a second double player.
    g.player[m ^ 1].mode = g.player[m].mode;
    g.player[m ^ 1].mode.style = 7;
  }
  if (nonstop()) {
    // The row's value is the difficulty itself here: 0 is NORMAL and 1 is DIFFICULT.
    g.oni_nonstop_difficulty = static_cast<s8>(within(OPT_STEP, option_rows[OPT_STEP].value[m]));
    onimode_set_course_difficulty(g.oni_nonstop_course_id, g.oni_nonstop_difficulty);
  }
  if (!editing_order()) {
    if (nonstop() || (g.diet_flg > 0 && g.oni_nonstop_mode == 2)) g.nonstop_selopt_flag = 1;
  } else {
    onimode_set_order_mode(g.oni_nonstop_course_id, g.oni_order_stage);
  }
}

void option_value_step(int p, int row, int step) {
  // step_value indexes the rows and players without checking, so the bounds are tested here.
  if (p >= 0 && p <= 1 && row >= 0 && row < OPTION_ROWS) step_value(p, row, step);
}

// An edit chart on either side fixes the row for both panels, which then show EDIT or --- and
// darken the arrows.
bool option_step_fixed() { return fixed_course() || edit_chart(); }
