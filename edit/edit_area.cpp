// The area marks and what the area menu does with them: copy, paste, cut
// and delete with the clipboard, the mirror tables, the animated quantize
// with its move records and the three-level undo stack.
#include "edit/edit.h"

#include <algorithm> // min, max, clamp
#include <bit>       // popcount
#include <cstring>   // memcpy, memset

// Edits the step and freeze rows between two area marks, with a clipboard and undo copies held in
// the undo buffer. edit_area_menu_run is the menu's way in: it checks the marks, saves an undo
// copy ahead of a change, runs the operation and recounts. Quantize works in two stages: rows
// outside the visible window change at once, while rows inside it get a move record, which
// edit_quantize_apply carries out once quant_delay has run down. The marks, the window and the
// delay live in the work record, so the window must stay put between the two stages.
EditQuantMove edit_quant_moves[EDIT_QUANT_MOVES];

// Entry b is the bit that panel bit b moves to: row 0 turns left (bit 0) into right (bit 1) and up
// into down. Each row is a permutation, so a full nibble stays a full nibble and triplet markers
// survive.
const u8 edit_turn_rows4[4][4] = {{1, 0, 3, 2}, {0, 1, 3, 2}, {1, 0, 2, 3}, {0, 3, 2, 1}};
const u8 edit_turn_rows8[3][8] = {{5, 4, 7, 6, 1, 0, 3, 2}, {0, 1, 7, 6, 4, 5, 3, 2}, {5, 4, 2, 3, 1, 0, 6, 7}};

