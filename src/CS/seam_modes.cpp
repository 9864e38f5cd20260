// Stand-in for the workout pictures' load that the front end runs before
// the workout's screens: it is done at once.
#include "src/CS/modes.h"

void diet_res_load_reset() {}
int diet_res_load_step() { return 1; }
