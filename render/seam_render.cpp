// Stand-in for the sprite registry, font and 3D modules until they are
// built: no sprite is bound, and nothing is drawn.
#include "render/render.h"

namespace {
tex_bind g_spr_standin[349];
}

tex_bind* spr_get(int n) {
  if (n < 0 || n >= 349) return nullptr;
  g_spr_standin[n].id = -1;
  return &g_spr_standin[n];
}

void font_init() {}
void font_kanji_frame_reset() {}
u32 font_kanji_list(int) { return 0; }
void gsInit3d() {}
