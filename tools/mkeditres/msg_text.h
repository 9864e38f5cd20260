// The edit screens' message texts the resource file adds to the game's own
// card messages.
#pragma once

#include "platform/types.h"

#include <string>

// Writes the texts of every group the game does not carry into the message
// block (Shift-JIS); false with a message when a text does not fit.
bool edit_msg_fill(u8* block, std::string* error);
