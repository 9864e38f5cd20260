// The attract loop's and the opening's pictures, drawn in full by name (a
// catalogue's `art NAME` line): the two logos, the three key-art pictures,
// the title backdrop with the banner strip's badges, the title logo's two
// halves, the camera play's caption, and the opening's safety
// card, publisher's mark and card-screen windows.
#pragma once

#include "tools/mksprites/sprite_art.h" // SpriteDef, Pic

#include <string>

bool attract_art_known(const std::string& name);
// Draws the named picture on the canvas (the picture's size); false for a
// name this file does not draw.
bool attract_art_draw(const SpriteDef& def, Pic* p);
