// The step-chart editor's chart: the two row arrays and the operations on
// them (arrows, freeze arrows, triplet quarters, the two-panel limit, the
// counters, the style conversions), the area marks with the clipboard, the
// mirror, the quantize and the undo stack, the beat and time conversion
// over the song's tempo map, the editable songs and their banners, the
// test chart handed to the play core and the import of a song's own chart.
//
// Needs: the work record (edit_work.h), the song table and its packs
// (data/), the play core's chart set-up and records (src/AM/q840/play),
// the chart's chunk reader (core/chart), sound requests.
// Leaves out: the screens, the pad controls, recording and the library.
//
// Rows are sixteenth notes (256 beat units). A row byte holds two groups of
// four panels in the editor's order (bit 0 left, 1 right, 2 up, 3 down):
// side 0 the low nibble, side 1 the high nibble, side 2 the whole byte.
// A quarter whose first row holds 15 in a side's nibble (0xFF for a whole
// double row) is a triplet quarter: its other three rows are its 12th notes.
#pragma once

#include "core/mem_map.h" // SD_MEM_SONG_ADDR, EDIT_RES_ADDR
#include "edit/edit_work.h"
#include "platform/types.h"

struct music_info;

constexpr u8 EDIT_MARK_NIBBLE = 15;
constexpr u8 EDIT_MARK_BYTE = 0xFF;

// Sound cues of the editor.
enum : u32 {
  EDIT_CUE_SHOW = 107,
  EDIT_CUE_OFF = 108,
  EDIT_CUE_ON = 109,
  EDIT_CUE_DRAG = 116,
};

extern u8 edit_step_seq[EDIT_ROWS];
extern u8 edit_freeze_seq[EDIT_ROWS];
// Editor bit b goes to play bit edit_play_bits[b]; the table is its own inverse.
extern const u8 edit_play_bits[8];
u8 edit_play_remap(u8 v);
// The last sound cue the editor asked for (0 none since the last read).
u32 edit_cue_take();
void edit_cue(u32 code);

// --- edit_step.cpp: single-row operations
int edit_used_rows(); // measures x 16, at most EDIT_ROWS
u32 edit_step_nibble(int row, int side);
u32 edit_freeze_nibble(int row, int side);
int edit_triplet_pos(int row, int side);
int edit_quarter_note_count(int row, int side);
int edit_arrow_toggle(int row, int panel);
void edit_arrow_toggle_limited(int row, int panel);
void edit_arrow_toggle_raw(int row, int side, int panel);
void edit_freeze_drag_begin(int panel); // the 24-frame hold: drag_start = drag_end = cursor
int edit_freeze_drag_apply(int row, int panel);
void edit_freeze_drag_reset();
int edit_freeze_mark(int row, int panel);
void edit_freeze_normalize();
void edit_freeze_cut_from(int bit, int row);
void edit_freeze_remove_at(int panel, int side, int row);
void edit_step_clear_player(int side, int row);
void edit_cursor_advance();
void edit_conv_to_single();
void edit_conv_to_versus();
void edit_conv_to_double();
void edit_conv_single_to_double();
// The player-type change: style set, marks and undo dropped, the fitting
// conversion run, counters recomputed.
void edit_style_change(int style);
void edit_steps_validate();
void edit_count_steps();
void edit_count_freezes();

