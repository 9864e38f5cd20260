// The library screens' drawing: the folder screen (save/load, manager,
// import destination) and the import list in their layers, the info panel
// with the name entry and name field, the titles, the messages, the button
// guide, the menus, the numbers and the cursor boxes. Everything is a cut
// of the edit resource pictures (tex_base + n); a picture that is not
// resident draws nothing. Only the animation values (caption timer, folder
// flash) change here.
#include "edit/edit_libscr.h"

#include "core/sys_w.h"           // g_sys_w.v_counter
#include "core/vsync.h"           // wave_get
#include "data/minfo.h"           // music_info
#include "edit/edit.h"            // edit_song_title, edit_banner_flag
#include "edit/edit_card.h"       // edit_card_msg_draw
#include "edit/edit_libcmd.h"     // edit_name_grid
#include "edit/edit_menu.h"       // edit_cut, edit_pict_select, edit_background_draw, edit_fade_draw
#include "edit/edit_mode.h"       // the edit states
#include "edit/edit_msg.h"        // edit_msg_draw, edit_yesno_draw
#include "edit/edit_res.h"        // edit_res_messages
#include "edit/edit_res_cells.h"  // the library sheet's cells
#include "edit/edit_window.h"     // the row windows and slide panels
#include "render/gs_pkt.h"        // GS_FLG_SEMI
#include "render/gs_prim.h"       // gs_rect
#include "src/CS/cs_font/cs_font.h" // CSXX20Puts

#include <cstdio>  // snprintf
#include <cstring> // memcpy

