// The character select's pictures (sprites 46-49 of texture bank 2), drawn
// in full by a catalogue's `art chara` line: the plate and balloon pieces,
// the invitation to join, the names and side tags, and the variant icons.
#pragma once

#include "tools/mksprites/sprite_art.h" // SpriteDef

#include <string>

bool chara_art_known(const std::string& name);
// Draws the picture when it is one of the character select's.
bool chara_art_draw(const SpriteDef& d, Pic* p);
