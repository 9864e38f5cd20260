// Fuzz entries of the camera's outside input: a frame as the decoder finds
// it in the frame buffer, a clip file, and a camera script. The decoder
// must refuse anything but a whole frame with its CRC and leave the
// pictures untouched when it does; the clip reader must never take a clip
// whose frames do not fit the file; a script's pose must stay inside the
// picture.
#include "tests/support/fuzz.h"

#include "platform/ee/ee.h"
#include "platform/eyetoy/eyetoy.h"
#include "platform/image/image.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr u32 LUM = 0x100000, CB = 0x140000, CR = 0x160000;

bool decode(const u8* data, size_t size) {
  sceImage lum{320, 240, 320 * 240, 0, LUM, IMAGE_TYPE_16};
  sceImage cb{160, 120, 160 * 120, 0, CB, IMAGE_TYPE_16};
  sceImage cr{160, 120, 160 * 120, 0, CR, IMAGE_TYPE_16};
  std::memset(ee_ptr(LUM, 320 * 240 * 2), 0xAB, 320 * 240 * 2);
  // The frame buffer holds exactly the bytes given.
  std::vector<u8> buf(data, data + size);
  std::vector<u8> work(IMAGE_DECODE_WORK);
  int r = image_decode_frame(buf.data(), static_cast<u32>(buf.size()), &lum, &cb, &cr, work.data(), IMAGE_DECODE_WORK);
  if (r != 0 && image_pixels16(lum)[0] != 0xABAB) fuzz_broken("cam_frame", "a refused frame wrote a picture");
  return r == 0;
}

bool clip(const u8* data, size_t size) {
  std::string error;
  int n = host_cam_clip_parse(data, size, &error);
  if (n < 0 && error.empty()) fuzz_broken("cam_clip", "refused without a message");
  return n > 0;
}

bool script(const u8* data, size_t size) {
  std::vector<std::string> errors;
  HostCamScript* s = host_cam_script_parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.cam", &errors);
  u64 last = host_cam_script_last_field(s);
  for (u64 f : {u64{0}, last / 2, last, last + 1}) {
    HostCamPose p;
    host_cam_script_pose(s, f, &p);
    for (int h = 0; h < 2; h++)
      if (!(p.hand_x[h] >= -320 && p.hand_x[h] <= 320 && p.hand_y[h] >= -240 && p.hand_y[h] <= 240))
        fuzz_broken("cam_script", "a hand outside the picture");
    if (p.light < 0 || p.light > 200) fuzz_broken("cam_script", "light outside 0..200");
  }
  host_cam_script_free(s);
  return errors.empty();
}

FuzzBytes text(const std::string& s) { return FuzzBytes(s.begin(), s.end()); }

FuzzBytes good_frame() {
  auto pic = std::make_unique<HostCamPicture>();
  HostCamPose pose;
  host_cam_script_pose(nullptr, 30, &pose);
  host_cam_scene_draw(pose, 3, 30, pic.get());
  FuzzBytes b(EYETOY_FRAME_BYTES);
  eyetoy_frame_pack(*pic, 1, b.data(), EYETOY_FRAME_BYTES);
  return b;
}

std::vector<FuzzCase> frames() {
  FuzzBytes good = good_frame();
  FuzzBytes bad = good;
  bad[EYETOY_FRAME_HEAD + 9] ^= 1;
  FuzzBytes cut(good.begin(), good.end() - 1);
  FuzzBytes head(good.begin(), good.begin() + EYETOY_FRAME_HEAD);
  return {{"a frame", good, FUZZ_READ},
          {"a damaged plane", bad, FUZZ_REFUSED},
          {"cut short", cut, FUZZ_REFUSED},
          {"a header alone", head, FUZZ_REFUSED}};
}

std::vector<FuzzCase> clips() {
  std::string one = "YUV4MPEG2 W4 H2 F30:1 Ip C420jpeg\nFRAME\n" + std::string(12, 'a');
  return {{"one frame", text(one), FUZZ_READ},
          {"two frames", text(one + "FRAME Ixyz\n" + std::string(12, 'b')), FUZZ_READ},
          {"cut short", text(one.substr(0, one.size() - 1)), FUZZ_REFUSED},
          {"a huge size", text("YUV4MPEG2 W999999999 H2\nFRAME\n"), FUZZ_REFUSED},
          {"no header end", text("YUV4MPEG2 W4 H2"), FUZZ_REFUSED}};
}

std::vector<FuzzCase> scripts() {
  return {{"every command",
           text("0 hand left -320 -240\n5 hand right 320 240 1000000\n10 wave\n20 rest\n30 light 200\n40 unplug\n"
                "50 plug\n60 damage\n1000000000 light 0\n"),
           FUZZ_READ},
          {"bad lines", text("x\n5 hand left 321 0\n5 light -1\n5 wave 3\n99999999999 rest\n"), FUZZ_REFUSED},
          // Once rounded a glide from the rest pose to the corner past the picture's edge.
          {"a glide to the corner after a rest", text("10 wave\n20 rest\n50 hand left -320 -240\n"), FUZZ_READ}};
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() {
  return {{"cam_frame", decode, frames, EYETOY_FRAME_BYTES + 64, 300},
          {"cam_clip", clip, clips, 8192, 3000},
          {"cam_script", script, scripts, 4096, 3000}};
}
