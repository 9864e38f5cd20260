// Stand-ins for the camera system: there is no camera, so its status never
// reports a running picture and its settings change nothing.
#include "src/AM/q840/disp/seam_camera.h"

EyeToyWork EYETOYW;

int EyeRegGetSystemStatus() { return 0; }
void EyeRefSetOneWindow(int, int, int, int) {}
void EyeRefSetPositionZ(int) {}
