// What the lane files share: the lane state, the places of the lanes and
// the layout questions every lane file asks.
#pragma once

#include "platform/types.h"
#include "src/AM/q840/play/game_w.h" // the play records

struct tex_bind; // a sprite registry entry

// Drawing targets of the lanes.
constexpr int LANE_OBJ_BURST = 6; // bursts, priority 10
constexpr int LANE_OBJ_ZONE = 7;  // step zone and combo, priority 12
constexpr int LANE_OBJ_WORD = 8;  // judgement and freeze words, priority 7
constexpr int LANE_LAYER_P1 = 4;  // freeze bodies, priority 11
constexpr int LANE_PRIO_WORD = 7, LANE_PRIO_GLOW = 9, LANE_PRIO_ARROW = 10, LANE_PRIO_BODY = 11, LANE_PRIO_ZONE = 12;
// The clip rectangle of the lanes' objects and layers.
constexpr int LANE_CLIP_X = 16, LANE_CLIP_Y = 0, LANE_CLIP_W = 608, LANE_CLIP_H = 448;

// Sprites of the lanes.
constexpr int SPR_ARROWS = 39, SPR_WORDS = 40, SPR_BURST = 41, SPR_FREEZE = 45;
// The combo digits lie in the word sheet: digit d at (224, 40 d), 22 by 38.
constexpr int COMBO_DIGIT_U = 224;

// The step zone line and its mirror with the reverse scroll.
constexpr int LANE_ZONE_Y = -178, LANE_ZONE_Y_REVERSE = 115;
constexpr s32 LANE_ZONE_FIXED = -182272; // -178 in 1/1024 pixel
constexpr int LANE_LIST_MAX = 36;        // prepared sprites per lane and buffer
constexpr int LANE_LAYER_MAX = 200;      // sprites of a freeze layer

struct LaneEntry {
  s16 x, y, blend, level, pal;
};

struct LaneWork {
  s32 disp_nct[2];    // -1 none: the lowest record the walk starts from
  s32 frozen_beat[2]; // beat counter at which a failed player's arrows stopped; 0 scrolling
  s32 dead_frames[2]; // frames since failing, in a course with lives or a challenge
  s32 layer_count[2]; // sprites in the player's freeze layer this frame
  s32 glow_count;     // sprite-pool slots taken by freeze glows this frame
  s32 battle_beat;    // player 1's beat counter of the previous frame (shared chart)
  s16 palette_base[3][4];
};
extern LaneWork g_lane;

// The lanes' frame and state from the play records.
inline bool lane_is_demo() { return g_game_w.state == 3 || g_game_w.state == 38; }
inline const g_each_w& lane_player(int p) { return g_game_w.player[p & 1]; }
inline const play_w& lane_work(int p) { return g_game_w.player[p & 1].play_work; }
inline bool lane_shared_chart() { return g_game_w.player[0].mode.seq_kind == 5; }
// An eight-lane style for player p (style 2 or 10 outside the demonstration
// scenes and state 21).
bool lane_eight_style(int p);
bool lane_any_eight();
// The x of the left edge of lane 0 of player p.
int lane_side_origin(int p);
// The offset of lane k from the side origin.
int lane_offset(int k);
// The shared-chart kind's side x: the two groups slide apart from the
// middle as the lane intro level L rises.
int lane_shared_side_x(int p, s32 level);
// The reverse scroll in force for player p (never in the demonstrations).
bool lane_reverse(int p);
// The centre x of a player's lanes for the words and the combo.
int lane_centre_x(int p);
// The row of a chart record, or null for a record that is not an arrow row
// or names a row outside the table.
const note_status* lane_row_of(const sequence& r);
// The arrow walk's entries of lane k from its last run (arrow_walk.cpp).
int lane_arrow_list(int k, const LaneEntry** out);
// Empties the burst rings and the freeze-word slots (judge_effects.cpp).
void judge_effects_reset();
// The pop value of a counter that starts at 36.
int lane_pop(int c);
// Fills record n of a primitive object as a textured quad of the registry
// entry: texels (u, v, tw, th) from the entry's place onto the screen
// rectangle (x, y, w, h), colour, CLUT slot (0 its own), palette and
// semi-transparency mode (-1 opaque). Returns n + 1 (n when the object is
// full).
int lane_obj_put(int obj, int n, const tex_bind* e, int u, int v, int tw, int th, int x, int y, int w, int h, int r,
                 int g, int b, int clut, int pal, int semi);
