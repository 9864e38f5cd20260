// The live camera: a V4L2 device through libv4l2, which converts what the
// device gives into planar 4:2:0. We ask for 320 x 240; a device that gives
// another size is centre-cropped to 4:3 and scaled, and the picture is
// mirrored, as the player expects of a camera facing them.
//
// The device is open only while the game has the camera open. A capture
// thread takes the driver's buffers and keeps the newest one; the frame
// fetch converts it when it is newer than the last. A device that vanishes
// (or was never there) is no camera; it is looked for again every second.
// Parameter 4 drives the device's brightness control.
//
// The driver's buffers are outside input: the index, the bytes used, the
// format and the sizes are checked before a byte is copied.
#include "platform/eyetoy/eyetoy.h"

#include <libv4l2.h>        // v4l2_open, v4l2_ioctl, v4l2_mmap
#include <linux/videodev2.h> // VIDIOC_*, v4l2_format

#include <atomic>  // the capture thread's stop flag
#include <cerrno>  // ENODEV
#include <cstdio>  // fprintf
#include <cstring> // memset, memcpy
#include <fcntl.h> // O_RDWR
#include <mutex>   // the newest buffer
#include <poll.h>  // poll
#include <sys/mman.h>
#include <sys/ioctl.h> // ioctl
#include <sys/stat.h>  // stat
#include <unistd.h>    // close
#include <thread>

namespace {

constexpr int BUFFERS = 4;
constexpr u64 LOOK_AGAIN_FIELDS = 60;

struct Webcam {
  std::string path;
  int fd = -1;
  void* map[BUFFERS] = {};
  size_t map_len[BUFFERS] = {};
  int buffers = 0;
  int w = 0, h = 0;
  size_t need = 0; // bytes of one 4:2:0 picture
  std::thread thread;
  std::atomic<bool> stop{false}, lost{false};
  std::mutex lock;
  std::vector<u8> newest;
  u32 newest_seq = 0, converted_seq = 0;
  int brightness = 128;
  // Looking for the device while it is closed.
  bool found = false;
  u64 looked_at = 0;
  bool looked = false;
  std::string last_message;
  HostCamSource source;
};

int xioctl(int fd, unsigned long req, void* arg) {
  int r;
  do r = v4l2_ioctl(fd, req, arg);
  while (r == -1 && errno == EINTR);
  return r;
}

// Opens the device and checks it captures video; -1 with the reason. The
// check is made on the plain device first, so that a file that is no video
// device is refused without the conversion library's own complaints.
int open_capture(const std::string& path, std::string* why) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    *why = "camera " + path + ": no such device";
    return -1;
  }
  int plain = open(path.c_str(), O_RDWR | O_NONBLOCK);
  if (plain < 0) {
    *why = "camera " + path + ": cannot open it (" + std::strerror(errno) + ")";
    return -1;
  }
  v4l2_capability cap;
  std::memset(&cap, 0, sizeof cap);
  int r;
  do r = ioctl(plain, VIDIOC_QUERYCAP, &cap);
  while (r == -1 && errno == EINTR);
  close(plain);
  u32 caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  if (r != 0 || !(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) {
    *why = "camera " + path + ": not a video capture device";
    return -1;
  }
  int fd = v4l2_open(path.c_str(), O_RDWR | O_NONBLOCK);
  if (fd < 0) {
    *why = "camera " + path + ": cannot open it (" + std::strerror(errno) + ")";
    return -1;
  }
  return fd;
}

void say(Webcam* c, const std::string& line) {
  if (line == c->last_message) return;
  c->last_message = line;
  std::fprintf(stderr, "%s\n", line.c_str());
}

void capture_loop(Webcam* c) {
  while (!c->stop) {
    pollfd p = {c->fd, POLLIN, 0};
    int r = poll(&p, 1, 100);
    if (r < 0 && errno != EINTR) break;
    if (r <= 0) continue;
    v4l2_buffer b;
    std::memset(&b, 0, sizeof b);
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    if (xioctl(c->fd, VIDIOC_DQBUF, &b) != 0) {
      if (errno == EAGAIN) continue;
      c->lost = true; // ENODEV and the rest: the camera is gone
      break;
    }
    if (b.index < static_cast<u32>(c->buffers) && b.bytesused >= c->need && b.bytesused <= c->map_len[b.index] &&
        !(b.flags & V4L2_BUF_FLAG_ERROR)) {
      std::lock_guard<std::mutex> g(c->lock);
      std::memcpy(c->newest.data(), c->map[b.index], c->need);
      c->newest_seq++;
    }
    if (b.index < static_cast<u32>(c->buffers) && xioctl(c->fd, VIDIOC_QBUF, &b) != 0) {
      c->lost = true;
      break;
    }
  }
}

void cam_close(void* ctx) {
  auto* c = static_cast<Webcam*>(ctx);
  if (c->fd < 0) return;
  c->stop = true;
  if (c->thread.joinable()) c->thread.join();
  v4l2_buf_type t = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  xioctl(c->fd, VIDIOC_STREAMOFF, &t);
  for (int i = 0; i < c->buffers; i++)
    if (c->map[i]) v4l2_munmap(c->map[i], c->map_len[i]);
  c->buffers = 0;
  v4l2_close(c->fd);
  c->fd = -1;
  c->found = false;
  c->looked = false;
}

