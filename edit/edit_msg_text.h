// The card messages built into the game: group 3 (the card pulled on the
// library screens), group 13 (the card jobs) and group 16 (the yes/no
// words), in Shift-JIS with each line ended by "#".
#pragma once

extern const char* const edit_msg_pulled_text[3];
extern const char* const edit_msg_card_text[54];
extern const char* const edit_msg_yesno_text[1];
