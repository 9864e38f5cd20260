// The edit library's services for the music select, until the edit mode
// hands its own in: no library on any card, so no song has edits, no name
// is found, the card check answers "no card" and a bank load fails.
#include "select/msel_edit.h"

namespace {

int no_list(u16, int, u8 (*)[MSEL_EDIT_NAME_BYTES], int) { return 0; }
int not_found(const u8*) { return 0; }
int no_edits(u16, int) { return 0; }
int load_fails(int) { return -1; }
int no_card() { return -3; }
void no_job() {}
int no_change() { return 0; }

const MselEditLib k_none = {no_list, not_found, no_edits, load_fails, no_card, no_job, no_change};
MselEditLib g_lib = k_none;

} // namespace

const MselEditLib& msel_edit_lib() { return g_lib; }

void msel_edit_lib_set(const MselEditLib& lib) {
  if (lib.edit_play_list) g_lib.edit_play_list = lib.edit_play_list;
  if (lib.edit_play_select) g_lib.edit_play_select = lib.edit_play_select;
  if (lib.edit_play_count) g_lib.edit_play_count = lib.edit_play_count;
  if (lib.edit_play_load_bank) g_lib.edit_play_load_bank = lib.edit_play_load_bank;
  if (lib.edit_lib_size_check_msel) g_lib.edit_lib_size_check_msel = lib.edit_lib_size_check_msel;
  if (lib.edit_card_job_reset) g_lib.edit_card_job_reset = lib.edit_card_job_reset;
  if (lib.edit_card_tick) g_lib.edit_card_tick = lib.edit_card_tick;
}

void msel_edit_lib_reset() { g_lib = k_none; }
