// What the HUD, gauge, panel, transition and result files share: drawing a
// cell of a sprite-registry picture as a sorted sprite, a scaled sprite or
// a textured quad, flat rectangles and Gouraud lines, the band placement of
// the HUD, and who plays.
#pragma once

#include "platform/types.h"

// Sprite-registry pictures the HUD draws.
enum {
  HUD_SPR_CAMERA = 38, // camera demonstration captions
  HUD_SPR_EXTRA = 42,  // extra-stage announcements
  HUD_SPR_SONG_END = 43, // ready, go, cleared, failed
  HUD_SPR_SHEET = 46,  // frames, bars, digits, panel pieces
  HUD_SPR_TAGS = 47,   // player and dancing tags
  HUD_SPR_LEVELS = 48, // difficulty labels
  HUD_SPR_ICONS = 49,  // option icons
  HUD_SPR_DOOR = 51,
  HUD_SPR_SOLO_LEVELS = 165,
  HUD_SPR_LOSE = 205,
  HUD_SPR_COURSE_PIC = 347,
  HUD_SPR_SHUTTER = 18,
  HUD_SPR_BLACK = 17,
};

// The sorted sprites' blend flag: drawn into the layer z / 4096.
constexpr s32 HUD_SORTED = 0x100;

struct HudColour {
  int r, g, b, a;
};
constexpr HudColour hud_grey(int v) { return {v, v, v, 128}; }

// A cell (u, v, w, h) of picture `id` drawn w by h at (x, y), depth z; the
// palette (4-bit pictures) in `pal`. Nothing when the picture is not loaded.
void hud_cell(int id, int u, int v, int w, int h, int x, int y, u32 z, HudColour c, int pal = 0,
              s32 flags = HUD_SORTED);
// The same cell stretched over (x0, y0)-(x1, y1); mirrored when x1 < x0.
void hud_cell_scaled(int id, int u, int v, int w, int h, float x0, float y0, float x1, float y1, u32 z, HudColour c,
                     int pal = 0, s32 flags = HUD_SORTED);
// A textured quad: corners in the order top-left, top-right, bottom-left,
// bottom-right, texture corners likewise (texels of the picture).
void hud_quad(int id, const float* x, const float* y, const float* u, const float* v, u32 z, HudColour c,
              int pal = 0, s32 flags = HUD_SORTED);
void hud_rect(float x, float y, float w, float h, u32 z, HudColour c, s32 flags = HUD_SORTED);
void hud_line_g(float x0, float y0, float x1, float y1, u32 z, HudColour c0, HudColour c1);
// Whether the picture is loaded (its width in its page, 0 when not).
int hud_pic_w(int id);

// Band placement: the gauge band is at the top and the score band at the
// bottom, swapped on an extra stage; a piece moves outward by o.
bool hud_extra();
inline int hud_gauge_y(int normal, int extra, int o) { return hud_extra() ? extra + o : normal - o; }
inline int hud_score_y(int normal, int extra, int o) { return hud_extra() ? extra - o : normal + o; }

// A player plays when the style is neither 0 nor 7.
bool hud_plays(int p);
// sin(2 pi n / period) x amplitude, truncated (period > 0).
int hud_pulse(int n, int period, int amplitude);
// Clamp.
inline int hud_clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
