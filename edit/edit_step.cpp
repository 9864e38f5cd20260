// Single-row operations on the chart arrays: the arrow toggle with the
// two-panel limit and the triplet quarters, the freeze drag and the freeze
// marks of recording, the freeze clean-up, the removal walks, the
// clean-up after a quantize, the style conversions, the cursor advance and
// the counters.
#include "edit/edit.h"

#include <algorithm> // min, max
#include <bit>       // popcount

namespace {

EditWork& W() { return *edit_get_work(); }

// In this recording mode existing notes win: limit_apply refuses a full row instead of clearing
// it, and the raw writers leave a panel alone that already holds a step or freeze.
bool keep_recording() { return W().recording && W().rec_type == 2; }
bool cues_on() { return !W().recording || W().rec_se; }
u32 side_mask(int side) { return side == 2 ? 0xFFu : 0x0Fu << (4 * side); }
u32 marker(int side) { return side == 2 ? EDIT_MARK_BYTE : EDIT_MARK_NIBBLE; }
bool in_rows(int row) { return row >= 0 && row < EDIT_ROWS; }
// Reads 0 outside the chart, so the neighbour tests at row - 1 and row + 1 need no bounds check of
// their own.
u32 frz(int row) { return in_rows(row) ? edit_freeze_seq[row] : 0; }

void set_bits(u8* a, int row, u32 m, bool on) {
  a[row] = static_cast<u8>(on ? (a[row] | m) : (a[row] & ~m));
}

// Panels in use on a row for the limit on side k, leaving out `bit`.
int panels_in_use(int row, int k, u32 bit) {
  u32 used = edit_step_seq[row] | edit_freeze_seq[row];
  int n = 0;
  if (W().style == 2) n += std::popcount(used & side_mask(1 - k));
  n += std::popcount(used & side_mask(k) & ~bit);
  return n;
}

// The limit: false when keep-mode recording refuses the row; else the row
// (the side, or the whole byte in double) is cleared when full.
bool limit_apply(int row, int panel, bool clear) {
  int k = W().work_side;
  u32 bit = (1u << panel) << (4 * k);
  if (panels_in_use(row, k, bit) < 2) return true;
  if (keep_recording()) return false;
  if (!clear) return true;
  u32 m = W().style == 2 ? 0xFFu : side_mask(k);
  set_bits(edit_step_seq, row, m, false);
  set_bits(edit_freeze_seq, row, m, false);
  return true;
}

// Modes 1 and 2 both lay a freeze, but only 2 puts a step on the drag's top row to make it the
// head. Mode 3 erases both bits. Mode 4 flips the freeze bit and also steps the top row.
void freeze_write_step(int row, u32 b) {
  bool first = W().drag_first != 0;
  switch (W().drag_mode) {
    case 1: set_bits(edit_freeze_seq, row, b, true); set_bits(edit_step_seq, row, b, false); break;
    case 2: set_bits(edit_freeze_seq, row, b, true); set_bits(edit_step_seq, row, b, first); break;
    case 3: set_bits(edit_freeze_seq, row, b, false); set_bits(edit_step_seq, row, b, false); break;
    case 4: edit_freeze_seq[row] = static_cast<u8>(edit_freeze_seq[row] ^ b); set_bits(edit_step_seq, row, b, first); break;
    default: break;
  }
}

void freeze_write_limited(int row, int panel) {
  // Erasing adds no panel, so mode 3 must not let the limit wipe the other panels of a full row.
  if (!limit_apply(row, panel, W().drag_mode != 3)) return;
  freeze_write_step(row, (1u << panel) << (4 * W().work_side));
}

void freeze_mark_raw(int row, int k, int panel) {
  u32 b = (1u << panel) << (4 * k);
  if (keep_recording() && ((edit_step_seq[row] | edit_freeze_seq[row]) & b)) return;
  // The cue depends on the step bit as it was, so it has to come before the writes below.
  if (cues_on()) edit_cue(edit_step_seq[row] & b ? EDIT_CUE_OFF : EDIT_CUE_ON);
  set_bits(edit_freeze_seq, row, b, true);
  set_bits(edit_step_seq, row, b, false);
  edit_count_steps();
}

// Rows q+1..q+3 of a quarter hold nothing on the side.
bool quarter_empty_12ths(int q, int side) {
  for (int r = q + 1; r <= q + 3 && r < EDIT_ROWS; r++)
    if (edit_step_nibble(r, side) != 0) return false;
  return true;
}

// The 12th-mode toggle at quarter q.
int twelfth_toggle(int row, int panel) {
  EditWork& w = W();
  int s = w.style == 2 ? 2 : w.work_side;
  int q = row & ~3;
  // An ordinary quarter turns into a triplet one only when it has no steps or freezes on the side,
  // since the marker overwrites its first row.
  if (edit_triplet_pos(q, s) == 0) {
    if (edit_quarter_note_count(q, s) > 0) return 0;
    for (int r = q; r <= q + 3; r++)
      if (edit_freeze_nibble(r, s) != 0) return 0;
  }
  // Pushed after the refusals, so a rejected toggle leaves no undo entry.
  if (!w.recording) edit_undo_push();
  u32 m = side_mask(s);
  edit_step_seq[q] = static_cast<u8>((edit_step_seq[q] & ~m) | (s == 2 ? 0xFFu : 15u << (4 * s)));
  int sub = std::clamp<int>(w.twelfth_sub, 1, 3);
  // The note goes to a row below the marker: from row 37, q is 36 and sub-position 2 writes row
  // 38. Calling edit_arrow_toggle here would come straight back to this function while 12th mode
  // is on.
  edit_arrow_toggle_limited(q + sub, panel);
  // When the toggle removed the last note, the marker goes too and the quarter is ordinary again.
  if (quarter_empty_12ths(q, s)) set_bits(edit_step_seq, q, m, false);
  edit_count_steps();
  edit_count_freezes();
  return 1;
}

} // namespace