namespace {

enum : int {
  PICT_INFO = 2,
  PICT_SIDE = 3,
  PICT_SIDE_IMPORT = 4,
  PICT_NAME = 8,
  PICT_BANNER_FRAME = 9,
  PICT_SHEET = 13,
  PICT_LABELS = 14,
  PICT_GLYPHS = 15,
  PICT_INFO_WIN_SAVE = 17,
  PICT_INFO_WIN = 18,
  PICT_STRIP = 20,
  PICT_GUIDE = 21,
  PICT_STRIPES = 22,
  PICT_ADD = 27,
  PICT_FONT = 34,
  PICT_BANNER = 52,
};
// The lower stripes lie over the band's texts and the button row: as the
// info panel comes in they rise to y 40 while the row sinks behind them.
constexpr u32 Z_BACK = 4097, Z_BAND = 4100, Z_ROW = 4102, Z_SLOT = 4104, Z_TEXT = 4106, Z_LOWER = 4107, Z_BOX = 4108;
// Larger values lie in front. Draws also use small offsets from these bases (Z_ROW + 1, Z_PANEL +
// 2, Z_MENU + 2, Z_ENTRY - 1), so a new layer must allow for them: Z_PANEL + 2 is already level
// with Z_ENTRY, and Z_ENTRY + 1 with Z_GUIDE.
constexpr u32 Z_PANEL = 4110, Z_ENTRY = 4112, Z_GUIDE = 4113, Z_SIDE = 4116, Z_MENU = 4120, Z_MSG = 4124;
constexpr u32 Z_INFO_WIN = 8192;
constexpr u32 PAD_L1_BITS = 0x4 | 0x8; // L1 and R1

// The left edge of a picture `w` wide that slides in with slide panel `i`.
f32 slid(int i, f32 w) { return -320 - w + w * static_cast<f32>(edit_slide_panel_x(i)) / 320; }

EditWork& ew() { return *edit_get_work(); }
EditLibWork& lw() { return *edit_lib_get_work(); }
EditLibImage& im() { return *edit_lib_get_image(); }
const u8* text() { return edit_res_messages(); }

// puts20 hands the font's picture to CSXX20Puts as a slot number, so tex_base has to be added
// here; edit_pict_select is given the bare PICT_ number.
int slot_of(int n) { return static_cast<int>(ew().tex_base) + n; }

// Limits before the cast, because a plain cast to u8 would wrap: 256 would turn into 0 and a fully
// lit picture would go dark.
u8 clamp_u8(int v) { return static_cast<u8>(v < 0 ? 0 : v > 255 ? 255 : v); }

// A cut (u, v, w x h) of the selected picture at its own size at (x, y).
void cell(f32 x, f32 y, f32 w, f32 h, f32 u, f32 v, u32 z, u8 grey = 128, u8 alpha = 128) {
  edit_cut(x, y, w, h, u, v, w, h, z, grey, alpha);
}

void fill(f32 x, f32 y, f32 w, f32 h, u8 r, u8 g, u8 b, u8 a, u32 z) {
  gs_rect_rec q = {gs_xy_screen(x), gs_xy_screen(y), z, w, h, r, g, b, a, GS_FLG_SEMI};
  gs_rect(&q);
}

s32 row_x(int win, int row) { return edit_window_row_x(win, row); }
// A missing window or a row outside it gives 0, so the drawing code can ask for a row without
// checking first.
s32 row_y(int win, int row) {
  const EditRowWindow* w = edit_popup_window(win);
  return w != nullptr && row >= 0 && row < EDIT_WINDOW_ROWS ? w->row_y[row] : 0;
}
// Window rows are stored 640 to the right of the screen coordinates used here: a row at 640 gives
// 0, and one at 0 gives -640, a whole screen width to the left.
f32 X(int win, int row) { return static_cast<f32>(row_x(win, row) - 640); }
f32 Y(int win, int row) { return static_cast<f32>(row_y(win, row)); }
// Row 3 of window 3 drives the fade of the info panel and the name entry as it slides: x 0 gives
// 0, 320 gives 64 and 640 gives 128, the normal opacity.
u8 panel_alpha() { return clamp_u8(row_x(3, 3) / 5); }

// Text of the 20-dot font (picture 34) from a copy ended within `cap`.
void puts20(f32 x, f32 y, const char* s, int cap, u8 alpha, u32 z, s32 mode = 0) {
  // s may fill all of its `cap` bytes without an end mark, so it is read no further than cap. The
  // copy holds at most 63 characters whatever cap says, which leaves room for the closing 0.
  char copy[64];
  int n = 0;
  for (; n < cap && n < static_cast<int>(sizeof copy) - 1 && s[n] != 0; n++) copy[n] = s[n];
  copy[n] = 0;
  CSXX20Puts(static_cast<s16>(x), static_cast<s16>(y), copy, 128, static_cast<s32>(z), 0, alpha, slot_of(PICT_FONT),
             mode | CS_FONT_SEMI);
}

bool manager() { return ew().edit_state == EDIT_ST_LIBRARY; }
// In import state 4 the player picks where the import goes, and the folder screen is drawn in
// place of the import list.
bool import_dest() { return ew().edit_state == EDIT_ST_IMPORT && lw().import_state == 4; }
// The manager can stand on a page past the last existing folder. Code that indexes banks[] with
// lw().bank has to rule this page out first.
bool empty_page() { return manager() && lw().bank >= im().bank_count; }

// The cursor the folder screen shows (the grid's or the target's): false
// when none.
bool shown_cursor(u8* col, u8* row, bool* source_too) {
  const EditLibWork& l = lw();
  *source_too = false;
  if (!manager()) {
    *col = l.cursor_col, *row = l.cursor_row;
    return true;
  }
  // Step 0 moves the ordinary cursor; steps 1, 3 and 4 move the target cursor, and 1 and 4 also
  // ask for the source slot to be marked. On false, col and row are left as they were, which is
  // why callers start them at 0.
  switch (l.manager_step) {
    case 0: *col = l.cursor_col, *row = l.cursor_row; return true;
    case 1:
    case 4: *source_too = true; [[fallthrough]];
    case 3: *col = l.dst_col, *row = l.dst_row; return true;
    default: return false;
  }
}

const EditLibEntry* entry_of(int bank, int entry) {
  // An index out of range and an unused slot both come back as null, so callers may pass the
  // cursor position unchecked, even on the page past the last folder.
  if (bank < 0 || bank >= im().bank_count || entry < 0 || entry >= EDIT_LIB_ENTRIES) return nullptr;
  return im().banks[bank].used[entry] ? &im().banks[bank].entries[entry] : nullptr;
}

// The title an entry shows: the one stored with it, else its song's.
const char* entry_title(const EditLibEntry& e, int* cap) {
  EditEntryChart c;
  // The flag alone is not enough: the chart must also unpack and carry the title block's mark
  // before e.data is read as a title. The returned pointer then points into the entry itself, so
  // it must not outlive it.
  if ((e.header.flags & EDIT_SEQ_TITLE) && edit_entry_chart(e.header, e.data, &c) && c.block == EDIT_TITLE_BLOCK) {
    *cap = EDIT_TITLE_TEXT;
    return reinterpret_cast<const char*>(e.data + offsetof(EditTitleBlock, title));
  }
  // Without a stored title the song is looked up by its number. A song that is not found gives
  // null, and callers then draw no title.
  int slot = edit_lib_song_find(static_cast<s16>(e.header.verm_num));
  *cap = 64;
  return slot >= 0 ? edit_song_title(slot) : nullptr;
}

void style_icon(f32 x, f32 y, u8 style, u8 alpha, u32 z) {
  if (edit_pict_select(PICT_SHEET)) cell(x, y, 80, 20, 248, static_cast<f32>(edit_lib_style_cell(style)), z, 128, alpha);
}

// One digit cell of 16 x 20 at v (the first cell meaning 1 on the folder
// number's row).
void big_digit(f32 x, f32 y, int d, f32 v, u32 z) { cell(x, y, 16, 20, static_cast<f32>(d * 16), v, z); }

void message_draw(const EditLibMsg& m) {
  // A negative group means there is no message; the caption timer then stays where it is.
  if (m.group < 0) return;
  EditWork& w = ew();
  // Steps by 2 for each draw of a message, so from 0 it reaches 22 after 11 draws and then holds.
  // Drawing a message twice in a frame would double the speed.
  if (w.caption_timer < 22) w.caption_timer += 2;
  edit_msg_draw(m.number, m.group, text());
}

// --- the folder screen's layers

void button_row() {
  const EditLibWork& l = lw();
  // The row's y follows row 0 of window 3: x 0 gives y 12, and x 640 gives 640 / 20 + 12 = 44,
  // which is below the top of the raised stripes, so they cover it.
  f32 y = static_cast<f32>(row_x(3, 0) / 20 + 12);
  u8 col = 0, row = 0;
  bool src = false;
  // In manager step 4 the cursor still exists for the slot boxes, but no button of the row lights
  // up.
  bool has = shown_cursor(&col, &row, &src) && !(manager() && l.manager_step == 4);
  bool on_row = has && row == EDIT_LIB_BUTTON_ROW;
  bool four = manager() || import_dest();
  // Buttons count 0 to 3 from the left, the arrows being 0 and 3. In the manager the cursor column
  // is the button number; on the other screens column 0 is the left arrow and column 2 the right
  // one.
  auto lit = [&](int button) {
    if (!on_row) return false;
    if (!manager()) return (button == 0 && col == 0) || (button == 3 && col == 2);
    return col == button;
  };
  // The folder flash bars behind the arrows.
  for (int side = 0; side < 2; side++) {
    // flash_dir is 1 for the left arrow and 2 for the right one, hence side + 1.
    bool flash = l.flash_frames > 0 && l.flash_dir == side + 1;
    f32 x0 = side == 0 ? -175 : 204, w = side == 0 ? 25 : 26;
    if (flash)
      fill(x0, y + 15, w, 15, 160, 255, 0, 128, Z_ROW - 1);
    else
      fill(x0, y + 15, w, 15, 0, 0, 0, 128, Z_ROW - 1);
  }
  // Counted down once per draw, after both sides have read it, and before the return below, so the
  // flash still runs out when the sheet is not resident.
  if (l.flash_frames > 0) lw().flash_frames--;
  if (!edit_pict_select(PICT_SHEET)) return;
  cell(-184, y, 40, 25, edit_cells::LIB_ARROW_U[0], lit(0) ? 40 : 90, Z_ROW);
  cell(200, y, 40, 25, edit_cells::LIB_ARROW_U[1], lit(3) ? 40 : 90, Z_ROW);
  if (!four) return;
  // The second button pulses while the library has unsaved changes, except under the cursor, where
  // the lit face has to stay recognisable. The faces lie at v 40 (lit), 65 (pulsing) and 90
  // (plain).
  bool pulse = ew().lib_modified && !lit(1);
  u8 grey = pulse ? clamp_u8(128 + static_cast<int>(64 * wave_get(0, 1))) : 128;
  cell(-140, y, 168, 25, 0, pulse ? 65 : lit(1) ? 40 : 90, Z_ROW, grey);
  cell(30, y, 168, 25, 0, lit(2) ? 40 : 90, Z_ROW);
  // Selecting the label picture changes what the following cells cut from, so the button faces
  // must all be drawn before this.
  if (!edit_pict_select(PICT_LABELS)) return;
  cell(-140, y + 2, 168, 22, 0, 0, Z_ROW + 1, grey);
  cell(30, y + 2, 168, 22, 0, empty_page() ? 88 : 110, Z_ROW + 1);
}

void band() {
  if (!edit_pict_select(PICT_SHEET)) return;
  // Caps 16 wide at u 0 and 32, the middle at u 16.
  using namespace edit_cells;
  cell(-320, 40, 16, BAND_H, BAND_U, BAND_V, Z_BAND);
  // The 16 wide middle is stretched to 608, which with the two caps fills the 640 of the screen:
  // 16 + 608 + 16.
  edit_cut(-304, 40, 608, BAND_H, BAND_U + 16, BAND_V, 16, BAND_H, Z_BAND);
  cell(304, 40, 16, BAND_H, BAND_U + 32, BAND_V, Z_BAND);
}

void slot_info() {
  u8 col = 0, row = 0;
  bool src = false;
  const EditLibWork& l = lw();
  if (!shown_cursor(&col, &row, &src) || row == EDIT_LIB_BUTTON_ROW) return;
  if (manager() && l.manager_step != 0 && l.manager_step != 1 && l.manager_step != 3 && l.manager_step != 4) return;
  // Slots run down the columns, ten to each: column 1, row 3 is entry 13, which numbers() shows as
  // 14.
  const EditLibEntry* e = entry_of(l.bank, col * 10 + row);
  if (e == nullptr) return;
  int cap = 0;
  const char* t = entry_title(*e, &cap);
  if (t != nullptr) edit_lib_title_draw(t, cap);
  style_icon(139, 50, e->header.style, 128, Z_TEXT);
}

void numbers() {
  const EditLibWork& l = lw();
  if (!edit_pict_select(PICT_SHEET)) return;
  int count = im().bank_count;
  // On the page past the last folder the current number blinks, being left out while pulse_a is
  // below 128.
  bool hide_current = empty_page() && edit_lib_get_work()->pulse_a < 128;
  if (!hide_current) big_digit(230, 50, l.bank, 202, Z_TEXT);
  cell(246, 50, 16, 20, edit_cells::LIB_SLASH_U, edit_cells::LIB_SLASH_V, Z_TEXT);
  // The row at v 202 starts with the digit 1, so cell count - 1 reads as count: with 3 folders
  // cell 2 shows a 3. The zero-based bank above needs no correction for the same reason.
  big_digit(257, 50, count - 1, 202, Z_TEXT);
  u8 col = 0, row = 0;
  bool src = false;
  if (empty_page() || !shown_cursor(&col, &row, &src) || row == EDIT_LIB_BUTTON_ROW) return;
  int n = col * 10 + row + 1;
  // Both forms are centred on x -254: two digits span -270 to -238, a single one -262 to -246. The
  // row at v 182 starts with 0, so these digits are used as they are.
  if (n >= 10) {
    big_digit(-270, 50, n / 10, 182, Z_TEXT);
    big_digit(-254, 50, n % 10, 182, Z_TEXT);
  } else {
    big_digit(-262, 50, n, 182, Z_TEXT);
  }
}

void stripes() {
  if (!edit_pict_select(PICT_STRIPES)) return;
  // panel_slide reaches 0 when the info panel is in, which puts the top at y 40. The 16 high edge
  // and the 20 high foot keep their height, and the 4 texels between them stretch to fill: 148
  // high at slide 0.
  f32 top = static_cast<f32>(lw().panel_slide + 40);
  edit_cut(-320, top, 640, 16, 0, 0, 256, 16, Z_LOWER);
  edit_cut(-320, top + 16, 640, 204 - top - 16, 0, 16, 256, 4, Z_LOWER);
  edit_cut(-320, 204, 640, 20, 0, 20, 256, 20, Z_LOWER);
}

void slots() {
  const EditLibWork& l = lw();
  u8 col = 0, row = 0;
  bool src = false;
  bool has = shown_cursor(&col, &row, &src);
  bool exists = l.bank < im().bank_count;
  for (int i = 0; i < EDIT_LIB_ENTRIES; i++) {
    int c = i / 10, r = i % 10;
    // The x comes from this row's own place in window 2, so rows can slide in one after another;
    // the second column is 188 to the right.
    f32 x = X(2, r) - 244 + 188 * c, y = Y(2, r);
    bool under = has && row == r && col == c;
    if (edit_pict_select(PICT_SHEET)) {
      cell(x, y, 29, 20, under ? 189 : 160, 182, Z_SLOT);
      edit_lib_number_draw(x + 5, y + 2, i + 1, false);
    }
    // `exists` must be tested first: on the page past the last folder l.bank is not a valid index
    // into banks.
    if (exists && im().banks[l.bank].used[i]) {
      char name[EDIT_NAME_LEN + 1];
      edit_lib_name_copy(im().banks[l.bank].entries[i].name, EDIT_NAME_LEN, name);
      puts20(x + 34, y, name, EDIT_NAME_LEN, l.text_alpha, Z_TEXT);
    }
  }
}

void cursor_boxes() {
  const EditLibWork& l = lw();
  u8 col = 0, row = 0;
  bool src = false;
  if (!shown_cursor(&col, &row, &src)) return;
  auto box = [](u8 c, u8 r, int kind) {
    // The button row shows its cursor by lit buttons, so it gets no box.
    if (r >= EDIT_LIB_BUTTON_ROW) return;
    edit_lib_cursor_box(X(2, r) - 250 + 188 * c, -200 + 21.0f * r, 194, 19, kind);
  };
  // The source is marked in the second colour, and only while its own folder is on screen; without
  // the bank test the mark would appear on the same slot of other folders.
  if (src && l.src_bank == l.bank) box(l.src_entry / 10, l.src_entry % 10, 1);
  box(col, row, 0);
}

void side_pictures(int side) {
  // With slide panel 0 at 0 the picture's left edge is at -494, just off screen; at 320 it is at
  // -320, flush with the screen's left side.
  if (edit_pict_select(side)) cell(slid(0, 174), -224, 174, 448, 0, 0, Z_SIDE);
  if (edit_pict_select(PICT_STRIP)) cell(-320, -208, 32, 256, side == PICT_SIDE ? 0 : 32, 0, Z_SIDE + 1);
}

void menu_button(f32 y, f32 label_v, bool under, bool dim, bool pulse) {
  // Dimming wins over pulsing, so an item that cannot be chosen stays at 64 even when it would
  // otherwise pulse.
  u8 grey = dim ? 64 : pulse ? clamp_u8(128 + static_cast<int>(64 * wave_get(0, 1))) : 128;
  if (edit_pict_select(PICT_SHEET)) cell(-84, y, 168, 25, 0, pulse && !under ? 65 : under ? 40 : 90, Z_MENU + 1, grey);
  if (edit_pict_select(PICT_LABELS)) cell(-84, y + 2, 168, 22, 0, label_v, Z_MENU + 2, grey);
}

void menu_window() {
  const EditLibWork& l = lw();
  const EditWork& w = ew();
  edit_lib_window_frame(0, -60, l.menu_w, l.menu_h);
  bool mgr = manager();
  // The items wait until the opening frame is large enough to hold them. Seven buttons 29 apart
  // span y -158 to 41, inside the -170 to 50 of a 220 high window centred on -60; three span -100
  // to -17, inside -114 to -6 at height 108.
  if (l.menu_w < 170 || l.menu_h < (mgr ? 220 : 108)) return;
  if (mgr) {
    // Each value is the v of a 22 high label in the label picture. Item 5 uses label 0, the same
    // as the second button of the folder row, and pulses for the same reason, lib_modified.
    static const f32 k_labels[7] = {132, 154, 176, 220, 198, 0, 264};
    for (int i = 0; i < 7; i++)
      menu_button(-158 + 29.0f * i, k_labels[i], l.menu_cursor == i, edit_lib_menu_item_dim(EDIT_LIB_MENU_MANAGER, i),
                  i == 5 && w.lib_modified);
    return;
  }
  bool imp = w.edit_state == EDIT_ST_IMPORT;
  // The same window serves both screens; each has its own labels and cursor, and the import menu
  // dims no item.
  static const f32 k_save[3] = {22, 0, 264}, k_import[3] = {242, 154, 264};
  for (int i = 0; i < 3; i++)
    menu_button(-100 + 29.0f * i, imp ? k_import[i] : k_save[i], (imp ? l.import_menu : l.save_menu) == i,
                !imp && edit_lib_menu_item_dim(EDIT_LIB_MENU_SAVE_LOAD, i), false);
}

// The confirmations of the screens (not the name entry's): the yes/no
// window at y 162.
void prompts() {
  const EditWork& w = ew();
  const EditLibWork& l = lw();
  // These are the steps that wait for an answer. A new confirmation step must be added here or its
  // question stays invisible; l.yesno is the answer currently marked.
  bool ask = (w.edit_state == EDIT_ST_SAVE_LOAD && w.save_load_step == 8) ||
             (manager() && (l.manager_step == 16 || l.manager_step == 13 || (l.manager_step == 7 && l.export_step == 2))) ||
             (w.edit_state == EDIT_ST_IMPORT && (l.import_state == 7 || (l.import_state == 4 && l.dst_step == 2)));
  if (ask) edit_yesno_draw(text(), 0, 162, static_cast<s32>(Z_MSG), l.yesno);
}

} // namespace

