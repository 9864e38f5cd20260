// The game-state record g_game_w, shared by every scene.
//
// Members stand in the record's order; each module adds the members it
// uses at their place in that order. Nothing stores the record as bytes.
#pragma once

#include "platform/types.h"

struct music_info;

// A player's chart choice and options.
struct play_mode {
  u8 seq_kind;      // difficulty chosen, 0-7
  u8 seq_transfer;  // turn option
  u8 style;         // 0 not playing, 1 single, 2 double, 5 versus, 7 partner slot of a double player
  u8 pccard_seq;
  u8 mcard_seq;
  u8 padding;
  s16 edseq_id;     // edit chart id, -1 none
  u32 hidden : 3;
  u32 thinout : 1;
  u32 free : 1;
  u32 soft : 1;
  u32 boost : 2;
  u32 speed : 5;
  u32 scroll : 2;
  u32 freeze : 1;
  u32 vivid : 2;
  u32 anime : 2;
  u32 dark : 1;
  u32 opt_rest : 11;
  u32 pad;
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

// One record of a chart in play form.
struct sequence {
  s32 beat_count;     // position in beat units
  s16 kind;           // >= 0 arrow row; -1 first record; -2 END; -3 no arrows; -4 thinned;
                      // -5 begin, -6 go, -7 finish mark; -8 edit origin
  s16 next_change;    // tempo records: the next tempo record (0 on the last); -1 others
  s16 music_count;    // time in 1/150 s
  s16 judge_count;
  s16 stolen_count;
  s16 op_note_ct;
  u32 hold_length[8];
  u8 hold_stat[8];
};
static_assert(sizeof(sequence) == 56);

constexpr int SEQUENCE_MAX = 6144;
constexpr s16 SEQ_KIND_LEADING = -1;
constexpr s16 SEQ_KIND_END = -2;
constexpr s16 SEQ_KIND_BEGIN = -5;
constexpr s16 SEQ_KIND_GO = -6;
constexpr s16 SEQ_KIND_FINISH = -7;
constexpr s16 SEQ_NOT_JUDGED = 32000; // judge_count of a record not yet judged

// One arrow row: per panel 0 none, 1 arrow, 4 arrow of the second kind, 5
// (in every panel) the end of the table; freeze lengths in 1/256 beat.
struct note_status {
  u8 state[8];
  u32 length[8];
};
static_assert(sizeof(note_status) == 40);
constexpr int NOTE_ROWS = 300;

// The per-player record.
struct g_each_w {
  s8 select;        // 0 not entered, 1 entered, 2 alone, 3 against the other, 4 alone (front end)
  u32 real_score;   // exact running score
  u32 play_stage;   // stages played
  play_mode mode;   // chart choice and options
  play_his his[7];  // stage history
  s32 total_notes;  // rows with an arrow
  s32 total_jump;   // rows with two or more
  s32 total_freez;  // rows with a freeze arrow
  sequence sequence_buff[SEQUENCE_MAX]; // the chart in play form, ending with a record of kind -2
};

struct G_GAME_W_ {
  s16 state;            // scene code of the current scene
  music_info* mip;      // the chosen song's record
  s8 start_chip;        // stage chips: granted at start, won, used, lost
  s8 extra_chip;
  s8 use_chip;
  s8 lost_chip;
  s8 event_mode;        // event-mode play
  s8 extra_stage;       // non-zero while the stage is an extra stage
  s16 music;            // dance number of the chosen song
  s8 oni_nonstop_mode;  // 0 arcade game, 1 course with lives, 2 nonstop course
  s8 use_oni_gauge;     // course points mode
  s8 beginner_mode;     // beginner play
  s8 judge_invalid;     // non-zero: presses are recorded, no row is judged
  music_info* oni_next_mip; // the next course song's record, null when none
  g_each_w player[2];   // the two players
  s8 music_table[128];  // per dance number: 1 selectable, 2 not, 5 no record
  note_status note_status_table[NOTE_ROWS]; // arrow rows shared by both players' charts
  s32 demoloop_ct;      // attract loop counter
  s32 menu_num;         // mode menu cursor
  u8* last_data_addr;   // bump pointer of the scene work area
  u8 edit_name[12];     // name of the edit being played
  u8 diet_flg;          // workout mode
  u8 caution_flg;       // the caution screen is still to be shown
  u8 lib_loaded;        // the edit list is loaded
  u8 lesson_flag;       // lesson play
  u8 oni_order_step;    // course order editing in the music select
  u8 endless_flag;      // bit 0 endless mode; bit 1 the endless player uses pad 2
  u8 eyetoy_flag;       // camera play bits
  u8 challenge_flag;    // challenge mode
  u8 to_opt_select;     // front end: go on to the option select
  u8 mode_select_beginner; // beginner play chosen at the mode menu
  u8 nononi_msel_flag;  // music select outside course play
  s32 rloadtex_num;     // texture bank in the bank area (0 = none)
  s8 nonstop_selopt_flag; // course option of the music select
  s32 eyetoy_catchy_flag;
  s32 eyetoy_movie_flag;
  s8 bk_ef_kind;        // background effect kind 0..7: the clip picture's tile layout
  s8 bk_ef_type;        // spectrum display style 0..4
  s8 bk_ef_colset[3];   // three distinct colour rows of the spectrum display
  s8 bk_ef_reset;       // 1: the spectrum's peaks restart from the bars
};

extern G_GAME_W_ g_game_w;
