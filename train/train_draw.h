// The training mode's screens: the common elements (the dimming, the help
// line, the message lines, the clipped song title, the wipe bands, the
// label atlas and the backdrop's palette animation), the menu with its
// chart preview and option window, the card screen, the run overlay, the
// result pop-up and the CHECK review.
//
// Needs: the mode's work record and pictures (train.h), the 2D primitive
// submitters, the texture slots, the 20-dot font and the Shift-JIS text,
// the lanes' scroll rule for the run's bar lines, the play records.
// Leaves out: the stage result display and the lanes themselves (the play
// screen draws them).
//
// Everything here is drawn from TrainWork once a frame. The chart walks
// stop at the chart's end marker or at SEQUENCE_MAX records, and a
// record's arrow row is read only when its number lies in the row table.
// The card's entry names and title blocks are drawn only within their
// fields.
#pragma once

#include "platform/types.h"

struct EditLibEntry;
struct sequence;
struct TrainWork;

// Training picture numbers by role.
enum : int {
  TRAIN_PIC_BACKDROP = 0,
  TRAIN_PIC_RUN = 1,
  TRAIN_PIC_HINT = 2,
  TRAIN_PIC_LEGEND_LEVEL = 3,
  TRAIN_PIC_LEGEND_TIMING = 4,
  TRAIN_PIC_REVIEW = 5,
  TRAIN_PIC_VIEW = 6,
  TRAIN_PIC_ROW_BAR = 7,
  TRAIN_PIC_MENU = 8,
  TRAIN_PIC_CARD_SIDE = 9,
  TRAIN_PIC_FRAMES = 10,
  TRAIN_PIC_CURSOR = 11,
  TRAIN_PIC_CELLS = 12,
  TRAIN_PIC_WORDS = 14,
  TRAIN_PIC_ATLAS = 15,
  TRAIN_PIC_SLIDE = 16,
  TRAIN_PIC_CARD_STRIP = 17,
  TRAIN_PIC_WINDOW = 18,
  TRAIN_PIC_CORNERS = 19,
  TRAIN_PIC_EDGES = 20,
  TRAIN_PIC_STRIPS = 21,
  TRAIN_PIC_ARROWS = 22,
  TRAIN_PIC_FREEZE = 23,
  TRAIN_PIC_BUTTON = 25,
  TRAIN_PIC_CAPTION = 33,
  TRAIN_PIC_FONT20 = 34,
};

// One arrow of a chart walk: its place, its panel (cell of picture 22),
// its palette row and, for a freeze arrow, its body's length in pixels.
struct TrainArrow {
  s16 x, y;
  s16 body;
  u8 panel, row;
};
constexpr int TRAIN_ARROWS_MAX = 512;

// --- train_draw.cpp: the common elements
// The pack's pictures are in: without them the screens draw nothing.
bool train_screens_ready();
// Picture n's cell (u, v, tw, th) scaled onto (x, y, w, h), blended at
// priority z with a grey level and alpha (128 full), through palette pal.
void train_pic(int n, f32 x, f32 y, f32 w, f32 h, s32 u, s32 v, s32 tw, s32 th, u32 z, s32 grey, s32 alpha,
               int pal = 0);
// The cell drawn at its own size.
void train_pic_at(int n, f32 x, f32 y, s32 u, s32 v, s32 w, s32 h, u32 z, s32 grey, s32 alpha, int pal = 0);
void train_fill(f32 x, f32 y, f32 w, f32 h, u32 z, s32 r, s32 g, s32 b, s32 alpha);
// A wave of period `frames` from the work's clock: -1..1.
f32 train_wave(const TrainWork& w, int frames);
void train_dim_draw(const TrainWork& w);
// One cell of the label atlas centred on x: false when the list and index
// name no cell.
bool train_label_sprite(int x, int y, int index, int group, int level, u32 priority);
// The help line: steps its scroll and draws both slots cross-faded in the
// band at y.
void train_help_draw(TrainWork* w, int y);
// The help line's next x: it scrolls only when the text is at least 607
// pixels wide and idle for 121 frames, and starts again at 320 once its
// end has passed -320.
s32 train_help_next_x(s32 x, s32 idle, s32 width);
// Message `message` of group 0, 1 or 2 cut into its display lines (each
// ended by a '#', at most `max` of up to 63 bytes): the count.
int train_message_lines(const char* text, u32 len, char (*lines)[64], int max);
// The y of the first of n message lines.
int train_message_top(int lines, s32 card_panel);
void train_message(int message, int group, const char* block);
// The song title in its clip; steps title_x.
void train_title_draw(TrainWork* w, u32 z, s32 alpha);
// The title's x offset after one more frame.
s16 train_title_next_x(s16 x, s32 idle, int length);
void train_wipe_draw(const TrainWork& w, u32 z);
// Colour n (0-255) of the backdrop's palette at the clock: RGBA with 128
// full alpha.
u32 train_palette_colour(u64 clock, int n);
// Builds the backdrop's palettes from anim_clock and sends them to its
// palette area; call after the backdrop's slot is in use this frame.
void train_palette_anim(const TrainWork& w);
// The backdrop, with the animated palette or without.
void train_backdrop(const TrainWork& w, bool animated, u32 z);
// The arrows of both playing players' charts from the beginning of bar
// `from` to the beginning of bar `to`, bar `from` at y -120 and 128 pixels
// a bar (96 in three-beat bars), moved by bar_scroll; colour gives each
// record's palette row and keep says which arrows (y, body) show.
int train_chart_arrows(const TrainWork& w, int from, int to, int (*colour)(const TrainWork&, const sequence&),
                       bool (*keep)(int y, int body), TrainArrow* out, int cap);
// The pop-up window growing with level 0-16 to w x h centred on (0, cy).
void train_popup_size(int level, int* w, int* h);
void train_popup_window(int level, int cy, u32 z);
// The rows of a pop-up's words from picture 14's rows `rows`.
void train_popup_rows(const TrainWork& w, const int* rows, int n, int cursor, int level, u32 z);

// --- train_draw_menu.cpp: the menu and the card screen
// The chart preview's arrows of the chosen bars, from both players' charts.
int train_preview_arrows(const TrainWork& w, TrainArrow* out, int cap);
// The x of the first step-zone panel of player p's lanes by Player (the
// one playing player of SINGLE and DOUBLE has the one zone).
int train_zone_x(int player, int p);
void train_menu_draw(TrainWork* w);
// An entry's title: from its title block when it has a valid one, else
// from the title table by its song. The title is cut at its terminator
// inside the block's 244 bytes.
void train_entry_title(const EditLibEntry& e, char* out, u32 cap);
// A title split at its first '(' into at most two lines, each cut to 19
// characters and "..." when it has 22 or more: the line count.
int train_title_split(const char* title, char (*lines)[32]);
void train_card_draw(TrainWork* w);

// --- train_draw_run.cpp: the run overlay, the result and the review
// The screen y of a bar line `beat_units` ahead of player p's step zone,
// by the lanes' scroll speed, Boost and Reverse rules.
int train_bar_line_y(int p, s32 beat_units);
void train_run_draw(const TrainWork& w);
void train_result_draw(TrainWork* w);
// The palette row of a judged step in the review: view 0 by level, view 1
// by timing class.
int train_review_row(u32 timing, int view);
int train_review_arrows(const TrainWork& w, TrainArrow* out, int cap);
void train_check_draw(TrainWork* w);
