// The card's pictures and icon files: the message window's nine-piece
// picture, the faces of the system-data and workout icons, the icon.sys
// image of a save folder, and the two icon packs the game reads.
#pragma once

#include "tools/pic/pic.h"

#include <string>
#include <vector>

// The window picture: 48 x 190, the nine pieces' cells (16-pixel edges,
// a 16 x 158 middle).
Pic card_window_art();
// The icons' faces: 128 x 96.
Pic card_system_face();
Pic card_workout_face();

// An icon.sys image (964 bytes): the title's two Shift-JIS lines and the
// icon file's name in the list, copy and delete slots.
std::vector<u8> card_icon_sys(const std::string& line1_sjis, const std::string& line2_sjis,
                              const std::string& icon_name);

// The system-data icon pack: u32 offset and size of icon.sys, u32 offset
// and size of the icon, then the two.
std::vector<u8> card_system_pack(const std::vector<u8>& icon_sys, const std::vector<u8>& icon);