namespace {

EditWork& W() { return *edit_get_work(); }
EditUndoBuf& U() { return *edit_get_undo_buf(); }

bool in_rows(int row) { return row >= 0 && row < EDIT_ROWS; }
u32 side_mask(int side) { return side == 2 ? 0xFFu : 0x0Fu << (4 * side); }
int side_shift(int side) { return side == 2 ? 0 : 4 * side; }
// A row outside the arrays reads as empty, which lets edit_move_conflicts look at rows before the
// chart's start. The result is shifted down: side 1 of 0x50 gives 5.
u32 group(const u8* a, int row, int side) {
  return in_rows(row) ? (a[row] & side_mask(side)) >> side_shift(side) : 0;
}
// The other side's nibble is kept, and a row outside the arrays is ignored.
void group_set(u8* a, int row, int side, u32 v) {
  if (!in_rows(row)) return;
  a[row] = static_cast<u8>((a[row] & ~side_mask(side)) | ((v << side_shift(side)) & side_mask(side)));
}

// A triplet quarter for a side; for whole rows either nibble's marker counts.
bool triplet_quarter(int row, int side) {
  if (!in_rows(row)) return false;
  int q = row & ~3;
  if (side == 2) return edit_step_nibble(q, 0) == EDIT_MARK_NIBBLE || edit_step_nibble(q, 1) == EDIT_MARK_NIBBLE;
  return edit_step_nibble(q, side) == EDIT_MARK_NIBBLE;
}
// 0 in a straight quarter, 1 on the marker row, 2 to 4 on the three 12th notes.
int triplet_at(int row, int side) { return triplet_quarter(row, side) ? (row & 3) + 1 : 0; }

// The area ends moved off split triplet quarters.
void shrink(int* start, int* end, int side_start, int side_end) {
  // With a triplet quarter at rows 8-11, a start at 10 moves on to 12 and an end at 10 moves back
  // to 7, while an end at 11 stays. The end can finish before the start; the callers' loops then
  // do nothing.
  int p = triplet_at(*start, side_start);
  if (p >= 2) *start = (*start & ~3) + 4;
  p = triplet_at(*end, side_end);
  if (p >= 1 && p <= 3) *end = (*end & ~3) - 1;
}
// Applies to straight quarters too: a start at 5 becomes 8 and an end at 9 becomes 7.
void whole_quarters(int* start, int* end) {
  if (*start & 3) *start = (*start & ~3) + 4;
  if ((*end & 3) != 3) *end = (*end & ~3) - 1;
}
// The opposite of shrink: a triplet quarter touched by either end is taken in whole.
void widen(int* start, int* end, int side) {
  if (triplet_at(*start, side)) *start &= ~3;
  if (triplet_at(*end, side)) *end = (*end & ~3) + 3;
}

// Row 0 means "not set", which is why edit_area_mark refuses a cursor at row 0.
bool both_marks() { return W().area_start != 0 && W().area_end != 0; }

// The two-panel limit over bits 0-7 in order on a pasted double row.
void limit_row8(int t) {
  // A panel counts once even when it holds both an arrow and a freeze, and the lowest two bits
  // win: with bits 0, 1 and 4 in use, bit 4 is the one cut.
  int count = 0;
  for (int b = 0; b < 8; b++) {
    u32 m = 1u << b;
    if (!((edit_step_seq[t] | edit_freeze_seq[t]) & m)) continue;
    if (++count < 3) continue;
    if (edit_step_seq[t] & m) edit_freeze_cut_from(b, t);
    else edit_freeze_seq[t] = static_cast<u8>(edit_freeze_seq[t] & ~m);
  }
}

// t0 is the first destination row, n the number of clipboard rows, stop_q the quarter row where a
// triplet ends the paste, and used the length of the chart in rows.
struct PasteRange {
  int t0, n, stop_q, used;
};

bool paste_stops(const PasteRange& r, int t, int side) {
  if (t >= r.used || t >= EDIT_ROWS) return true;
  // Only the quarter at the end of the range is tested. If it is a triplet quarter the paste ends
  // before it, so that its marker is not overwritten while some of its 12th notes remain.
  if (t != r.stop_q) return false;
  return side == 2 ? edit_step_seq[t] == EDIT_MARK_BYTE : edit_step_nibble(t, side) == EDIT_MARK_NIBBLE;
}

void paste_rows_double(const PasteRange& r) {
  const EditUndoBuf& u = U();
  int i = 0, t = r.t0;
  // A start inside a triplet quarter moves to the next quarter while i stays 0, so the whole
  // clipboard lands later and no rows of it are lost.
  if (t < EDIT_ROWS && edit_step_seq[t & ~3] == EDIT_MARK_BYTE && (t & 3) != 0) t = (t & ~3) + 4;
  while (i < r.n && i < EDIT_ROWS && !paste_stops(r, t, 2)) {
    u8 c = u.clip_steps[i];
    // A marker has meaning only on the first row of a quarter, so one that would land elsewhere is
    // passed over together with its three notes.
    if (c == EDIT_MARK_BYTE && (t & 3) != 0) {
      i += 4, t += 4;
      continue;
    }
    edit_step_seq[t] = c;
    edit_freeze_seq[t] = u.clip_freeze[i];
    // A single full nibble would read as a triplet marker for that side, so it is emptied before
    // the two-panel limit is applied. Whole-row markers are exempt from both.
    if (c != EDIT_MARK_BYTE) {
      for (int s = 0; s < 2; s++)
        if (edit_step_nibble(t, s) == EDIT_MARK_NIBBLE) group_set(edit_step_seq, t, s, 0);
      limit_row8(t);
    }
    i++, t++;
  }
}

void paste_rows_nibbles(const PasteRange& r) {
  const EditUndoBuf& u = U();
  // Each side gets its own pass, because one side can have a triplet quarter where the other has a
  // straight one.
  for (int s = 0; s < (W().style == 1 ? 2 : 1); s++) {
    int i = 0, t = r.t0;
    int p = triplet_at(t, s);
    // Here the clipboard advances with the destination, so later rows keep their timing: from row
    // 9 of a triplet quarter at 8, p is 2, both move on 3, and clipboard row 3 lands on row 12.
    if (p >= 2) i += 5 - p, t += 5 - p;
    while (i < r.n && i < EDIT_ROWS && !paste_stops(r, t, s)) {
      u32 c = group(u.clip_steps, i, s);
      if (c == EDIT_MARK_NIBBLE && (t & 3) != 0) {
        for (int x = t; x < t + 4 && x < EDIT_ROWS; x++) group_set(edit_step_seq, x, s, 0);
        i += 4, t += 4;
        continue;
      }
      group_set(edit_step_seq, t, s, c);
      group_set(edit_freeze_seq, t, s, group(u.clip_freeze, i, s));
      i++, t++;
    }
  }
}

void paste_one_side(const PasteRange& r) {
  const EditUndoBuf& u = U();
  EditWork& w = W();
  int cs = std::clamp<int>(w.clip_side, 0, 1);
  // The target side need not be the copied side: it is the cursor's side when there is no end
  // mark, else the side of the start mark. This is how one side's steps can be pasted onto the
  // other.
  int T = w.area_end == 0 ? w.work_side : w.area_start_side;
  int i = 0, t = r.t0;
  if (triplet_at(t, T) >= 2) t = (t & ~3) + 4;
  while (i < r.n && i < EDIT_ROWS && !paste_stops(r, t, T)) {
    u32 c = group(u.clip_steps, i, cs), cf = group(u.clip_freeze, i, cs);
    if (w.style != 2) {
      if (c == EDIT_MARK_NIBBLE && (t & 3) != 0) {
        i += 4, t += 4;
        continue;
      }
      group_set(edit_step_seq, t, T, c);
      group_set(edit_freeze_seq, t, T, cf);
      i++, t++;
      continue;
    }
    if ((u.clip_steps[i - (i & 3)] & 0x0F) == EDIT_MARK_NIBBLE || triplet_at(t, T)) {
      i++, t++;
      continue;
    }
    group_set(edit_step_seq, t, T, 0);
    group_set(edit_freeze_seq, t, T, 0);
    // Taken after the target side was emptied, so it holds the other side's panels only.
    u32 before = edit_step_seq[t] | edit_freeze_seq[t];
    for (int b = 0; b < 4; b++) {
      u32 m = (1u << b) << (4 * T);
      // The limit spans the whole double row. If the other side already uses one panel, a
      // clipboard group of 5 places bit 0 and drops bit 2.
      if ((c >> b & 1) && std::popcount(static_cast<u32>(edit_step_seq[t] | edit_freeze_seq[t])) < 2)
        edit_step_seq[t] = static_cast<u8>(edit_step_seq[t] | m);
    }
    u32 frz_added = 0;
    for (int b = 0; b < 4; b++) {
      u32 m = (1u << b) << (4 * T);
      // Freezes are counted against the other side and each other, not against the arrows just
      // placed. Otherwise an arrow that filled the row to two panels would block the freeze on its
      // own panel.
      if ((cf >> b & 1) && std::popcount(before | frz_added) < 2) {
        frz_added |= m;
        edit_freeze_seq[t] = static_cast<u8>(edit_freeze_seq[t] | m);
      }
    }
    i++, t++;
  }
}

// The quantize's row work: a move or a clear done at once, or written as
// the move record of a row inside the visible window.
EditQuantMove* record_for(int row) {
  int i = row - W().win_first;
  // Record i belongs to row win_first + i. A full window at width 1 runs from cursor - 32 to
  // cursor + 64, which is 97 rows for 96 records, so the index test matters: the last row gets no
  // record and is changed at once.
  if (row < W().win_first || row > W().win_last || i < 0 || i >= EDIT_QUANT_MOVES) return nullptr;
  return &edit_quant_moves[i];
}

int move_side() { return W().style == 2 ? 2 : -1; }

void quant_move(int t, int dest, int side, bool neighbours) {
  EditWork& w = W();
  if (group(edit_step_seq, t, side) == 0) return;
  // The last 12th or 16th note of the chart can round up past its end; those arrows are dropped.
  if (dest >= edit_used_rows()) {
    group_set(edit_step_seq, t, side, 0);
    return;
  }
  EditQuantMove* rec = record_for(t);
  if (rec == nullptr) {
    edit_move_arrows(dest, t, side);
    return;
  }
  // The arrows stay in their row until the record is applied; only the losses are worked out now.
  // In a versus chart both sides share a row's record, so the dropped bits are added to those
  // already there.
  u32 dropped = edit_move_conflicts(dest, t, side, neighbours);
  rec->dest = static_cast<s16>(dest);
  // The sign gives the direction: row 5 going to 4 at width 1 gets -4. The value must not be 0,
  // since that marks an empty record.
  rec->speed = static_cast<s8>((dest - t) * 4 * w.width);
  rec->dropped = static_cast<u8>(rec->dropped | dropped);
}

void quant_clear(int t, int side) {
  u32 g = group(edit_step_seq, t, side);
  if (g == 0) return;
  edit_step_clear_player(side, t);
  EditQuantMove* rec = record_for(t);
  if (rec == nullptr) {
    group_set(edit_step_seq, t, side, 0);
    return;
  }
  rec->dest = static_cast<s16>(t);
  // The row stays where it is, but a speed other than 0 is needed for edit_quantize_apply to see
  // the record.
  rec->speed = -4;
  rec->dropped = static_cast<u8>(rec->dropped | (g << side_shift(side)));
}

bool is_marker(int t, int side) {
  if (W().style == 2) return in_rows(t) && edit_step_seq[t] == EDIT_MARK_BYTE;
  return edit_step_nibble(t, side) == EDIT_MARK_NIBBLE;
}

void clear_marker(int t, int side) {
  if (W().style == 2) edit_step_seq[t] = 0;
  else group_set(edit_step_seq, t, side, 0);
}

// One side's pass of quantize choices 0, 1 and 3 over rows [a, b].
void quantize_side(int a, int b, int side, int choice) {
  int ms = move_side() == 2 ? 2 : side;
  int used = edit_used_rows();
  for (int t = a; t <= b && t < used; t++) {
    if ((t & 3) == 0 && is_marker(t, side)) {
      // The marker goes first. Left in place it would count as four arrows, and the two-panel
      // limit would refuse notes moved onto this row.
      clear_marker(t, side);
      if (choice == 0) {
        // Choice 0 rounds to quarters: the first two 12th notes join this beat and the third joins
        // the next. Choice 1 rounds to eighths, with the second note staying on t + 2. Choice 3
        // keeps only the first note, on the beat.
        quant_move(t + 1, t, ms, true);
        quant_move(t + 2, t, ms, true);
        quant_move(t + 3, t + 4, ms, true);
      } else if (choice == 1) {
        quant_move(t + 1, t, ms, false);
        quant_move(t + 3, t + 2, ms, false);
      } else {
        if (t + 1 < EDIT_ROWS) edit_move_arrows(t, t + 1, ms);
        group_set(edit_step_seq, t + 2, ms, 0);
        group_set(edit_step_seq, t + 3, ms, 0);
      }
      t += 3;
      continue;
    }
    int r = t & 3;
    if (r == 0 || group(edit_step_seq, t, ms) == 0) continue;
    // In a straight quarter, choice 0 sends row 6 back to 4 and row 7 on to 8; choice 1 sends row
    // 7 to 6 and leaves row 6 alone; choice 3 clears each row off the beat.
    if (choice == 0) quant_move(t, r == 3 ? t + 1 : t - r, ms, true);
    else if (choice == 1) {
      if (t & 1) quant_move(t, t - 1, ms, false);
    } else {
      quant_clear(t, ms);
    }
  }
}

void quantize_12ths(int a, int b, int k) {
  int s = W().style == 2 ? 2 : k;
  for (int q = a; q + 3 <= b && q + 3 < EDIT_ROWS; q += 4) {
    bool marked = s == 2 ? (edit_step_nibble(q, 0) == EDIT_MARK_NIBBLE || edit_step_nibble(q, 1) == EDIT_MARK_NIBBLE)
                         : edit_step_nibble(q, s) == EDIT_MARK_NIBBLE;
    bool frozen = false, arrows = false;
    for (int r = q; r <= q + 3; r++) {
      frozen |= group(edit_freeze_seq, r, s) != 0;
      arrows |= group(edit_step_seq, r, s) != 0;
    }
    // Quarters that are already triplets, or that a freeze touches, are left as they are.
    if (marked || frozen) continue;
    // The order matters: q + 1 is emptied before q moves into it, and q is emptied before it takes
    // the marker. Arrows on rows 8 and 10 end on 9 and 10 with the marker on 8.
    edit_move_arrows(q + 2, q + 1, s);
    edit_move_arrows(q + 1, q, s);
    if (arrows) group_set(edit_step_seq, q, s, s == 2 ? EDIT_MARK_BYTE : EDIT_MARK_NIBBLE);
  }
}

} // namespace

