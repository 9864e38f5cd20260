// The sequence editor's pad words: the step editor's binding (face buttons
// toggle and, held, drag a freeze arrow; Up and Down move the cursor by the
// unit with their own pacing; R1 and the left stick jump a measure; the
// right stick sets the width; L1, L2, R2, Select and Start), and the
// recording run's (the Start hold that stops it, arrows written on the row
// under the song by the cursor unit, freeze arrows held out in freeze-input
// mode, a double chart's two ports taken apart).
#include "edit/edit_seq.h"

#include "core/pad.h"        // PAD_*, pad_trigger, pad_held, pad_analog_get
#include "edit/edit.h"       // the chart operations, edit_song_verm
#include "edit/edit_menu.h"  // edit_freeze_preview_draw
#include "edit/edit_mode.h"  // edit_pad_trig, edit_pad_held, edit_pad_rep

#include <algorithm> // max

s16 edit_updown_count = 0;

namespace {

EditWork& W() { return *edit_get_work(); }

enum : u32 {
  CUE_START = 3,
  CUE_TICK = 93,
  CUE_SIDE = 103,
  CUE_WIDTH = 104,
};
constexpr u64 CURSOR_GREEN = 0xC000;
constexpr int VERM_WALTZ = 428;
constexpr int HOLD_DRAG = 24;
constexpr int UPDOWN_REPEAT = 16;
constexpr int L2_CLEAR = 31;
constexpr int L2_COUNT_MAX = 120;

// Face buttons in the order they are tested, with their panels.
struct FaceKey {
  u32 button;
  int panel;
};
constexpr FaceKey k_face[4] = {{PAD_CROSS, 3}, {PAD_TRIANGLE, 2}, {PAD_SQUARE, 0}, {PAD_CIRCLE, 1}};
// Recording: the two buttons of each panel, in the order they are taken.
constexpr FaceKey k_rec_keys[4] = {
    {PAD_LEFT | PAD_SQUARE, 0}, {PAD_UP | PAD_TRIANGLE, 2}, {PAD_DOWN | PAD_CROSS, 3}, {PAD_RIGHT | PAD_CIRCLE, 1}};

int unit_rows(int unit) { return unit == 0 ? 4 : unit == 1 ? 2 : 1; }
int last_row() { return W().measures * 16; }

void window_a_open() {
  W().menu_slide[0] = 8;
  W().win_close[0] = 0;
}

// The unit move up or down (12th positions in 12th mode); `press` the
// frame of the new press, which sounded its own tick.
void unit_move(int dir, bool press, bool r1) {
  EditWork& w = W();
  if (w.twelfth_mode) {
    bool blocked = dir < 0 ? w.cursor == w.first_step && w.twelfth_sub == 1
                           : w.cursor == last_row() - 4 && w.twelfth_sub == 3;
    if (blocked) return;
    int sub = w.twelfth_sub + dir;
    if (sub < 1) {
      w.twelfth_sub = 3;
      w.cursor = static_cast<s16>(w.cursor - 4);
      w.scroll_ofs = static_cast<s16>(-32 * w.width);
    } else if (sub > 3) {
      w.twelfth_sub = 1;
      w.cursor = static_cast<s16>(w.cursor + 4);
      w.scroll_ofs = static_cast<s16>(w.width == 1 ? 12 : 32 * w.width / 3);
    } else {
      w.twelfth_sub = static_cast<u8>(sub);
    }
    w.scroll_frames = 2;
    if (!press && !r1) edit_cue(CUE_TICK);
    return;
  }
  int u = unit_rows(w.unit);
  if (dir < 0 ? w.cursor < w.first_step + u : w.cursor >= last_row() - u) return;
  w.cursor = static_cast<s16>(w.cursor + dir * u);
  w.scroll_ofs = static_cast<s16>(dir * 8 * u * w.width);
  w.scroll_frames = 4;
  if (!press && w.cursor % 8 == 0) edit_cue(CUE_TICK);
}

// A measure jump (R1 or the left stick); the unit move where it cannot.
void measure_jump(int dir, int scroll, int down_limit, bool press, bool r1) {
  EditWork& w = W();
  bool can = dir < 0 ? w.cursor >= w.first_step + 16 : w.cursor < down_limit;
  if (!can) {
    unit_move(dir, press, r1);
    return;
  }
  w.cursor = static_cast<s16>(w.cursor + dir * edit_measure_rows());
  if (w.twelfth_mode) w.twelfth_sub = 1;
  w.scroll_ofs = static_cast<s16>(dir * scroll * w.width);
  w.scroll_frames = 32;
  edit_cue(CUE_TICK);
}

// Up or Down held: the press moves at once, the hold from its 16th frame.
void cursor_key(int dir, const EditSeqPads& p) {
  u32 key = dir < 0 ? PAD_UP : PAD_DOWN;
  bool r1 = (p.held & PAD_R1) != 0;
  bool press = (p.trig & key) != 0;
  if (press) {
    edit_updown_count = 0;
    if (!r1) edit_cue(CUE_TICK);
  } else if (edit_updown_count < UPDOWN_REPEAT) {
    return;
  }
  if (r1) measure_jump(dir, 128, (W().measures - 2) * 16, press, r1);
  else unit_move(dir, press, r1);
}

void width_narrow() {
  EditWork& w = W();
  u8 was = w.width;
  if (w.width >= 3) w.width = 2;
  else if (w.width == 2) w.width = 1;
  if (w.width != was) edit_cue(CUE_WIDTH);
}

void width_widen() {
  EditWork& w = W();
  u8 was = w.width;
  if (w.width == 1) w.width = 2;
  else if (w.width == 2) w.width = w.twelfth_mode ? 3 : 4;
  if (w.width != was) edit_cue(CUE_WIDTH);
}

bool any_up(const s32 axis[2]) { return axis[0] < 0 || axis[1] < 0; }
bool any_down(const s32 axis[2]) { return axis[0] > 0 || axis[1] > 0; }

// Steps 3 to 6 of a frame; `toggled` the face toggle's result.
void edit_frame(const EditSeqPads& p) {
  EditWork& w = W();
  int toggled = 0;
  const FaceKey* face = nullptr;
  for (const FaceKey& k : k_face)
    if (p.held & k.button) {
      face = &k;
      break;
    }
  if (face != nullptr) {
    w.drag_panel = static_cast<u8>(face->panel);
    if (p.trig & face->button) {
      w.frame_count = 0;
      toggled = edit_arrow_toggle(w.cursor, face->panel);
    }
    w.hold_gate = 1;
    if (w.frame_count == HOLD_DRAG) {
      if (!w.twelfth_mode) {
        w.drag_start = w.drag_end = w.cursor;
        edit_cue(EDIT_CUE_DRAG);
      } else {
        w.frame_count = 0;
      }
    }
    if (w.frame_count > HOLD_DRAG) {
      w.hold_gate = 0;
      w.drag_end = w.cursor;
      edit_freeze_preview_draw(w.cursor, face->panel);
      w.drag_active = 1;
    }
  } else if (w.drag_active) {
    edit_freeze_drag_apply(w.cursor, w.drag_panel);
    edit_cue(EDIT_CUE_ON);
  } else {
    w.hold_gate = 0;
  }

  if (w.scroll_ofs != edit_seq_rest_offset()) return;
  if (toggled && w.auto_advance == 1) edit_cursor_advance();

  if ((p.held & PAD_UP) && !w.hold_gate) return cursor_key(-1, p);
  if ((p.held & PAD_DOWN) && !w.hold_gate) return cursor_key(1, p);
  if (p.trig & PAD_LEFT) {
    if (w.work_side == 1) w.work_side = 0;
    else w.seq_state = EDIT_SEQ_ICONS;
    edit_cue(CUE_SIDE);
    return;
  }
  if (p.trig & PAD_RIGHT) {
    if (w.work_side == 0 && w.style != 0) w.work_side = 1;
    else w.seq_state = EDIT_SEQ_ICONS;
    edit_cue(CUE_SIDE);
    return;
  }
  if ((p.trig & PAD_L1) && w.cursor_colour != CURSOR_GREEN) {
    w.unit = static_cast<u8>((w.unit + 1) % 3);
    if (w.unit == 0) w.cursor = static_cast<s16>(w.cursor & ~3);
    edit_cue(EDIT_CUE_DRAG);
    return;
  }
  if (p.held & PAD_L2) {
    if (p.trig & PAD_L2) edit_updown_count = 0;
    if (edit_updown_count == 0 && !w.twelfth_mode) edit_area_mark();
    if (edit_updown_count >= L2_CLEAR) {
      if (w.area_start != 0) edit_cue(EDIT_CUE_OFF);
      w.area_start = w.area_end = 0;
    }
    return;
  }
  if (p.trig & PAD_R2) {
    w.area_menu_row = w.area_end == 0 ? 1 : 0;
    w.seq_state = EDIT_SEQ_AREA;
    window_a_open();
    edit_cue(EDIT_CUE_SHOW);
    return;
  }
  if (p.trig & PAD_SELECT) {
    w.seq_menu_row = 0;
    w.style_choice = w.style;
    w.seq_state = EDIT_SEQ_MENU;
    window_a_open();
    edit_cue(EDIT_CUE_SHOW);
    return;
  }
  if (p.trig & PAD_START) {
    edit_rec_start();
    return;
  }
  if (any_up(p.left_y)) return measure_jump(-1, 64, (w.measures - 1) * 16, false, false);
  if (any_down(p.left_y)) return measure_jump(1, 64, (w.measures - 1) * 16, false, false);
  if (any_up(p.right_y)) width_narrow();
  else if (any_down(p.right_y)) width_widen();
}

// The freeze-input marks of one panel held at raw row `raw`.
void freeze_hold(int raw, int panel) {
  EditWork& w = W();
  int r = w.unit == 0 ? raw % 4 : w.unit == 1 ? raw % 2 : 0;
  if (!w.fill_made[panel] && r != 0) {
    for (int x = raw - r; x <= (r >= 2 ? raw : raw - r); x++) edit_freeze_mark(x, panel);
    w.fill_made[panel] = 1;
    return;
  }
  edit_freeze_mark(raw, panel);
}

} // namespace