// --- elements

int edit_lib_guide_button(u32 button, u8 grey, u32 z, u8 alpha, u32 flags, f32 x, f32 y) {
  // The 16 high pictures carry a dy of 4, which centres them in the 24 high line: (24 - 16) / 2.
  struct Btn {
    u32 bits;
    int pict;
    f32 w, h, dy;
  };
  static const Btn k_btns[] = {
      {PAD_L1_BITS, 49, 46, 16, 4}, {0x1000 | 0x4000, 39, 44, 24, 0}, {0x2000 | 0x8000, 40, 44, 24, 0},
      {0x100, 43, 56, 16, 4},       {0x800, 44, 56, 16, 4},           {0x10, 35, 24, 24, 0},
      {0x80, 38, 24, 24, 0},        {0x40, 37, 24, 24, 0},            {0x20, 36, 24, 24, 0},
  };
  for (const Btn& b : k_btns) {
    // The first row sharing a bit with `button` is drawn and ends the search, so a mask covering
    // several rows shows just the earliest in the table.
    if (!(b.bits & button)) continue;
    // Flag 0x400 makes x the centre of the picture instead of its left edge.
    f32 left = (flags & 0x400) ? x - b.w / 2 : x;
    if (edit_pict_select(b.pict)) cell(left, y + b.dy, b.w, b.h, 0, 0, z, grey, alpha);
    // The width is returned even when the picture is not resident, so whatever follows on the line
    // keeps its place. A button not in the table gives 0.
    return static_cast<int>(b.w);
  }
  return 0;
}

