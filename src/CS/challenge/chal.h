// Challenge mode: fifty set tasks ("subjects") on stretches of songs, each
// judged during play against a list of conditions, plus the versus games.
//
// This header holds the mode's records and its functions, grouped by the
// file that defines them: the subject tables (chal_data), the judge engine
// (chal_judge), the work (chal_work), the save record, unlocks and shared
// routines (chal_func), the data file's pictures, messages and charts
// (chal_func_data) and the save update after a play (chal_save).
//
// Needs: the play core's records (g_game_w, g_each_w, sequence,
// note_status), the save data (SaveData.challenge), the sprite registry and
// the sound requests. Leaves out: the mode's screens and its step machine.
#pragma once

#include "src/AM/q840/play/game_w.h" // play_mode, g_game_w
#include "platform/types.h"

struct music_info;
struct ChalSaveData;

// --- chal_data.cpp: the subject tables ---------------------------------

// One condition or setting of a subject; a list ends with kind 44.
struct ChalJudgeItem {
  s32 kind;
  s32 parm1;
  s32 parm2;
  s32 parm3;
};
constexpr s32 CHAL_KIND_END = 44;
constexpr s32 CHAL_KIND_SETTINGS = 34; // kinds from here on are settings of the play

struct ChalSubjectData {
  s16 music_num;     // dance number - 1
  u8 seq_number;     // 0 the song's chart, n special chart n
  u8 seq_kind;       // chart difficulty
  const ChalJudgeItem* data;
  u32 mess;          // task text: message mess + 46
  u32 bar_start;     // 1/1,024 beat from the chart's bar origin
  u32 bar_end;       // 0: to the song's end
  s8 start_life;     // -1 no lives
  u8 difficulty;     // 1..5
  u8 perfect_type;   // 0..3
  u32 play_mode;     // the option word
};

// One step of a music-speed program; a program ends with count 0.
struct ChalSpeedStep {
  s32 count; // beat position (1/1,024 beat) from the bar origin
  s32 time;  // ramp length in frames
  f32 rate;  // tempo factor
};

struct ChalVsSubject {
  s32 plan[7];
  s32 cur_index;
  s32 last;
  s32 type;  // 0 a subject for two, 1 a versus game, 2 a versus race
  s32 level; // 0..2
  s32 kind;  // versus game kind 0..6, -1 none
  s32 para[2];
};

constexpr int CHAL_SUBJECTS = 50;     // subjects 0 to 49
constexpr int CHAL_SUBJECT_ROWS = 51; // and the versus slot
constexpr int CHAL_VS_ROW = 50;

struct ChalWork;

s32 chal_data_get_music_num(int i);
u32 chal_data_get_seq_number(int i);
u32 chal_data_get_seq_kind(int i);
u32 chal_data_get_difficulty(int i);
u32 chal_data_get_perfect_type(int i);
s32 chal_data_get_start_life(int i);
u32 chal_data_get_message_id(int i);
u32 chal_data_get_bar_start(int i);
u32 chal_data_get_bar_end(int i);
const ChalJudgeItem* chal_data_get_subject_dat(int i);
ChalSubjectData* chal_data_get_phed(int i);
const ChalSpeedStep* chal_data_get_change_music_speed(int i);
void chal_data_convert_play_mode(ChalWork* work, int i);
void chal_data_set_vs_para(ChalVsSubject* vs, ChalSubjectData* row, int level);

// --- chal_judge.cpp: the judge engine ------------------------------------

constexpr int CHAL_DIRS = 10;     // 0-3 single arrows, 4-9 jumps
constexpr int CHAL_NO_DIR = 11;   // a step with no direction
constexpr int CHAL_LEVELS = 6;    // 1-4 hits best to worst, 5 a miss
constexpr int CHAL_BEAT_CLASSES = 4;

struct ChalNoteCount {
  u16 note[CHAL_DIRS];
  u16 total_notes;
  u16 total_combo;
  u32 align;
};

