// What the play core's files share: the rules of who plays and on which
// pad, the scene codes that judge, the voices' spacing, and record access.
#pragma once

#include "src/AM/q840/play/game_w.h"

#include "core/pad.h" // PAD_LEFT ...

// The pad buttons of panels 0-3 (LEFT, DOWN, UP, RIGHT).
constexpr u32 PANEL_BUTTONS[4] = {PAD_LEFT, PAD_DOWN, PAD_UP, PAD_RIGHT};
// The raw buttons of the solo camera game's hand panels 4 and 6.
constexpr u32 SOLO_LEFT_HAND_BUTTON = 0x4;
constexpr u32 SOLO_RIGHT_HAND_BUTTON = 0x8;

// A record is an arrow row at least this far behind the counter: missed.
constexpr s32 MISS_AFTER = 29;
// Rows further ahead than this are not looked at.
constexpr s32 LOOK_AHEAD = 24;

constexpr s16 PANEL_NONE = -9999; // last_input_count, panel_count, history: none

// --- play_rules.cpp
// A style that plays (not 0, nor the partner slot 7).
inline bool style_plays(int style) { return style != 0 && style != 7; }
inline bool player_plays(int p) { return style_plays(g_game_w.player[p].mode.style); }
// Either player plays double.
bool any_double();
// The solo camera game (hand panels, three judgement passes).
inline bool solo_game() { return (g_game_w.eyetoy_flag & 0x08) != 0; }
inline bool endless_play() { return (g_game_w.endless_flag & 0x01) != 0; }
inline bool course_lives() { return g_game_w.oni_nonstop_mode == 1; }
// The lesson plays itself.
inline bool lesson_demo() { return g_game_w.lesson_flag == 1 && g_game_w.lesson_auto_play_flag == 1; }
// Scene codes in which rows are judged.
bool judge_state();
// The key-mapping mode of a pad: 3 when either player plays double, 1 for
// a pad whose player plays, else 0.
int pad_mode(int port);
// A workout player: its calorie check is on and it does not play double.
bool workout_player(int p);
// Vibrates the pads of player p by the pad rule (own pad, the endless pad,
// both pads or none in double play).
void play_vibrate(int p, int actuator, int level, int frames);
// The arrow row of a record of kind 0 or more.
inline note_status& row_of(const sequence& r) { return g_game_w.note_status_table[r.kind]; }
// Panels 0-7 of the row with an arrow (state 1 or 4).
int row_arrow_mask(const note_status& row);
// The number of set bits of a mask.
int bit_count(u32 mask);

// --- play_voice.cpp
// A voice under the spacing rule: 120 frames since the last, voices not
// muted, the voice option on. True when it was played.
bool play_voice(u32 code);
bool play_voice_pair(int kind);
// The announcer of the frame step (scene code 4).
void play_announcer();
// The combo voice after a good judgement; true when it was played.
bool play_combo_voice(int p);
void play_voice_reset();
