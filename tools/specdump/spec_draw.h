// Drawing the spectrum displays through the GS stand-in, away from the
// game: the GS, the packet layer and the analysis and display work areas
// set up in main memory, and one display frame drawn on black and read
// back. Call on the kernel (host_kernel_run).
#pragma once

#include "platform/types.h"

#include <functional>
#include <vector>

// Main memory, the GS, the packet layer, SdFFTInit and SetFFTDispWork.
void spec_draw_boot();
// The drawing buffer cleared to black, FFTDisp, the packets sent.
void spec_draw_frame();
// The same with `body` drawing in place of FFTDisp.
void spec_draw_frame_with(const std::function<void()>& body);
// The drawing buffer as 640 x 448 RGBA.
std::vector<u8> spec_draw_picture();
