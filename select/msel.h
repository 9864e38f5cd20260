// The music select: players turn a wheel of songs, open the letter
// folders of the title order, change the sort order, pick each player's
// difficulty, start the roulette, let a second player join, and decide.
// The whole state is one work record, msel_work, that lives in the front
// end's scene work area and is cleared on every entry; what survives
// between entries lives in g_game_w (music, music_select_mode, temp_sqk).
//
// Needs the song table and save data (data/), the play records
// (g_game_w), the rendering services, and the front end's shared helpers
// (select/msel_fe.h). The course list and its order editing are
// select/msel_course*.cpp; the edit data (entry 195 at the song list's end,
// the edit-play list with its library banks and the card prompt) is
// select/msel_edit*.cpp.
#pragma once

#include "platform/types.h"

struct music_info;
struct _tag_cMusicData;

// Entry codes of the lists.
constexpr u16 MSEL_ROULETTE = 199;   // the roulette entry
constexpr u16 MSEL_EDIT_DATA = 195;  // the edit data: opens the edit-play list
constexpr u16 MSEL_BANK_5 = 190;     // 190-194: library banks 5 down to 1
constexpr u16 MSEL_BANK_1 = 194;
constexpr u16 MSEL_NO_ENTRY = 0xFFFF; // an empty place of the card list
constexpr u16 MSEL_FOLDER = 200;     // 200 + k: folder k
constexpr int MSEL_LIST_MAX = 128;   // the visible list
constexpr int MSEL_FULL_MAX = 250;   // the sorted list before folding
constexpr int MSEL_FOLDER_MAX = 50;  // folders of the title order
constexpr int MSEL_SONGS = 128;      // dance numbers 0-127
// The dance number of the random entry's song record.
constexpr int MSEL_RANDOM_SONG = 67;
// The wheel's positions are rows x 4,096.
constexpr s32 MSEL_ROW = 4096;
// The select timer: the entry under the cursor is taken at this count.
constexpr s32 MSEL_TIME_UP = 5400;

// Steps kinds (play_mode.seq_kind).
enum {
  MSEL_KIND_LIGHT = 1,
  MSEL_KIND_STANDARD = 2,
  MSEL_KIND_HEAVY = 3,
  MSEL_KIND_CHALLENGE = 6,
  MSEL_KIND_BEGINNER = 7,
  MSEL_KIND_EDIT = 8,
};
extern const u8 MSEL_KIND_OF_INDEX[6]; // 1, 2, 3, 6, 7, 8
extern const u8 MSEL_KIND_ORDER[6];    // 7, 1, 2, 3, 6, 8: UP toward BEGINNER
extern const u8 MSEL_SORT_CYCLE[4];    // 1, 2, 3, 4
extern const u8 MSEL_ROULETTE_PARITY[10];
extern const u8 MSEL_JOIN_PARTNER[20];

// Roulette states.
enum { MSEL_RL_IDLE, MSEL_RL_SPIN, MSEL_RL_SLOW, MSEL_RL_STOPPING, MSEL_RL_STOPPED };

// The update's results.
enum { MSEL_INTRO = 0, MSEL_BROWSE = 1, MSEL_FIXED = 2, MSEL_STAY = 3, MSEL_DECIDED = 4 };

struct msel_work {
  u32 cursor;                 // index in list of the entry under the cursor
  u32 list_count;
  s16 hold_left[2];           // frames each player has held LEFT; 0 released
  s16 hold_right[2];
  u16 fast_scroll;            // bit 0 LEFT repeats, bit 1 RIGHT
  u16 scroll_held;            // 1 LEFT held, 2 RIGHT held, 0 settled
  u16 list[MSEL_LIST_MAX];    // songs, open folder's songs, folders, 199
  u16 full_list[MSEL_FULL_MAX];
  u16 roulette_mark[MSEL_FULL_MAX]; // per song: inserted by the roulette
  u16 folder_key[MSEL_FOLDER_MAX];  // 'A'..'Z' or '#'
  u16 folder_start[MSEL_FOLDER_MAX];
  u16 folder_count[MSEL_FOLDER_MAX];
  s32 full_count;
  s32 open_folder;            // entry code of the open folder, -1 none
  s32 bgm_code;               // preview wanted or playing, -1 none
  s16 bgm_delay;              // frames before a new preview may start
  s32 wheel_from, wheel_target, wheel_pos; // rows x 4,096
  s32 move_t;                 // frames of the current move, 0-16
  u32 enter_time, decide_time, settle_time, step_time; // s_counter marks, -1 none
  s32 sort_anim;              // 16 idle; 17-32 leaving, 0-15 coming back
  u32 prim_count;
  s16 kind_lock[2];           // frames since the last difficulty step, 0 free
  u8 edit_play, card_list, card_state, font_ready, card_message, card_yes, bank_count, edit_count;
  u8 record_level[MSEL_SONGS][2][5][2]; // song, style, difficulty, player
  u32 record_score[MSEL_SONGS][2][5][2];
  s32 banner_req;             // step word of the preview picture load
  s32 banner_glow;            // 0-30, the information panel's banner glow
  s32 radar_max[5], radar_min[5];
  s32 roulette_state, roulette_count, roulette_interval, roulette_speed, roulette_kind;
  s32 shake, kind_shake;      // refusal shakes, 60 down to 0
  u8 course_mode;
  u8 preview_on, preview_phase;
  s16 preview_t, preview_len, preview_step;
  s16 level_changed;
  u32 stage_cell[11];
  s32 stage_top, stage_last, course_shown, course_id;
  s8 stage_scroll;
  u8 order_hold;
  u8 stage_menu_open;
  s8 stage_menu_item;
  s32 sort_label_on;
  u8 chosen_kind[2];          // steps kind each player asked for
  u8 shown_kind[2];           // steps kind each player gets on this song
  u8 course_level, course_level_shown;
  s32 win_title_t, win_w, win_h;
  u8 win_alpha;
  s8 win_row;
  s32 sweep_collapse, sweep_count, sweep_len; // entry sweep and sort collapse
  s8 stage_menu_pref;
  u8 flick_limit[5], flick_count[5]; // foot flicker of special entries
  s32 join_side;              // side a second player may join, -1 none
  s32 join_timer;             // frames of the join animation, -1 none
  s32 edit_cursor, edit_top, lib_bank, lib_bank_shown;
  // The card prompt's frames in its state, and its window's growth: the
  // sizes and the phases of their settling swings.
  s32 card_timer;
  f32 prompt_w, prompt_h, prompt_aw, prompt_ah;
  s32 edit_names;             // names of the song under the edit-play cursor
  s32 font_step;              // 1 once the prompt's kanji font is being unpacked
};

