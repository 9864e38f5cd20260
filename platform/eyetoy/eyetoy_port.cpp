// The camera library: one port, its state, and the newest frame.
//
// The port asks its source at every frame fetch what the camera sees at the
// current field, so a virtual-clock run is exactly repeatable. A fetch
// packs the newest picture into the frame layout; a picture that the source
// marks as damaged is packed with a wrong CRC, so the decoder refuses it.
#include "platform/eyetoy/eyetoy.h"
#include "platform/eyetoy/eyetoy_int.h"

#include "platform/kernel/host_kernel.h" // host_vblank_count

#include <cstdio>  // fopen
#include <cstring> // memcpy
#include <memory>  // unique_ptr

namespace {

struct Port {
  bool lib_open = false;
  bool cam_open = false; // the game opened the camera
  bool capturing = false;
  const HostCamSource* source = nullptr;
  u64 (*clock)() = host_vblank_count;
  std::unique_ptr<HostCamPicture> pic{new HostCamPicture()};
  u32 sequence = 0; // of the picture held; 0 none
  bool damaged = false;
  u32 delivered_seq = 0; // the last sequence delivered (for the recording)
  u64 delivered = 0;
  FILE* record = nullptr;
} g_port;

bool plugged() { return g_port.source && g_port.source->plugged(g_port.source->ctx, g_port.clock()); }

void close_camera() {
  if (g_port.cam_open && g_port.source) g_port.source->close(g_port.source->ctx);
  g_port.cam_open = false;
  g_port.capturing = false;
  g_port.sequence = 0;
}

} // namespace

int eyetoy_init() {
  g_port.lib_open = true;
  return 0;
}

int eyetoy_end() {
  close_camera();
  g_port.lib_open = false;
  return 0;
}

int eyetoy_get_state(int port) {
  if (port != 0 || !g_port.lib_open || !plugged()) {
    // A camera pulled out is closed: plugging it back starts from present.
    if (port == 0 && g_port.cam_open) close_camera();
    return EYETOY_PORT_NONE;
  }
  if (g_port.capturing) return EYETOY_PORT_CAPTURING;
  return g_port.cam_open ? EYETOY_PORT_OPENED : EYETOY_PORT_PRESENT;
}

int eyetoy_open(int port, int size, int, void* buf, u32 buf_bytes) {
  if (eyetoy_get_state(port) != EYETOY_PORT_PRESENT || size != 0 || !buf || buf_bytes < EYETOY_CAPTURE_BYTES)
    return 0;
  if (!g_port.source->open(g_port.source->ctx)) return 0;
  g_port.cam_open = true;
  g_port.sequence = 0;
  return 1;
}

int eyetoy_close(int port) {
  if (port != 0 || !g_port.cam_open) return 0;
  close_camera();
  return 1;
}

int eyetoy_set_param(int port, int param, int value) {
  if (port != 0 || !g_port.cam_open) return 0;
  g_port.source->set_param(g_port.source->ctx, param, value);
  return 1;
}

int eyetoy_start(int port) {
  if (eyetoy_get_state(port) != EYETOY_PORT_OPENED) return 0;
  g_port.capturing = true;
  return 1;
}

int eyetoy_stop(int port) {
  if (port != 0 || !g_port.capturing) return 0;
  g_port.capturing = false;
  return 1;
}

u32 eyetoy_capture_size() { return EYETOY_CAPTURE_BYTES; }
u32 eyetoy_frame_size() { return EYETOY_FRAME_BYTES; }

int eyetoy_get_frame(int port, u8* dst, u32 cap) {
  if (eyetoy_get_state(port) != EYETOY_PORT_CAPTURING) return 0;
  if (!dst || cap < EYETOY_FRAME_BYTES) return -1;
  bool damaged = false;
  u32 seq = g_port.source->frame(g_port.source->ctx, g_port.clock(), g_port.pic.get(), &damaged);
  if (seq == 0) return 0;
  g_port.sequence = seq;
  g_port.damaged = damaged;
  u32 n = eyetoy_frame_pack(*g_port.pic, seq, dst, cap);
  if (damaged) dst[EYETOY_FRAME_HEAD + EYETOY_FRAME_PLANES / 2] ^= 0x5A; // the CRC no longer matches
  if (seq != g_port.delivered_seq) {
    g_port.delivered_seq = seq;
    if (g_port.record) cam_clip_write_frame(g_port.record, *g_port.pic);
  }
  g_port.delivered++;
  return static_cast<int>(n);
}

void host_eyetoy_set_source(const HostCamSource* source) {
  close_camera();
  g_port.source = source;
  g_port.delivered = 0;
  g_port.delivered_seq = 0;
}

void host_eyetoy_set_clock(u64 (*clock)()) { g_port.clock = clock ? clock : host_vblank_count; }

bool host_eyetoy_record(const std::string& path, std::string* error) {
  if (g_port.record) std::fclose(g_port.record);
  g_port.record = nullptr;
  if (path.empty()) return true;
  g_port.record = std::fopen(path.c_str(), "wb");
  if (!g_port.record || !cam_clip_write_head(g_port.record)) {
    if (error) *error = "camera record: cannot write " + path;
    if (g_port.record) std::fclose(g_port.record);
    g_port.record = nullptr;
    return false;
  }
  return true;
}

void host_cam_source_free(const HostCamSource* source) {
  if (!source) return;
  if (g_port.source == source) host_eyetoy_set_source(nullptr);
  if (source->release) source->release(source->ctx);
}

u64 host_eyetoy_frames_delivered() { return g_port.delivered; }