int edit_lib_guide_label(int label, u8 grey, u32 z, u8 alpha, u32 flags, f32 x, f32 y) {
  static const int k_widths[12] = {82, 82, 43, 43, 116, 134, 152, 98, 80, 152, 136, 115};
  // Labels are stacked 24 apart in one picture, and the widths table has 12 of them; a number
  // outside it draws nothing and takes no width.
  if (label < 0 || label >= 12) return 0;
  f32 w = static_cast<f32>(k_widths[label]);
  f32 left = (flags & 0x400) ? x - w / 2 : x;
  if (edit_pict_select(PICT_GUIDE)) cell(left, y, w, 24, 0, 24.0f * label, z, grey, alpha);
  return static_cast<int>(w);
}

void edit_lib_guide_draw(int screen) {
  EditGuide g = edit_lib_guide_of(screen);
  if (g == EDIT_GUIDE_NONE) return;
  // Bit 5 of the frame counter flips every 32 frames, so the guide alternates between full and
  // half brightness.
  u8 grey = (g_sys_w.v_counter & 0x20) ? 128 : 64;
  constexpr f32 GY = 192;
  constexpr u32 MOVES_UD = 0x1000, MOVES_LR = 0x2000;
  // Draws a button with its label and returns the x for the next pair, 30 past the label. From x
  // 76, button 0x20 (24 wide) with label 2 (43 wide) returns 76 + 24 + 43 + 30 = 173.
  auto pair = [&](u32 button, int label, f32 x) {
    x += static_cast<f32>(edit_lib_guide_button(button, grey, Z_GUIDE, 128, 0, x, GY));
    return x + static_cast<f32>(edit_lib_guide_label(label, grey, Z_GUIDE, 128, 0, x, GY)) + 30;
  };
  if (g == EDIT_GUIDE_MENU) {
    pair(MOVES_UD, 0, -188);
    pair(0x20, 2, 76);
    return;
  }
  if (g == EDIT_GUIDE_HELP) {
    // The up/down and left/right pictures stand side by side and share one label, so the first is
    // drawn without pair() and its 44 width moves the start to -144.
    f32 x = -188 + static_cast<f32>(edit_lib_guide_button(MOVES_UD, grey, Z_GUIDE, 128, 0, -188, GY));
    pair(MOVES_LR, 0, x);
    pair(0x40, 3, 76); // cross: the help pages leave on it
    return;
  }
  // The widest case still fits: -282 + 44 = -238, the second arrows and label 0 lead to -82,
  // button 0x20 with label 4 to 88, and L1/R1 with label 9 ends at 88 + 46 + 152 = 286, short of
  // the edge at 320.
  f32 x = -282 + static_cast<f32>(edit_lib_guide_button(MOVES_UD, grey, Z_GUIDE, 128, 0, -282, GY));
  x = pair(MOVES_LR, 0, x);
  x = pair(0x20, g == EDIT_GUIDE_GRID_PUT ? 4 : 2, x);
  pair(PAD_L1_BITS, g == EDIT_GUIDE_LIST ? 10 : 9, x);
}

