// The edit mode's work record and its clipboard, undo and snapshot block:
// one static record each, cleared when the mode is entered and reached
// through edit_get_work and edit_get_undo_buf by every part of the editor.
//
// Needs: the platform's integer types only.
// Leaves out: the screens' own records (row windows, slide panels), which
// the screens lay out as they need.
#pragma once

#include "platform/types.h"

// The chart's extent: 150 measures of 16 sixteenth rows.
constexpr int EDIT_ROWS = 2400;
constexpr int EDIT_MEASURES_MAX = 150;
constexpr int EDIT_ROW_UNITS = 256; // beat units (1,024 a beat) of a row
constexpr int EDIT_UNDO_LEVELS = 3;

// A slide panel of the library screens; laid out by the screens.
struct EditSlidePanel {
  s16 pos;
  s16 target;
  u8 state;
  u8 pad[3];
};

struct EditWork {
  u32 tex_base;        // first texture slot of the edit resource pictures
  s32 play_pos;        // recording position, beat units
  s64 play_end;        // end of the recording run, beat units
  u64 frame_count;     // how long a key is held; cleared on presses
  s16 area_start;      // row of the first area mark, 0 = none
  u8 area_start_side;  // its side (0 player 1 / left pad, 1 player 2 / right pad)
  s16 area_end;        // row of the second area mark, 0 = none
  u8 area_end_side;    // its side
  s16 clip_len;        // rows held in the clipboard
  s16 clip_side;       // side held in the clipboard (2 = whole rows)
  u64 cursor_colour;   // cursor colour of the current unit
  s16 step_count[2];   // rows with arrows, per player
  s16 freeze_count[2]; // rows with a freeze head, per player
  s16 cursor;          // cursor row
  s16 scroll_ofs;      // display scroll offset, pixels
  s16 win_first;       // first row of the visible window
  s16 win_last;        // last row of the visible window
  s16 draw_win[2];     // the same window, for the drawing
  s16 menu_slide[4];   // slide offsets 0..8 of four menu windows
  s16 msg_timer;       // frames of a timed message
  s16 new_panel_h;     // eased height of the new-data panel
  u8 style;            // 0 single, 1 versus, 2 double
  u8 base_difficulty;  // base chart choice 0..4
  char name[9];        // edit data name
  u8 win_close[4];     // slide flags of the four menu windows
  u8 win_alpha[4];     // 128 when shown
  u8 fade;             // screen fade level
  u8 edit_state;       // state of edit_main, 0..16
  u8 seq_state;        // sub-state of the sequence editor
  u8 next_state;       // state after the running transition (0 none)
  u8 new_step;         // step of the new-data screen
  u8 save_step;        // step of quick save
  u8 return_sub;       // sub-state after a message pop-up
  u8 rec_start_step;   // step of the recording start
  u8 list_slot;        // song slot under the new-data cursor
  u8 list_pos;         // cursor in the editable-song list
  u8 player_type;      // new-data player type
  u8 base_choice;      // new-data base chart choice
  u8 top_item;         // top menu item 0..5
  u8 icon;             // icon-menu item 0..8
  u8 seq_menu_row;     // 0..5
  u8 area_menu_row;    // 0..6
  u8 options_row;      // 0..3
  u8 mirror_row;       // 0..2
  u8 quant_choice;     // 0..3
  u8 rec_row;          // recording settings row 0..3
  u8 unit;             // cursor unit 0 quarter, 1 eighth, 2 sixteenth, 3 twelfth
  u8 scroll_frames;    // scroll easing factor of the last move
  u8 rec_type;         // 0 no input, 1 overwrite, 2 keep, 3 judge as is, 4 judge at game size
  u8 repeat;           // repeat playback of the recording range
  u8 rec_se;           // sound cues on arrow placement while recording
  u8 bg_bright;        // background brightness 0..100
  u8 auto_advance;     // cursor advances one unit after an arrow input
  u8 bgm;              // song preview on or off
  u8 captions;         // menu icon captions
  u8 popup_kind;       // message or question on show
  u8 from_editor;      // return target of the top menu
  u8 answer;           // yes/no cursor (1 = yes)
  u8 work_side;        // side being edited
  u8 measures;         // measures of the song
  u8 width;            // display width 1..4 (8 x width pixels a row)
  u8 width_anim;       // width-change animation
  u8 quant_delay;      // frames left of the quantize animation
  u8 quant_side;       // side of the running quantize
  u8 twelfth_mode;     // 12th-note mode
  u8 twelfth_sub;      // 12th position 1..3
  u8 reopen[2];        // a mirror or quantize closed the area menu
  u8 undo_depth;       // undo levels held 0..3
  u8 dim;              // 0..12
  u8 help_category;    // 0..8
  u8 menu_timer[2];    // counted down each frame
  u8 double_view;      // sequence area drawn for double
  u8 arrow_type;       // arrow picture set 0..2
  u8 repeat_class;     // result of the key-repeat pacing
  u8 rec_fade;         // 0..255
  u8 recording;        // recording input active
  u8 first_step;       // first editable row (16; 24 for one song)
  s16 rec_next[2];     // next chart record to judge, per player
  u8 rec_level[2];     // last judgement level per player
  u8 judge_age[2];     // frames since that judgement
  u8 panel_flash[8];   // flash frames per panel
  u8 good_judge;       // level - 1 of the last good judgement
  u8 preview_step;     // state of the song preview
  u8 stop_request;     // recording stop requested
  u8 rec_glow;         // 0..48
  u8 narrow_anim;      // 0..32
  u8 double_notice;    // the double-play notice is still to show
  u8 extra_lead_in;    // added x 16 to first_step
  s16 song_slot;       // song table slot of the edited song
  u8 card_step;        // sub-state of the library card job
  u32 card_kind;       // access type of the library card job
  s32 begin_ofs;       // beat position of row 0 in the song chart
  f32 caption_timer;
  u32 rec_counter;     // cleared at recording start
  u8 lib_modified;     // the library in memory holds unsaved changes
  u8 return_state;     // 9 or 11
  u8 card_not_ready;   // card absent or changed (held 20 frames)
  s32 drag_start;      // freeze drag start row
  s32 drag_end;        // freeze drag end row
  u8 drag_panel;       // panel of the held button
  u8 drag_active;      // drag in progress
  u8 hold_gate;        // a panel button is held
  u8 held_bytes[4];    // step and freeze bytes at the cursor and the next row
  u8 drag_mode;        // freeze drag write mode 1..4
  u8 drag_first;       // first row of a freeze drag
  s32 data_size;       // 16 + measures x 16
  u8 style_choice;     // style picked in the player-type dialog
  u8 load_state;       // load step of the mode's entry
  u8 save_load_step;
  u8 lib_known;        // the edit came from, or was stored to, the library
  u8 lib_bank;         // its folder
  u8 lib_entry;        // its entry (page x 10 + index)
  u8 freeze_input;     // freeze-input mode of recording
  u8 dim_value;        // background dimming 0..128
  u32 lib_file_size;   // size found by the card listing
  u8 msel_check;       // library check started from the music select
  u8 preview_playing;
  u8 card_msg_timer;   // 20 frames after the last card change
  u8 msg_frames;       // frame counter of the card message window
  u8 info_panel;       // the sequence information panel is shown
  u8 folders_read;     // library folders last read or saved
  f32 range[2];        // -148.0 and 148.0, set with the song list
  u8 preview_timer;
  u8 skip_card_change; // ignore one card change right after a job start
  u32 rec_counters[8]; // cleared when a recording run is prepared
  u8 fill_distance[4]; // per panel: grid distance in freeze-input recording
  u8 fill_made[4];     // per panel: the grid fill of the hold was made
  u8 card_changed;     // the card changed during a job
  u8 hit_bits;         // panels held this frame in a judged run
  s32 menu_fade;       // 0..0x2000 menu fade phase
  u8 song_chart_kind;  // chart kind of the listed song
  EditSlidePanel slide_panels[2];
  s32 song_count;      // entries of the editable-song list
  u32 frame_counter;
  s32 retry_chosen;    // the card prompt was answered with retry
  s32 read_pending;    // a file read is outstanding
};

struct EditUndoBuf {
  u8 clip_steps[EDIT_ROWS];                     // clipboard step bytes
  u8 clip_freeze[EDIT_ROWS];                    // clipboard freeze bytes
  u8 undo_steps[EDIT_UNDO_LEVELS][EDIT_ROWS];   // level 0 newest
  u8 undo_freeze[EDIT_UNDO_LEVELS][EDIT_ROWS];
  u8 rec_judge_map[EDIT_ROWS];                  // per-row judgement levels of a judged run
  u8 rec_hold_map[EDIT_ROWS];                   // per-row held panels of a judged run
  u8 snap_steps[EDIT_ROWS];                     // step bytes during a judged double run
  u8 snap_freeze[EDIT_ROWS];
};

EditWork* edit_get_work();
EditWork* edit_get_work2(); // the same record
EditUndoBuf* edit_get_undo_buf();
// Clears the work record, the undo block and both chart arrays.
void edit_work_clear();
