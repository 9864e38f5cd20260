// The game-state record g_game_w, shared by every scene, with the per-player
// record g_each_w and the play records nested in it: a player's options
// (play_mode), the frame work of play (play_w), the judgement counters
// (eval_w), one frame of panel input (play_hist), one chart record in play
// form (sequence), one arrow row (note_status) and one panel's held state
// (hc_panel).
//
// Members stand in the records' order. Nothing stores g_game_w as bytes;
// the records without pointers keep the console's sizes, checked below.
//
// Units: music counts are song time in 1/150 s; beats are 1,024 units a
// beat (4,096 a measure); freeze lengths are 1/256 beat; calories 1/1000
// kcal; the gauge is 0-1,000 (meter kinds 1 and 3) or 0-10,000 (kind 2).
// Panels 0-3 are LEFT, DOWN, UP, RIGHT of pad 1, 4-7 the same of pad 2.
#pragma once

#include "platform/types.h"

struct music_info;

// A player's chart choice and options.
struct play_mode {
  u8 seq_kind;      // difficulty chosen, 0-7
  u8 seq_transfer;  // turn option: row of the turn tables; 1 none, 3 mirror
  u8 style;         // 0 not playing, 1 single, 2 double, 3/4 a two-player edit test,
                    // 5 versus, 7 the pad slot of a double player, 10 the solo camera game
  u8 pccard_seq;    // 0: an edit to play comes from the edit mode's buffers
  u8 mcard_seq;
  u8 padding;
  s16 edseq_id;     // edit chart id, -1 none
  u32 hidden : 3;   // the option word
  u32 thinout : 1;  // off-beat arrows removed
  u32 free : 1;
  u32 soft : 1;
  u32 boost : 2;
  u32 speed : 5;
  u32 scroll : 2;
  u32 freeze : 1;   // freeze arrows on
  u32 vivid : 2;
  u32 anime : 2;
  u32 dark : 1;
  u32 opt_rest : 11;
  u32 pad;          // reserved word, 12 bits used
};
static_assert(sizeof(play_mode) == 16);

// One stage of a player's history.
struct play_his {
  s16 music;    // dance number of the song
  s16 edit_id;
  u8 seq_kind;
  s8 roulette;
  s8 extra;
  s8 pad;
};
static_assert(sizeof(play_his) == 8);

// Judgement counters and results of a stage or a game.
struct eval_w {
  s32 value_ct[8];        // [0]-[4] rows judged at level 0-4, [5] missed, [6] not counted, [7] all
  s32 freez_value_ct[4];  // [0] held to the end, [1] let go, [2] head missed, [3] all
  s32 groov_bonus[6];
  s32 groov_bonus_max[6];
  s32 score;              // stage results
  s32 bonus;
  s32 max_combo_ct;       // longest combo
  s32 jump_ct;            // rows of two or more arrows judged at level 0 or 1
  s16 dance_level;        // grade 1 best to 6, 7 failed, 0 before any judged row
  s16 fixed_level;        // 7 once the player failed
};
static_assert(sizeof(eval_w) == 116);

// One frame of panel input.
struct play_hist {
  s32 music_count;  // the music counter of that frame; -9,999 after a reset
  u8 input[8];      // per panel 1 idle, 2 pressed that frame
};
static_assert(sizeof(play_hist) == 12);

