// mkcamscene: draws the synthetic camera's room, body, forearms and hands
// as PNG files, each layer on its own (transparent where it has nothing),
// and the whole picture as the camera delivers it at a few moments of the
// built-in dance, with the camera's softness and grain.
//
//   mkcamscene DIR
//
// The layers come from the same drawing the synthetic camera uses.
#include "host/cli.h" // the command line

#include "platform/eyetoy/eyetoy.h" // host_cam_scene_layer, host_cam_scene_draw
#include "tools/pic/pic.h"          // Pic, pic_png_write

#include <algorithm> // clamp
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h> // mkdir

namespace {

bool write(const std::string& path, const Pic& p) {
  std::string err;
  if (pic_png_write(path, p, &err)) return true;
  std::fprintf(stderr, "mkcamscene: %s\n", err.c_str());
  return false;
}

Pic layer(int n, const HostCamPose& pose) {
  std::vector<u8> rgba(EYETOY_W * EYETOY_H * 4);
  host_cam_scene_layer(n, pose, rgba.data());
  Pic p = pic_new(EYETOY_W, EYETOY_H);
  for (int i = 0; i < EYETOY_W * EYETOY_H; i++)
    p.px[i] = pic_rgba(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]);
  return p;
}

// The camera's Y, Cb and Cr planes as the picture a player sees.
Pic camera_picture(const HostCamPicture& c) {
  Pic p = pic_new(EYETOY_W, EYETOY_H);
  for (int y = 0; y < EYETOY_H; y++)
    for (int x = 0; x < EYETOY_W; x++) {
      float Y = c.y[y * EYETOY_W + x], cb = c.cb[(y / 2) * EYETOY_CW + x / 2] - 128.0f,
            cr = c.cr[(y / 2) * EYETOY_CW + x / 2] - 128.0f;
      auto b8 = [](float v) { return static_cast<u32>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
      p.px[y * EYETOY_W + x] = pic_rgba(b8(Y + 1.402f * cr), b8(Y - 0.344136f * cb - 0.714136f * cr), b8(Y + 1.772f * cb));
    }
  return p;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the synthetic camera's room, body, forearms and hands as PNG files, and the whole "
               "picture at moments of the built-in dance.",
               "mkcamscene"};
  cli_setup(app);
  std::string dir;
  app.add_option("DIR", dir, "the folder to write into")->required();
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  mkdir(dir.c_str(), 0777);
  HostCamPose pose;
  host_cam_script_pose(nullptr, 100, &pose); // both hands raised
  static const char* const k_names[CAM_LAYERS] = {"room", "body", "forearms", "hands"};
  for (int n = 0; n < CAM_LAYERS; n++)
    if (!write(dir + "/" + k_names[n] + ".png", layer(n, pose))) return 1;
  auto pic = std::make_unique<HostCamPicture>();
  for (int field : {0, 45, 100, 160}) {
    host_cam_script_pose(nullptr, static_cast<u64>(field), &pose);
    host_cam_scene_draw(pose, 1, static_cast<u64>(field), pic.get());
    if (!write(dir + "/player_" + std::to_string(field) + ".png", camera_picture(*pic))) return 1;
  }
  return 0;
}