void edit_lib_window_frame(f32 x, f32 y, f32 w, f32 h) {
  // x and y are the window's centre. While the opening window is still too small for the frame,
  // nothing is drawn.
  if (h < 36 || w < 15 || !edit_pict_select(PICT_SHEET)) return;
  // A 64 x 64 frame with 16 x 16 corners; corners shrink on a window
  // narrower than two of them.
  constexpr f32 U = edit_cells::LIB_FRAME_U, V = edit_cells::LIB_FRAME_V, C = 16, M = 32;
  // Halving keeps the corners from overlapping: at width 20 they are 10 wide each and the middle
  // gets 0. At 170 they keep their 16 and the middle is 138.
  f32 cw = w < 2 * C ? w / 2 : C, ch = h < 2 * C ? h / 2 : C;
  f32 l = x - w / 2, t = y - h / 2, r = l + w - cw, b = t + h - ch;
  edit_cut(l, t, cw, ch, U, V, C, C, Z_MENU);
  edit_cut(r, t, cw, ch, U + C + M, V, C, C, Z_MENU);
  edit_cut(l, b, cw, ch, U, V + C + M, C, C, Z_MENU);
  edit_cut(r, b, cw, ch, U + C + M, V + C + M, C, C, Z_MENU);
  edit_cut(l + cw, t, w - 2 * cw, ch, U + C, V, M, C, Z_MENU);
  edit_cut(l + cw, b, w - 2 * cw, ch, U + C, V + C + M, M, C, Z_MENU);
  edit_cut(l, t + ch, cw, h - 2 * ch, U, V + C, C, M, Z_MENU);
  edit_cut(r, t + ch, cw, h - 2 * ch, U + C + M, V + C, C, M, Z_MENU);
  edit_cut(l + cw, t + ch, w - 2 * cw, h - 2 * ch, U + C, V + C, M, M, Z_MENU);
}

