// The front-end screens' shared helpers: a field of moving light streaks
// (fe_lines.cpp), the full-screen wipes (fe_wipe.cpp), the operation-guide
// bar along the bottom edge (fe_bar.cpp), the two-layer background
// (fe_back.cpp), and the stage chips and per-player pad gates
// (fe_gate.cpp). They keep no state but the streaks in g_game_w.line_data
// and the guide bar's blink base and hidden flag. Everything is appended to
// the sorted layers (layer = z / 4096) during the frame.
//
// The drawing services that take a primitive object and its running count
// return the count unchanged: they append only sprites and rectangles.
#pragma once

#include "platform/types.h"

// fe_lines.cpp: the 16 streaks.
void fe_lines_init(int z);
void fe_lines_move(int z);
void fe_lines_draw();

// fe_wipe.cpp: one frame of a full-screen transition. closing covers the
// screen as time runs (0 uncovers it); kind 0 fade, 1 horizontal wipe, 2
// closing bars; colour 0 black, 1 white, 2 red, 3 light blue.
constexpr int FE_WIPE_FADE = 0;
constexpr int FE_WIPE_HORIZONTAL = 1;
constexpr int FE_WIPE_BARS = 2;
void fe_wipe_draw(int closing, int kind, int colour, int time, int duration);
// The 0..4096 level a wipe draws at that time.
int fe_wipe_level(int time, int duration);
// The rectangles (at most two) that frame of a wipe covers, alpha 0..128.
struct FeWipeRect {
  int x, y, w, h, alpha;
};
int fe_wipe_rects(int closing, int kind, int time, int duration, FeWipeRect* out);

// fe_bar.cpp: the guide bar of kinds 0-6.
constexpr int FE_BAR_STYLE = 0;
constexpr int FE_BAR_OPTIONS = 1;    // the per-stage options, the character select
constexpr int FE_BAR_MUSIC = 2;      // the song wheel
constexpr int FE_BAR_STAGE_RESULT = 3;
constexpr int FE_BAR_RESULT = 4;     // the total page and the course results
constexpr int FE_BAR_COURSE = 5;     // the course list
constexpr int FE_BAR_OPTION_SELECT = 6;
// g_game_w.bar_state bits.
constexpr u32 FE_BAR_ROULETTE_RUN = 0x002;
constexpr u32 FE_BAR_ROULETTE_STOP = 0x004;
constexpr u32 FE_BAR_COURSE_SHORTCUT = 0x008;
constexpr u32 FE_BAR_EDIT_A = 0x010;
constexpr u32 FE_BAR_EDIT_B = 0x020;
constexpr u32 FE_BAR_ORDER_EDIT = 0x040;
constexpr u32 FE_BAR_STAGE_OPT_DEFAULT = 0x100;
constexpr u32 FE_BAR_ALL_OK = 0x200;
constexpr u32 FE_BAR_COSTUMES = 0x400;
int fe_bar_disp(int obj, int count, int kind, int time, int duration);
int fe_bar_draw(int obj, int count, int x, int y, int kind);
void fe_bar_item(int obj, int count, int label1, int label2, int icon1, int icon2, int x1, int x2, int y,
                 int brightness);
void fe_bar_blink_reset();
void fe_bar_show();
// The item row fe_bar_disp puts the bar at for that time (228 off-screen,
// 196 fully in).
int fe_bar_row(int time, int duration);
// The hints a guide kind shows now, from left edge x: up to four.
struct FeBarHint {
  int icon, label, x;
};
constexpr int FE_BAR_HINTS_MAX = 4;
int fe_bar_hints(int kind, int x, FeBarHint* out);
// Widths of the guide labels 0-17 and of the icons 0-7 (pixels).
int fe_bar_label_width(int label);
int fe_bar_icon_width(int icon);

// fe_back.cpp: both background layers of the current front-end screen.
int fe_back_disp(int obj, int count);

// fe_gate.cpp: stage chips (fe_is_last_stage is in game_flow.h) and pad
// gates of player p (0 or 1).
int fe_stages_left(int style);
int fe_decide_trg(int p);
int fe_cancel_trg(int p);
int fe_right_trg(int p);
int fe_left_trg(int p);
int fe_right_on(int p);
int fe_left_on(int p);
int fe_player_active(int p);

// A registry sprite drawn 1:1 from its texture position plus (u, v),
// alpha-blended into the layer z / 4096; shared by the screens' own
// elements. Nothing is drawn for a sprite that is not loaded.
void fe_sprite(int id, int x, int y, int u, int v, int w, int h, int z, int r = 128, int g = 128, int b = 128,
               int a = 128);
// A flat rectangle, colour components 0..255 (alpha 128 opaque).
void fe_rect(int x, int y, int w, int h, int z, int r, int g, int b, int a);
