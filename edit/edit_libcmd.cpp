// The edit library's commands: the name entry over its character grid,
// adding and deleting folders, the entry commands (clear, copy, copy under
// a new name, rename, swap) with their name checks, and the screens' small
// per-frame values (the two pulses, the yes/no toggle and question).
#include "edit/edit_libcmd.h"

#include "core/pad.h"   // pad_trigger, PAD_*
#include "core/sound.h" // snd_request
#include "edit/edit_window.h" // edit_window_open, edit_window_close

#include <cstring> // memcpy, memset, strnlen

// The character grid, 13 a row; row 3 ends in two blanks that are
// characters like any other (never the row's closing zero).
const char edit_name_grid[EDIT_NAME_ROWS][EDIT_NAME_COLS + 1] = {
    "ABCDEFGHIJKLM",
    "NOPQRSTUVWXYZ",
    "0123456789!&@",
    "$\\%()-=#_.+  ",
};

namespace {

// Steps of the manager that edit_lib_name_in_use tells apart, since each one exempts a different
// slot from the duplicate test.
constexpr u8 MANAGER_RENAME = 9;
constexpr u8 MANAGER_COPY_AS = 17;
constexpr u8 SAVE_AS_STEP = 5;

EditLibWork& lw() { return *edit_lib_get_work(); }
EditLibImage& im() { return *edit_lib_get_image(); }

// The name buffer padded with blanks to 8 characters, into `out`.
void padded(char out[EDIT_NAME_LEN]) {
  EditLibWork& l = lw();
  // Characters past name_len become blanks even if the buffer still holds old text there, and so
  // does a zero inside the length: "AB" with length 2 gives "AB" and six blanks. No closing zero
  // is written, as entry names are bare 8-character fields.
  for (int i = 0; i < EDIT_NAME_LEN; i++) out[i] = i < l.name_len && l.name_buf[i] ? l.name_buf[i] : ' ';
}

// A full name can take no more characters, so the cursor starts on the end button (column 13, row
// 2); a shorter one starts on the grid's "A".
void cursor_by_length() {
  EditLibWork& l = lw();
  if (l.name_len >= EDIT_NAME_LEN) {
    l.name_col = EDIT_NAME_COLS, l.name_row = 2;
  } else {
    l.name_col = 0, l.name_row = 0;
  }
}

// The length is measured again on the buffer after the copy, so what the caller filled it with
// counts. Over zeros "AB" has length 2; over blanks, as edit_lib_name_start_source prepares it,
// the same name has length 8. The caller must fill the buffer first.
void take_name(const char* src, int cap) {
  EditLibWork& l = lw();
  int n = static_cast<int>(strnlen(src, static_cast<size_t>(cap)));
  if (n > EDIT_NAME_LEN) n = EDIT_NAME_LEN;
  std::memcpy(l.name_buf, src, static_cast<size_t>(n));
  l.name_buf[EDIT_NAME_LEN] = 0;
  l.name_len = static_cast<u8>(strnlen(l.name_buf, EDIT_NAME_LEN));
}

bool bank_ok(int b) { return b >= 0 && b < EDIT_LIB_BANKS; }
bool entry_ok(int j) { return j >= 0 && j < EDIT_LIB_ENTRIES; }

// Adding or deleting a folder drops the remembered slot, because after a shift the same bank
// number can stand for another folder. Bank 0, entry 0 is a real position too, so lib_known has to
// be cleared with them.
void forget_slot() {
  EditWork& w = *edit_get_work();
  w.lib_known = 0;
  w.lib_bank = 0;
  w.lib_entry = 0;
}

// One frame of a pulsing value.
void pulse(u8& v, bool& falling, int threshold, int start, int step, int top, int bottom) {
  // A value under the threshold, such as one just zeroed with the work area, jumps to the start
  // value. The threshold lies below the bottom, so a running pulse does not trigger it.
  if (v < threshold) v = static_cast<u8>(start);
  int x = v + (falling ? -step : step);
  // The value stops at the limit for the frame in which it turns. With step 22 and top 224, 202
  // goes to 224, the next 246 is cut to 224 and falling begins, then 202 follows.
  if (!falling && x > top) x = top, falling = true;
  if (falling && x < bottom) x = bottom, falling = false;
  v = static_cast<u8>(x);
}

} // namespace

// --- the name entry

void edit_lib_name_start_empty() {
  EditLibWork& l = lw();
  std::memset(l.name_buf, 0, sizeof l.name_buf);
  l.name_len = 0;
  l.name_button = 0;
  l.name_col = 0, l.name_row = 0;
}

