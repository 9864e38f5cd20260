// The front end's full-screen transitions: a fade, a horizontal wipe from
// the left edge, or two bars closing from top and bottom, in one of four
// colours, drawn in front of everything (z 65534).
#include "src/CS/fe_parts/fe_parts.h"

namespace {

struct WipeColour {
  s32 r, g, b;
};
constexpr WipeColour k_colours[4] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {114, 218, 249}};
constexpr int WIPE_Z = 65534;

} // namespace

int fe_wipe_level(int time, int duration) {
  if (duration == 0) return 4096;
  int level = time * 4096 / duration;
  if (level > 4096) level -= 4096;
  if (level < 0) level = 0;
  if (level > 4096) level = 4096;
  return level;
}

int fe_wipe_rects(int closing, int kind, int time, int duration, FeWipeRect* out) {
  int level = fe_wipe_level(time, duration);
  switch (kind) {
  case FE_WIPE_FADE: {
    int s = level * 128 / 4096;
    out[0] = {-320, -224, 640, 448, closing ? s : 128 - s};
    return 1;
  }
  case FE_WIPE_HORIZONTAL: {
    int s = level * 640 / 4096;
    out[0] = {-320, -224, closing ? s : 640 - s, 448, 128};
    return 1;
  }
  case FE_WIPE_BARS: {
    int s = level * 224 / 4096;
    int h = closing ? s : 224 - s;
    out[0] = {-320, -224, 640, h, 128};
    out[1] = {-320, 224 - h, 640, h, 128};
    return 2;
  }
  default: return 0;
  }
}

void fe_wipe_draw(int closing, int kind, int colour, int time, int duration) {
  const WipeColour& c = k_colours[colour & 3];
  FeWipeRect r[2];
  int n = fe_wipe_rects(closing, kind, time, duration, r);
  for (int i = 0; i < n; i++) fe_rect(r[i].x, r[i].y, r[i].w, r[i].h, WIPE_Z, c.r, c.g, c.b, r[i].alpha);
}
