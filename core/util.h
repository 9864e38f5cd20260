// Small services shared across the system: the loading ring, random
// numbers, integer angles, the fader, the blinker, the slide panel, cursor
// steps, memory and string helpers, the full-screen tint, and lookups into
// the save data's song records. The helpers that draw or read the save
// data build in core/util (core_util), the others in core.
#pragma once

#include "core/mem_map.h" // LOAD_AREA_ADDR
#include "platform/types.h"

// util_math.cpp: angles (4,096 units per turn), random numbers, cursors.
float angle_wrap(float radians); // into [-3.141592, 3.141592] by whole turns
int isin(int angle);             // sine x 4,096, truncated
int icos(int angle);
int isin_table_cos(int angle);   // cosine x 16,384 from the half-period table
int rand_next();                 // 0..32,767
void rand_reset();               // back to the power-on state
// Writes n distinct values of 0..range-1 to out, each drawn from those not
// yet taken (in increasing order) by random() mod their count.
void rand_pick_unique(int range, int n, int* out, int (*random)());
u32 cyc_prev(u32 a, u32 n);
u32 cyc_next(u32 a, u32 n);

struct CursorRow {
  int (*test)(); // > 0: the row can be chosen
  s32 words[2];  // the caller's own
};
// Moves *cursor one place at a time (wrapping mod count) in the direction of
// step's sign until a row's test passes, at most count - 1 tries: 1 with the
// new cursor, or 0 with the cursor unchanged.
int cursor_step_enabled(int* cursor, int count, const CursorRow* rows, int step);

// core/util/util_fade.cpp: the fader (0..128), the blinker (64..128), the slide panel.
struct FaderWork {
  u8 state; // 0 idle, 1 start rising, 2 rising, 3 risen, 4 falling, 5 fallen
  u8 level;
  u8 rise;  // step per frame
  u8 fall;
};
void fader_reset();
void fader_in_start(int step);  // 0 means 8
void fader_out_start(int step); // 0 means 8
void fader_step();
int fader_level();
void fader_level_set(int level);
int fader_out_done();
FaderWork* fader_work();

void blink_reset();
void blink_step();
int blink_get();

struct SlidePanelWork {
  s32 state;      // 1 open requested, 2 opening, 3 close requested, 4 closing
  s32 direction;  // +1 or -1
  s32 brightness; // of the last draw
  s32 priority;
  s32 slot;       // texture slot
  s32 offset;     // 0..315
};
void slide_panel_clear();
void slide_panel_open();
void slide_panel_close();
void slide_panel_step();
void slide_panel_disp(int brightness, int priority, int slot);
SlidePanelWork* slide_panel_work();

// util_str.cpp: memory and strings.
void mem_zero_fast(void* dst, u32 n);
void mem_zero8(void* dst, u32 n); // n / 8 eight-byte words
// Appends src to the string in dst (a buffer of cap bytes), as much as fits;
// dst stays terminated. Returns dst.
char* str_append(char* dst, u32 cap, const char* src);
int str_sort_compare(const char* a, const char* b); // case-blind, then exact
// "[" + g_game_w.edit_name padded with blanks to 8 characters + "]".
const char* edit_name_bracketed();

// core/util/loading_ring.cpp: the ring drawn while the system waits for the disc.
void loading_ring_reset();
void loading_ring_draw();
int loading_ring_phase();

// core/util/util_game.cpp: drawing and game-record helpers.
void screen_tint_rect(int r, int g, int b, int add);
int usr_flag_sign(int n);
// The song's record in the save data by dance number, style 1..2 and
// difficulty code; -1 for a song without a record or a slot past 9.
s32 save_chart_score_get(int song, int style, int difficulty);
s32 save_chart_byte_get(int song, int style, int difficulty);
void draw_cancel();
void bind_work_buf(int unused, u32* record);
const char* dancer_model_name(int i);
