// The key configuration of the options as the key mapping reads it.
#pragma once

#include "platform/types.h"

const s8* pad_opt_edit_key();   // 24 panel numbers: 12 per player
const u8* pad_opt_key_config(); // shoulder layout, direction layout, two per-player switches
u8 pad_opt_dmode_set();         // 1: mapping set 1 uses the layout tables
