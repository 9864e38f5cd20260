// The camera library as the system calls it: open and close the library,
// the port's state, open the camera, set a parameter, start and stop the
// capture, the buffer sizes, and the newest frame. For the host and tests:
// the sources that feed the port (a webcam, a recorded clip, a synthetic
// player, or nothing), the frame layout and the picture converters.
//
// A port is 0 none (nothing plugged in), 1 present, 2 opened, 3 capturing.
// While capturing, eyetoy_get_frame never blocks: every call gives the
// newest frame, the same one again when nothing newer came. A frame is our
// own layout (EYETOY_FRAME_*): a 24-byte header with the sizes, a sequence
// number and the CRC-32 of the planes, then the Y, Cb and Cr planes.
// Needs the kernel's field clock; leaves the decoding to the image library.
#pragma once

#include "platform/types.h"

#include <cstddef> // size_t
#include <string>  // script names, device paths, messages
#include <vector>  // script parse errors

constexpr int EYETOY_W = 320;
constexpr int EYETOY_H = 240;
constexpr int EYETOY_CW = EYETOY_W / 2; // chroma planes are half size both ways
constexpr int EYETOY_CH = EYETOY_H / 2;

// Port states.
enum {
  EYETOY_PORT_NONE = 0,
  EYETOY_PORT_PRESENT = 1,
  EYETOY_PORT_OPENED = 2,
  EYETOY_PORT_CAPTURING = 3,
};

// Camera parameters.
enum {
  EYETOY_PARAM_BRIGHTNESS = 4, // 0..255, 128 neutral
  EYETOY_PARAM_EXPOSURE = 9,   // 0 automatic exposure
};

// The frame layout, little-endian: magic, u16 width, u16 height, u32
// sequence, u32 plane bytes, u32 CRC-32 of the planes, u32 zero; then the
// Y plane (width x height) and the Cb and Cr planes (half size each way).
constexpr u32 EYETOY_FRAME_MAGIC = 0x31465945; // "EYF1"
constexpr u32 EYETOY_FRAME_HEAD = 24;
constexpr u32 EYETOY_FRAME_PLANES = EYETOY_W * EYETOY_H + 2 * EYETOY_CW * EYETOY_CH;
constexpr u32 EYETOY_FRAME_BYTES = EYETOY_FRAME_HEAD + EYETOY_FRAME_PLANES;
// The capture buffer the library wants handed to eyetoy_open.
constexpr u32 EYETOY_CAPTURE_BYTES = 2 * EYETOY_FRAME_BYTES;

// eyetoy_port.cpp: the library. Init and end give 0 when done.
int eyetoy_init();
int eyetoy_end();
int eyetoy_get_state(int port);
// size 0 = 320 x 240; the buffer must hold eyetoy_capture_size() bytes.
// 1 when the camera opened, 0 when refused.
int eyetoy_open(int port, int size, int fps, void* buf, u32 buf_bytes);
int eyetoy_close(int port);
int eyetoy_set_param(int port, int param, int value);
int eyetoy_start(int port);
int eyetoy_stop(int port);
u32 eyetoy_capture_size();
u32 eyetoy_frame_size();
// Copies the newest frame into dst (cap bytes): its size, 0 when there is
// none (not capturing, nothing delivered yet), -1 when cap is too small.
int eyetoy_get_frame(int port, u8* dst, u32 cap);

// eyetoy_frame.cpp: frames and pictures.
struct HostCamPicture {
  u8 y[EYETOY_W * EYETOY_H];
  u8 cb[EYETOY_CW * EYETOY_CH];
  u8 cr[EYETOY_CW * EYETOY_CH];
};
u32 eyetoy_crc32(const u8* data, size_t n);
// Writes the picture as a frame (EYETOY_FRAME_BYTES) into dst; the size, or
// 0 when cap is too small.
u32 eyetoy_frame_pack(const HostCamPicture& pic, u32 sequence, u8* dst, u32 cap);
// Planar 4:2:0 source pictures of any even size: centre-cropped to 4:3,
// scaled to 320 x 240 and, when asked, mirrored. False (out untouched) when
// the size is odd, empty or above 8192, or src_bytes is short.
bool host_cam_convert_i420(const u8* src, size_t src_bytes, int w, int h, bool mirror, HostCamPicture* out);
// Scales the luminance of the picture by gain / 128 (clamped to 0..255).
void host_cam_apply_gain(HostCamPicture* pic, int gain);