int edit_used_rows() { return std::min<int>(W().measures * 16, EDIT_ROWS); }

u32 edit_step_nibble(int row, int side) {
  if (!in_rows(row)) return 0;
  return side == 2 ? edit_step_seq[row] : (edit_step_seq[row] >> (4 * side)) & 0x0F;
}

u32 edit_freeze_nibble(int row, int side) {
  if (!in_rows(row)) return 0;
  return side == 2 ? edit_freeze_seq[row] : (edit_freeze_seq[row] >> (4 * side)) & 0x0F;
}

// Returns 0 for an ordinary quarter, else the place in the quarter from 1 to 4, where 1 is the
// marker row itself. In a triplet quarter starting at 36, row 38 gives 3.
int edit_triplet_pos(int row, int side) {
  if (!in_rows(row)) return 0;
  return edit_step_nibble(row & ~3, side) == marker(side) ? (row & 3) + 1 : 0;
}

// Counts rows with notes, not panels, so two arrows on one row add one.
int edit_quarter_note_count(int row, int side) {
  if (!in_rows(row)) return 0;
  int q = row & ~3;
  int n = 0;
  for (int r = edit_step_nibble(row, side) == marker(side) ? q + 1 : q; r <= q + 3; r++)
    if (edit_step_nibble(r, side) != 0) n++;
  return n;
}

int edit_arrow_toggle(int row, int panel) {
  EditWork& w = W();
  if (!in_rows(row) || panel < 0 || panel > 3) return 0;
  if (w.twelfth_mode) return twelfth_toggle(row, panel);
  // Outside 12th mode triplet quarters are locked, because a plain toggle could break the marker
  // row.
  if (edit_triplet_pos(row, w.work_side) != 0) return 0;
  if (!w.recording) edit_undo_push();
  edit_arrow_toggle_limited(row, panel);
  edit_count_steps();
  edit_count_freezes();
  return 1;
}

// Takes no undo snapshot and updates no counters; both are left to the caller.
void edit_arrow_toggle_limited(int row, int panel) {
  if (!in_rows(row) || !limit_apply(row, panel, true)) return;
  edit_arrow_toggle_raw(row, W().work_side, panel);
}

void edit_arrow_toggle_raw(int row, int k, int panel) {
  EditWork& w = W();
  u32 b = (1u << panel) << (4 * k);
  u8& st = edit_step_seq[row];
  u8& fr = edit_freeze_seq[row];
  if (keep_recording() && ((st | fr) & b)) return;
  bool cue = cues_on();
  if (cue && !((st | fr) & b)) edit_cue(EDIT_CUE_ON);
  if (cue && (st & b)) edit_cue(EDIT_CUE_OFF);
  if (!(fr & b)) {
    st = static_cast<u8>(st ^ b);
    return;
  }
  // Take a freeze on rows 20 to 23. Toggling row 22 finds no step and a frozen next row, so the
  // whole freeze goes. Row 23 has nothing after it and only loses its own bit. Row 20 has the step
  // and loses both bits, leaving 21 to 23 without a head until edit_freeze_normalize runs.
  bool next = frz(row + 1) & b;
  if (!(st & b) && next) {
    // A body row: the whole freeze goes.
    if (!(w.recording && w.freeze_input)) edit_freeze_remove_at(panel, k, row);
    if (cue) edit_cue(EDIT_CUE_OFF);
    return;
  }
  // The head or the tail: the normalization then moves the head on or
  // shortens the tail.
  fr = static_cast<u8>(fr & ~b);
  if (st & b) {
    st = static_cast<u8>(st & ~b);
    // In this recording mode the rest of the freeze is cut as well, so no headless body remains to
    // become a new freeze.
    if (w.recording && w.rec_type == 1 && !w.freeze_input) edit_freeze_cut_from(panel + 4 * k, row);
  }
  if (!next && cue) edit_cue(EDIT_CUE_OFF);
}