struct ChalResult {
  u16 total_notes;
  u16 total_combo;
  u16 dance_level;
  u16 fixed_level;
  s32 max_combo;
  s32 cur_combo;
  u16 note[CHAL_DIRS];
  u16 value[CHAL_LEVELS][CHAL_DIRS];   // the latest examined step
  u16 oldval1[CHAL_LEVELS][CHAL_DIRS]; // the one before
  u16 oldval2[CHAL_LEVELS][CHAL_DIRS]; // and the one before that
  u16 total[CHAL_LEVELS];              // the stage's judgements by level
  u16 values[CHAL_LEVELS];             // level of the latest step
  u16 beatval[CHAL_LEVELS][CHAL_BEAT_CLASSES];
  u16 freeze[3];     // held to the end, released early, missed
  u16 old_freeze[3]; // the same as of the previous frame
  u16 freeze_total;
  u16 cur_note;      // next sequence record to examine
  s16 cur_point;
  u32 score;
  u32 align;
};

void chal_judge_init();
int chal_judge(int player, int is_final);
int chal_judge_subject(ChalWork* work, int player, int is_final, int group);
int chal_judge_item(ChalWork* work, int player, const ChalJudgeItem* item, int is_final);
int is_check_beat_ok(int player, int cls, int mode);
int convert_to_dir(int row);
void chal_judge_count_note(ChalNoteCount* count, int player);
int chal_judge_vs_ex_subject(int is_final);
// The judgement level 1..5 of a step hit `error` music counts off its time.
int chal_judge_level(s32 error);
// The beat class 0..3 of a beat position.
int chal_beat_class(s32 beat_count);

// --- chal_work.cpp: the work ------------------------------------------------

struct ChalPanel {
  f32 u, v, w, h;
  s32 tex_idx;
  s32 now_st, old_st;
  s32 now_side, old_side;
  s32 change;
  s32 rot_kind;
  s32 unlock;
  f32 speed;
  f32 ct;
};

struct ChalStyleMenu {
  s32 cnt0;
  s32 sel_item;
  s32 state;
};

struct ChalRollPart {
  s32 step, sstep;
  f32 timer, stimer, x0, y0;
};

struct ChalWork {
  u8* mess_data_addr;   // the decoded message block
  u8* free_mem_addr;    // the bump position after the set-up
  u8* result_work_addr; // the stage result's buffer
  char mess_str[512];   // the versus task text, escapes expanded
  u32 before_state;     // the screen left last: 2 select, 3 play, 4 results
  u32 syscnt;           // frames since the mode started
  u32 syscnt0;          // syscnt when the current movement began
  u8 step, step_s, music_load_step;
  u8 is_disp_dancer;
  s8 start_pid_first;   // the first player to have entered
  s8 start_pid;         // the player who plays
  s8 cur_style, cur_level, is_random_all;
  s32 cur_subject;      // 0..50
  s32 cur_side, max_side;
  s32 stage, stage_num, stage_idx;
  s32 is_sp_score;
  s32 sp_score[2];
  s32 vs_stage_point[2], vs_total_point[2], vs_acc_point[2];
  s32 max_bar[67];      // each song's length in whole bars by song number
  s32 genwnd_tex_id;
  f32 timer;
  ChalVsSubject vs_subj;
  struct {
    s32 x, y, pri, br;
  } button_disp_w;
  struct {
    s32 step;
    f32 timer, fade, dfade;
    u8 kind, ura_unlock;
    ChalRollPart panel, record;
  } endroll_w;
  struct {
    s32 step;
    f32 timer, ox, oy, dstx, dsty, spdx, spdy;
    s32 all_clear, all_perfect;
  } record_w;
  struct {
    s32 type;
    f32 spd, a;
    s32 z;
  } fade_env;
  s32 total_record[4]; // first-clear count and time, play count and time
  ChalNoteCount preres[2];
  ChalResult result[2];
  u16 cur_note[2];
  s16 old_point[2];
  u32 subj_opt;
  u8 pass_flg[2];
  u8 vs_result;
  u8 congra_flg;
  ChalStyleMenu style_menu[4];
  struct {
    s32 dx, dy, decide, cancel;
  } pad_w;
  s32 in_out, cur_sel_kind;
  u8 event_kind, event_step;
  s32 event_cnt;
  u8 is_cursor_disp;
  s8 sel_yesno;
  u8 is_unlock_unable[2];
  u8 is_retry, is_disp_unlock_mess, is_reset_flag;
  s32 cursor_x, cursor_y, disp_top_subj, cur_line, max_line;
  s32 line_state[12];
  s32 unlock_flag[2][14][7];
  s32 is_scroll, scroll_cnt, scroll_spd;
  struct {
    f32 cur_y, dst_y, speed;
  } text_w;
  ChalPanel panel_w[52];
  struct {
    s32 step;
    f32 ct;
  } mess_w;
  s32 bg_kind[2], bg_frame, bg_cnt;
  u32 cur_track, reserve_track;
  s32 track_delay_time;
  s16 music_num;        // the song of the current subject
  s32 loaded_music_num; // the song whose audio is loaded, -1 none
  u32 play_option;
  u8 life_mode, seq_number, seq_kind, shuffle;
  ::play_mode play_mode; // the subject's options, copied to both players
  u32 bar_start, bar_end; // bar_end -1: to the song's end
  u32 adjust_bc;
  s32 note_start_bc, note_end_bc;
  f32 music_speed;
  u8 bar_max, assist;
  u8 rest_num[2], clear_flg[2], abort_flg[2], force_exit_ct[2];
  u8 is_force_exit, step_mark_color, arrow_pos_pattern, music_no_play, use_blind_plate, chng_mspd_id,
      undead_flag;
  s32 clear_wait_ct, disp_percent_ct, gauge_sub, strictness, game_time;
  struct {
    s32 disp_flag;
    f32 timer, x, y;
    s32 a;
  } blind_w;
  s32 result_state, result_cnt, winlose_cnt, total_result_cnt, result_mask_cnt, dummy;
  // Where the data file lies in main memory and how long it is, and the
  // decoded message block's length: the reads check every item against them.
  u32 bin_addr, bin_len;
  u32 mess_data_len;
};