// Here x and y are the top left corner, unlike the window frame's centre. The corners keep their
// size, the sides stretch between them, and no middle is drawn, so the slot inside stays visible.
void edit_lib_cursor_box(f32 x, f32 y, f32 w, f32 h, int kind) {
  if (!edit_pict_select(PICT_SHEET)) return;
  // A 32 x 22 box, the second colour 22 lower; 6 x 6 corners.
  constexpr f32 U = edit_cells::LIB_CURSOR_U, BW = 32, BH = 22, C = 6;
  f32 v = edit_cells::LIB_CURSOR_V + (kind == 1 ? 22 : 0);
  cell(x, y, C, C, U, v, Z_BOX);
  cell(x + w - C, y, C, C, U + BW - C, v, Z_BOX);
  cell(x, y + h - C, C, C, U, v + BH - C, Z_BOX);
  cell(x + w - C, y + h - C, C, C, U + BW - C, v + BH - C, Z_BOX);
  edit_cut(x + C, y, w - 2 * C, C, U + C, v, BW - 2 * C, C, Z_BOX);
  edit_cut(x + C, y + h - C, w - 2 * C, C, U + C, v + BH - C, BW - 2 * C, C, Z_BOX);
  edit_cut(x, y + C, C, h - 2 * C, U, v + C, C, BH - 2 * C, Z_BOX);
  edit_cut(x + w - C, y + C, C, h - 2 * C, U + BW - C, v + C, C, BH - 2 * C, Z_BOX);
}

void edit_lib_number_draw(f32 x, f32 y, int n, bool digits4) {
  if (!edit_pict_select(PICT_SHEET)) return;
  if (n < 0) n = 0;
  int digits = digits4 ? 4 : 2;
  // Filled from the right with leading zeros, dropping what does not fit: in two digits 7 gives 07
  // and 123 gives 23. The cells are 12 wide but 10 apart, so neighbours overlap by 2.
  for (int i = digits - 1, v = n; i >= 0; i--, v /= 10)
    cell(x + 10.0f * i, y, 12, 16, static_cast<f32>((v % 10) * 12), 166, Z_SLOT + 1);
}

void edit_lib_title_draw(const char* title, int cap) {
  char lines[2][EDIT_TITLE_LINE + 1];
  int n = edit_lib_title_lines(title, cap, lines);
  u8 a = lw().text_alpha;
  // A single line sits at y 50, between the 41 and 58 used for two.
  if (n == 1) {
    puts20(-210, 50, lines[0], EDIT_TITLE_LINE, a, Z_TEXT);
  } else {
    puts20(-210, 41, lines[0], EDIT_TITLE_LINE, a, Z_TEXT);
    puts20(-210, 58, lines[1], EDIT_TITLE_LINE, a, Z_TEXT);
  }
}

// Same layout as edit_lib_title_draw, but centred on x + 124 and faded by the caller's alpha
// instead of text_alpha, so the title comes in together with the panel.
void edit_lib_title_panel_draw(const char* title, int cap, f32 x, f32 y, u8 alpha) {
  char lines[2][EDIT_TITLE_LINE + 1];
  int n = edit_lib_title_lines(title, cap, lines);
  if (n == 1) {
    puts20(x + 124, y + 50, lines[0], EDIT_TITLE_LINE, alpha, Z_PANEL + 2, CS_FONT_CENTRE);
  } else {
    puts20(x + 124, y + 39, lines[0], EDIT_TITLE_LINE, alpha, Z_PANEL + 2, CS_FONT_CENTRE);
    puts20(x + 124, y + 61, lines[1], EDIT_TITLE_LINE, alpha, Z_PANEL + 2, CS_FONT_CENTRE);
  }
}

void edit_lib_name_field_draw() {
  const EditLibWork& l = lw();
  u8 a = panel_alpha();
  if (a < 5 || !edit_pict_select(PICT_GLYPHS)) return;
  f32 x0 = X(3, 3) + 6, y0 = Y(3, 3) + 10;
  // Limited so that a longer name_len cannot draw past the field.
  int len = l.name_len > EDIT_NAME_LEN ? EDIT_NAME_LEN : l.name_len;
  for (int i = 0; i < len; i++) {
    int c = 0, r = 0;
    if (edit_lib_glyph_cell(l.name_buf[i], &c, &r)) cell(x0 + 30.0f * i, y0, 26, 26, 26.0f * c, 26.0f * r, Z_ENTRY, 128, a);
  }
  bool in_grid = l.name_col < EDIT_NAME_COLS;
  // The letter under the grid cursor is previewed at half opacity in the next free place. Its cell
  // comes from the highlighted set, 104 lower (four rows of 26). A full name or a cursor on the
  // side buttons gives no preview.
  if (len < EDIT_NAME_LEN && in_grid && l.name_row < EDIT_NAME_ROWS)
    cell(x0 + 30.0f * len, y0, 26, 26, 26.0f * l.name_col, 26.0f * l.name_row + 104, Z_ENTRY, 128, a / 2);
  // Underlines start one place after the preview, since the next free place is marked by the
  // bobbing pointer below instead.
  for (int i = len + 1; i < EDIT_NAME_LEN; i++) fill(x0 + 30.0f * i, y0 + 26, 26, 2, 255, 255, 255, 64, Z_ENTRY);
  if (len < EDIT_NAME_LEN && edit_pict_select(PICT_NAME))
    cell(x0 + 30.0f * len - 4, y0 + 28 + 4 * wave_get(0, 1), 35, 11, 208, 56, Z_ENTRY + 1, 128, a);
}

