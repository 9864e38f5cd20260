// Stand-ins for the edit library's boot load: the library is never there.
// The library's card side (edit/edit_card.h) takes a bank buffer and the
// message block, so the row's calls still have to be moved onto it; until
// then these answer. Weak, so the two that share the library's names
// (the job reset and the tick) are the library's own.
#include "src/CS/opening.h"

__attribute__((weak)) void edit_card_job_reset() {}
__attribute__((weak)) void edit_card_tick() {}
// A missing library: the edit-library row shows its message.
__attribute__((weak)) int edit_lib_size_check(int) { return 1; }
__attribute__((weak)) int edit_play_load_folder() { return 1; }