void edit_area_marks_clear() {
  EditWork& w = W();
  w.area_start = w.area_end = 0;
  w.area_start_side = w.area_end_side = 0;
}

int edit_area_side() {
  const EditWork& w = W();
  return w.area_start_side == w.area_end_side ? w.area_start_side : 2;
}

void edit_area_mark() {
  EditWork& w = W();
  s16 c = w.cursor;
  u8 s = w.work_side;
  if (c <= 0 || c >= EDIT_ROWS) return;
  bool single = w.style == 0;
  if (w.area_start == 0) {
    w.area_start = c, w.area_start_side = s;
    edit_cue(EDIT_CUE_ON);
  } else if (w.area_end == 0) {
    // Marking the same row again removes the mark, or moves it to the other side if the cursor has
    // changed sides.
    if (c == w.area_start) {
      if (single || w.area_start_side == s) {
        w.area_start = 0, w.area_start_side = 0;
        edit_cue(EDIT_CUE_OFF);
      } else {
        w.area_start_side = s;
        edit_cue(EDIT_CUE_ON);
      }
    } else if (c < w.area_start) {
      // The marks trade places so that area_start stays the earlier row, as the loops over the
      // area expect.
      w.area_end = w.area_start, w.area_end_side = w.area_start_side;
      w.area_start = c, w.area_start_side = s;
      edit_cue(EDIT_CUE_ON);
    } else {
      w.area_end = c, w.area_end_side = s;
      edit_cue(EDIT_CUE_ON);
    }
  } else if (c == w.area_start && (single || w.area_start_side == s)) {
    // The remaining mark becomes the start, because a lone mark is kept in area_start.
    w.area_start = w.area_end, w.area_start_side = w.area_end_side;
    w.area_end = 0, w.area_end_side = 0;
    edit_cue(EDIT_CUE_OFF);
  } else if (c == w.area_end && (single || w.area_end_side == s)) {
    w.area_end = 0, w.area_end_side = 0;
    edit_cue(EDIT_CUE_OFF);
  } else {
    w.area_start = c, w.area_start_side = s;
    w.area_end = 0, w.area_end_side = 0;
    edit_cue(EDIT_CUE_ON);
  }
}

