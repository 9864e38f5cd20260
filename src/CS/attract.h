// The attract loop (game-mode state 0): after boot the opening and the
// logos, then an endless cycle of full-screen pictures, the title movie, a
// demonstration (the arcade demonstration play and the camera demo movie
// in turn), a play demonstration with the camera picture and the title
// pictures. A machine of sixteen states (attract.cpp) with the scenes'
// drawing (attract_draw.cpp) and the ranking screen (ranking.cpp).
#pragma once

#include "platform/types.h"

// The states.
enum {
  ATTRACT_PICTURE = 0,   // picture 44
  ATTRACT_PICTURE42 = 1, // not reached
  ATTRACT_TITLE_PICT = 2, // picture 41, the title movie's first chunk read
  ATTRACT_TITLE = 3,     // the title pictures
  ATTRACT_PAUSE = 4,     // not reached
  ATTRACT_PICTURE19 = 5, // reached only from 6 and 10
  ATTRACT_BANNERS = 6,   // not reached
  ATTRACT_LOAD = 7,      // picture 43 while the next demonstration loads
  ATTRACT_CAMERA_PLAY = 8,
  ATTRACT_DEMO = 9,
  ATTRACT_RANKING = 10,  // not reached
  ATTRACT_LOGOS = 11,
  ATTRACT_OPENING = 12,
  ATTRACT_RELOAD = 13,
  ATTRACT_CAMERA_MOVIE = 14,
  ATTRACT_TITLE_MOVIE = 15,
  ATTRACT_STATES = 16,
};

// The attract song: its audio, background and charts serve both play
// demonstrations.
constexpr const char* ATTRACT_SONG = "nnpr";

// Starts the machine in `state` (tests; the loop counter given).
void attract_flow_begin_at(s32* ctx, int state, int loop);
// Starts reading pack file `file` into `room` bytes at `dst`: 1 started, 0
// refused by the reader (try again), -1 missing or larger than the room.
int attract_read_start(u32 file, u32 dst, u32 room);
// 0: the demonstration play comes next, 1: the camera demo movie.
int attract_alt_flag_get();
// Starts a run with the camera demo movie next (1) or the demonstration play (0).
void attract_alt_flag_set(int flag);

// The music fade.
void bgm_fade_reset();
void bgm_fade_start();
void bgm_fade_step();
s32 bgm_fade_counter();
// The volume the fade gives for counter c, 0..254.
int bgm_fade_volume(int c);

// The loaders of state 7, one step a frame: 1 when done.
void attract_demo_load_reset();
int attract_demo_load();
void attract_eyetoy_load_reset();
int attract_eyetoy_load();
s32 attract_demo_load_step_get();
s32 attract_eyetoy_load_step_get();

// attract_draw.cpp
// The picture fade's phase at frame u of a scene whose fade-out ends at
// `end`, and its brightness (0..128).
int attract_fade_phase(int u, int end);
int attract_fade_bright(int p);
// A full-screen picture of the registry at the fade of frame u; the tint
// adds (white) or subtracts (black), on the way in, out, or both.
enum { TINT_IN = 1, TINT_OUT = 2 };
void attract_picture_disp(int id, int u, int end, int tint_ways, bool add);
// A texture slot's picture centred on the screen at its own size in grey b
// (0..128), depth z.
void attract_slot_quad(int slot, int b, u32 z);
// The logo scene: enter, and frame u.
void attract_logo_init();
void attract_logo_disp(int u);
// The second logo's mosaic from its start; one update at frame u (331 on),
// giving the logo's brightness; the mask word and the step count.
void attract_mosaic_reset();
int attract_logo_mosaic_step(int u);
u32 attract_logo_mask();
int attract_logo_steps();
// The CLAMP_1 value of mask word m: region repeat on both axes.
u64 attract_mosaic_clamp(u32 m);
// The title pictures at frame u; the slide positions of pictures 50 and 49.
void attract_title_disp(int u);
void attract_title_slide(int u, int which, int* x, int* y);
// Picture 43 at frame u of the loading state.
void attract_load_picture_disp(int u);
// Picture 19 of state 5, additive in grey.
void attract_picture19_disp(int u);
// The banner strip of state 6: the list of the most popular songs with
// their places, their banners registered; the drawing, 1 when the list
// has run out.
struct StripRow {
  u8 kind, place, flag; // kind 0 none, 1-3 a banner, 4 a banner not found
  u32 banner;           // the song's dance number
};
constexpr int ATTRACT_STRIP_ROWS = 60;
constexpr int ATTRACT_STRIP_PLACES = 5; // picture 48's place badges
void attract_banner_reset();
const StripRow* attract_banner_rows(int* n);
int attract_banner_disp(int u, int p);
// A row's brightness at y under the strip's level (the dims at the top
// and the bottom of the band, at full level only).
int attract_strip_row_level(int y, int level, bool flag);

// ranking.cpp
struct RankingWork {
  char name[8][5][5]; // four letters and a zero
  u32 score[8][5];
};
void ranking_init(RankingWork* w);
void ranking_disp(const RankingWork* w);
void ranking_reset();
void ranking_clear();
// The save list shown in slot s, the slot shown at scene frame t.
int ranking_slot_of_list(int k);
int ranking_page_slot(int t);
// Row k's plate at page time f: shown, x, width, height.
struct RankingPlate {
  bool shown;
  int x, w, h;
};
RankingPlate ranking_plate(int k, int f, bool wide);
// The title's x at page time f (the slide in from the right).
int ranking_title_x(int f);
// The figure's digits as drawn (left to right) for a slot.
void ranking_figure(u32 score, bool wide, char* out, int cap);
// A player's highlight word (0 none).
void ranking_highlight_set(int player, u32 word);