EditSeqPads edit_seq_pads_read() {
  EditSeqPads p{};
  p.trig = edit_pad_trig();
  p.held = edit_pad_held();
  p.rep = edit_pad_rep();
  for (int port = 0; port < 2; port++) {
    p.port_trig[port] = pad_trigger(port);
    p.port_held[port] = pad_held(port);
    p.left_y[port] = pad_analog_get(port, 24);
    p.right_y[port] = pad_analog_get(port, 8);
  }
  return p;
}

int edit_measure_rows() { return edit_song_verm(W().song_slot) == VERM_WALTZ ? 12 : 16; }

int edit_seq_rest_offset() {
  const EditWork& w = W();
  if (!w.twelfth_mode) return 0;
  if (w.twelfth_sub == 2) return -(32 * w.width) / 3;
  if (w.twelfth_sub == 3) return -(64 * w.width) / 3;
  return 0;
}

void edit_seq_input() { edit_seq_input_pads(edit_seq_pads_read()); }

void edit_seq_input_pads(const EditSeqPads& p) {
  EditWork& w = W();
  if (edit_song_verm(w.song_slot) == -1) return;
  if (w.width_anim & 0x0F) return;
  if (w.fade > 0) {
    w.drag_active = w.hold_gate = 0;
    w.frame_count = 0;
    return;
  }
  edit_frame(p);
  int top = (p.held & PAD_L2) ? L2_COUNT_MAX : UPDOWN_REPEAT;
  if (edit_updown_count < top) edit_updown_count++;
}