// Host: a source. poll tells whether the camera is plugged in at `field`;
// frame fills the picture as the camera sees it at `field` and returns its
// sequence number (0: none yet; the same number again: nothing newer).
// *damaged asks for a frame that fails its check.
struct HostCamSource {
  bool (*plugged)(void* ctx, u64 field);
  bool (*open)(void* ctx);  // the game opened the camera (may fail: not plugged)
  void (*close)(void* ctx); // the game closed it
  u32 (*frame)(void* ctx, u64 field, HostCamPicture* pic, bool* damaged);
  void (*set_param)(void* ctx, int param, int value);
  void (*release)(void* ctx); // frees the source (null: nothing to free)
  void* ctx;
};
// Host: frees a source made by one of the host_cam_*_source functions.
void host_cam_source_free(const HostCamSource* source);

// Host: the port's source (nullptr = nothing plugged in); it must outlive
// its use. The field clock defaults to the kernel's vertical-blank count.
void host_eyetoy_set_source(const HostCamSource* source);
void host_eyetoy_set_clock(u64 (*clock)());
// Host: every delivered frame also goes to a clip file ("" stops).
bool host_eyetoy_record(const std::string& path, std::string* error);
// Host: frames delivered since the source was set (a test's counter).
u64 host_eyetoy_frames_delivered();

// eyetoy_none.cpp: a source with no camera plugged in.
const HostCamSource* host_cam_none_source();

// eyetoy_script.cpp: camera scripts, in the pad scripts' form
//   FIELD COMMAND [ARGUMENTS]     # comment
//   hand left|right X Y [N]   the hand glides to (X, Y) over N fields
//                             (screen units: x -320..320, y -240..240)
//   wave                      both hands wave until the next hand command
//   rest                      both hands go down to the waist
//   light L                   room light, 0..200 percent (100 normal)
//   unplug / plug             the camera is pulled out / plugged in
//   damage                    the next frame fails its check
struct HostCamScript;
HostCamScript* host_cam_script_parse(const std::string& text, const std::string& name,
                                     std::vector<std::string>* errors);
HostCamScript* host_cam_script_load(const std::string& path, std::vector<std::string>* errors);
void host_cam_script_free(HostCamScript* script);
u64 host_cam_script_last_field(const HostCamScript* script);

// What a script says at a field, for the synthetic player.
struct HostCamPose {
  float hand_x[2], hand_y[2]; // 0 left, 1 right
  int light;                  // percent
  bool plugged;
  u32 damages; // damage commands at or before the field
};
// The pose at `field`; without a script the built-in dance (which loops).
void host_cam_script_pose(const HostCamScript* script, u64 field, HostCamPose* pose);

// eyetoy_scene.cpp: the synthetic room and player, drawn as RGBA layers
// (320 x 240 each): 0 the room, 1 the body, 2 the forearms, 3 the hands.
enum { CAM_LAYER_ROOM, CAM_LAYER_BODY, CAM_LAYER_ARMS, CAM_LAYER_HANDS, CAM_LAYERS };
void host_cam_scene_layer(int layer, const HostCamPose& pose, u8* rgba);
// The whole picture at the pose, with grain from seed and field.
void host_cam_scene_draw(const HostCamPose& pose, u32 seed, u64 field, HostCamPicture* pic);

// eyetoy_synth.cpp: the synthetic player (script may be null: the dance).
const HostCamSource* host_cam_synth_source(const HostCamScript* script, u32 seed);

// eyetoy_clip.cpp: YUV4MPEG2 4:2:0 clips, played by delivered frames at
// their rate and looped. Null with a message when the file is refused.
const HostCamSource* host_cam_clip_open(const std::string& path, std::string* error);
// Reads a clip from memory (the fuzz entry): frames found, -1 refused.
int host_cam_clip_parse(const u8* data, size_t size, std::string* error);

// eyetoy_webcam.cpp: a V4L2 device through libv4l2 ("" = /dev/video0).
// The device is opened only while the game has the camera open; a device
// that is missing or not a capture device is no camera (one line says so).
const HostCamSource* host_cam_webcam_source(const std::string& device);
// Whether a device can be opened for capture now (one line on failure).
bool host_cam_webcam_probe(const std::string& device, std::string* error);
