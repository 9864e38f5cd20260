// Small services shared across the system: angles, the loading ring.
#pragma once

#include "platform/types.h"

// Brings an angle in radians into [-3.141592, 3.141592] by whole turns.
float angle_wrap(float radians);

void loading_ring_reset();
void loading_ring_draw();
