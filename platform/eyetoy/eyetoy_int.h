// What the camera library's files share: the clip writer the port records
// delivered frames with.
#pragma once

#include "platform/eyetoy/eyetoy.h"

#include <cstdio> // FILE

// Starts a YUV4MPEG2 clip of 320 x 240 at 60 fields a second; false when
// the file cannot be written.
bool cam_clip_write_head(FILE* f);
bool cam_clip_write_frame(FILE* f, const HostCamPicture& pic);
