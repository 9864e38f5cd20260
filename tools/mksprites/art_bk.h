// The beginner play's pictures: the two mats, the panel markers, the
// freeze glow and the demonstration banner, drawn in full by name (a
// catalogue's `art NAME` line).
#pragma once

#include "tools/pic/pic.h" // Pic

#include <string>

bool bk_art_known(const std::string& name);
// Draws the named picture on the canvas (the picture's size); false for a
// name this file does not draw.
bool bk_art_draw(const std::string& name, Pic* p);
