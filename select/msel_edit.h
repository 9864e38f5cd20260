// The music select's edit data: the names of the players' own charts
// (edits) of the decided song, looked up in the edit library at every song
// decision; the edit-play list (entry 195 at the song list's end opens it:
// the songs with playable edits, a panel of the song's edit names, and the
// library banks 5 to 1 as entries 190-194), the card prompt that checks
// the card and loads a bank, and the card list. The library's services
// come through msel_edit_lib(); until the edit mode hands its own in, they
// answer as a game with no library and no card.
#pragma once

#include "platform/types.h"

struct msel_work;

constexpr int MSEL_EDIT_NAMES = 30;
constexpr int MSEL_EDIT_NAME_BYTES = 12;
// Zero-ended names; a record whose first byte is 0 ends the list.
extern u8 msel_edit_names[MSEL_EDIT_NAMES][MSEL_EDIT_NAME_BYTES];
constexpr int MSEL_LIB_BANKS = 5;

// The edit library as the music select uses it.
struct MselEditLib {
  // Copies up to `capacity` names of the song's playable edits of the edit
  // style (2 double, else single and versus) into `out`; their number.
  int (*edit_play_list)(u16 verm_num, int style, u8 (*out)[MSEL_EDIT_NAME_BYTES], int capacity);
  // Selects the playable edit of that name (8 characters); 1 found.
  int (*edit_play_select)(const u8* name);
  int (*edit_play_count)(u16 verm_num, int style);
  // Polled card job reading library bank 0-4 and setting up its playable
  // edits: 1 done, 0 running, negative failed.
  int (*edit_play_load_bank)(int bank);
  // Polled card job checking the library file: -3 no card, -2 unformatted,
  // -1 failure, 0 running, 1 too small, 2-6 one to five banks.
  int (*edit_lib_size_check_msel)();
  // Restarts the card job's sub-state.
  void (*edit_card_job_reset)();
  // The card driver's tick: 1 when the card changed.
  int (*edit_card_tick)();
};
const MselEditLib& msel_edit_lib();
// Takes the non-null entries; msel_edit_lib_reset brings the stand-ins back.
void msel_edit_lib_set(const MselEditLib& lib);
void msel_edit_lib_reset();

// msel_edit.cpp: the names and the lookup.
// 0 for single and versus charts (style 1 or 5), 2 for double, 1 otherwise.
int msel_edit_style(int style);
// The main player's edit style.
int msel_edit_main_style();
// Clears the names and, with the library loaded, fills them with the song's
// playable edits of the style; the number of names.
int msel_edit_names_load(u16 verm_num, int style);
// A song decision: the names of g_game_w.mip's edits for the main player,
// the one at the edit cursor as edit_name, and its selection.
void msel_edit_lookup(const msel_work* w);

// msel_edit_list.cpp: the edit-play list and the card list.
// The song list offers entry 195 (arcade play outside the workout, the
// extra stage, beginner and camera play).
bool msel_edit_entry_offered();
// Builds the edit-play list (songs with edits, then 194-190) or the card
// list (the banks, then ten empty places) into the lists.
void msel_edit_build_list(msel_work* w);
// The rebuild every list switch takes: the list, no open folder, the cursor.
void msel_edit_rebuild(msel_work* w);
// A decision on entry 195: opens the edit-play list, or is refused.
void msel_edit_enter(msel_work* w);
// A decision on a bank entry (190-194) or on a card-list entry.
void msel_edit_bank_decide(msel_work* w, int entry);
// The names of the song under the edit-play cursor, the cursor at the first.
void msel_edit_follow(msel_work* w);
// One frame of the edit-play list's own input (CROSS back, UP and DOWN on
// the names); 1 when it left the list.
int msel_edit_input(msel_work* w);
// The guide-bar bits and the held select timer of the edit lists.
void msel_edit_frame(msel_work* w);
// The commit of a song decided in the edit-play list.
void msel_edit_commit(const msel_work* w);

// msel_edit_card.cpp: the card prompt.
// One frame of the card tick and of the prompt (update step 8).
void msel_card_update(msel_work* w);
// Shows the prompt window afresh: it grows again from nothing.
void msel_card_prompt_reset(msel_work* w);
// One frame of the window's growth and settling swing.
void msel_card_prompt_grow(msel_work* w);
void msel_card_prompt_draw(msel_work* w);
// The kanji text of message 0-7 (Shift-JIS), null outside.
const char* msel_card_message(int message);

// msel_edit_disp.cpp: the wheel rows of the edit entries, the card list's
// text rows and the panel of edit names.
// Draws a row of the wheel when its entry is an edit entry (190-197); 1
// when the row was drawn here.
int msel_edit_wheel_row(msel_work* w, int id, int x, int y, int W);
// The card list's text rows into object obj; the next free record.
int msel_edit_card_rows(msel_work* w, int obj, int prim, int t, int d);
void msel_edit_name_panel(msel_work* w, int t, int d);
