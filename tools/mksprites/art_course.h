// The course screens' pictures of texture bank 3, drawn in full by name
// (a catalogue's `art course_*` line) over the picture's own cells.
#pragma once

#include "tools/mksprites/sprite_art.h" // SpriteDef

#include <string>

bool course_art_known(const std::string& name);
// Draws the picture when its art is one of the course pictures.
bool course_art_draw(const SpriteDef& d, Pic* p);
