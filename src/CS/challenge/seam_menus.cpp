// Stand-ins for the challenge screens still to be built beside play: the
// style menu leaves the mode at once, as going back from it does; the
// select screen and the results go back a screen.
#include "src/CS/challenge/chal_sys.h"

void chal_style(ChalWork*) { chal_set_step(CHAL_STEP_BACK); }
void chal_select(ChalWork*) { chal_set_step(CHAL_STEP_BACK); }
void chal_result(ChalWork*) { chal_set_step(CHAL_STEP_BACK); }