void edit_freeze_cut_from(int bit, int row) {
  if (!in_rows(row) || bit < 0 || bit > 7) return;
  u32 m = 1u << bit;
  set_bits(edit_step_seq, row, m, false);
  set_bits(edit_freeze_seq, row, m, false);
  for (int x = row + 1; x < EDIT_ROWS; x++) {
    // A step bit on a frozen row is the head of another freeze, so the walk stops there and leaves
    // it whole.
    if (!(edit_freeze_seq[x] & m) || (edit_step_seq[x] & m)) break;
    set_bits(edit_freeze_seq, x, m, false);
  }
}

// Expects a body row. The backward walk begins above `row` and does not look at a step on it, so
// from a head it would run into a freeze that ends right above.
void edit_freeze_remove_at(int panel, int side, int row) {
  if (!in_rows(row)) return;
  u32 m = (1u << panel) << (4 * side);
  // Back to the run's head; the walk ends where the run starts.
  for (int x = row - 1; x >= 0 && (edit_freeze_seq[x] & m); x--) {
    set_bits(edit_freeze_seq, x, m, false);
    if (edit_step_seq[x] & m) {
      set_bits(edit_step_seq, x, m, false);
      break;
    }
  }
  set_bits(edit_freeze_seq, row, m, false);
  for (int x = row + 1; x < EDIT_ROWS; x++) {
    if (!(edit_freeze_seq[x] & m) || (edit_step_seq[x] & m)) break;
    set_bits(edit_freeze_seq, x, m, false);
  }
}

void edit_step_clear_player(int side, int row) {
  if (!in_rows(row)) return;
  // In double only panels with a step on the row are cut, and a freeze body passing through stays.
  // For a single side all four panels are cut, so a passing body ends just above this row.
  if (side == 2) {
    u8 st = edit_step_seq[row];
    for (int b = 0; b < 8; b++)
      if (st >> b & 1) edit_freeze_cut_from(b, row);
    return;
  }
  for (int p = 0; p < 4; p++) edit_freeze_cut_from(p + 4 * side, row);
}

void edit_freeze_drag_begin(int panel) {
  EditWork& w = W();
  w.drag_start = w.drag_end = w.cursor;
  w.drag_panel = static_cast<u8>(panel);
  w.drag_active = 1;
  edit_cue(EDIT_CUE_DRAG);
}

void edit_freeze_drag_reset() {
  EditWork& w = W();
  w.drag_start = w.drag_end = w.cursor;
  w.drag_mode = 0;
  w.drag_active = 0;
}

int edit_freeze_drag_apply(int /*row*/, int panel) {
  EditWork& w = W();
  int k = w.work_side;
  u32 m = (1u << panel) << (4 * k);
  int S = std::clamp<int>(w.drag_start, 0, EDIT_ROWS - 1);
  int E = std::clamp<int>(w.drag_end, 0, EDIT_ROWS - 1);
  int lo = std::min(S, E), hi = std::max(S, E);
  auto f = [&](int x) { return (frz(x) & m) != 0; };
  // A triplet quarter before the range's last row cancels the whole drag. On the last row it is
  // merely skipped by the write loop.
  for (int x = lo; x < hi; x++)
    if (edit_triplet_pos(x, k) != 0) {
      edit_freeze_drag_reset();
      return 0;
    }
  bool some = false, all = true;
  for (int x = lo; x < hi; x++) {
    if (f(x)) some = true;
    else all = false;
  }
  int mode = 0;
  // Dragging down from an empty row joins a freeze just below the end (2), erases freezes crossed
  // (3) or starts a new one (4). From a frozen row it extends (1), unless it eats a freeze from
  // its top: with 20 to 27 frozen, dragging 20 to 23 erases those rows and leaves 24 to 27.
  if (S < E) {
    if (!f(S)) mode = f(E + 1) ? 2 : some ? 3 : 4;
    else mode = (f(E + 1) && !f(S - 1) && all) ? 3 : 1;
  } else if (S > E) {
    if (f(S)) mode = 2;
    else mode = f(E + 1) ? 1 : some ? 3 : 4;
  }
  w.drag_mode = static_cast<u8>(mode);
  int written = 0;
  if (mode != 0)
    for (int x = lo; x <= hi; x++) {
      // The head belongs on the lowest row number, whichever way the drag went.
      w.drag_first = x == lo;
      if (w.twelfth_mode || edit_triplet_pos(x, k) != 0) continue;
      freeze_write_limited(x, panel);
      edit_count_steps();
      edit_count_freezes();
      // Counts rows handed to the writer, including one the panel limit refused.
      written++;
    }
  w.drag_mode = 0;
  w.drag_active = 0;
  return written;
}