void edit_lib_draw_add_picture() {
  if (!edit_pict_select(PICT_ADD)) return;
  cell(X(4, 0) - 200, Y(4, 0), 400, 92, 0, 0, 4102);
}

namespace {

void name_entry_area() {
  const EditLibWork& l = lw();
  u8 a = panel_alpha();
  if (a < 5) return;
  f32 slide = l.panel_slide;
  int msg = edit_lib_name_msg();
  // A message takes the place of the grid and its buttons, hence the return. Kind 2 adds the
  // yes/no question, and a negative message number draws nothing.
  if (l.msg_on != 0) {
    if (l.msg_kind == 3) {
      edit_card_msg_draw(14, text()); // the card could not be checked
    } else if (msg >= 0) {
      edit_msg_draw(msg, 11, text());
      if (l.msg_kind == 2) edit_yesno_draw(text(), 0, 142 + slide, static_cast<s32>(Z_MSG), l.yesno);
    }
    return;
  }
  if (edit_pict_select(PICT_NAME))
    for (int b = 0; b < 3; b++)
      cell(164, 64 + 40.0f * b + slide, 104, 28, l.name_button == b + 1 ? 0 : 104, 56 + 32.0f * b, Z_ENTRY, 128, a);
  if (!edit_pict_select(PICT_GLYPHS)) return;
  for (int r = 0; r < EDIT_NAME_ROWS; r++)
    for (int c = 0; c < EDIT_NAME_COLS; c++) {
      int gc = r == 3 && c == 12 ? 11 : c; // both are blanks
      f32 x = -250 + 30.0f * c, y = 66 + 30.0f * r + slide;
      bool under = l.name_col == c && l.name_row == r;
      // The cursor's backing lies one layer behind the glyph, which itself switches to the
      // highlighted set 104 lower.
      if (under) cell(x - 2, y + 2, 26, 26, 312, 182, Z_ENTRY - 1, 128, a);
      cell(x, y, 26, 26, 26.0f * gc, 26.0f * r + (under ? 104 : 0), Z_ENTRY, 128, a);
    }
}

// The song of the panel: the picked slot's, or the loaded save's on the
// import screen.
void panel_song(f32 x, f32 y, u8 alpha) {
  const EditWork& w = ew();
  const EditLibWork& l = lw();
  // A loaded banner replaces the written title on every screen, so it is tested before the state.
  if (edit_banner_flag && edit_pict_select(PICT_BANNER)) {
    cell(x - 4, y + 10, 256, 80, 0, 0, Z_PANEL + 1, 128, alpha);
    if (edit_pict_select(PICT_BANNER_FRAME)) cell(x - 20, y, 288, 112, 0, 0, Z_PANEL, 128, alpha);
    return;
  }
  if (w.edit_state == EDIT_ST_IMPORT) {
    // Class 1 carries its own title inside the save's image; class 0 is named after its song,
    // found by number. Other classes show no title.
    if (l.import_class == 1) {
      const u8* block = l.export_image + 656 + offsetof(EditTitleBlock, title);
      edit_lib_title_panel_draw(reinterpret_cast<const char*>(block), EDIT_TITLE_TEXT, x, y, alpha);
    } else if (l.import_class == 0) {
      int slot = edit_lib_song_find(l.import_verm);
      if (slot >= 0 && edit_song_title(slot) != nullptr) edit_lib_title_panel_draw(edit_song_title(slot), 64, x, y, alpha);
    }
    return;
  }
  const EditLibEntry* e = entry_of(l.src_bank, l.src_entry);
  // When saving or loading, the title is that of the song being edited, not of the slot under the
  // cursor; the entry looked up above serves the manager.
  if (w.edit_state == EDIT_ST_SAVE_LOAD) {
    const char* t = edit_song_title(w.song_slot);
    if (t != nullptr) edit_lib_title_panel_draw(t, 64, x, y, alpha);
    return;
  }
  if (e == nullptr) return;
  int cap = 0;
  const char* t = entry_title(*e, &cap);
  if (t != nullptr) edit_lib_title_panel_draw(t, cap, x, y, alpha);
}

} // namespace

void edit_lib_info_panel_draw() {
  const EditWork& w = ew();
  const EditLibWork& l = lw();
  name_entry_area();
  if (edit_pict_select(PICT_INFO)) cell(slid(1, 309), -224, 309, 448, 0, 0, Z_PANEL);
  u8 a = panel_alpha();
  if (edit_pict_select(PICT_NAME)) cell(X(3, 1) - 320, Y(3, 1), 288, 56, 0, 0, Z_PANEL + 1, 128, a);
  const char* shown = w.edit_state == EDIT_ST_SAVE_LOAD ? w.name : nullptr;
  char name[EDIT_NAME_LEN + 1];
  if (w.edit_state == EDIT_ST_IMPORT) {
    edit_lib_name_copy(l.save_name, sizeof l.save_name, name);
    shown = name;
  } else if (w.edit_state == EDIT_ST_LIBRARY) {
    const EditLibEntry* e = entry_of(l.src_bank, l.src_entry);
    edit_lib_name_copy(e != nullptr ? e->name : "", EDIT_NAME_LEN, name);
    shown = name;
  }
  // Empty and all-blank names are skipped.
  if (shown != nullptr && shown[0] != 0 && std::memcmp(shown, "        ", EDIT_NAME_LEN) != 0)
    puts20(X(3, 1) - 320 + 156, Y(3, 1) + 26, shown, EDIT_NAME_LEN, a, Z_PANEL + 2, CS_FONT_CENTRE);
  u8 style = w.style;
  if (w.edit_state == EDIT_ST_LIBRARY) {
    const EditLibEntry* e = entry_of(l.src_bank, l.src_entry);
    // An empty source slot has no header to read, so style 0 stands in.
    style = e != nullptr ? e->header.style : 0;
  } else if (w.edit_state == EDIT_ST_IMPORT) {
    style = l.import_style;
  }
  style_icon(X(3, 2) + 84, Y(3, 2), style, a, Z_PANEL + 2);
  panel_song(X(3, 0), Y(3, 0), a);
  edit_lib_name_field_draw();
  // The info window: the screen's title bar sliding in at the top left.
  edit_title_bar_draw(Z_INFO_WIN, 128, w.edit_state == EDIT_ST_SAVE_LOAD ? PICT_INFO_WIN_SAVE : PICT_INFO_WIN);
}

