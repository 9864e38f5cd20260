// The key configuration the key mapping reads: the options of the system
// save data as stored (the mapping itself clamps what a card may hold).
#include "core/pad_options.h"

#include "data/savedata.h" // SaveData.Option

const s8* pad_opt_edit_key() { return SaveData.Option.EditKey; }
const u8* pad_opt_key_config() { return SaveData.Option.KeyConfig; }
u8 pad_opt_dmode_set() { return SaveData.Option.DModeSet; }
