// The edit library's card jobs: the library folder's check and the size of
// its data file, the read of the whole library or of one folder, the save
// of the whole library, and the single-chart saves of the sibling format
// (write, read, delete, list, look up by name). Each job is a polled step
// machine over one card access: call it once a frame until it returns
// non-zero (1 done, -1 failed, or the job's own codes). Only one job runs
// at a time; edit_card_job_reset (or the job's own end) readies the next.
//
// Every job shows the card messages of its statuses (group 13 of the edit
// message block; nothing while the music select runs its check) and the
// yes/no prompt, and answers the card layer's questions.
//
// The card is outside input: a data file of a size that is not one of the
// five library sizes is never read, a read library keeps bank_count 1-5
// within the file (else it is damaged and reset), names read from the card
// are cut within their fields, and sibling names are listed only when they
// are 1 to 8 printable characters; a save is written only under a name of
// the name-entry set.
#pragma once

#include "edit/edit_lib.h"
#include "platform/types.h"

constexpr const char* EDIT_LIB_FOLDER = "BISLPM-70418library";
constexpr int EDIT_LIB_FOLDER_LEN = 19;
constexpr const char* EDIT_SIBLING_PREFIX = "BISLPM-70739";
constexpr int EDIT_SIBLING_PREFIX_LEN = 12;
constexpr u32 EDIT_ICON_SYS_BYTES = 964;
constexpr u32 EDIT_ICON_BYTES = 105944;
constexpr int EDIT_SAVE_LIST = 20;

// Card job kinds (the access types the callers store in card_kind).
enum : u32 {
  EDIT_CARD_LOAD_ASK = 0,
  EDIT_CARD_LOAD = 1,
  EDIT_CARD_SAVE_ASK = 3,
  EDIT_CARD_SAVE = 4,
  EDIT_CARD_LIST_FOLDER = 5,
  EDIT_CARD_LIST_ROOT = 6,
  EDIT_CARD_DELETE = 8,
};

// The buffer a folder (bank) is read into.
constexpr u32 EDIT_BANK_BYTES = sizeof(EditLibBank);

// The icon description and icon saved with the library folder (from the
// edit resources); without them the save writes neutral ones of the same
// sizes so that the folder still reads back whole.
void edit_card_set_icons(const u8* icon_sys, const u8* icon);
// The two files a library save writes (EDIT_ICON_SYS_BYTES and
// EDIT_ICON_BYTES).
void edit_card_icons(const u8** icon_sys, const u8** icon);

// Size class of a library data file: 1 no usable file, 2-6 one to five
// folders (class - 1), 0 a size that is none of these.
int edit_lib_size_class(u32 size);
// 0 for a sibling save's card name, 1 for every other name.
int edit_sibling_name_skip(const char* card_name);
// True when `name` is 1 to 8 characters of the name-entry set (blanks
// included), ended by a zero within `cap` bytes.
bool edit_name_chars_ok(const char* name, int cap);

// Jobs. `text` is the edit message block (null: the copy built into the
// game).
int edit_card_folder_check(u8* bank_buffer, const u8* text);
// The folder check: kind 6 answers 2 when the library folder is on the
// card (another positive answer: it is not); kind 5 the size class of its
// data file, -1 for a size of no class.
int edit_lib_size_check(u8* bank_buffer, int access_type, const u8* text);
int edit_lib_size_check_msel();
int edit_card_read_bank(int bank, u8* buffer, int mode, const u8* text);
int edit_card_whole(EditLibImage* image, const u8* text);
int edit_card_export_save(const u8* text);
int edit_card_import_load(const u8* text);
int edit_card_delete_save(const u8* text);
int edit_card_list_saves(const u8* text);
int edit_card_find_save(const u8* text);

// Support.
struct sysMCJob;
void edit_card_yesno(sysMCJob* handle, int mode, const u8* text);
void edit_card_job_abort();
EditWork* edit_card_job_reset();
int edit_card_tick();
void edit_import_prepare();

// What the running job showed in its last frame (for the callers' own
// drawing order and for checks): the message of group 13 (-1 none; group 3
// messages are 100 + index) and whether the yes/no prompt was up.
struct EditCardShown {
  int msg;
  bool yesno;
};
EditCardShown edit_card_shown();

// --- the playable-edit table's loads (the opening and the music select)
// Folder 0 with the card's prompts into `bank_buffer`; on 1 the table is
// filled and g_game_w.lib_loaded set.
int edit_play_load_folder(u8* bank_buffer, const u8* text);
// Folder `bank`, self-answered, into the music select's own buffer.
int edit_play_load_bank(int bank);
// The music select's services in its own shapes.
int edit_play_list_names(u16 verm_num, int style, u8 (*out)[12], int capacity);
int edit_play_select_name(const u8* name);
int edit_play_count_u16(u16 verm_num, int style);
