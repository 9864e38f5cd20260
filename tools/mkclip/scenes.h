// The movie scenes mkclip renders: the looping background clips, the two
// attract demos and the ending movie, each drawn frame by frame with the
// picture toolkit from a scene description.
//
// A looping scene is a function of its phase t = frame / frames, periodic
// in t, so its last frame runs on into its first and it reads as well
// backwards; the demos and the ending run from start to end.
#pragma once

#include "tools/pic/pic.h"

#include <string>
#include <vector>

struct Scene {
  std::string kind;      // one of scene_kinds()
  int w = 304, h = 176;
  int frames = 80;
  size_t budget = 1u << 20; // bytes of one clip file (of each chunk with `chunk`)
  int chunk = 0;            // frames per chunk file, 0 for one file
  u32 colour[3] = {pic_rgba(255, 60, 160), pic_rgba(40, 200, 255), pic_rgba(255, 240, 180)};
  u32 seed = 1;
};

// The kinds, in the order the song clips pick them.
const std::vector<std::string>& scene_kinds();
// True when the kind loops.
bool scene_loops(const std::string& kind);
// Frame `frame` of the scene.
Pic scene_render(const Scene& s, int frame);