// The per-frame play work of a player.
struct play_w {
  s32 music_counter;          // song time in music counts
  s32 beat_counter;           // song position in beat units
  s32 cur_p_counter;          // beat counter - go mark, this frame
  s32 last_p_counter;         // and the frame before
  s32 begin_beat_count;       // the chart's marks
  s32 go_beat_count;
  s32 finish_beat_count;
  s32 end_beat_count;
  s32 game_start_music_count; // music counts of the go and finish marks
  s32 game_finish_music_count;
  s32 back_trans_start_music_count; // courses: where the change to the next song starts
  s32 last_fs_nct;            // index of the last record with arrows
  s16 last_input_count[8];    // music count of each panel's last counted press; -9,999 none
  play_hist history[8];       // the last eight frames of panel input
  s32 cur_his;                // history slot of this frame
  s32 pre_nct;                // record of the tempo segment in use
  s32 cur_nct;                // first record not yet passed by the judge
  s32 disp_nct;               // first record still to be shown
  s32 cur_great_combo;        // combo of the stage
  s32 max_great_combo;
  s32 cur_miss_combo;         // level-4 judgements and misses in a row
  s32 max_miss_combo;
  s32 miss_start_count;       // beat counter at the start of the miss streak
  s32 cur_great_combo_total;  // combo carried over a course
  s32 max_great_combo_total;
  u16 input;                  // bit per panel counted as pressed this frame
  u8 dead;                    // the player has failed the stage
  s8 strictness;              // 0-100: scales gauge recovery and damage
  s16 panel_count[8];         // music count of the last counted press; -9,999 after a good judgement
  s16 message_ct;             // frames left of the judgement word
  s16 message_id;             // 1-5 levels 0-4, 6 miss
  s16 meter_cur;              // gauge display state
  s16 meter_vol;
  s16 meter_ct;
  s16 offset;
  s16 light_offset;
  s16 meter_state;
  s16 anm_no;
  s16 dance_class;
  s32 bar_start;              // training bar range; bar_end > 0 ends play there
  s32 bar_end;
};
static_assert(sizeof(play_w) == 252);

// One record of a chart in play form.
struct sequence {
  s32 beat_count;     // position in beat units
  s16 kind;           // >= 0 arrow row; SEQ_KIND_* below
  s16 next_change;    // tempo records: the next tempo record (0 on the last); -1 others
  s16 music_count;    // time in 1/150 s
  s16 judge_count;    // SEQ_NOT_JUDGED, SEQ_MISSED, or the music counter of the hit
  s16 stolen_count;   // challenge mode: bit per panel of the chart's upper nibble
  s16 op_note_ct;     // the other player's record at the same beat, -1 none
  u32 hold_length[8]; // per panel, freeze length reached (1/256 beat); 0 not ended
  u8 hold_stat[8];    // 255 in all eight: no freeze; else the freeze's display state 0-12
};
static_assert(sizeof(sequence) == 56);

constexpr int SEQUENCE_MAX = 6144;
constexpr s16 SEQ_KIND_LEADING = -1;  // record 0
constexpr s16 SEQ_KIND_END = -2;      // the END mark, the chart's last record
constexpr s16 SEQ_KIND_NONE = -3;     // no arrows: tempo point, other event, empty row
constexpr s16 SEQ_KIND_THINNED = -4;  // a row the thinning removed
constexpr s16 SEQ_KIND_BEGIN = -5;
constexpr s16 SEQ_KIND_GO = -6;
constexpr s16 SEQ_KIND_FINISH = -7;
constexpr s16 SEQ_KIND_ORIGIN = -8;   // step 0 of an edit
constexpr s16 SEQ_NOT_JUDGED = 32000; // judge_count of a record not yet judged
constexpr s16 SEQ_MISSED = -9999;     // judge_count of a missed record
constexpr u8 SEQ_NO_HOLD = 255;       // hold_stat of a row without a freeze

// One arrow row: per panel 0 none, 1 arrow, 4 arrow of the second kind, 5
// (in every panel) the end of the table; freeze lengths in 1/256 beat.
struct note_status {
  u8 state[8];
  u32 length[8];
};
static_assert(sizeof(note_status) == 40);
constexpr int NOTE_ROWS = 300;

// One panel's held state, sampled every frame.
struct hc_panel {
  u8 old_stat;    // last frame's cur_stat
  u8 cur_stat;    // 1 held
  u8 release_ct;  // frames since last held (1 while held), stops at 200
  u8 warning;     // 1 when cur_stat is held only by the release grace
};
static_assert(sizeof(hc_panel) == 4);

