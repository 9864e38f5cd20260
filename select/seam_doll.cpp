// Stand-in for the dancer entry the late join calls until the dancers are
// built: it enters nothing.
#include "select/msel_int.h"

void ps2dancerEntry(int, int) {}
