// Stand-ins for the challenge mode's lane settings until the challenge
// mode is built: the plain lane order and the player's own colour option.
#include "src/AM/q840/disp/lane.h"

int chal_get_arrow_pos_pattern() { return 0; }
int chal_get_step_mark_color() { return 0; }
