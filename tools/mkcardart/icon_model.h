// The console's save icon: a textured 3D model with animation shapes, as
// the console's browser shows a save folder. The game writes the file to
// the card unread; this tool makes it and draws previews of it.
//
// Layout (little-endian):
//   0  u32  0x00010000
//   4  u32  animation shapes S
//   8  u32  texture kind: 0x07, a 128 x 128 picture of 16-bit texels, uncompressed
//  12  f32  1.0
//  16  u32  vertices V (three per triangle)
//  20       V records: S positions (s16 x, y, z, w; 4,096 = 1.0, y down), the
//           normal (s16 x, y, z, w), the texture position (s16 u, v; 4,096 =
//           the picture's side), the colour (u8 r, g, b, a; 128 = full)
//  then     the animation: u32 1, u32 frame length, f32 speed, u32 play
//           offset, u32 frames F; per frame: u32 shape, u32 keys K, u32 0,
//           u32 0, then K keys (f32 time, f32 weight)
//  then     the texture: 128 x 128 texels, A1B5G5R5, rows top to bottom
#pragma once

#include "tools/pic/pic.h"

#include <vector>

constexpr int ICON_TEX = 128;
constexpr int ICON_SHAPES = 2;
constexpr int ICON_KEYS = 8;
constexpr int ICON_FRAME_LENGTH = 120;

struct IconVertex {
  float pos[ICON_SHAPES][3];
  float normal[3];
  float u, v; // 0..1 of the picture
  u8 r, g, b, a;
};

struct IconModel {
  std::vector<IconVertex> vertices; // three per triangle
  Pic texture;                      // 128 x 128
};

// Bytes of an icon file with V vertices.
u32 icon_file_bytes(u32 vertices);
// The triangles a model must have for a file of `bytes` (0 when no whole
// number of triangles gives it).
u32 icon_triangles_for(u32 bytes);

// The model: a card standing on a round base with a step arrow above it
// that rises in the second shape; the base has as many segments as the
// triangle count asks for. The card's face shows `face` (its top 96 rows).
IconModel icon_model_build(const Pic& face, u32 triangles);
std::vector<u8> icon_file_write(const IconModel& m);
// The model drawn in shape `shape` (0 or 1) from the front and a little
// above, w x h, on a dark backdrop.
Pic icon_model_render(const IconModel& m, int shape, int w, int h);