int edit_freeze_mark(int row, int panel) {
  EditWork& w = W();
  if (!in_rows(row) || w.twelfth_mode || edit_triplet_pos(row, w.work_side) != 0) return 0;
  if (!w.recording) edit_undo_push();
  // The result is 1 even if the limit refuses the row; 0 means a bad row, 12th mode or a triplet
  // quarter.
  if (limit_apply(row, panel, true)) freeze_mark_raw(row, w.work_side, panel);
  return 1;
}

// Restores the freeze form: step and freeze on the head, freeze alone on the body, and a run of
// one row turned into a plain step. If rows 21 to 23 lost their head at 20, row 21 gains a step.
// Two freezes that touch merge, as the second head has a frozen row before it and loses its step.
void edit_freeze_normalize() {
  int n = edit_used_rows();
  for (int b = 0; b < 8; b++) {
    u32 m = 1u << b;
    for (int x = 0; x < n; x++) {
      if (!(edit_freeze_seq[x] & m)) continue;
      bool before = x > 0 && (edit_freeze_seq[x - 1] & m);
      bool after = x + 1 < n && (edit_freeze_seq[x + 1] & m);
      if (!before) {
        edit_step_seq[x] = static_cast<u8>(edit_step_seq[x] | m);
        if (!after) edit_freeze_seq[x] = static_cast<u8>(edit_freeze_seq[x] & ~m);
      } else {
        edit_step_seq[x] = static_cast<u8>(edit_step_seq[x] & ~m);
      }
    }
  }
}

void edit_steps_validate() {
  EditWork& w = W();
  int n = edit_used_rows();
  int sides[2] = {0, 1};
  int side_count = w.style == 2 ? 1 : w.style == 1 ? 2 : 1;
  // Goes from the bottom up so a quarter's later rows are settled before its marker. If row 37
  // held the only notes and is cleared for having three panels, row 36 then finds the quarter
  // empty and drops its marker.
  for (int row = EDIT_ROWS - 1; row >= 0; row--) {
    for (int i = 0; i < side_count; i++) {
      int s = w.style == 2 ? 2 : sides[i];
      u32 v = edit_step_nibble(row, s);
      if (v == 0) continue;
      bool clear;
      // The first measure and the rows past the song's used length may not hold steps.
      if (row < 16 || row >= n) clear = true;
      else if (v == marker(s) && (row & 3) == 0) clear = quarter_empty_12ths(row, s);
      else clear = std::popcount(v) > 2;
      if (clear) set_bits(edit_step_seq, row, side_mask(s), false);
    }
  }
  edit_count_steps();
  edit_count_freezes();
}

// Counts rows, so a two-panel step counts once, and marker rows are left out. Double uses slot 0
// only.
void edit_count_steps() {
  EditWork& w = W();
  int n = edit_used_rows();
  w.step_count[0] = w.step_count[1] = 0;
  for (int r = 0; r < n; r++) {
    if (w.style == 2) {
      if (edit_step_seq[r] != 0 && edit_step_seq[r] != EDIT_MARK_BYTE) w.step_count[0]++;
      continue;
    }
    for (int p = 0; p < 2; p++) {
      u32 v = edit_step_nibble(r, p);
      if (v != 0 && v != EDIT_MARK_NIBBLE) w.step_count[p]++;
    }
  }
}

void edit_count_freezes() {
  EditWork& w = W();
  int n = edit_used_rows();
  w.freeze_count[0] = w.freeze_count[1] = 0;
  for (int r = 0; r < n; r++) {
    int sides = w.style == 2 ? 1 : 2;
    for (int p = 0; p < sides; p++) {
      int s = w.style == 2 ? 2 : p;
      u32 v = edit_step_nibble(r, s);
      // Step and freeze on the same panel mark a head, so a freeze counts once however long it is.
      // The result relies on normalized arrays.
      if (v != 0 && v != marker(s) && (v & edit_freeze_nibble(r, s)) != 0) w.freeze_count[p]++;
    }
  }
}

