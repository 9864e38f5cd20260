// The camera option screen: the player tunes the motion-detection depth of
// every hit check and the camera's brightness over the live picture, with
// the motion check on. Whoever runs it calls EyeOptionInit once,
// EyeOptionMain every frame until it returns 1, then EyeOptionEnd. The
// values live in the save data (SaveData.eyetoy_option).
#pragma once

#include "platform/types.h"

enum { EYEOPT_DEPTH, EYEOPT_BRIGHT, EYEOPT_EXIT };

struct _EYEOPT_W {
  s32 line_cursor; // EYEOPT_DEPTH, EYEOPT_BRIGHT or EYEOPT_EXIT
};
extern _EYEOPT_W* EYEOPTW;

constexpr int EYEOPT_DEPTH_MAX = 4, EYEOPT_DEPTH_DEFAULT = 2;
constexpr int EYEOPT_BRIGHT_DEFAULT = 96;
// The motion threshold a depth stands for.
constexpr s32 eye_depth_threshold(int depth) { return 4 * depth + 12; }

// The text of line EYEOPT_DEPTH, EYEOPT_BRIGHT or EYEOPT_EXIT as the screen
// shows it (the depth as its threshold).
void eye_opt_line(int line, char* out, size_t cap);

s32 EyeOptionInit();
s32 EyeOptionMain();
s32 EyeOptionEnd();