bool cam_open(void* ctx) {
  auto* c = static_cast<Webcam*>(ctx);
  std::string why;
  c->fd = open_capture(c->path, &why);
  if (c->fd < 0) {
    say(c, why);
    return false;
  }
  auto refuse = [&](const std::string& what) {
    say(c, "camera " + c->path + ": " + what);
    cam_close(c);
    return false;
  };
  v4l2_format f;
  std::memset(&f, 0, sizeof f);
  f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  f.fmt.pix.width = EYETOY_W;
  f.fmt.pix.height = EYETOY_H;
  f.fmt.pix.pixelformat = V4L2_PIX_FMT_YUV420;
  f.fmt.pix.field = V4L2_FIELD_NONE;
  if (xioctl(c->fd, VIDIOC_S_FMT, &f) != 0) return refuse("cannot set a 4:2:0 format");
  const v4l2_pix_format& px = f.fmt.pix;
  if (px.pixelformat != V4L2_PIX_FMT_YUV420 || px.width < 2 || px.height < 2 || px.width > 8192 ||
      px.height > 8192 || (px.width & 1) || (px.height & 1) || (px.bytesperline && px.bytesperline != px.width))
    return refuse("the device gives no planar 4:2:0 picture of an even size");
  c->w = static_cast<int>(px.width);
  c->h = static_cast<int>(px.height);
  c->need = static_cast<size_t>(c->w) * c->h * 3 / 2;
  if (px.sizeimage && px.sizeimage < c->need) return refuse("the device's picture is shorter than its size says");
  c->newest.assign(c->need, 0);
  v4l2_requestbuffers rb;
  std::memset(&rb, 0, sizeof rb);
  rb.count = BUFFERS;
  rb.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  rb.memory = V4L2_MEMORY_MMAP;
  if (xioctl(c->fd, VIDIOC_REQBUFS, &rb) != 0 || rb.count < 1) return refuse("no capture buffers");
  c->buffers = static_cast<int>(rb.count < BUFFERS ? rb.count : BUFFERS);
  for (int i = 0; i < c->buffers; i++) {
    v4l2_buffer b;
    std::memset(&b, 0, sizeof b);
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    b.index = static_cast<u32>(i);
    if (xioctl(c->fd, VIDIOC_QUERYBUF, &b) != 0) return refuse("cannot map its buffers");
    c->map_len[i] = b.length;
    c->map[i] = v4l2_mmap(nullptr, b.length, PROT_READ | PROT_WRITE, MAP_SHARED, c->fd, b.m.offset);
    if (c->map[i] == MAP_FAILED) {
      c->map[i] = nullptr;
      return refuse("cannot map its buffers");
    }
    if (xioctl(c->fd, VIDIOC_QBUF, &b) != 0) return refuse("cannot queue its buffers");
  }
  v4l2_buf_type t = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (xioctl(c->fd, VIDIOC_STREAMON, &t) != 0) return refuse("cannot start streaming");
  c->stop = false;
  c->lost = false;
  c->newest_seq = c->converted_seq = 0;
  c->thread = std::thread(capture_loop, c);
  c->last_message.clear();
  return true;
}

bool cam_plugged(void* ctx, u64 field) {
  auto* c = static_cast<Webcam*>(ctx);
  if (c->fd >= 0) {
    if (!c->lost) return true;
    say(c, "camera " + c->path + ": the camera was unplugged");
    cam_close(c);
    c->looked = true;
    c->looked_at = field;
    return false;
  }
  if (c->looked && field >= c->looked_at && field - c->looked_at < LOOK_AGAIN_FIELDS) return c->found;
  c->looked = true;
  c->looked_at = field;
  std::string why;
  int fd = open_capture(c->path, &why);
  c->found = fd >= 0;
  if (fd >= 0) {
    v4l2_close(fd);
    c->last_message.clear();
  } else {
    say(c, why);
  }
  return c->found;
}

u32 cam_frame(void* ctx, u64, HostCamPicture* pic, bool* damaged) {
  auto* c = static_cast<Webcam*>(ctx);
  *damaged = false;
  std::lock_guard<std::mutex> g(c->lock);
  if (c->newest_seq != c->converted_seq) {
    if (!host_cam_convert_i420(c->newest.data(), c->newest.size(), c->w, c->h, true, pic)) return 0;
    c->converted_seq = c->newest_seq;
  }
  return c->converted_seq;
}

void cam_param(void* ctx, int param, int value) {
  auto* c = static_cast<Webcam*>(ctx);
  if (param != EYETOY_PARAM_BRIGHTNESS || c->fd < 0) return;
  v4l2_queryctrl q;
  std::memset(&q, 0, sizeof q);
  q.id = V4L2_CID_BRIGHTNESS;
  if (xioctl(c->fd, VIDIOC_QUERYCTRL, &q) != 0 || (q.flags & V4L2_CTRL_FLAG_DISABLED) || q.maximum <= q.minimum) return;
  value = value < 0 ? 0 : value > 255 ? 255 : value;
  v4l2_control ctl = {V4L2_CID_BRIGHTNESS, q.minimum + static_cast<s32>((static_cast<s64>(q.maximum - q.minimum) * value) / 255)};
  xioctl(c->fd, VIDIOC_S_CTRL, &ctl);
}

void cam_release(void* ctx) {
  cam_close(ctx);
  delete static_cast<Webcam*>(ctx);
}

} // namespace

const HostCamSource* host_cam_webcam_source(const std::string& device) {
  auto* c = new Webcam;
  c->path = device.empty() ? "/dev/video0" : device;
  c->source = {cam_plugged, cam_open, cam_close, cam_frame, cam_param, cam_release, c};
  return &c->source;
}

bool host_cam_webcam_probe(const std::string& device, std::string* error) {
  std::string why;
  int fd = open_capture(device.empty() ? "/dev/video0" : device, &why);
  if (fd < 0) {
    if (error) *error = why;
    return false;
  }
  v4l2_close(fd);
  return true;
}