void edit_lib_folder_screen_draw() {
  const EditLibWork& l = lw();
  edit_background_draw(0);
  edit_windows_draw();
  button_row();
  band();
  slot_info();
  numbers();
  stripes();
  // The manager shows no message in control state 4.
  if (!(manager() && l.ctrl_state == 4)) message_draw(edit_lib_screen_msg());
  edit_lib_guide_draw(edit_lib_guide_screen());
  slots();
  if (empty_page()) edit_lib_draw_add_picture();
  if (l.on_buttons == 0) cursor_boxes();
  side_pictures(PICT_SIDE);
  menu_window();
  prompts();
  // The fade comes after everything else of this screen.
  edit_fade_draw(ew().fade);
}

void edit_lib_import_screen_draw() {
  const EditLibWork& l = lw();
  // Choosing the destination reuses the whole folder screen, with the windows and the info panel
  // added on top; the rest of this function handles the list of saves.
  if (l.import_state == 4) {
    edit_lib_folder_screen_draw();
    edit_lib_windows();
    edit_lib_info_panel_draw();
    return;
  }
  edit_background_draw(0);
  edit_windows_draw();
  band();
  f32 by = static_cast<f32>(row_x(3, 0) / 20 + 12);
  bool on_button = l.import_row == EDIT_LIB_BUTTON_ROW;
  if (edit_pict_select(PICT_SHEET)) cell(-72, by, 168, 25, 0, on_button ? 140 : l.preview ? 65 : 115, Z_ROW);
  if (edit_pict_select(PICT_LABELS)) cell(-72, by + 2, 168, 22, 0, l.preview ? 66 : 44, Z_ROW + 1);
  stripes();
  message_draw(edit_lib_screen_msg());
  edit_lib_guide_draw(2);
  int index = l.import_col * 10 + l.import_row;
  // Details appear during a preview or in states 3 and 7. The test for state 5 matters when the
  // preview flag is still set there: it hides them all the same.
  bool info = (l.preview || l.import_state == 3 || l.import_state == 7) && l.import_state != 5 && !on_button;
  // A negative class or a place beyond the page's saves has nothing to describe, so import_verm
  // and export_image are not used for it.
  if (info && l.import_class >= 0 && index < l.page_saves) {
    if (l.import_class == 1) {
      edit_lib_title_draw(reinterpret_cast<const char*>(l.export_image + 656 + offsetof(EditTitleBlock, title)),
                          EDIT_TITLE_TEXT);
    } else {
      int slot = edit_lib_song_find(l.import_verm);
      if (slot >= 0 && edit_song_title(slot) != nullptr) edit_lib_title_draw(edit_song_title(slot), 64);
    }
    style_icon(139, 50, l.import_style, 128, Z_TEXT);
  }
  char num[16];
  if (!on_button) {
    // Numbers run on across the pages, starting at 1, and keep their last three digits: 1000 shows
    // as 0.
    std::snprintf(num, sizeof num, "%u", static_cast<unsigned>(l.page * EDIT_SAVE_LIST + index + 1) % 1000);
    puts20(-254, 50, num, sizeof num, l.text_alpha, Z_TEXT);
  }
  std::snprintf(num, sizeof num, "%u", static_cast<unsigned>(l.total_saves % 1000));
  puts20(252, 50, num, sizeof num, l.text_alpha, Z_TEXT);
  // Names wait until the list is ready and the card is idle; the number boxes are drawn
  // regardless, so the layout stands while the page loads.
  bool valid = l.import_ctrl == 1 && ew().card_step == 0;
  for (int i = 0; i < EDIT_SAVE_LIST; i++) {
    int c = i / 10, r = i % 10;
    f32 x = X(2, r) - 200 + 248 * c, y = Y(2, r);
    bool under = !on_button && index == i;
    if (edit_pict_select(PICT_SHEET)) {
      f32 u = under ? 189 : 160;
      // The 29 wide number box of the folder screen is widened for four digits: its ends of 8 and
      // 3 keep their size and the 18 between them stretches to 54, giving 65.
      cell(x, y, 8, 20, u, 182, Z_SLOT);
      edit_cut(x + 8, y, 54, 20, u + 8, 182, 18, 20, Z_SLOT);
      cell(x + 62, y, 3, 20, u + 26, 182, Z_SLOT);
      edit_lib_number_draw(x + 6, y + 2, static_cast<int>(l.page * EDIT_SAVE_LIST + i + 1), true);
    }
    if (valid && i < l.page_saves) puts20(x + 68, y, l.save_names[i], 9, l.text_alpha, Z_TEXT);
  }
  if (!on_button) edit_lib_cursor_box(X(2, l.import_row) - 208 + 248 * l.import_col, -200 + 21.0f * l.import_row, 254, 19, 0);
  menu_window();
  prompts();
  side_pictures(PICT_SIDE_IMPORT);
  edit_lib_windows();
  edit_lib_info_panel_draw();
  edit_fade_draw(ew().fade);
}