void edit_rec_start() {
  EditWork& w = W();
  w.recording = 1;
  w.frame_count = 0;
  w.rec_start_step = 0;
  bool notice = false;
  if (w.style == 2 && w.rec_type >= 3) {
    edit_snapshot_fix_double();
    if (w.double_notice) {
      w.double_notice = 0;
      notice = true;
    }
  }
  if (notice) {
    edit_seq_message(15, 4, EDIT_SEQ_REC_START);
    edit_cue(EDIT_CUE_SHOW);
  } else {
    w.seq_state = EDIT_SEQ_REC_START;
    edit_cue(CUE_START);
  }
  edit_rec_begin();
}

void edit_rec_begin() {
  EditWork& w = W();
  w.rec_start_step = 0;
  w.stop_request = 0;
  w.play_pos = w.area_start != 0 ? std::max<s32>(0, w.area_start * 256 - 4096 + w.begin_ofs) : 0;
  w.play_end = w.area_end != 0 ? static_cast<s64>(w.area_end) * 256 : static_cast<s64>(w.measures) * 4096;
  if (w.rec_type == 1 || w.rec_type == 2) edit_undo_push();
  edit_rec_play_setup();
  if (w.rec_type == 3 || w.rec_type == 4) edit_rec_find_start();
  for (u32& c : w.rec_counters) c = 0;
}