void edit_conv_to_single() {
  for (int r = 0; r < EDIT_ROWS; r++) {
    edit_step_seq[r] &= 0x0F;
    edit_freeze_seq[r] &= 0x0F;
  }
  // A triplet quarter whose notes were all on the dropped side would keep a bare marker, so it is
  // removed.
  for (int q = 0; q < EDIT_ROWS; q += 4)
    if (edit_step_seq[q] == EDIT_MARK_NIBBLE && quarter_empty_12ths(q, 0)) edit_step_seq[q] = 0;
}

void edit_conv_to_versus() {
  for (int q = 0; q < EDIT_ROWS; q += 4)
    for (int s = 0; s < 2; s++)
      if (edit_step_nibble(q, s) == EDIT_MARK_NIBBLE && quarter_empty_12ths(q, s))
        set_bits(edit_step_seq, q, side_mask(s), false);
}

void edit_conv_to_double() {
  int n = edit_used_rows();
  for (int x = 0; x < n; x++) {
    if ((x & 3) == 0 && (edit_step_nibble(x, 0) == EDIT_MARK_NIBBLE || edit_step_nibble(x, 1) == EDIT_MARK_NIBBLE)) {
      edit_step_seq[x] = EDIT_MARK_BYTE;
      // The widened marker covers both sides, so freezes on either side of this quarter are
      // dropped.
      for (int r = x; r <= x + 3 && r < EDIT_ROWS; r++) edit_freeze_seq[r] = 0;
      continue;
    }
    int count = 0;
    for (int b = 0; b < 8; b++) {
      u32 m = 1u << b;
      if (!((edit_step_seq[x] | edit_freeze_seq[x]) & m)) continue;
      // The two lowest bits in use survive: 0x33 keeps bits 0 and 1 and loses 4 and 5. A dropped
      // head takes its body along, so later rows no longer count it; a dropped body bit is cleared
      // on this row alone.
      if (++count < 3) continue;
      if (edit_step_seq[x] & m) edit_freeze_cut_from(b, x);
      else set_bits(edit_freeze_seq, x, m, false);
    }
  }
}

void edit_conv_single_to_double() {
  for (int r = 0; r < EDIT_ROWS; r++) {
    if ((r & 3) == 0 && (edit_step_nibble(r, 0) == EDIT_MARK_NIBBLE || edit_step_nibble(r, 1) == EDIT_MARK_NIBBLE)) {
      // The marker must span the whole byte, since triplet tests in double compare the full row.
      // The `continue` keeps it from being masked down to one side.
      edit_step_seq[r] = EDIT_MARK_BYTE;
      continue;
    }
    edit_step_seq[r] &= 0x0F;
    edit_freeze_seq[r] &= 0x0F;
  }
}

void edit_style_change(int style) {
  EditWork& w = W();
  // Stored before the recounts at the end, which choose their sides by it.
  w.style = static_cast<u8>(style);
  w.undo_depth = 0;
  edit_area_marks_clear();
  if (style == 0) edit_conv_to_single();
  else if (style == 1) edit_conv_to_versus();
  else edit_conv_to_double();
  edit_count_steps();
  edit_count_freezes();
}

void edit_cursor_advance() {
  EditWork& w = W();
  int n = edit_used_rows();
  if (!w.twelfth_mode) {
    int u = w.unit == 0 ? 4 : w.unit == 1 ? 2 : 1;
    // At the end the cursor stays put. With 160 used rows and a step of 4, row 152 moves to 156,
    // and 156 stays.
    if (w.cursor < n - u) {
      w.cursor = static_cast<s16>(w.cursor + u);
      w.scroll_ofs = static_cast<s16>(u * 8 * w.width);
      w.scroll_frames = 4;
    }
    return;
  }
  // Stops on the last third of the last quarter. The test is for equality, so it relies on the
  // cursor standing on a quarter's first row in 12th mode.
  if (w.cursor == n - 4 && w.twelfth_sub == 3) return;
  w.twelfth_sub++;
  w.scroll_frames = 1;
  if (w.twelfth_sub >= 4) {
    w.twelfth_sub = 1;
    w.cursor = static_cast<s16>(w.cursor + 4);
    // Width 1 gets 6, where the division would truncate to 5; width 2 gives 10.
    w.scroll_ofs = static_cast<s16>(w.width == 1 ? 6 : w.width * 16 / 3);
  }
}
