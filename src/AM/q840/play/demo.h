// The demonstration play: a self-running lesson of 2,370 frames. A built-in
// chart of ten steps scrolls on the normal lanes and plays itself; the
// chart stands still at set beats while captions explain a step, a jump,
// a freeze arrow held, two held, one let go early and missed steps.
//
// Needs: the player records (game_w.h), the screens above the play core
// through play_seam.h (lanes, bursts, HUD gauge, the instructor's
// animations, the front end's decide trigger), sound requests, the lamp
// outputs, the sprite registry and the primitive objects.
// Leaves out: the play core's judge (it runs its own clock and auto-player),
// choosing the players and starting the music (its callers do both).
#pragma once

#include "platform/types.h"

// The demonstration's one work record.
struct DemoPlayWork {
  u16 caption_index; // next row of the caption table
  u8 caption_on;     // a caption is shown
  u8 brightness;     // colour value of every overlay primitive (128)
  s16 caption_kind;  // caption kind of the current caption row
  s16 caption_pos;   // position kind of the current caption row
  u64 clock;         // the demonstration's music clock, in frames
  u8 lanes_on;       // the auto-player runs
  s32 pause;         // frames left in the current pause of the chart
  u16 lamps;         // bit k drives lamp output k
  s32 step;          // position in the instruction script
  s32 caption_age;   // frames the current caption has been seen (-1 none yet)
};

extern DemoPlayWork g_demo_play;

// The built-in chart: rows of {beat (1,024 a beat), arrow mask, freeze word}.
// Arrow bits 1, 8, 4, 2 are LEFT, DOWN, UP, RIGHT; a freeze word whose high
// byte is 1 ends the freeze arrows of the panels of its low byte.
struct DemoChartRow {
  s32 beat;
  s32 arrows;
  s32 freeze;
};
constexpr int DEMO_CHART_ROWS = 18;
extern const DemoChartRow k_demo_chart[DEMO_CHART_ROWS];

// The caption table: from `beat` on, show (1) or hide (0) a caption.
struct DemoCaptionRow {
  s32 beat;
  s32 show;
  s32 kind; // 1-6 texts, 7 and 8 pointers
  s32 pos;
};
constexpr int DEMO_CAPTION_ROWS = 13;
extern const DemoCaptionRow k_demo_captions[DEMO_CAPTION_ROWS];

// The instruction script's beat thresholds.
constexpr int DEMO_SCRIPT_STEPS = 18;
extern const s32 k_demo_script[DEMO_SCRIPT_STEPS];

constexpr int DEMO_FRAMES = 2370;     // the script's run; drawing stops here
constexpr int DEMO_SKIP_TO = 2310;    // where a player's press jumps to
constexpr int DEMO_END_FRAME = 2410;  // the front end's last frame
constexpr int DEMO_SCENE_ATTRACT = 38;

// demo_play.cpp
void demo_play_init();
// One frame; 1 once the demonstration is over.
int demo_play_step();
void demo_play_finish();
void demo_work_reset();
// Stands the chart still for `frames`; a non-zero pause also ticks the clock.
void demo_pause_set(int frames);
// The player whose beat the script and the captions follow.
int demo_active_player();

// demo_lanes.cpp
void demo_lanes_init();
void demo_lanes_step();
// Both players' records from the built-in chart; the record count of a
// player's chart (the end record is the last).
int demo_chart_build();
// The eight panels' held state from `mask` (entry i reads mask >> i).
void demo_panel_feed(int mask);

// demo_overlay.cpp
void demo_overlay_disp();
// The curtain strip i's cover width at scene frame u (0..768).
int demo_curtain_width(int i, int u);
// The title band's (picture 151) and the prompt band's (150) height at beat.
int demo_title_band_h(s32 beat);
int demo_prompt_band_h(s32 beat);