void edit_lib_name_start_editor() {
  EditLibWork& l = lw();
  std::memset(l.name_buf, 0, sizeof l.name_buf);
  take_name(edit_get_work()->name, EDIT_NAME_LEN + 1);
  cursor_by_length();
}

void edit_lib_name_start_editor_save() {
  edit_lib_name_start_editor();
  if (edit_get_work()->save_load_step == SAVE_AS_STEP) {
    // Only the length is reset; the old text stays in the buffer but no longer counts, because
    // padded and edit_lib_name_not_blank stop at name_len.
    lw().name_len = 0;
    cursor_by_length();
  }
}

void edit_lib_name_start_source() {
  EditLibWork& l = lw();
  std::memset(l.name_buf, ' ', EDIT_NAME_LEN);
  l.name_buf[EDIT_NAME_LEN] = 0;
  if (bank_ok(l.src_bank) && entry_ok(l.src_entry)) take_name(im().banks[l.src_bank].entries[l.src_entry].name, EDIT_NAME_LEN);
  cursor_by_length();
}

void edit_lib_name_start_save() {
  EditLibWork& l = lw();
  std::memset(l.name_buf, ' ', sizeof l.name_buf);
  l.name_buf[EDIT_NAME_LEN] = 0;
  int n = static_cast<int>(strnlen(l.save_name, EDIT_NAME_LEN));
  std::memcpy(l.name_buf, l.save_name, static_cast<size_t>(n));
  l.name_len = static_cast<u8>(n);
  // The cursor starts on the first button, the one that restarts the name, whatever the length is.
  l.name_col = EDIT_NAME_COLS, l.name_row = 0;
}

void edit_lib_name_put() {
  EditLibWork& l = lw();
  // Column 13 is the button column and has no character, so it is refused along with a full name.
  if (l.name_len >= EDIT_NAME_LEN || l.name_col >= EDIT_NAME_COLS || l.name_row >= EDIT_NAME_ROWS) return;
  char c = edit_name_grid[l.name_row][l.name_col];
  l.name_buf[l.name_len++] = c != 0 ? c : ' ';
}

void edit_lib_name_back() {
  EditLibWork& l = lw();
  if (l.name_len == 0) return;
  l.name_len--;
  // The freed place gets a blank, not a zero, so the buffer stays a full-width field.
  l.name_buf[l.name_len] = ' ';
}

int edit_lib_name_not_blank() {
  EditLibWork& l = lw();
  for (int i = 0; i < l.name_len && i < EDIT_NAME_LEN; i++)
    if (l.name_buf[i] != ' ' && l.name_buf[i] != 0) return 1;
  return 0;
}

int edit_lib_name_in_use() {
  EditLibWork& l = lw();
  char name[EDIT_NAME_LEN];
  padded(name);
  // The padded form is written back to the buffer, while name_len stays as it was.
  std::memcpy(l.name_buf, name, EDIT_NAME_LEN);
  if (!bank_ok(l.bank)) return 0;
  int here = l.cursor_col * 10 + l.cursor_row;
  for (int i = 0; i < EDIT_LIB_ENTRIES; i++) {
    // All 8 bytes are compared and the used flags are not consulted. A cleared entry has a name of
    // zeros, which cannot match a name padded with blanks.
    if (std::memcmp(im().banks[l.bank].entries[i].name, name, EDIT_NAME_LEN) != 0) continue;
    // A rename may keep its own slot's name, and a save may overwrite the slot under the cursor
    // (column 1, row 4 is entry 14). A copy under a new name has no exempt slot.
    if (l.manager_step == MANAGER_RENAME && i == l.dst_entry) continue;
    if (l.manager_step != MANAGER_RENAME && l.manager_step != MANAGER_COPY_AS && i == here) continue;
    return 1;
  }
  return 0;
}

void edit_lib_name_commit() {
  EditWork& w = *edit_get_work();
  padded(w.name);
  w.name[EDIT_NAME_LEN] = 0;
}

// --- folders

int edit_lib_bank_add() {
  EditLibImage& i = im();
  if (i.bank_count >= EDIT_LIB_BANKS) return 0;
  // The new folder takes index bank_count, which was the manager's empty page until now. That is
  // why window 2 replaces window 4 below.
  std::memset(&i.banks[i.bank_count], 0, sizeof i.banks[0]);
  i.bank_count++;
  edit_get_work()->lib_file_size = edit_lib_file_size(i.bank_count);
  forget_slot();
  edit_window_open(2);
  edit_window_close(4);
  return 1;
}

