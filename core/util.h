// Small services shared across the system: angles, random numbers, the
// loading ring.
#pragma once

#include "platform/types.h"

// Brings an angle in radians into [-3.141592, 3.141592] by whole turns.
float angle_wrap(float radians);

void loading_ring_reset();
void loading_ring_draw();

// The system's random numbers: 0-32,767 from a linear-congruential generator
// that starts at a fixed state and is never reseeded.
int rand_next();
