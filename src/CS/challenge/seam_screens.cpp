// Stand-ins for the challenge screens still to be built: the style menu
// leaves the mode at once, as going back from it does; the select screen,
// play and the results go back a screen; the full-screen fade does nothing.
#include "src/CS/challenge/chal_sys.h"

void chal_style(ChalWork*) { chal_set_step(CHAL_STEP_BACK); }
void chal_select(ChalWork*) { chal_set_step(CHAL_STEP_BACK); }
void chal_play(ChalWork*) { chal_set_step(CHAL_STEP_BACK); }
void chal_result(ChalWork*) { chal_set_step(CHAL_STEP_BACK); }
void chal_sys_fade_init() {}
void chal_sys_fade_in_init() {}
void chal_sys_fade() {}
