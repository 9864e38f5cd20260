// The edit library: up to five folders (banks) of 30 charts, held in memory
// as one image that is, byte for byte, the library's data file on the card;
// the chart operations between the editor's arrays and an entry, the checks
// the library screens run on entries, and the playable-edit table that the
// game outside edit mode plays edit charts from.
//
// Needs: the editor's arrays and work record (edit.h), the song table
// (data/minfo.h), the play core's edit chart pointers.
// Leaves out: the card jobs, the screens and their commands, the export
// image.
//
// Everything read from the card is outside input: an entry is used only
// when its header, title block and data fit the entry (edit_entry_chart).
#pragma once

#include "edit/edit.h"
#include "platform/types.h"

#include <cstddef> // offsetof

constexpr int EDIT_LIB_BANKS = 5;
constexpr int EDIT_LIB_ENTRIES = 30;
constexpr u32 EDIT_ENTRY_DATA = 8192;
constexpr u32 EDIT_TITLE_BLOCK = 256;
constexpr u32 EDIT_TITLE_TEXT = 244;
constexpr int EDIT_NAME_LEN = 8;
// Songs from this number on are stored with their title.
constexpr int EDIT_TITLE_VERM_FROM = 429;
// Header flags.
constexpr u8 EDIT_SEQ_FREEZE = 1; // a freeze block follows the step bytes
constexpr u8 EDIT_SEQ_TITLE = 2;  // the data begin with a title block
// A style the editor neither edits nor plays (any above 2 counts as this).
constexpr u8 EDIT_STYLE_FOREIGN = 3;

struct EditSeqHeader {
  u32 size;     // 16 + title block length + N step bytes
  u8 style;     // 0 single, 1 versus, 2 double, 3 foreign
  u8 fill[3];   // 3, 1, 0
  u16 verm_num; // the song; read as signed, -1 no song
  u8 reserved10;
  u8 flags; // EDIT_SEQ_FREEZE, EDIT_SEQ_TITLE
  u8 reserved12[4];
};
static_assert(sizeof(EditSeqHeader) == 16);
static_assert(offsetof(EditSeqHeader, style) == 4 && offsetof(EditSeqHeader, fill) == 5);
static_assert(offsetof(EditSeqHeader, verm_num) == 8 && offsetof(EditSeqHeader, reserved10) == 10);
static_assert(offsetof(EditSeqHeader, flags) == 11 && offsetof(EditSeqHeader, reserved12) == 12);

struct EditTitleBlock {
  u32 length;  // 256; readers skip the block by this value
  u32 rest;    // 252
  u32 present; // bit 0: the title is present
  char title[EDIT_TITLE_TEXT];
};
static_assert(sizeof(EditTitleBlock) == EDIT_TITLE_BLOCK);
static_assert(offsetof(EditTitleBlock, rest) == 4 && offsetof(EditTitleBlock, present) == 8);
static_assert(offsetof(EditTitleBlock, title) == 12);

struct EditLibEntry {
  u8 reserved0[2];
  char name[EDIT_NAME_LEN]; // padded with blanks, or zero-terminated when shorter
  u8 name_end;              // 0
  u8 reserved11[13];
  EditSeqHeader header;
  u8 data[EDIT_ENTRY_DATA];
};
static_assert(sizeof(EditLibEntry) == 8232);
static_assert(offsetof(EditLibEntry, name) == 2 && offsetof(EditLibEntry, name_end) == 10);
static_assert(offsetof(EditLibEntry, header) == 24 && offsetof(EditLibEntry, data) == 40);

struct EditLibBank {
  u8 reserved0[2];
  u8 used[EDIT_LIB_ENTRIES]; // 1 used, 0 free
  EditLibEntry entries[EDIT_LIB_ENTRIES];
};
static_assert(sizeof(EditLibBank) == 246992);
static_assert(offsetof(EditLibBank, used) == 2 && offsetof(EditLibBank, entries) == 32);

struct EditLibImage {
  u8 bank_count; // folders in use, 1-5
  u8 reserved1[3];
  EditLibBank banks[EDIT_LIB_BANKS];
};
static_assert(sizeof(EditLibImage) == 1234964);
static_assert(offsetof(EditLibImage, banks) == 4);

// The card file of a library of `banks` folders: the image's head.
constexpr u32 edit_lib_file_size(int banks) { return 4 + static_cast<u32>(banks) * sizeof(EditLibBank); }