int edit_rec_stop_frames() { return W().rec_type == 4 ? 30 : 60; }

int edit_rec_step_at(s32 pos) {
  EditWork& w = W();
  if (pos < 0) return -1;
  int step;
  if (w.twelfth_mode) {
    step = (pos / 256) & ~3;
    w.twelfth_sub = static_cast<u8>(1 + (pos % 1024) / 342);
  } else {
    step = pos / 256 + (pos % 256 >= 128 ? 1 : 0);
    if (!w.freeze_input) {
      if (w.unit == 0) step = step % 4 == 3 ? step + 1 : step - step % 4;
      else if (w.unit == 1 && step % 2 == 1) step++;
    }
  }
  if (step < w.first_step || step >= last_row()) return -1;
  if (w.area_start != 0 && step < w.area_start) return -1;
  if (w.area_end != 0 && step > w.area_end) return -1;
  return step;
}

void edit_rec_input() { edit_rec_input_pads(edit_seq_pads_read()); }

void edit_rec_input_pads(const EditSeqPads& p) {
  EditWork& w = W();
  if (p.held & PAD_START) {
    if (w.frame_count > static_cast<u64>(edit_rec_stop_frames())) {
      w.recording = 0;
      w.stop_request = 1;
    }
    w.frame_count++;
  }
  if (w.rec_type != 1 && w.rec_type != 2) return;
  int step = edit_rec_step_at(w.play_pos);
  if (step < 0) return;
  // A double chart takes each port alone on its own pad side.
  bool split = w.style == 2;
  int ports = split ? 2 : 1;
  u8 side = w.work_side;
  for (int port = 0; port < ports; port++) {
    if (split) w.work_side = static_cast<u8>(port);
    u32 trig = split ? p.port_trig[port] : p.trig;
    u32 held = split ? p.port_held[port] : p.held;
    for (const FaceKey& k : k_rec_keys) {
      if (!w.freeze_input) {
        if (trig & k.button) edit_arrow_toggle(step, k.panel);
        continue;
      }
      if (held & k.button) freeze_hold(step, k.panel);
    }
  }
  w.work_side = side;
  if (w.freeze_input)
    for (const FaceKey& k : k_rec_keys)
      if (!(p.held & k.button) && !(p.port_held[0] & k.button) && !(p.port_held[1] & k.button))
        w.fill_made[k.panel] = 0;
}