// The per-player record.
struct g_each_w {
  u32 play_time;        // kept by the play flow
  u32 game_time;        // music counts played in this stage
  u32 game_time_total;
  s8 select;            // 0 not entered (the computer plays), 1 entered, 2 alone, 3 against
                        // the other, 4 alone (front end, edit and training modes)
  s8 character;         // dancer choice and load state
  s8 costume;
  s8 motiontype;
  s8 loaded_model;
  s8 loaded_texture;
  s8 loaded_motion;
  u8 play_disp_flag;    // the lanes are shown; a player is judged only then
  u8 model_disp_flag;
  u8 gauge_disp_flag;
  s16 cur_point;        // the gauge
  s32 cur_life;         // course lives; below 0 the player is out
  u32 score;            // shown score: moves half-way toward real_score each frame
  u32 old_score;        // score before the stage
  u32 real_score;       // exact running score (course points with use_oni_gauge)
  u32 bonus;            // result figures
  u32 old_bonus;
  u32 max_score;
  u32 old_max_score;
  u32 max_bonus;
  u32 old_max_bonus;
  u32 cal;              // shown calories: moves half-way toward real_cal
  u32 old_cal;          // calories at the last mark
  u32 real_cal;         // exact calories, at most 9,999,999
  u32 disp_cal;
  u32 average_cal;
  s32 diet_norm_cal;    // workout calorie target (kcal x 1,000)
  s32 old_norm_cal;
  s32 diet_norm_minute; // workout time target in frames
  s32 old_norm_minute;
  s32 minimum_cal;
  u8 add_cal_flg;       // the next step-calorie value counts
  u8 chk_cal_flg;
  u8 combo_no_disp_flag;
  u8 pad;
  u32 play_stage;       // stages played
  u32 decode_key1;      // the score check code's parts
  u32 decode_key2;
  u32 decode_key3;
  s32 used_unfair_command;
  s32 nonstop_dead_flag; // nonstop course: stages ended failed; halves recovery
  play_mode mode;       // chart choice and options
  play_his his[7];      // stage history
  eval_w stage_evaluation;
  eval_w total_evaluation;
  play_w play_work;
  s32 total_notes;      // rows with at least one arrow
  s32 total_jump;       // rows with two or more
  s32 total_freez;      // rows with a freeze arrow
  s32 category;
  s32 total_category;
  sequence sequence_buff[SEQUENCE_MAX]; // the chart in play form, ending with a record of kind -2
  s32 total_notes_all;  // a whole nonstop course's totals
  s32 total_freez_all;
};
static_assert(sizeof(g_each_w) == 344780);

// What the play flow keeps of a player between the stages of a game.
struct _play_backup_w {
  eval_w stage_evaluation;
  eval_w total_evaluation;
  play_mode mode;
  play_his his[7];
  u32 play_stage;
};
struct _backup_w {
  _play_backup_w player[2];
};

// One vertex of a front-end light streak.
struct line_vertex {
  f32 x, y;
  s32 z;
  u8 r, g, b, a;
};

// A light streak behind the front-end screens: three strips of eight
// vertices, one pixel apart, of which `num` are drawn.
struct line_w {
  line_vertex line_a[8];
  line_vertex line_b[8];
  line_vertex line_c[8];
  s32 num;
};