// --- edit_area.cpp: area marks, clipboard, mirror, quantize, undo
struct EditQuantMove {
  s16 dest;    // destination row
  s8 speed;    // pixels a frame; 0 = an empty record
  u8 dropped;  // panel bits lost at the destination
};
constexpr int EDIT_QUANT_MOVES = 96;
extern EditQuantMove edit_quant_moves[EDIT_QUANT_MOVES];
extern const u8 edit_turn_rows4[4][4];
extern const u8 edit_turn_rows8[3][8];
void edit_area_mark();
void edit_area_marks_clear();
int edit_area_side(); // the marks' common side, else 2
void edit_area_copy();
void edit_area_paste();
void edit_area_cut();
void edit_area_delete();
u8 edit_turn_remap(u8 v, int choice, int mode);
void edit_area_mirror(int choice);
// One item of the area menu (0 copy, 1 paste, 2 cut, 3 undo, 4 delete,
// 5 mirror, 6 quantize; `choice` the mirror row or the quantize choice)
// with its undo push, cue and what follows; 0 when it is not offered.
int edit_area_menu_run(int item, int choice);
void edit_area_quantize();
void edit_quantize_apply();
void edit_undo_push();
void edit_undo_pop();
void edit_move_arrows(int dest, int src, int side);
u32 edit_move_conflicts(int dest, int src, int side, bool neighbours);
// The visible window of the sequence editor around the cursor.
void edit_window_update();

// --- edit_tempo.cpp: beat and time, the editable songs, banners
struct EditTempo {
  s32 beat; // -1 ends the table
  s16 time; // 1/150 s
};
constexpr int EDIT_TEMPO_MAX = 80;
extern EditTempo edit_tempo_table[EDIT_TEMPO_MAX];
extern s32 edit_tempo_count;
s32 edit_tempo_time_to_beat(const EditTempo* table, s32 time);
s16 edit_tempo_beat_to_time(const EditTempo* table, s32 beat);
s32 edit_time_to_beat(s32 time);
music_info* edit_song_record(int slot);
int edit_song_verm(int slot);
const char* edit_song_title(int slot);
bool edit_song_present();
constexpr int EDIT_SONG_SLOTS = 66;
extern s32 edit_song_list[EDIT_SONG_SLOTS];
int edit_song_list_build();
int edit_song_list_get(int pos);
// Banners: 0 when registered, -1 when the item is missing or damaged.
int edit_banner_load(int item);
int edit_banner_load_by_verm(int verm_num);
extern u8 edit_banner_flag; // the library screens' banner flag

// --- edit_import.cpp: a song's own chart into the arrays
// The edit load area (the decoded song chart) and the banner buffer
// behind it, at the top of the shared load area: its start holds the mode's
// sprite pictures (the play lanes' sheets of a game-size run among them),
// then the font bank and the kanji work.
constexpr u32 EDIT_LOAD_BYTES = 0x20000;
constexpr u32 EDIT_BANNER_BYTES = 0x20000;
constexpr u32 EDIT_LOAD_ADDR = SD_MEM_SONG_ADDR - EDIT_LOAD_BYTES - EDIT_BANNER_BYTES;
constexpr u32 EDIT_BANNER_ADDR = EDIT_LOAD_ADDR + EDIT_LOAD_BYTES;
static_assert(EDIT_BANNER_ADDR + EDIT_BANNER_BYTES <= EDIT_RES_ADDR, "the edit buffers end below the mode's resources");
u8* edit_load_area();
// Decodes the chart of the song record into the edit load area: its bytes
// (0 when there is none or it does not fit).
u32 edit_chart_decode(const music_info* m);
// The conversion of a decoded chart of `len` bytes for `style` and
// `base_difficulty`; false when the chain is damaged (the arrays stay empty).
bool edit_base_chart_convert(const u8* chart, u32 len);
void edit_base_chart_import();
int edit_song_chart_kind(const music_info* m);

// --- edit_test.cpp: the test chart and the play-state bridge
constexpr int EDIT_SEQ_HEADER = 16;
extern u8 edit_test_seq[EDIT_SEQ_HEADER + EDIT_ROWS];
extern u8 edit_test_freeze[EDIT_ROWS];
void edit_test_seq_build();
void edit_test_freeze_build();
int edit_make_test_chart();
void edit_play_chart_setup();
void edit_play_setup();
void edit_play_lane_disp();
void edit_play_end();
void edit_test_skip_before();
// The stored form: steps then freeze bytes of the used rows behind the
// 16-byte header; the bytes written (0 when `cap` is too small).
u32 edit_stored_form(u8* out, u32 cap, u16 verm_num);
