// The pad service as the frame loop and the run-control check call it.
#pragma once

#include "platform/types.h"

struct PadWork;

void pad_init(PadWork* work);
void pad_update();
void pad_map_update();
void pad_close();
// Buttons held on a port (1 = pressed).
u16 pad_held(int port);