int edit_lib_bank_delete() {
  EditLibImage& i = im();
  int b = lw().bank;
  // The last remaining folder cannot be deleted, and the empty page, where bank equals bank_count,
  // is no folder to delete.
  if (i.bank_count < 2 || b >= i.bank_count) return 0;
  std::memset(&i.banks[b], 0, sizeof i.banks[0]);
  if (b < i.bank_count - 1) {
    // Later folders move down one place so the used ones stay contiguous. Deleting 1 of 4 moves 2
    // to 1 and 3 to 2, then index 3 is zeroed.
    for (int k = b + 1; k < i.bank_count; k++) std::memcpy(&i.banks[k - 1], &i.banks[k], sizeof i.banks[0]);
    std::memset(&i.banks[i.bank_count - 1], 0, sizeof i.banks[0]);
  }
  // The bank shown is left alone: after deleting the last of three folders, bank is 2 and equals
  // the new count, which is the empty page.
  i.bank_count--;
  edit_get_work()->lib_file_size = edit_lib_file_size(i.bank_count);
  forget_slot();
  return 1;
}

// --- entries

void edit_lib_set_source() {
  EditLibWork& l = lw();
  l.src_bank = l.bank;
  // Slots are numbered down the columns, ten to a column: column 2, row 3 is entry 23. The cursor
  // must be on a slot row, since row 10 of column 0 would give 10, the first slot of column 1.
  l.src_entry = static_cast<u8>(l.cursor_col * 10 + l.cursor_row);
  l.src_index = static_cast<u32>(l.src_bank * EDIT_LIB_ENTRIES + l.src_entry);
}

void edit_lib_set_target() {
  EditLibWork& l = lw();
  l.dst_bank = l.bank;
  l.dst_entry = static_cast<u8>(l.dst_col * 10 + l.dst_row);
  l.dst_index = static_cast<u32>(l.dst_bank * EDIT_LIB_ENTRIES + l.dst_entry);
}

namespace {

// Must hold before src() and dst() are used together, as both index the image without a check.
bool pair_ok() {
  EditLibWork& l = lw();
  return bank_ok(l.src_bank) && entry_ok(l.src_entry) && bank_ok(l.dst_bank) && entry_ok(l.dst_entry);
}
EditLibEntry& src() { return im().banks[lw().src_bank].entries[lw().src_entry]; }
EditLibEntry& dst() { return im().banks[lw().dst_bank].entries[lw().dst_entry]; }

} // namespace

void edit_lib_clear() {
  EditLibWork& l = lw();
  if (!bank_ok(l.dst_bank) || !entry_ok(l.dst_entry)) return;
  std::memset(&dst(), 0, sizeof(EditLibEntry));
  // The used flag is kept in the folder, outside the entry, so zeroing the entry does not free the
  // slot by itself.
  im().banks[l.dst_bank].used[l.dst_entry] = 0;
  edit_get_work()->lib_modified = 1;
}

void edit_lib_copy() {
  EditLibWork& l = lw();
  // Copying a slot onto itself is refused, which also keeps memcpy from getting overlapping
  // ranges.
  if (!pair_ok() || (l.src_bank == l.dst_bank && l.src_entry == l.dst_entry)) return;
  std::memcpy(&dst(), &src(), sizeof(EditLibEntry));
  im().banks[l.dst_bank].used[l.dst_entry] = 1;
  edit_get_work()->lib_modified = 1;
}

void edit_lib_copy_as() {
  if (!pair_ok()) return;
  edit_lib_copy();
  // The name goes in after the copy, because the copy brings the source's name along with the rest
  // of the entry.
  padded(dst().name);
}

void edit_lib_rename() {
  EditLibWork& l = lw();
  if (!bank_ok(l.src_bank) || !entry_ok(l.src_entry)) return;
  padded(src().name);
}

