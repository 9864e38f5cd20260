// Stand-ins for the edit library's boot load until its card side is built:
// the library is never there. They are weak, so the library's own
// definitions take their place as soon as they are linked.
#include "src/CS/opening.h"

__attribute__((weak)) void edit_card_job_reset() {}
__attribute__((weak)) void edit_card_tick() {}
// A missing library: the edit-library row shows its message.
__attribute__((weak)) int edit_lib_size_check(int) { return 1; }
__attribute__((weak)) int edit_play_load_folder() { return 1; }
