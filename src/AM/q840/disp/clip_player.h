// The clip player: one background clip of 80 frames at a time, its current
// frame, direction, speed and end rule, decoded and uploaded every display
// frame through the movie playback and drawn full screen or tiled.
//
// Needs: movie_play.h, ipu_dec.h, the texture slots, the spectrum display.
#pragma once

#include "platform/types.h"

struct clip_work {
  s16 state;    // 0 stopped, 1 set up, 3 playing
  s16 width, height;
  s16 frames;   // frame count
  s16 cur;      // frame shown next
  s16 step;     // -1, 0 or +1
  s16 interval; // display frames per advance
  s16 tick;     // display frames since the last clip_set_play
  u16 mode;     // bits 0-1: 1 loop, 2 ping-pong, 3 restart, 0 hold
  u16 flags;    // CLIP_FLAG_*
};

constexpr u16 CLIP_WRAPPED = 1; // the current frame left 0 .. frames - 1
constexpr u16 CLIP_AT_END = 2;  // the clip stood at its last frame in its direction
constexpr int CLIP_TEX_SLOT = 232;
// VRAM blocks kept for the decoded picture: 304 × 176 takes 5 × 6 pages,
// 320 × 240 5 × 8.
constexpr int CLIP_VRAM_SMALL = 960;
constexpr int CLIP_VRAM_LARGE = 1280;

void clip_init();
int clip_reset(int width, int height, int format);
int clip_set_play(int step, int interval, int mode);
int clip_set_frames(int source, int frames);
int clip_set_frame(int frame);
void clip_clear_flags();
int clip_get(int selector);
void clip_step();
int clip_draw(int level);
int clip_stop();
void clip_pick_effect();
int clip_is_large();
const clip_work* clip_get_work();

// A flat-coloured textured quad of the picture on channel `ch` in texture
// slot 232, from (x0, y0) to (x1, y1) in screen coordinates, texels s0..s1,
// t0..t1 (as fractions of the texture), grey level `level`, depth 256,
// bilinear magnification on for the draw. False when the channel holds no
// picture.
bool clip_quad(int ch, int w, int h, float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1,
               int level);