// A swap may not leave two used entries of one name in a folder. The target has to be set in the
// folder shown first, because dst_entry is looked up there.
void edit_lib_swap_check() {
  EditLibWork& l = lw();
  if (l.dst_row >= 10 || l.cursor_row >= 10) {
    l.swap_check = 0; // on the button row
    return;
  }
  // Within one folder a swap only changes places, so no new duplicate can arise.
  if (l.src_bank == l.bank) {
    l.swap_check = 1;
    return;
  }
  if (!pair_ok()) {
    l.swap_check = 0;
    return;
  }
  const EditLibBank& shown = im().banks[l.bank];
  const EditLibBank& from = im().banks[l.src_bank];
  // The target slot is left out because its entry moves away. This test runs first, so -2 wins
  // when both folders have a clash.
  for (int i = 0; i < EDIT_LIB_ENTRIES; i++)
    if (shown.used[i] && i != l.dst_entry && std::memcmp(shown.entries[i].name, src().name, EDIT_NAME_LEN) == 0) {
      l.swap_check = -2;
      return;
    }
  for (int i = 0; i < EDIT_LIB_ENTRIES; i++)
    if (from.used[i] && i != l.src_entry && std::memcmp(from.entries[i].name, dst().name, EDIT_NAME_LEN) == 0) {
      l.swap_check = -1;
      return;
    }
  l.swap_check = 1;
}

void edit_lib_swap() {
  EditLibWork& l = lw();
  if (!pair_ok()) return;
  EditLibEntry tmp;
  std::memcpy(&tmp, &src(), sizeof tmp);
  std::memcpy(&src(), &dst(), sizeof tmp);
  std::memcpy(&dst(), &tmp, sizeof tmp);
  // The used flags travel with the entries, so swapping with an empty slot moves the entry and
  // leaves its old slot free.
  u8& a = im().banks[l.src_bank].used[l.src_entry];
  u8& b = im().banks[l.dst_bank].used[l.dst_entry];
  u8 t = a;
  a = b, b = t;
  edit_get_work()->lib_modified = 1;
  edit_get_work()->lib_known = 0;
}

// --- per-frame values

void edit_lib_pulse_a() {
  // The direction is kept here and not in the work area, so it outlasts a clearing of that area.
  static bool falling = false;
  pulse(lw().pulse_a, falling, 44, 52, 4, 192, 48);
}

void edit_lib_pulse_b() {
  static bool falling = false;
  pulse(lw().pulse_b, falling, 26, 70, 22, 224, 64);
}

void edit_lib_yesno_toggle() { lw().yesno = lw().yesno == 0 ? 1 : 0; }

int edit_lib_yesno_input() {
  EditWork& w = *edit_get_work();
  u32 t = pad_trigger(0) | pad_trigger(1);
  // The question is drawn before the input is read, so a toggle shows from the next frame.
  edit_yesno_draw(nullptr, 0, 162, 0x1001, w.answer);
  if (t & (PAD_LEFT | PAD_RIGHT)) {
    w.answer = w.answer ? 0 : 1;
    snd_request(100);
  }
  if (t & PAD_CIRCLE) {
    snd_request(3);
    int r = w.answer == 1 ? 1 : -1;
    // Every answer puts the choice back to no, so the next question does not start on yes.
    w.answer = 0;
    return r;
  }
  if (t & PAD_CROSS) {
    snd_request(3);
    w.answer = 0;
    return -1;
  }
  return 0;
}

// --- the library screens' windows and animations

void edit_lib_bank_windows(int old_bank, int new_bank) {
  // A change between two real folders touches neither window; only a move off or onto the empty
  // page does.
  int count = im().bank_count;
  if (old_bank == count) {
    edit_window_open(2);
    edit_window_close(4);
  } else if (new_bank == count) {
    edit_window_close(2);
    edit_window_open(4);
  }
}

void edit_lib_menu_anim(int screen) {
  EditLibWork& l = lw();
  struct Grow {
    f32 dh, h;
  };
  // The manager's command menu, the save/load menu, the import menu.
  static const Grow k_grow[3] = {{30, 240}, {16, 128}, {13, 108}};
  if (screen >= EDIT_MENU_MANAGER && screen <= EDIT_MENU_IMPORT) {
    const Grow& g = k_grow[screen - EDIT_MENU_MANAGER];
    if (l.menu_w < 220) {
      l.menu_w += 27;
      l.menu_h += g.dh;
    }
    // Eight steps of 27 give 216, and the ninth passes 220, where width and height snap to their
    // final values. The import menu's height is then 104 plus 13, cut to 108.
    if (l.menu_w >= 220) l.menu_w = 220, l.menu_h = g.h;
    return;
  }
  // Closing from 220 leaves 4 after eight frames; the ninth goes below zero and both sizes are set
  // to 0. That also absorbs the height left over by the shared step of 13.
  if (l.menu_w > 2) {
    l.menu_w -= 27;
    l.menu_h -= screen == EDIT_MENU_CLOSING_MANAGER ? 30 : 13;
  }
  if (l.menu_w <= 2) l.menu_w = l.menu_h = 0;
}
