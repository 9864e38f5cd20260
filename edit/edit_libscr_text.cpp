// What the library screens show, as values the drawing reads: the message
// by screen and step, the name entry's message, the button guide, the dim
// menu items, the song title's lines, the name field's glyph cells and the
// style icon's cell.
#include "edit/edit_libscr.h"

#include "edit/edit_libcmd.h" // edit_name_grid
#include "edit/edit_mode.h"   // the edit states
#include "edit/edit_msg.h"    // EDIT_MSG_PULLED

#include <cstring> // memcpy, memcmp

namespace {

// Turns the current edit state into plain values for drawing. The message, guide and dimming
// functions read the shared records behind these three accessors and change nothing in them, while
// the title, name and glyph functions work on their arguments. Screen messages are pairs of a
// group and a line in it, and group -1 stands for no message. The guide is found in two stages:
// one function picks the screen number, the next maps that number and the screen's step to a
// guide.
EditWork& ew() { return *edit_get_work(); }
EditLibWork& lw() { return *edit_lib_get_work(); }
EditLibImage& im() { return *edit_lib_get_image(); }

// The range tests come before the lookup, so a bank equal to bank_count, which the manager can
// stand on, counts as unused instead of reading past the banks.
bool slot_used(int bank, int entry) {
  return bank >= 0 && bank < im().bank_count && entry >= 0 && entry < EDIT_LIB_ENTRIES && im().banks[bank].used[entry];
}

// The manager's grid and move messages (group 0) for a cursor.
EditLibMsg manager_cursor_msg(u8 col, u8 row, bool move) {
  bool changes = ew().lib_modified != 0;
  if (row != EDIT_LIB_BUTTON_ROW) return {0, move || !changes ? 5 : 11};
  switch (col) {
    case 0:
    case 3: return {0, 10};
    case 1: return {0, changes ? 11 : 0};
    default:
      if (lw().bank == im().bank_count) return {0, 4};
      return {0, im().bank_count < 2 ? 9 : 1};
  }
}

} // namespace

EditLibMsg edit_lib_screen_msg() {
  const EditWork& w = ew();
  const EditLibWork& l = lw();
  switch (w.edit_state) {
    case EDIT_ST_SAVE_LOAD:
      switch (w.save_load_step) {
        case 0:
          if (l.grid_fade >= 9) return {-1, 0};
          return {8, w.lib_modified ? 3 : l.chart_open ? 1 : 0};
        case 1: {
          u32 f = l.entry_flags;
          // The order of tests decides: an empty slot gives 3 before the song and foreign flags
          // can give 7. edit_lib_menu_item_dim tests the same three flags for item 0, so change
          // both together.
          if (l.save_menu == 0)
            return {9, !(f & EDIT_SLOT_USED) ? 3 : (!(f & EDIT_SLOT_SONG) || (f & EDIT_SLOT_FOREIGN)) ? 7 : 0};
          if (l.save_menu == 1)
            return {9, !l.chart_open ? 6 : (f & EDIT_SLOT_NAME_ELSE) ? 5 : (f & EDIT_SLOT_USED) ? 4 : 1};
          return {9, 2};
        }
        case 8:
          if (l.save_action == 3) return {10, 0};
          if (l.save_action == 6) return {10, 4};
          return {10, (l.entry_flags & EDIT_SLOT_USED) ? 3 : 1};
        case 11: return {EDIT_MSG_PULLED, 2};
        default: return {-1, 0};
      }
    case EDIT_ST_LIBRARY:
      // The control state outranks the manager's step, so these two tests must stay ahead of the
      // switch.
      if (l.ctrl_state == 5) return {EDIT_MSG_PULLED, 0};
      if (l.ctrl_state == 4) return {-1, 0};
      switch (l.manager_step) {
        case 0: return manager_cursor_msg(l.cursor_col, l.cursor_row, false);
        case 1: return manager_cursor_msg(l.dst_col, l.dst_row, true);
        case 3: return {2, l.menu_cursor + (slot_used(l.src_bank, l.src_entry) ? 0 : 7)};
        case 4: return {0, 12};
        case 7: return l.export_step == 1 || l.export_step == 2 ? EditLibMsg{7, l.export_step - 1} : EditLibMsg{-1, 0};
        case 13: return {1, l.folder_op};
        case 16: return {2, l.command == 10 ? 21 : 14 + l.command};
        default: return {-1, 0};
      }
    case EDIT_ST_IMPORT:
      if (l.import_ctrl == 3) return {EDIT_MSG_PULLED, 1};
      switch (l.import_state) {
        case 0: return {5, w.lib_modified ? 1 : 0};
        case 3: return {4, l.import_menu};
        case 7: return {4, l.import_menu + 3};
        case 4: return {6, l.dst_step};
        default: return {-1, 0};
      }
    default: return {-1, 0};
  }
}

int edit_lib_name_msg() {
  const EditLibWork& l = lw();
  if (l.msg_on == 0) return -1;
  if (ew().edit_state == EDIT_ST_SAVE_LOAD && ew().save_load_step == 7) return -1;
  switch (l.msg_kind) {
    case 0: return 1;
    case 1: return ew().edit_state == EDIT_ST_IMPORT ? 7 : 0;
    case 2: return ew().edit_state == EDIT_ST_LIBRARY ? 6 : 2;
    default: return -1; // the card-failure notice is a card message
  }
}

