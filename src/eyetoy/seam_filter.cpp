// The screens' filter, until the filters are built: every kind draws the
// decoded picture itself (grey or colour by the screen's packmode).
#include "src/eyetoy/eye_system.h"

void EyeSystemFilter(_EYETOY_W* w, int screen) {
  _DUAL_DISP_W& s = w->screen[screen];
  image_to_rgba(s.lum_y, s.cb, s.cr, s.packmode == 3, &s.disp);
}
