// The training mode: one or two players practise chosen bars of a song
// with chosen options and practice aids, see the stage result and review
// the timing of every step bar by bar, and may take a chart from the edit
// library on the memory card.
//
// Needs: the play core (its records, chart set-up and frame step), the play
// screen through play_seam.h, the song table and the editable songs, the
// edit library's image, checks and card jobs, the song audio, the fader.
// The screens are drawn by train_draw*.cpp (train_draw.h).
//
// The mode's one work record TrainWork is cleared by its init and exit. The
// training pack (data-pack file 451, LZ-B) is outside input: it is decoded
// only within its area, and the pictures and text lines are taken only
// where they lie inside the decoded pack.
#pragma once

#include "platform/types.h"

struct music_info;
struct sequence;

// --- the training pack's layout (decoded)
constexpr u32 TRAIN_PACK_FILE = 451;
constexpr u32 TRAIN_PACK_SECTORS = 217;
constexpr int TRAIN_PICTURES = 36;
inline constexpr u32 train_picture_offsets[TRAIN_PICTURES] = {
    0,       287840,  575680,  602048,  626208,  656704,  757920,  766208,  776544,  1064384, 1143456, 1212032,
    1258848, 1389760, 1428064, 1442624, 1535184, 1547504, 1565008, 1600688, 1613136, 1620400, 1697040, 1700208,
    1715664, 1716112, 1716560, 1717008, 1717456, 1718144, 1718832, 1719280, 1719728, 1720336, 1720944, 1747264,
};
constexpr u32 TRAIN_PACK_TEXTBANK = 1790048; // the edit message block
constexpr u32 TRAIN_PACK_TEXT = 1870240;     // text lines of 256 bytes
constexpr u32 TRAIN_TEXT_LINE = 256;
constexpr int TRAIN_HELP_LINES = 47;  // lines 0-46
constexpr int TRAIN_CARD_LINE = 47;   // card message n is line 47 + n
constexpr int TRAIN_POPUP_LINE = 55;  // pop-up help 0-4 (AGAIN, CHECK, MENU, CANCEL, BACK)
constexpr int TRAIN_TEXT_LINES = 60;
constexpr u32 TRAIN_PACK_BYTES = TRAIN_PACK_TEXT + TRAIN_TEXT_LINES * TRAIN_TEXT_LINE;
// The bump area's pieces.
constexpr u32 TRAIN_FONT_RESERVE = 2138320;
constexpr u32 TRAIN_BANNER_BYTES = 4096;
constexpr u32 TRAIN_KANJI_RESERVE = 102496;
constexpr u32 TRAIN_CHART_BYTES = 32768; // the largest chart of our songs decodes to 27,304
constexpr int TRAIN_BANNER_TEX = 161;
constexpr int TRAIN_SPRITE_BASE = 162; // sprites 162-197: the pack's pictures
constexpr u32 TRAIN_PALETTE_BYTES = 1024;
// The edit play buffers: the 16-byte header, then a byte per row.
constexpr u32 TRAIN_SEQ_HEADER = 16;
constexpr u32 TRAIN_SEQ_ROWS = 2400;

// Settings.
enum : u8 { TRAIN_SINGLE, TRAIN_COUPLE, TRAIN_VERSUS, TRAIN_DOUBLE };
enum : u8 { TRAIN_BEGINNER, TRAIN_LIGHT, TRAIN_STANDARD, TRAIN_HEAVY, TRAIN_CHALLENGE };
// Loop states.
enum : u8 {
  TRAIN_LOOP_SETUP = 0,
  TRAIN_LOOP_MENU = 1,
  TRAIN_LOOP_RUN_SETUP = 2,
  TRAIN_LOOP_SONG_START = 3,
  TRAIN_LOOP_RUN = 4,
  TRAIN_LOOP_AFTER_RUN = 5,
  TRAIN_LOOP_RESULT = 6,
  TRAIN_LOOP_CHECK = 7,
  TRAIN_LOOP_EXIT = 11,
};
// Fade tags.
enum : u8 {
  TRAIN_TAG_MENU = 1,
  TRAIN_TAG_RUN = 2,
  TRAIN_TAG_PLAY = 4,
  TRAIN_TAG_RESULT = 6,
  TRAIN_TAG_CHECK = 7,
  TRAIN_TAG_CARD_OPEN = 8,
  TRAIN_TAG_CARD_CLOSE = 9,
  TRAIN_TAG_CARD_IN = 10,
  TRAIN_TAG_EXIT = 11,
};

struct TrainWipe {
  s32 y[20], alpha[20], alpha2[20], travel[20], height[20];
  s32 state; // 0 reset, 1 sliding in, 2 in, 3 sliding out, 4 out
  s32 count;
};

struct TrainWork {
  char title[64];
  char edit_name[16];
  u64 anim_clock;
  u64 hold_count;
  s32 dim_level;
  s16 bar_scroll, title_x, play_timer;
  s16 next_step[2];
  s16 next_tick;
  s16 popup_slide;
  u8 player, step, spare0, others, turn, appearance, assist_lead, assist;
  u8 bar_start, bar_end, bar_max;
  u8 options_open, fade_tag, repeat_kind, cursor, cursor_glow, end_phase, aborted, fast_scroll;
  u8 result_popup_level, result_popup_open, result_popup_cursor;
  u8 check_popup_level, check_popup_open, check_popup_cursor, check_bar, check_view;
  u8 from_second_pad;
  u8 card_phase, card_open, card_timer;
  u8 edit_chosen, range_choice, song_armed, option_cursor;
  u8 glow[15];
  u8 three_beat, first_bar, speed;
  s16 song, song_pos;
  u8 load_state, boost, freeze_off, scroll, start_phase;
  s32 menu_alpha, card_alpha;
  u8 loop_state, card_popup, card_change_timer, card_changed;
  s32 result_decided;
  s32 help_x;
  s32 help_id[2], help_slot, help_alpha[2];
  s32 option_armed, card_message, tex_base, preview_count;
  s32 chart_bars, chart_first_bar, shuffle_value;
  s32 step_list[5], step_index, step_count, spare1, step_preferred;
  s32 song_count, help_idle, title_idle;
  s32 start_count; // 32 bits: starts past 218 s do not wrap
  s32 card_panel, arrow_side, arrow_timer;
  TrainWipe wipe;
};