void edit_area_copy() {
  EditWork& w = W();
  EditUndoBuf& u = U();
  if (!both_marks()) return;
  int k = edit_area_side();
  w.clip_side = static_cast<s16>(k);
  int a = w.area_start, b = w.area_end;
  widen(&a, &b, k);
  b = std::min(b, EDIT_ROWS - 1);
  // The marks themselves take the widened range, so the delete half of a cut removes the same
  // triplet quarters that were copied.
  w.area_start = static_cast<s16>(a);
  w.area_end = static_cast<s16>(b);
  w.clip_len = static_cast<s16>(std::max(0, b - a + 1));
  std::memset(u.clip_steps, 0, sizeof u.clip_steps);
  std::memset(u.clip_freeze, 0, sizeof u.clip_freeze);
  // Whole bytes are copied even for a one-sided area; clip_side tells the paste which nibble to
  // use.
  std::memcpy(u.clip_steps, edit_step_seq + a, w.clip_len);
  std::memcpy(u.clip_freeze, edit_freeze_seq + a, w.clip_len);
}

void edit_area_delete() {
  EditWork& w = W();
  if (!both_marks()) return;
  int k = edit_area_side();
  if (k != 2) {
    int a = w.area_start, b = w.area_end;
    shrink(&a, &b, k, k);
    for (int r = std::max(a, 0); r <= b && r < EDIT_ROWS; r++) {
      // In double style a triplet quarter belongs to the whole row, so a one-sided delete leaves
      // it alone.
      if (w.style == 2 && triplet_quarter(r, k)) continue;
      group_set(edit_step_seq, r, k, 0);
      group_set(edit_freeze_seq, r, k, 0);
    }
  } else if (w.style == 1) {
    for (int s = 0; s < 2; s++) {
      // Both ends are worked out afresh for each side, since the two sides can have triplets in
      // different quarters.
      int a = w.area_start, b = w.area_end;
      shrink(&a, &b, s, s);
      for (int r = std::max(a, 0); r <= b && r < EDIT_ROWS; r++) {
        group_set(edit_step_seq, r, s, 0);
        group_set(edit_freeze_seq, r, s, 0);
      }
    }
  } else {
    int a = w.area_start, b = w.area_end;
    shrink(&a, &b, w.area_start_side, w.area_end_side);
    for (int r = std::max(a, 0); r <= b && r < EDIT_ROWS; r++) edit_step_seq[r] = edit_freeze_seq[r] = 0;
  }
}

