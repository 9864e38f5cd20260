// Stand-in for the challenge play screen still to be built: it goes back
// to the select screen at once.
#include "src/CS/challenge/chal_sys.h"

void chal_play(ChalWork*) { chal_set_step(CHAL_STEP_BACK); }
