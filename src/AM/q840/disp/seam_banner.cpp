// Stand-ins for the banner cache's resets: the result screens register
// their one banner themselves, so there is nothing to reset until the
// music select's cache is built.
#include "src/AM/q840/disp/seam_banner.h"

int banner_load_reset() { return 0; }
int banner_slots_reset() { return 0; }
