// The play HUD: the HUD frame over the lanes (the gauge band with both
// players' life gauges and the stage plate, the score band with the score
// panels, difficulty labels and option icons), the count-in and song-end
// pictures, the stage transitions (shutters, door, zooms, lose banner),
// the demonstration HUD and the course-stage loading HUD.
//
// Needs: the play records (game_w.h), the sprite registry and the 2D
// submitters (render/), the save data's workout flags, sound requests.
// Leaves out: the lanes and judgement words (the play screen draws them
// before the HUD), the results (result.h).
//
// Declarations are grouped by the file that defines them.
#pragma once

#include "platform/types.h"

// --- hud_play.cpp: the dispatcher, the HUD frame, the demonstration HUD.
void play_hud_disp();
// Draws the HUD frame; `kind` 0 normal, 1 course with lives, 2 nonstop.
// The object and layer counts pass through (the pieces go to the sorted
// sprites).
void hud_frame_disp(int obj, int* obj_count, int layer, int* layer_count, int dir, int hold, int kind, int start,
                    int duration);
void play_hud_load_disp();
void play_hud_shutter_disp(int mode, int colour_mode, int start, int speed);
void play_hud_demo_disp(int frame);
void play_hud_gauge_init();
int play_hud_stub();
void hud_light_rect_clear();
// The lose banner's marker (-1 none, 0, 1, 2 both) and timer, for the play
// scene's init.
extern s32 hud_lose_player;
extern s32 hud_lose_timer;

// The slide of the HUD frame at frame u: whether it is drawn, its
// brightness (0..128) and its outward offset (0..64).
struct HudSlide {
  bool shown;
  int bright;
  int offset;
};
HudSlide hud_slide(int u, int start, int duration, int dir, int hold);
// The ready (1) or go (2) picture for player 1's beats from the go mark,
// 0 for neither.
int hud_ready_go(int cur_p_counter, int nonstop, int stage);
// Frames between dancing-tag steps at a tempo (limited to 20..300).
int hud_tag_period(int bpm);

// --- gauge_disp.cpp: the life gauge bars and the course lives battery.
int hud_gauge_disp(int layer, int count);
bool hud_gauge_is_safe(int p);
void hud_gauge_init();
int hud_course_life_disp(int entry, int layer, int count, int b, int o);
void hud_set_course_life(int p, int lives);
// One frame of the gauge's damped spring toward `target` (meter_cur,
// meter_ct, meter_state of the play work).
void hud_gauge_ease(s16* cur, s16* ct, s16* state, int target);
// The gauge's look: 0 normal, 1 full, 2 low, 3 danger (meter_state), and
// whether the bar takes the low look.
struct GaugeLook {
  int state;
  bool low;
};
GaugeLook hud_gauge_danger(int p, int eased_state);
// The lives shown and the four segment counters of a player.
const u16* hud_course_life_get(int p);

// --- hud_panel.cpp: the read-outs inside the frame.
int hud_score_disp(int entry, int layer, int count, int b, int o);
int hud_stage_disp(int entry, int layer, int count, int b, int o);
int hud_stage_count_disp(int layer, int count, int b, int o);
int hud_endless_score_disp(int layer, int count, int b, int o);
int hud_difficulty_disp(int layer, int count, int slide);
int hud_option_icons_disp(int obj, int count, int b, int o);
int hud_edit_name_disp(int obj, int count);
int hud_course_score_disp(int entry, int layer, int count, int b, int o);
int hud_course_time_disp(int entry, int layer, int count, int b, int o);
int hud_course_stage_disp(int entry, int layer, int count, int b, int o);
void hud_calorie_disp(int entry, int p, int scroll, int b, int o);
int hud_extra_time_disp(int layer, int count, int b);
void hud_camera_demo_disp();
bool hud_calorie_on(int p);
// A play time (1/150 s) as minutes, seconds, hundredths; 59, 59, 99 from
// one hour on.
struct HudTime {
  int min, sec, cs;
};
HudTime hud_time_split(u32 t);
// The digits of `value` over `n` places, least significant first, with
// leading zeros; a longer value shows its lowest digits.
void hud_digits(u32 value, int n, int* out);
// The endless mode module's work (words 65 and 66 are read); null while it
// is not loaded.
extern const s32* (*hud_endless_work)();

// --- stage_trans.cpp: shutters, door, song-end pictures, lose banner.
int hud_shutter_disp(int obj, int index, int mode, int colour_mode, int start, int speed);
int hud_door_disp(int obj, int index, int grey, int colour_mode, int start, int speed);
int hud_lose_disp(int layer, int index);
// The closed width (0 open .. 768 closed) of shutter strip i at frame u.
int hud_shutter_width(int mode, int i, int u, int start, int speed);
// How far each door half stands open at frame u.
int hud_door_opening(int u, int start, int speed);
// The lose banner's lower edge for its timer.
int hud_lose_y(int t);
// The scale (4,096 natural) of a zooming copy frames e after its start.
int hud_zoom_scale(int e, bool failed);
// The count-in and song-end displays of the dispatcher.
void hud_count_in_disp();
void hud_song_end_disp();

// --- hud_seam.cpp: the HUD and result entries of the play machine's table.
void play_hud_seam_install();
