// The play HUD's and the result screens' pictures, drawn in full by name
// (a catalogue's `art NAME` line).
#pragma once

#include "tools/pic/pic.h" // Pic

#include <string>

bool hud_art_known(const std::string& name);
// Draws the named picture on the canvas (the picture's size); false for a
// name this file does not draw.
bool hud_art_draw(const std::string& name, Pic* p);
