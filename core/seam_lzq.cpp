// Stand-in for the loading ring until it is built.
#include "core/util.h"

void loading_ring_reset() {}
void loading_ring_draw() {}
