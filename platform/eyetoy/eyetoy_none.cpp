// The camera source of a machine without a camera: nothing is plugged in.
#include "platform/eyetoy/eyetoy.h"

namespace {

bool none_plugged(void*, u64) { return false; }
bool none_open(void*) { return false; }
void none_close(void*) {}
u32 none_frame(void*, u64, HostCamPicture*, bool*) { return 0; }
void none_param(void*, int, int) {}

const HostCamSource k_none = {none_plugged, none_open, none_close, none_frame, none_param, nullptr, nullptr};

} // namespace

const HostCamSource* host_cam_none_source() { return &k_none; }