void edit_area_cut() {
  // Copy comes first: it needs the steps still in place and sets the range that delete uses.
  edit_area_copy();
  edit_area_delete();
}

void edit_area_paste() {
  EditWork& w = W();
  PasteRange r;
  r.used = edit_used_rows();
  if (w.area_end == 0) {
    r.t0 = w.cursor;
    r.n = w.clip_len;
  } else {
    r.t0 = w.area_start;
    r.n = std::min<int>(w.clip_len, w.area_end - w.area_start + 1);
  }
  if (r.n <= 0 || r.t0 < 0 || r.t0 >= EDIT_ROWS) return;
  int e = r.t0 + r.n - 1;
  // From row 8, 6 rows end at 13 and give stop_q 12, the quarter that is only partly covered; 8
  // rows end at 15 and give 16, the quarter after the range.
  r.stop_q = (e & 3) == 3 ? e + 1 : e & ~3;
  if (w.clip_side == 2 && w.style == 2) paste_rows_double(r);
  else if (w.clip_side == 2) paste_rows_nibbles(r);
  else paste_one_side(r);
}

u8 edit_turn_remap(u8 v, int choice, int mode) {
  auto nib = [&](u32 n) {
    const u8* t = edit_turn_rows4[std::clamp(choice, 0, 3)];
    u32 out = 0;
    for (int b = 0; b < 4; b++)
      if (n >> b & 1) out |= 1u << t[b];
    return out;
  };
  switch (mode) {
    case 0: return static_cast<u8>((v & 0xF0) | nib(v & 0x0F));
    case 1: return static_cast<u8>((v & 0x0F) | nib(v >> 4) << 4);
    case 2: {
      const u8* t = edit_turn_rows8[std::clamp(choice, 0, 2)];
      u32 out = 0;
      for (int b = 0; b < 8; b++)
        if (v >> b & 1) out |= 1u << t[b];
      return static_cast<u8>(out);
    }
    case 3: return static_cast<u8>(nib(v & 0x0F) | nib(v >> 4) << 4);
    default: return v;
  }
}

