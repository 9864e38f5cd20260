// The opening: once per run, before the attract logos, it loads what the
// boot needs (the logo pack decoded on the worker, glyph bank 0, the card
// icons and window, the card load screens' pictures), shows the two logo
// pictures, then runs the boot's card rows: the system data, the edit
// library (when the options ask for it) and the workout data. A small mode
// runner over a table of rows (Init, Control, View, Update) fades between
// rows and ends when a row asks for the end.
//
// Needs: the disc reader, the worker thread and its file-pack job, the
// texture slots, the fonts, the card's message window, the boot's card
// modes and the edit library's boot load.
#pragma once

#include "data/mc_mem.h" // MC_MEM_END
#include "platform/types.h"

// The opening's buffers, after the card scenes' own.
constexpr u32 OPENING_PACK_FILE = 449;   // the logo pack: two pictures, LZ-B
constexpr u32 OPENING_CARD_FILE = 450;   // the card load screens' pictures
constexpr u32 OPENING_PACK_ADDR = MC_MEM_END;
constexpr u32 OPENING_PACK_BYTES = 13 * 2048;
constexpr u32 OPENING_CARD_ADDR = OPENING_PACK_ADDR + OPENING_PACK_BYTES;
constexpr u32 OPENING_CARD_BYTES = 40 * 2048;
constexpr u32 OPENING_PICT_ADDR = (OPENING_CARD_ADDR + OPENING_CARD_BYTES + 0xFFF) & ~0xFFFu;
constexpr u32 OPENING_PICT_BYTES = 0x00600000 - OPENING_PICT_ADDR;
static_assert(OPENING_PICT_BYTES >= 0x100000, "room for the two logo pictures below the font pictures");

// The opening's rows.
enum {
  OPENING_ROW_END = 1,
  OPENING_ROW_SYSDATA = 2,
  OPENING_ROW_RESET = 3,
  OPENING_ROW_EDIT = 4,
  OPENING_ROW_WORKOUT = 5,
  OPENING_ROW_LOGO = 6,
  OPENING_ROWS = 7,
};

void Init_Opening();
// One frame; 1 once the opening has ended.
int opening_step();
void opening_term();

// The logo row's work.
struct _tag_cOpeninglogo {
  s32 logo_num; // 0 or 1
  s32 bright;   // 0..128
  s32 disp_count, fi_count, fo_count;
  s32 cancel_count, cancel_counter; // counted, not acted on
};
extern _tag_cOpeninglogo* const pOpeninglogo;

s32 Init_Openinglogo();
s32 Control_Openinglogo();
void View_Openinglogo();
s32 Update_Openinglogo();

// The edit-library row (row 4) and the workout row (row 5).
s32 opening_edit_init();
s32 opening_edit_control();
void opening_edit_view();
s32 opening_edit_update();
s32 opening_workout_init();
s32 opening_workout_control();
s32 opening_workout_update();

