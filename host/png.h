// Writing pictures as PNG files: the host's screenshots and the frames of
// headless runs. Needs libpng.
#pragma once

#include "platform/types.h"

#include <string>

// Writes `w` by `h` RGBA pixels (4 bytes each, rows top to bottom) to
// `path`. On failure returns false with the reason in `error`.
bool host_png_write(const char* path, const u8* rgba, int w, int h, std::string* error);
