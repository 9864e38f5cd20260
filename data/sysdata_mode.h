// The boot system-data mode of the opening: it loads the system data from
// the card (or offers to create it) and asks once whether to auto-save.
// Its Init, Control and Update are a row of the opening's mode table; its
// message and window flag are the opening's (pOpening, src/CS/game_flow.h).
#pragma once

#include "platform/types.h"

s32 Init_SysDataMode();
s32 Control_SysDataMode();
s32 Update_SysDataMode();
// The game flow's step setter of the mode: the step, and for steps 3, 7
// and 9 their question, for 13 the window hidden.
void sysdata_mode_set_step(int step);
// The opening's View of it: the window and its message while shown.
void sysdata_mode_view();
s32 sysdata_mode_step();