void edit_area_mirror(int choice) {
  EditWork& w = W();
  if (!both_marks()) return;
  int k = edit_area_side();
  // An area over both sides uses the eight-panel table in double style; otherwise each nibble is
  // turned by itself with the four-panel table.
  int mode = k == 0 ? 0 : k == 1 ? 1 : w.style == 2 ? 2 : 3;
  for (int r = std::max<int>(w.area_start, 0); r <= w.area_end && r < EDIT_ROWS; r++) {
    edit_step_seq[r] = edit_turn_remap(edit_step_seq[r], choice, mode);
    edit_freeze_seq[r] = edit_turn_remap(edit_freeze_seq[r], choice, mode);
  }
}

void edit_window_update() {
  EditWork& w = W();
  int lo = w.width == 1 ? w.cursor - 32 : w.cursor - 16;
  int hi = w.width == 1 ? w.cursor + 64 : w.cursor + 32;
  lo = std::max<int>(lo, w.first_step);
  hi = std::min(hi, edit_used_rows() + 1);
  w.win_first = w.draw_win[0] = static_cast<s16>(lo);
  w.win_last = w.draw_win[1] = static_cast<s16>(hi);
}

void edit_area_quantize() {
  EditWork& w = W();
  if (!both_marks()) return;
  int k = edit_area_side();
  int choice = w.quant_choice;
  w.quant_side = static_cast<u8>(k);
  // The window has to be current before the passes run, because record_for takes its index from
  // win_first.
  edit_window_update();
  std::memset(edit_quant_moves, 0, sizeof edit_quant_moves);
  int a = w.area_start, b = w.area_end;
  // This choice writes no records: its moves are done at once, on whole quarters only.
  if (choice == 2) {
    whole_quarters(&a, &b);
    quantize_12ths(a, b, k);
    return;
  }
  shrink(&a, &b, k == 2 ? 2 : k, k == 2 ? 2 : k);
  if (k == 2 && w.style == 1) {
    quantize_side(a, b, 0, choice);
    quantize_side(a, b, 1, choice);
  } else {
    quantize_side(a, b, k == 2 ? 0 : k, choice);
  }
}

