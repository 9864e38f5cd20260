// The sequence editor (edit state 11): the pad words of the step editor and
// of a recording run, the recording run itself (the song, the play core's
// set-up, the judgement maps, the double-chart snapshot), the background
// song preview, the screen's sub-states with their menus and pop-ups, and
// the drawing of the screen.
//
// Needs: the chart and its operations (edit.h), the work record
// (edit_work.h), the pad words of the mode's top (edit_mode.h), the menus'
// widgets (edit_menu.h), the row windows, the centre windows' geometry, the
// message block, the library image and its save job, the play core.
// The library screens (save/load, manager, import) lie in their own files:
// icons 1, 5 and 6 reach them through edit_seq_lib_screens_set, which the
// game's start-up fills (core/main/seams.cpp).
#pragma once

#include "edit/edit_work.h"
#include "platform/types.h"

// The pad state one frame of the editor's handlers reads: the three words
// of both ports together, each port's own words (a double chart's
// recording takes the ports apart) and the vertical stick axes (scaled by
// the controller layer, negative up, 0 inside the dead zone).
struct EditSeqPads {
  u32 trig, held, rep;
  u32 port_trig[2], port_held[2];
  s32 left_y[2], right_y[2];
};
// The frame's pads from the controller layer.
EditSeqPads edit_seq_pads_read();

// --- edit_seq_input.cpp: the step editor's and the recording's pad words
// Frames since Up, Down (or L2) was newly pressed, counted to 16 (120
// while L2 is held).
extern s16 edit_updown_count;
// Rows of a measure jump: 12 for the 3/4 song, else 16.
int edit_measure_rows();
// The scroll offset the settle gate waits for (12th positions sit below
// their quarter).
int edit_seq_rest_offset();
void edit_seq_input();
void edit_seq_input_pads(const EditSeqPads& p);
// The recording run's preparation: start and end positions, undo, the play
// core's set-up, the first record to judge.
void edit_rec_begin();
void edit_rec_input();
void edit_rec_input_pads(const EditSeqPads& p);
// The row a recording press at position `pos` writes (by the cursor unit,
// or the raw row in freeze-input mode), -1 outside the chart or the area;
// in 12th mode the quarter, with twelfth_sub set to the third of it.
int edit_rec_step_at(s32 pos);
// Frames Start must be held to stop a run: 60, or 30 at game size.
int edit_rec_stop_frames();
// Starts a run from the edit sub-state (Start): the double fix, the notice
// or the fade-in.
void edit_rec_start();

// --- edit_seq_rec.cpp: the run, the judgement, the preview, the messages
extern const s8 edit_judge_early[4];
extern const s8 edit_judge_late[4];
extern const u8 edit_double_pairs[10]; // ended by 0xFF
// The level (1-4, 6 outside every window) of a hit at `judge` for an arrow
// at `time` (both 1/150 s).
int edit_judge_level(s32 time, s32 judge);
void edit_rec_play_setup();
void edit_rec_find_start();
void edit_rec_start_step();
void edit_rec_judge();
void edit_rec_flash_tick();
void edit_snapshot_fix_double();
void edit_snapshot_restore();
// The run's frame (sub-state 9) after the judgement: the song position,
// the end, the flashes, the input and what follows the end.
void edit_rec_run_step();
// The song position (beat units from row 0) from the song clock.
s32 edit_rec_song_pos();
void edit_preview_music_step();
// A timed message: 0 waiting, 1 confirmed (or timed out), 2 cancelled.
int edit_msg_wait();

// --- edit_seq_state.cpp: the screen's sub-states
enum : u8 {
  EDIT_SEQ_ICONS = 0,
  EDIT_SEQ_EDIT = 1,
  EDIT_SEQ_OPTIONS = 2,
  EDIT_SEQ_MENU = 4,
  EDIT_SEQ_AREA = 5,
  EDIT_SEQ_MIRROR = 6,
  EDIT_SEQ_QUANT = 7,
  EDIT_SEQ_REC_START = 8,
  EDIT_SEQ_REC = 9,
  EDIT_SEQ_REC_BACK = 10,
  EDIT_SEQ_REC_SETTINGS = 11,
  EDIT_SEQ_QUICK_SAVE = 12,
  EDIT_SEQ_MSG15 = 15,
  EDIT_SEQ_MSG14 = 16,
  EDIT_SEQ_QUESTION = 17,
};
constexpr int EDIT_SEQ_ICON_COUNT = 9;
// The library screens: `enter` readies screen `state` (12 save/load, 13
// the manager, 14 import) once the fade to it is black. Without it, icons
// 1, 5 and 6 are refused with the refusal cue.
struct EditSeqLibScreens {
  void (*enter)(int state);
};
void edit_seq_lib_screens_set(const EditSeqLibScreens& s);
// The play screen's lanes, which lie above this library: a judged run on
// the editor's own display (type 3) asks them to bring their lowest shown
// record up to the play work's before it walks the held freezes from it.
// Without it the walk starts from the play work's own record.
struct EditSeqLanes {
  void (*lane_reset_disp_nct)(int p);
};
void edit_seq_lanes_set(const EditSeqLanes& s);
void edit_icon_menu_input();
void edit_options_input();
void edit_seq_menu_input();
void edit_area_menu_input();
void edit_mirror_input();
void edit_quantize_input();
void edit_rec_settings_input();
void edit_confirm_input();
void edit_quick_save_input();
// Shows a message pop-up of group 15 (sub-state 15) or 14 (16) returning
// to `back`.
void edit_seq_message(int group, int kind, int back);

// --- edit_seq_draw.cpp: the screen
// The editing view's y of row `row`, and the recording view's at song
// position `pos`.
int edit_seq_row_y(int row);
int edit_rec_row_y(int row, s32 pos);
// The beat line kind (0-3) of a row at the width animation, -1 none; 12th
// mode's third lines are drawn beside their quarter's.
int edit_beat_line_kind(int row, int width_anim, bool twelfth, int measure_rows);
// The position bar's marker end.
int edit_pos_bar_y();
// Icon widths of the icon bar (54 at rest) and one frame of their easing.
extern s32 edit_icon_widths[EDIT_SEQ_ICON_COUNT];
extern const s32 edit_icon_caption_widths[EDIT_SEQ_ICON_COUNT];
void edit_icon_widths_step();
void edit_seq_screen_draw();
void edit_rec_overlay_draw();
void edit_rec_flash_draw();
void edit_song_title_draw(f32 x, f32 y);
// The title's lines as drawn: split before "(", cut to 14 characters with
// ".." ending a cut line; the count of lines (0-2).
int edit_song_title_lines(const char* title, char lines[2][16]);
void edit_quick_save_prompt_draw();
void edit_question_draw();
void edit_message_draw();
void edit_message2_draw();
// The centre window of the sub-state's menu.
void edit_seq_menu_draw(int kind);