// msel_list.cpp: the title order, the list, the cursor, the folders.
extern const _tag_cMusicData* alphabet_order_table[MSEL_SONGS]; // rows of tblMusicData by title
extern s32 alphabet_order_count;
void msel_make_alphabet_order();
// A song's category key (mode 1); its folder letter in the title order.
int msel_song_category(const music_info* p);
int msel_title_letter(const char* title);
void msel_build_list(msel_work* w);
void msel_place_cursor(msel_work* w);
void msel_folder_open(msel_work* w, int code);
void msel_folder_close(msel_work* w, int code);
void msel_folder_shift(msel_work* w, int closed, int code);
void msel_wheel_wrap(msel_work* w);
void msel_cache_records(msel_work* w);
// floor(pos / 4,096) modulo the list's length; 0 for an empty list.
u32 msel_cursor_of(const msel_work* w, s32 pos);
// The list entry at wheel position pos (wrapped), 0xFFFF when empty.
u16 msel_entry_at(const msel_work* w, s32 pos);

// msel_kind.cpp: the difficulty choice.
int msel_pick_kind(const music_info* p, int dbl, int wanted, int direction);
void msel_apply_temp_kinds(msel_work* w, const music_info* p);
void msel_refresh_shown_kinds(msel_work* w);
void msel_kind_step(msel_work* w);
// The kind a step of `dir` (+1 DOWN, -1 UP) from the shown kind gives, 0
// when the step changes nothing.
int msel_kind_candidate(const music_info* p, int dbl, int shown, int chosen, int dir);
// A player plays (style neither 0 nor 7); plays double (style 2); the main player.
int msel_player_active(int p);
int msel_player_double(int p);
int msel_any_double();
int msel_main_player();

// msel_ctrl.cpp: the scene.
void msel_boot_init();
void msel_init(void* work);
int msel_update(void* work);
void msel_finish(void* work);
// 1 when a direction held for `count` frames repeats its step this frame.
int msel_hold_repeats(int count);
// The wheel moves one entry (+1 LEFT, -1 RIGHT) as a player's step.
void msel_wheel_step(msel_work* w, int s);

// msel_roulette.cpp: the roulette, the random entry and the late join.
int msel_roulette_kind(u32 enter_time, int stage);
void msel_roulette_start(msel_work* w);
// One frame of the spin: the step it asks for (0 none).
int msel_roulette_spin(msel_work* w);
void msel_random_resolve();
void msel_late_join(msel_work* w);

// msel_disp.cpp: the screen.
extern s32 msel_banner_id; // entry whose banners are unpacked, -1 none
int msel_disp(msel_work* w, int obj, int prim, int t, int d);
void msel_wheel_row_pos(const msel_work* w, int r, const s32* slot_x, const s32* slot_y, int dx, int dy, int angle,
                        int* x, int* y);
int msel_wheel_row_light(const msel_work* w, int r);
int msel_collapse_width(const msel_work* w);
void msel_palette_build();
u32 msel_palette_entry(int k, int i);
int msel_palette_index(int k, int i);
void msel_wheel_banner_slots(const msel_work* w, int n, s32* ids, s32* slots, s32* sub, int kind, int fill);

// msel_info.cpp: the information panel and the banners.
int msel_info_panel_disp(msel_work* w, int obj, int prim, int t, int d);
int msel_entry_bpm(const msel_work* w, int which, s32 pos);
int msel_bpm_value(int hi, int lo, u32 s_counter);

// msel_diff.cpp: the difficulty panel.
void msel_diff_frame_disp(msel_work* w, int t, int d);
void msel_diff_panel_disp(msel_work* w, int t, int d);
int msel_is_full_combo(const music_info* p, int style, int difficulty);

// msel_title.cpp: titles, the sort label, the option marks.
void msel_title_disp(msel_work* w, int t, int d);
int msel_sort_label_disp(msel_work* w, int obj, int prim, int t, int d);
int msel_player_mark(int p);