// The current screen: 0 set-up, 1 style menu, 2 select, 3 play, 4 results,
// 5 nothing, 6 leave the mode.
extern s32 step0;

// The words of usr_work in this mode's layout.
enum { CHAL_USR_MODE_QUIT = 0, CHAL_USR_STATE = 1, CHAL_USR_RENEWAL_RECORD = 2 };

extern ChalWork* challenge_w;
ChalWork* chal_get_work();
// Clears the work and puts the data file at the start of the shared load
// area with the length of its area, until the set-up says where it was read.
void chal_work_clear();

// --- chal_func.cpp: save record, unlocks and shared routines --------------

void chal_set_default_savedata();
int chal_get_subject_state(int i);
void chal_set_subject_state(int i, int s);
int chal_get_subject_perfect_clear(int i);
void chal_set_subject_perfect_clear(int i);
s32 chal_add_bonus_count(s32 n);
s32 chal_get_unlock_point(int side);
int chal_is_unlock_mode();
void chal_set_default_ura_subject_state();
void chal_calc_total_record();
// The card's fields as the mode uses them, clamped to their ranges.
int chal_get_appear();
int chal_get_help_count();
s32 chal_get_bonus_count();

const ChalJudgeItem* chal_is_assigned_subject(s32 kind);
int chal_is_life_mode();
int chal_get_arrow_pos_pattern();
int chal_get_step_mark_color();
music_info* chal_get_minfo_subject_id(int i);
music_info* chal_get_minfo_music_num(int n);
void chal_func_set_g_game_w();
void chal_func_init_g_game_w_first();

void chal_func_init_obj_in_out(ChalWork* work, s32 v);
u32 chal_func_get_obj_count(ChalWork* work);
int chal_func_wait_syscnt(ChalWork* work, u32 n);
int chal_is_result_end();
int chal_select_yesno();

void chal_bgm_set(u32 track);
void chal_bgm_call();
void chal_bgm_init();

// --- chal_func_data.cpp: the data file's items ------------------------------

// Tells the reads where the data file was read and how long it is.
void chal_func_set_bin(u32 addr, u32 len);
// Decodes item i of the data file to dst, which has room for `room` bytes:
// the bytes written, or 0 (with a line) when the item is refused.
u32 chal_func_decode_bin(int i, u8* dst, u32 room);
// Decodes the message block to dst and keeps it as the work's block.
u32 chal_func_decode_messages(u8* dst, u32 room);
// The text of message id; an empty text (with a line) for an id the block
// does not hold.
const char* chal_get_message_data_addr(int id);
int chal_bind_org();
int chal_bind_th(int n, int sprite);
void chal_erace_bind(int n);

// --- chal_save.cpp: the save update after a single-player play -------------

s32 chal_update_save_data();