// The library screens' work record. The screens' own bytes are kept in
// the order the screens use them; the commands and checks read the named
// fields.
struct EditLibWork {
  u8 screen0;
  char name_buf[9]; // the name being entered, zero-terminated
  u8 name_button, name_col, name_row, name_len;
  f32 menu_w, menu_h;
  u32 entry_flags; // save/load slot flags
  u8 ctrl_state;
  u8 manager_step; // 4 while a chart is being copied
  u8 command;
  u8 menu_cursor;
  u8 folder_op;
  u8 entry_index;
  u8 yesno;
  u8 bank; // folder shown (the manager's empty page: bank_count)
  u8 tab_count;
  u8 on_buttons;
  u8 src_bank, src_entry;
  u8 cursor_col, cursor_row;
  u32 src_index;
  u8 dst_bank, dst_entry;
  u8 dst_col, dst_row;
  u32 dst_index;
  u8 target_flags, copy_flags;
  u8 msg_on, msg_kind;
  u8 list_state, list_kind;
  u8 import_state; // the import step (0 list .. 9 delete the old save)
  u8 import_col, import_row, page_saves;
  u32 total_saves, page;
  char save_name[12];
  u16 save_size;
  u8 export_image[EDIT_ENTRY_DATA];
  u8 preview_loading;
  s8 import_class; // 0 a known song, 1 known by its title block, -1 neither
  u8 import_style, import_flags;
  s16 import_verm;
  char save_names[20][9];
  // The library screens' own bytes.
  u8 text_alpha;     // alpha of the screen's texts (128 when open)
  u8 grid_fade;      // fade value of the grid messages
  u8 chart_open;     // the save/load screen was opened with a chart in the editor
  u8 save_menu;      // save/load menu cursor 0-2
  u8 save_action;    // save/load action awaiting confirmation: 2 store, 3 load, 5 name it, 6 rename it
  u8 import_ctrl;    // import controller state: 0 listing, 1 running, 2 leaving, 3 card changed
  u8 import_menu;    // import menu cursor 0-2
  u8 import_action;  // 4 import, 5 rename
  u8 preview;        // the save under the list cursor is shown
  u8 dst_step;       // import destination: 0 choosing, 1 name in use, 2 confirming, 3 slot used
  u8 changed_frames; // frames the card-changed message has been up
  u8 name_dir;       // the direction the name entry repeats
  u8 name_repeat;    // frames it has been held
  u8 flash_dir;      // folder flash: 1 previous, 2 next
  u8 flash_frames;   // its frames left
  u8 info_open;      // the info window (the title bar) is in or coming in
  u8 info_h;         // the title bar was asked in
  u8 screen_more[168];
  u32 save_sizes[20];
  char export_name[9];
  s8 name_check; // -1 taken, -2 card failed, else free
  u8 import_flags_dst; // import-destination flags
  u8 export_step;
  u8 import_editable;
  u8 rename_step;
  u8 pulse_a, pulse_b;
  u8 panel_slide;
  u8 banner_loaded;
  s8 swap_check;
  char old_save_name[12];
  u8 loading;
  u32 screen_end;
};

EditLibImage* edit_lib_get_image();
EditLibWork* edit_lib_get_work();
// Zeroes the work record and the image; one folder, tab count 2.
void edit_lib_reset();
// Takes a library file read from the card into the image: only the five
// file sizes, with bank_count 1-5 and within the file; else the image is
// reset and false returned (the data are damaged).
bool edit_lib_image_take(const u8* file, u32 size);

// Where a chart lies in its 8,192 data bytes; false when it is damaged
// (size below 16, a title block not 256 long, N above 2,400, or the block,
// steps and freezes not within the data).
struct EditEntryChart {
  u32 block; // title block length (0 without)
  u32 steps; // N
  bool freezes;
};
bool edit_entry_chart(const EditSeqHeader& h, const u8* data, EditEntryChart* out);
// Style with every value above 2 counted as the foreign style.
u8 edit_entry_style(const EditSeqHeader& h);

// Chart operations.
void edit_lib_store(int bank, int entry);
void edit_lib_store_loaded();
int edit_lib_fetch(int bank, int entry); // 1 fetched, -1 not
// The first song slot (0-65) whose song is verm_num, else -1.
int edit_lib_song_find(int verm_num);
bool edit_has_song();

// Checks; the results are also kept in the work record.
enum : u32 {
  EDIT_SLOT_NAME_HERE = 1,  // the chosen entry bears the name
  EDIT_SLOT_USED = 2,       // the chosen entry is used
  EDIT_SLOT_NAME_ELSE = 4,  // another entry bears the name
  EDIT_SLOT_SONG = 8,       // the entry's song is in the song table
  EDIT_SLOT_FOREIGN = 16,   // the entry's style is foreign
};
int edit_is_saved_unchanged();
u32 edit_lib_check_save_slot(int bank, int entry);
u32 edit_lib_check_entry(int bank, int entry);
int edit_lib_check_copy_target(int src_bank, int src_entry, int bank, int entry);
void edit_lib_check_target(int src_bank, int src_entry, int bank, int entry);
void edit_lib_check_import_target(int bank, int entry);

// --- the playable-edit table
constexpr u32 EDIT_PLAY_STEPS = 2224;
constexpr u32 EDIT_PLAY_FREEZES = 2240;
struct EditPlayEntry {
  char name[12]; // 8 characters and a zero
  u8 zero[4];
  EditSeqHeader header;
  u8 steps[EDIT_PLAY_STEPS]; // play bit order
  u8 freezes[EDIT_PLAY_FREEZES];
};
static_assert(offsetof(EditPlayEntry, header) == 16 && offsetof(EditPlayEntry, steps) == 32);
static_assert(offsetof(EditPlayEntry, freezes) == 32 + EDIT_PLAY_STEPS);
struct EditPlayTable {
  EditPlayEntry entries[EDIT_LIB_ENTRIES];
};

EditPlayTable* edit_play_get_table();
void edit_play_clear();
// Fills the table from a bank read from the card (zeroed first).
void edit_play_fill(const EditLibBank& bank);
constexpr int EDIT_PLAY_NAME_SLOT = 12;
int edit_play_list(int verm_num, int style, char* out);
int edit_play_count(int verm_num, int style);
int edit_play_select(const char* name);

// --- the opening's library-load view
extern const char* const edit_libload_caption;
extern const char* const edit_libload_missing;
void edit_libload_msg_tex_init(); // a free texture slot with the view's picture
int edit_libload_msg_tex();       // that slot (-1 before the first call)
void edit_libload_draw_caption();
void edit_libload_draw_missing();
