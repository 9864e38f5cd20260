// The select screen's load: the select data file (pre-read by the mode
// menu, or read here), its 52 pictures decoded into texture slots 0-51,
// the font bank and the kanji renderer's work behind them.
#pragma once

#include "src/CS/minigame/mg_select.h"

// The data pack's file of the select data, by language (all the same).
extern const int mg_sel_filename[6];

void mg_sel_pre_read();
void mg_sel_load_reset();
// One frame of the load: 1 when done (step 1 set), -1 when the file is
// missing or damaged (a line says why; nothing is drawn from it), else 0.
int mg_sel_tex_init(_MG_SELECT_W* w);
// Checks a loaded select data file of `len` bytes: its text block, and
// its pack's first 52 items (decoded by the caller). 1 when whole.
int mg_sel_data_check(const u8* file, u32 len);