void edit_quantize_apply() {
  EditWork& w = W();
  if (w.quant_delay == 0) return;
  // The records are applied on the call that brings the delay to 0, the eighth after
  // edit_area_menu_run sets it.
  if (--w.quant_delay != 0) return;
  for (int i = 0; i < EDIT_QUANT_MOVES; i++) {
    EditQuantMove& m = edit_quant_moves[i];
    if (m.speed == 0) continue;
    int src = w.win_first + i;
    int k = w.quant_side;
    if (w.quant_choice == 3) {
      group_set(edit_step_seq, src, w.style == 2 ? 2 : k, 0);
      if (w.style == 1 && k == 2) group_set(edit_step_seq, src, 2, 0);
    } else if (w.style == 2) {
      edit_move_arrows(m.dest, src, 2);
    } else if (w.style == 1 && k == 2) {
      edit_move_arrows(m.dest, src, 0);
      edit_move_arrows(m.dest, src, 1);
    } else {
      edit_move_arrows(m.dest, src, k == 2 ? 0 : k);
    }
    m = EditQuantMove{};
  }
  edit_count_steps();
  edit_count_freezes();
}

void edit_move_arrows(int d, int s, int side) {
  if (!in_rows(d) || !in_rows(s) || d == s) return;
  int bits = side == 2 ? 8 : 4;
  u32 src = group(edit_step_seq, s, side);
  for (int b = 0; b < bits; b++) {
    if (!(src >> b & 1)) continue;
    u32 dg = group(edit_step_seq, d, side);
    // An arrow that would be the third panel in the group is not placed, and is lost when the
    // source row is emptied below.
    if (std::popcount(dg | 1u << b) >= 3) continue;
    u32 m = (1u << b) << side_shift(side);
    edit_step_seq[d] = static_cast<u8>(edit_step_seq[d] | m);
    if (!(edit_freeze_seq[s] & m)) continue;
    // Moving a frozen arrow earlier extends its freeze back to the new row: from 6 to 4 turns on
    // rows 4 to 6. Moving it later flips the rows it leaves: from 6 to 8 turns off 6 and 7 if they
    // were on.
    if (d < s)
      for (int x = d; x <= s; x++) edit_freeze_seq[x] = static_cast<u8>(edit_freeze_seq[x] | m);
    else
      for (int x = s; x < d; x++) edit_freeze_seq[x] = static_cast<u8>(edit_freeze_seq[x] ^ m);
  }
  group_set(edit_step_seq, s, side, 0);
}

u32 edit_move_conflicts(int d, int s, int side, bool neighbours) {
  u32 acc = group(edit_step_seq, d, side);
  // Recorded moves have not reached the destination yet, so rows bound for the same quarter are
  // counted here. For row 6 going to 4 these are rows 5 and 3; for row 5 it is row 3.
  if (neighbours) {
    if ((s & 1) == 0) acc |= group(edit_step_seq, s - 1, side) | group(edit_step_seq, s - 3, side);
    else if ((s & 3) == 1) acc |= group(edit_step_seq, s - 2, side);
  }
  u32 src = group(edit_step_seq, s, side), dropped = 0;
  for (int b = 0; b < (side == 2 ? 8 : 4); b++) {
    if (!(src >> b & 1)) continue;
    if (std::popcount(acc | 1u << b) < 3) acc |= 1u << b;
    else dropped |= 1u << b;
  }
  return dropped << side_shift(side);
}

