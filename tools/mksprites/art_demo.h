// The demonstration play's pictures, drawn in full by name (a catalogue's
// `art NAME` line): the captions and pointers, the title and prompt bands
// and the calm background tile.
#pragma once

#include "tools/pic/pic.h" // Pic

#include <string>

bool demo_art_known(const std::string& name);
// Draws the named picture on the canvas (the picture's size); false for a
// name this file does not draw.
bool demo_art_draw(const std::string& name, Pic* p);
