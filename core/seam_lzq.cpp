// Stand-in for the decompression queue and the loading ring until they are
// built.
#include "core/lzq.h"
#include "core/util.h"

void lzq_init(LzqWork*) {}
void lzq_stop() {}
LzqWork* lzq_static_work() { return nullptr; }

void loading_ring_reset() {}
void loading_ring_draw() {}
