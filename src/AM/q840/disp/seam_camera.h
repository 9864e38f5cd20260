// The camera system's calls the play background makes, until the camera
// system is built (seam_camera.cpp holds their stand-ins: no camera).
#pragma once

#include "platform/types.h"

struct EyeToyWork {
  u32 di_flg; // bit 7: the camera picture fills the screen
  u32 code;
};
extern EyeToyWork EYETOYW;

int EyeRegGetSystemStatus();
void EyeRefSetOneWindow(int x, int y, int w, int h);
void EyeRefSetPositionZ(int z);
