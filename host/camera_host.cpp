// The host's camera: --camera picks a webcam (the default with a window),
// a recorded clip, the synthetic player, or none (the default headless).
#include "host/camera_host.h"

#include "platform/eyetoy/eyetoy.h" // the camera sources

namespace {

const HostCamSource* g_source;
HostCamScript* g_script;

} // namespace

bool host_camera_setup(const std::string& camera, const std::string& record, bool headless, std::string* error) {
  std::string c = camera.empty() ? (headless ? "none" : "webcam") : camera;
  if (c == "none") {
    g_source = nullptr;
  } else if (c == "webcam" || c.rfind("webcam:", 0) == 0) {
    // A webcam that is not there says so once, when the game looks for it.
    g_source = host_cam_webcam_source(c.size() > 7 ? c.substr(7) : "");
  } else if (c.rfind("clip:", 0) == 0) {
    g_source = host_cam_clip_open(c.substr(5), error);
    if (!g_source) return false;
  } else {
    std::vector<std::string> errors;
    if (c.size() > 6) {
      g_script = host_cam_script_load(c.substr(6), &errors);
      if (!errors.empty()) {
        *error = errors.front();
        host_cam_script_free(g_script);
        g_script = nullptr;
        return false;
      }
    }
    g_source = host_cam_synth_source(g_script, 1);
  }
  host_eyetoy_set_source(g_source);
  if (!record.empty() && !host_eyetoy_record(record, error)) return false;
  return true;
}

void host_camera_shutdown() {
  host_eyetoy_record("", nullptr);
  host_eyetoy_set_source(nullptr);
  host_cam_source_free(g_source);
  host_cam_script_free(g_script);
  g_source = nullptr;
  g_script = nullptr;
}
