// The host's camera: the source that --camera names, set up for the run.
#pragma once

#include <string>

// Plugs the camera source in (and starts the recording --camera-record
// asks for). A script or clip that cannot be read is refused: false with
// the message. A webcam that is not there is no camera, with one line.
bool host_camera_setup(const std::string& camera, const std::string& record, bool headless, std::string* error);
void host_camera_shutdown();