struct G_GAME_W_ {
  s16 state;            // scene code of the current scene
  s16 genre;
  music_info* mip;      // the chosen song's record
  s8 start_chip;        // stage chips: granted at start, won, used, lost
  s8 extra_chip;
  s8 use_chip;
  s8 lost_chip;
  s16 stage;            // index of the current stage, 0 first
  s16 next_stage;       // play-flow state
  s16 failed;
  s16 level;
  s8 game_kind;
  s8 world;
  s8 oni_nonstop_course_id; // course being played
  s8 event_mode;        // event-mode play
  s8 event_two_flag;
  s8 style;             // style chosen at the style select
  s8 music_group;
  s8 music_select_mode;
  s8 extra_stage;       // non-zero while the stage is an extra stage
  s8 extra_fix;         // extra_stage at stage start; above 1 every bad step empties the gauge
  s8 final_fix;         // 1 while the stage is the final one
  s8 meter_kind;        // 1 normal gauge, 3 extra-stage gauge, 2 the 0-10,000 gauge
  s8 roulette_stage;
  s8 edit_total;
  s8 roulette_total;
  s16 music;            // dance number of the chosen song
  s8 oni_nonstop_mode;  // 0 arcade game, 1 course with lives, 2 nonstop course
  u8 oni_load_step;
  s8 oni_nonstop_difficulty;
  s8 use_oni_gauge;     // course points mode
  s8 beginner_mode;     // beginner play
  s8 beginner_selected;
  s8 freez_selected;
  s8 judge_invalid;     // non-zero: presses are recorded, no row is judged
  s16 oni_next_music;
  music_info* oni_next_mip; // the next course song's record, null when none
  g_each_w player[2];   // the two players
  s8 music_table[128];  // per dance number: 1 selectable, 2 not, 5 no record
  note_status note_status_table[NOTE_ROWS]; // arrow rows shared by both players' charts
  hc_panel hc_work[8];  // the eight panels' held state
  s32 demoloop_ct;      // attract loop counter
  s32 mode_quit_ct[2];  // per-player quit counters of the front end
  s32 force_exit_ct[2];
  s32 diet_play_time;   // frames of counted play of the main player, at most 2,159,940
  s32 old_play_time;    // diet_play_time at the last mark
  s32 menu_num;         // mode menu cursor
  s32 total_stage;      // stages played in the game
  s32 now_bpm;          // tempo at player 1's music counter, 20-300
  u8* last_data_addr;   // bump pointer of the scene work area
  u8 edit_name[12];     // name of the edit being played
  u8 diet_flg;          // workout mode
  u8 workout_step_flg;  // workout option: thin the chart in workout courses
  u8 auto_play_flg;     // edit test autoplay
  u8 caution_flg;       // the caution screen is still to be shown
  u8 mode_quit_flg;
  u8 lib_loaded;        // the edit list is loaded
  u8 force_exit_flg;    // forced end of the game; cleared at stage start
  u8 train_state;
  u8 lesson_flag;       // lesson play
  u8 lesson_auto_play_flag; // with lesson_flag: the lesson plays itself
  u8 lesson_pad[2];
  u8 oni_load_start0;   // course load flags
  u8 oni_load_start1;
  u8 oni_load_end0;
  u8 oni_load_end1;
  u8 oni_order_step;    // course order editing in the music select
  u8 oni_order_stage;
  u8 oni_order_cursor;
  u8 oni_order_top_stage;
  u8 oni_order_selopt;
  u8 anime1_load_flg;   // the beginner animations are in memory
  u8 anime2_load_flg;
  u8 temp_sqk[2];       // per-player difficulty kept by the music select
  u8 endless_flag;      // bit 0 endless mode; bit 1 the endless player uses pad 2
  u8 eyetoy_flag;       // camera play bits: 0 background runs on, 1 frost, 3 the solo camera game
  u8 challenge_flag;    // challenge mode
  u8 step_mark_color;
  u8 hand_solo_seq_kind;
  u8 is_course_exit;
  u8 to_opt_select;     // front end: go on to the option select
  u8 is_new_clothes;
  u8 mode_select_beginner; // beginner play chosen at the mode menu
  u8 nononi_msel_flag;  // music select outside course play
  u8 select_randaom_flag;
  u8 lib_sel_num;
  u32 bar_state;        // music select bar state
  s32 rloadtex_num;     // texture bank in the bank area (0 = none)
  s32 rload_next_step;
  _backup_w backup;     // the players' records between stages
  s8 quit_course_flag;
  s8 nonstop_selopt_flag; // course option of the music select
  u8 dancer_id[3];      // dancers chosen
  line_w line_data[16];
  s32 line_speed;
  s8 bk_ef_kind;        // background effect kind 0..7: the clip picture's tile layout
  s8 bk_ef_colset[3];   // three distinct colour rows of the spectrum display
  s8 bk_ef_type;        // spectrum display style 0..4
  s8 bk_ef_reset;       // 1: the spectrum's peaks restart from the bars
  s32 event_result_exit_flag;
  s32 party_mode_flag;
  s32 eyetoy_catchy_flag;
  s32 eyetoy_movie_flag;
};

extern G_GAME_W_ g_game_w;
