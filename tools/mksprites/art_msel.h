// The song wheel's plates of the edit entries (195 edit data, 196 and 197
// the course shortcuts, the library banks 1-5) and their banners, drawn in
// full by name (a catalogue's `art msel_row` or `art msel_banner` line).
#pragma once

#include "tools/mksprites/sprite_art.h" // SpriteDef

#include <string>

bool msel_art_known(const std::string& name);
// Draws the picture when its art is one of the wheel's edit-entry pictures.
bool msel_art_draw(const SpriteDef& d, Pic* p);
