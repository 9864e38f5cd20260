// Stand-ins for the modes and scenes the game flow runs that later work
// builds: mini-games, training and edit end on their first frame; the
// character select is finished at once.
#include "src/CS/modes.h"




void diet_res_load_reset() {}
int diet_res_load_step() { return 1; }
