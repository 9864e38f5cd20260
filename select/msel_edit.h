// The music select's edit data: the names of the players' own charts
// (edits) of the decided song, looked up in the edit library at every song
// decision, and the library services it calls. Until the edit mode hands
// its library in, the services answer as a game with no library.
#pragma once

#include "platform/types.h"

struct msel_work;

constexpr int MSEL_EDIT_NAMES = 30;
constexpr int MSEL_EDIT_NAME_BYTES = 12;
// Zero-ended names; a record whose first byte is 0 ends the list.
extern u8 msel_edit_names[MSEL_EDIT_NAMES][MSEL_EDIT_NAME_BYTES];

// The edit library as the music select uses it.
struct MselEditLib {
  // Copies up to `capacity` names of the song's playable edits of the edit
  // style (2 double, else single and versus) into `out`; their number.
  int (*edit_play_list)(u16 verm_num, int style, u8 (*out)[MSEL_EDIT_NAME_BYTES], int capacity);
  // Selects the playable edit of that name (8 characters); 1 found.
  int (*edit_play_select)(const u8* name);
  int (*edit_play_count)(u16 verm_num, int style);
};
const MselEditLib& msel_edit_lib();
// Takes the non-null entries; msel_edit_lib_reset brings the stand-ins back.
void msel_edit_lib_set(const MselEditLib& lib);
void msel_edit_lib_reset();

// 0 for single and versus charts (style 1 or 5), 2 for double, 1 otherwise.
int msel_edit_style(int style);
// Clears the names and, with the library loaded, fills them with the song's
// playable edits of the style; the number of names.
int msel_edit_names_load(u16 verm_num, int style);
// A song decision: the names of g_game_w.mip's edits for the main player,
// the one at the edit cursor as edit_name, and its selection.
void msel_edit_lookup(const msel_work* w);