// Gives 0 to 3; guide screen 4 has to be asked for directly. A state other than save/load or
// library is taken as the import.
int edit_lib_guide_screen() {
  const EditWork& w = ew();
  if (w.edit_state == EDIT_ST_SAVE_LOAD) return 0;
  if (w.edit_state == EDIT_ST_LIBRARY) return 1;
  return lw().import_state == 4 ? 3 : 2;
}

EditGuide edit_lib_guide_of(int screen) {
  const EditWork& w = ew();
  const EditLibWork& l = lw();
  switch (screen) {
    case 0:
      if (w.save_load_step == 0) return EDIT_GUIDE_GRID_PUT;
      return w.save_load_step == 1 ? EDIT_GUIDE_MENU : EDIT_GUIDE_NONE;
    case 1:
      if (l.manager_step == 0) return EDIT_GUIDE_GRID_OPEN;
      if (l.manager_step == 1 || l.manager_step == 4) return EDIT_GUIDE_GRID_PUT;
      return l.manager_step == 3 ? EDIT_GUIDE_MENU : EDIT_GUIDE_NONE;
    case 2:
      if (l.import_state == 0) return EDIT_GUIDE_LIST;
      return l.import_state == 3 ? EDIT_GUIDE_MENU : EDIT_GUIDE_NONE;
    case 3: return l.dst_step == 0 ? EDIT_GUIDE_GRID_OPEN : EDIT_GUIDE_NONE;
    case 4: return EDIT_GUIDE_HELP;
    default: return EDIT_GUIDE_NONE;
  }
}

bool edit_lib_menu_item_dim(int menu, int item) {
  const EditLibWork& l = lw();
  switch (menu) {
    case EDIT_LIB_MENU_SAVE_LOAD: {
      u32 f = l.entry_flags;
      if (item == 0) return !(f & EDIT_SLOT_USED) || !(f & EDIT_SLOT_SONG) || (f & EDIT_SLOT_FOREIGN);
      return item == 1 && !l.chart_open;
    }
    case EDIT_LIB_MENU_MANAGER:
      // Items 0, 1, 3 and 4 need a used source slot; the others are never dimmed here.
      return (item == 0 || item == 1 || item == 3 || item == 4) && !slot_used(l.src_bank, l.src_entry);
    default: return false;
  }
}

int edit_lib_title_lines(const char* title, int cap, char out[2][EDIT_TITLE_LINE + 1]) {
  out[0][0] = out[1][0] = 0;
  if (title == nullptr || cap <= 0) return 1;
  int len = 0;
  while (len < cap && title[len] != 0) len++;
  int split = len;
  for (int i = 0; i < len; i++)
    if (title[i] == '(') {
      split = i;
      break;
    }
  auto put = [&](char* dst, const char* src, int n) {
    // A text of EDIT_TITLE_LINE characters or more keeps the first EDIT_TITLE_LINE - 3 and ends in
    // three dots, which leaves the buffer's extra byte for the terminator.
    if (n >= EDIT_TITLE_LINE) {
      std::memcpy(dst, src, EDIT_TITLE_LINE - 3);
      std::memcpy(dst + EDIT_TITLE_LINE - 3, "...", 3);
      n = EDIT_TITLE_LINE;
    } else {
      std::memcpy(dst, src, static_cast<size_t>(n));
    }
    dst[n] = 0;
  };
  // A bracket in first place does not split, as the first line would be empty. "ABC (X)" splits at
  // 4 into "ABC " and "(X)", the blank staying on the first line.
  if (split == len || split == 0) {
    put(out[0], title, len);
    return 1;
  }
  put(out[0], title, split);
  put(out[1], title + split, len - split);
  return 2;
}

bool edit_lib_glyph_cell(char c, int* col, int* row) {
  // The 64 characters from the blank to the underscore, each its cell in
  // the character grid (-1: none).
  static s8 table[64][2];
  static bool built = false;
  if (!built) {
    for (auto& t : table) t[0] = t[1] = -1;
    for (int r = 0; r < EDIT_NAME_ROWS; r++)
      for (int k = 0; k < EDIT_NAME_COLS; k++) {
        int i = static_cast<u8>(edit_name_grid[r][k]) - 0x20;
        // The test for a negative column keeps the first cell when a character stands in the grid
        // twice. 'A' (0x41) lands at index 33.
        if (i >= 0 && i < 64 && table[i][0] < 0) table[i][0] = static_cast<s8>(k), table[i][1] = static_cast<s8>(r);
      }
    built = true;
  }
  int i = static_cast<u8>(c) - 0x20;
  // On false, col and row are left unwritten, so the caller must test the result. A blank is
  // refused even if the grid holds one.
  if (i < 0 || i >= 64 || table[i][0] < 0 || c == ' ') return false;
  *col = table[i][0], *row = table[i][1];
  return true;
}

// Stops at cap, at EDIT_NAME_LEN or at the terminator, whichever comes first, and terminates the
// copy in each case; a null source gives an empty name.
void edit_lib_name_copy(const char* src, int cap, char out[EDIT_NAME_LEN + 1]) {
  int n = 0;
  if (src != nullptr)
    for (; n < cap && n < EDIT_NAME_LEN && src[n] != 0; n++) out[n] = src[n];
  out[n] = 0;
}

int edit_lib_style_cell(u8 style) {
  switch (style) {
    case 0: return 40;
    case 1: return 80;
    case 2: return 60;
    default: return 100;
  }
}