void edit_undo_push() {
  EditWork& w = W();
  EditUndoBuf& u = U();
  // Level 0 is the newest copy. The shift starts from the oldest pair, so that no level is
  // overwritten before it has been passed on; the former level 2 is lost.
  std::memcpy(u.undo_steps[2], u.undo_steps[1], EDIT_ROWS);
  std::memcpy(u.undo_freeze[2], u.undo_freeze[1], EDIT_ROWS);
  std::memcpy(u.undo_steps[1], u.undo_steps[0], EDIT_ROWS);
  std::memcpy(u.undo_freeze[1], u.undo_freeze[0], EDIT_ROWS);
  std::memcpy(u.undo_steps[0], edit_step_seq, EDIT_ROWS);
  std::memcpy(u.undo_freeze[0], edit_freeze_seq, EDIT_ROWS);
  w.undo_depth = static_cast<u8>(std::min(w.undo_depth + 1, EDIT_UNDO_LEVELS));
}

void edit_undo_pop() {
  EditWork& w = W();
  EditUndoBuf& u = U();
  if (w.undo_depth == 0) return;
  std::memcpy(edit_step_seq, u.undo_steps[0], EDIT_ROWS);
  std::memcpy(edit_freeze_seq, u.undo_freeze[0], EDIT_ROWS);
  std::memcpy(u.undo_steps[0], u.undo_steps[1], EDIT_ROWS);
  std::memcpy(u.undo_freeze[0], u.undo_freeze[1], EDIT_ROWS);
  std::memcpy(u.undo_steps[1], u.undo_steps[2], EDIT_ROWS);
  std::memcpy(u.undo_freeze[1], u.undo_freeze[2], EDIT_ROWS);
  w.undo_depth--;
  edit_count_steps();
  edit_count_freezes();
}

int edit_area_menu_run(int item, int choice) {
  EditWork& w = W();
  bool both = both_marks();
  switch (item) {
    case 0:
      if (!both) return 0;
      edit_area_copy();
      edit_cue(EDIT_CUE_ON);
      edit_area_marks_clear();
      break;
    case 1:
      // Paste needs no marks, as it can start at the cursor. The undo copy is taken before the
      // rows change, here and in the cases below.
      edit_undo_push();
      edit_area_paste();
      edit_cue(EDIT_CUE_ON);
      break;
    case 2:
      if (!both) return 0;
      edit_undo_push();
      edit_area_cut();
      edit_cue(EDIT_CUE_OFF);
      edit_area_marks_clear();
      break;
    case 3:
      edit_undo_pop();
      edit_cue(EDIT_CUE_ON);
      break;
    case 4:
      if (!both) return 0;
      edit_undo_push();
      edit_area_delete();
      edit_cue(EDIT_CUE_OFF);
      break;
    case 5:
      if (!both || choice < 0 || choice > 2) return 0;
      edit_undo_push();
      edit_area_mirror(choice);
      edit_cue(EDIT_CUE_ON);
      break;
    case 6:
      if (!both || choice < 0 || choice > 3) return 0;
      // Triplets in double style take the whole row, so they are not offered for an area on one
      // side.
      if (w.style == 2 && edit_area_side() != 2 && choice == 2) return 0;
      edit_undo_push();
      w.quant_choice = static_cast<u8>(choice);
      edit_area_quantize();
      w.quant_delay = 8;
      edit_steps_validate();
      edit_cue(EDIT_CUE_OFF);
      break;
    default: return 0;
  }
  // Counts the rows changed so far; edit_quantize_apply counts again after the recorded moves.
  edit_count_steps();
  edit_count_freezes();
  return 1;
}