// Module globals.
extern u32 train_pad_trigger, train_pad_repeat, train_pad_held;
struct TrainBarRange {
  u8 start, end;
};
extern TrainBarRange train_bar_range[2];
extern u8* train_pack;
extern u32 train_pack_size; // decoded bytes
extern u8* train_banner_buf;
extern u8* train_chart_area;
extern u32* train_palette_buf; // the backdrop's 256 colours the palette send reads
extern u8 train_step_buf[TRAIN_SEQ_HEADER + TRAIN_SEQ_ROWS];
extern u8 train_freeze_buf[TRAIN_SEQ_ROWS];

TrainWork* train_get_work();

// --- train_top.cpp: entry points and the loading states
void train_mode_init();
int train_mode_main();
void train_mode_term();
void SetPreRead_Train();
void train_boot();
u8 train_is_menu_open();
// Hands train_is_menu_open to the play machine's upward table.
void train_seam_install();
// Takes a decoded pack already in memory (the loading state 6 after its
// decode): registers picture i as sprite TRAIN_SPRITE_BASE + i on the
// sprite stack, in texture slot tex_base + i. The number registered.
int train_load_textures();
// Text line n of the pack, ended at its first '#' or at 256 bytes (the
// length in `len`); null when the pack lacks it.
const char* train_text_line(int n, u32* len);
const u8* train_pack_textbank();

// --- train_loop.cpp: the practice loop
u32 train_main();
void train_first_setup();
void train_game_reset();
void train_load_chart();
// Decodes the song's chart from the resident chart pack into `dst`, never
// past `cap` bytes: its length, or -1 when it is missing or does not fit.
s32 train_chart_decode(const music_info* m, u8* dst, u32 cap);
// The bar figures of a chart set up for player 1: the first-bar and finish
// markers' bar indices (f, L) give chart_bars and chart_first_bar.
void train_chart_bars(const sequence* recs, int n, u16 verm_num, s32* first_bar, s32* bars);
void train_run_setup();
void train_chart_setup();
void train_mark_range(int start, int end);
int train_first_step(int p);
u8 train_song_start();
u8 train_play_step();
void train_assist_tick(int r);
// The sound of a step record under the Assist: 96, or 110-114 by Player
// and the record's panels.
u32 train_step_sound(int p, const sequence& rec);
u8 train_play_end();
s32 train_bar_unit();
// One step of the wipe bands.
void train_wipe_step(TrainWipe* w);
void train_wipe_reset(TrainWipe* w, int state);

// --- train_menu.cpp: the menu and its options
u8 train_menu_frame();
void train_input();
void train_option_input();
void train_apply_options();
void train_build_step_list(const music_info* m, int player, int keep);
int train_song_step(int dir);
void train_load_banner();
void train_song_title();
void train_help_show(int id);
void train_help_refresh();
int train_hold_repeat(u64 count);
const char* train_label(int list, int index);
music_info* train_song_record();
// A full-screen fade (direction 1 out, 0 in) with its tag kept in fade_tag.
void train_fade(int dir, int tag);
// The help line's and the title's idle frames, each up to 1,024.
void train_idle_count();
// The help line starts again from its left, unscrolled.
void train_help_scroll_reset();
void train_song_changed();

// --- train_card.cpp: the edit-chart loader
void train_card_open();
void train_card_close();
void train_card_frame();
void train_card_list_input();
// Copies bank b's entry e of the library image into the play buffers; false
// (nothing taken, message 3) when the chart's header, title block or sizes
// do not fit.
bool train_take_edit(int bank, int entry);
void train_edit_setup();
int train_card_wrap_folder(int bank, int dir);

// --- train_result.cpp: the result and the CHECK review
u8 train_result_step();
u8 train_check_step();
u32 train_step_timing(const sequence& rec);
void train_result_open();

// Sound requests of the mode.
enum : u32 {
  TRAIN_SE_DECIDE = 3,
  TRAIN_SE_SONG = 17,
  TRAIN_SE_BAR = 93,
  TRAIN_SE_CANCEL = 94,
  TRAIN_SE_STEP = 96,
  TRAIN_SE_VALUE = 97,
  TRAIN_SE_BACK = 99,
  TRAIN_SE_MOVE = 100,
  TRAIN_SE_CURSOR = 103,
  TRAIN_SE_VIEW = 104,
  TRAIN_SE_TICK = 105,
  TRAIN_SE_TICK_BAR = 106,
  TRAIN_SE_OPEN = 107,
  TRAIN_SE_DOUBLE_FAR_RIGHT = 110,
  TRAIN_SE_DOUBLE_RIGHT = 111,
  TRAIN_SE_DOUBLE_LEFT = 112,
  TRAIN_SE_FIRST = 113,
  TRAIN_SE_SECOND = 114,
  TRAIN_SE_FOLDER = 115,
  TRAIN_SE_REFUSE = 225,
  TRAIN_SE_CARD = 226,
  TRAIN_SD_BGM_STOP = 0xF100,
  TRAIN_SD_MUSIC_END = 0xF101,
  TRAIN_SD_CURSOR = 0xF140,
};
// The result work handed to the play screen's result display.
extern s32 train_result_work[32];
