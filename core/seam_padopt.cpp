// Stand-in for the options of the system save data until they are built:
// the key configuration keeps its power-on defaults.
#include "core/pad_options.h"

namespace {

const s8 EDIT_KEY[24] = {0, 1, 2, 3, 0, 1, 2, 3, 8, 8, 8, 8, 4, 5, 6, 7, 4, 5, 6, 7, 8, 8, 8, 8};
const u8 KEY_CONFIG[4] = {0, 0, 1, 1};

} // namespace

const s8* pad_opt_edit_key() { return EDIT_KEY; }
const u8* pad_opt_key_config() { return KEY_CONFIG; }
u8 pad_opt_dmode_set() { return 0; }
