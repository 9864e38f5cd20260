// The sequence screen's centre windows (recording settings, sequence menu,
// options, area menu, mirror, quantize): their size from the size counter
// (0 open to 8 closed), the rule for when their rows show, the menu label
// sheet's cuts, the brightness digits' places and the highlight pulse.
#pragma once

#include "platform/types.h"

enum EditCentreKind { EDIT_CW_REC, EDIT_CW_SEQ, EDIT_CW_OPTIONS, EDIT_CW_AREA, EDIT_CW_MIRROR, EDIT_CW_QUANT };

struct EditCentreGeom {
  f32 w, h;   // current size
  f32 cx, cy; // centre
  bool rows;  // large enough for its rows
};
EditCentreGeom edit_centre_geom(EditCentreKind kind, int counter);

// The label sheet's cut of `item` in `group`: false outside the table.
// Value labels (centred) are drawn 75 pixels left of their x.
struct EditLabelCut {
  s16 u, v, w;
  bool centred;
};
bool edit_label_cut(int group, int item, EditLabelCut* out);
// Draws one label (150 x 20, digits 14 x 20) of tex_base + 11.
void edit_label_draw(int item, int group, f32 x, f32 y, u32 z, u8 alpha);

// The brightness value's digits around the value x: the count (1-3) and
// each digit's x and value, units first.
int edit_bright_digits(int value, f32 vx, f32* xs, int* digits);

// The highlighted row's pulse: 6 a frame up until at least 209, then down
// until below 80.
struct EditPulse {
  s32 value = 128;
  bool down = false;
};
void edit_pulse_step(EditPulse* p);

// --- edit_centre_info.cpp: the information panel.
struct EditInfoGeom {
  f32 x, y, w, h; // top left and size
  bool contents;  // high enough (200) for its contents
};
// The panel's rectangle at size step 0..8: 46.5 x 32.5 a step, centred on
// (0, 87).
EditInfoGeom edit_info_panel_geom(int size);
// One frame: the size step moves toward 8 while the icon menu has the focus,
// the option is on and no exit is pending, else toward 0; then the panel.
void edit_info_panel_draw();
int edit_info_panel_size();
void edit_info_panel_reset();
