// dollview: draws up to three dancers through the game's dancer frame (the
// motion, the camera, the model drawing, the floor and the depth clear) on
// the GS stand-in and writes PNG frames.
//
//   dollview FILES DIR --chara 5,12 [--set N] [--from C] [--frames N]
//            [--step S] [--every K] [--camera T] [--style toon|plain|wire]
//            [--bright B] [--floor 0|1] [--free]
//
// FILES is the folder of the built dancer files (charaNN.bin, motionN.bin).
// Frame i shows the play counter C + i x S; every K-th frame is written as
// DIR/NNNNNN.png. --camera -1 lets the camera cut on bars as in play; 0-9
// holds one shot. --free puts the free camera (moved by controller port 0)
// in place of the shots.
#include "host/cli.h"
#include "host/png.h" // host_png_write
#include "platform/ee/ee.h"
#include "platform/gs/gs.h"
#include "platform/kernel/host_kernel.h" // host_kernel_run
#include "render/gs_pkt.h"                // gs_pkt_reset
#include "src/AM/q840/doll/doll_draw.h"
#include "src/AM/q840/doll/doll_mem.h" // DANCER_DATA_ADDR
#include "src/gs/gs3d.h"               // gsInit3d
#include "tools/mkdoll/mkdoll.h"       // doll_chara_items
#include "tools/pic/pic.h"
#include "tools/specdump/spec_draw.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Dancer {
  int chara;
  std::vector<u8> pic, model, mset;
  int set;
};

struct Run {
  std::string files, dir, charas;
  long set = -1, from = -2048, frames = 120, step = 34, every = 30, camera = -1, bright = 80, floor = 1;
  int style = 1; // 0 plain, 1 toon, 2 wire-frame
  bool free_camera = false;
  std::vector<Dancer> dancers;
  int status = 0;
};

int fail(const std::string& what) {
  std::fprintf(stderr, "dollview: %s\n", what.c_str());
  return 1;
}

bool read_dancer(Run& r, int chara, Dancer* d) {
  char name[32];
  std::snprintf(name, sizeof name, "/chara%02d.bin", chara);
  std::vector<u8> pack;
  std::vector<std::vector<u8>> items;
  std::string err;
  if (!pic_file_read(r.files + name, &pack) || !doll_chara_items(pack, &items, &err)) {
    fail(r.files + name + ": " + (err.empty() ? "cannot read" : err));
    return false;
  }
  d->chara = chara;
  d->pic = items[0];
  d->model = items[1];
  d->set = r.set >= 0 ? static_cast<int>(r.set) : get_dancer_default_mot(chara);
  std::string set_name = r.files + "/motion" + std::to_string(d->set) + ".bin";
  if (!pic_file_read(set_name, &d->mset)) {
    fail(set_name + ": cannot read");
    return false;
  }
  return true;
}

void run_frames(void* arg) {
  Run& r = *static_cast<Run*>(arg);
  spec_draw_boot();
  gsInit3d();
  ps2dancerInit(DANCER_DATA_ADDR, 0);
  DANCER_CTRL_W_& c = *doll_ctrl();
  for (size_t p = 0; p < r.dancers.size(); p++) {
    const Dancer& d = r.dancers[p];
    if (!doll_slot_give(static_cast<int>(p), d.chara, d.pic.data(), static_cast<u32>(d.pic.size()), d.model.data(),
                        static_cast<u32>(d.model.size()), d.set, d.mset.data(), static_cast<u32>(d.mset.size()))) {
      host_kernel_request_exit(1);
      return;
    }
  }
  c.base_bri = static_cast<s32>(r.bright);
  c.floor = static_cast<s8>(r.floor);
  c.toon = r.style == 1 ? 1 : 0;
  c.effect = r.style == 2 ? 1 : 0;
  ps2dancerCameraInit(0, -16, 1);
  camera_w& cam = *GetDancerCameraW();
  cam.debug = r.free_camera ? 1 : 0;
  for (long i = 0; i < r.frames && r.status == 0; i++) {
    if (r.camera >= 0) {
      if (cam.type != r.camera) cam.step = 0;
      cam.type = static_cast<s16>(r.camera);
      cam.measure = -30000; // no cut
    }
    auto body = [&] {
      ps2dancerSetAllPlayCounter(static_cast<s32>(r.from + i * r.step));
      ps2dancerDispStep();
    };
    if (i % r.every != 0) {
      gs_pkt_reset();
      body();
      gs_pkt_reset();
      continue;
    }
    spec_draw_frame_with(body);
    std::vector<u8> rgba = spec_draw_picture();
    char name[32];
    std::snprintf(name, sizeof name, "/%06ld.png", i);
    std::string err;
    if (!host_png_write((r.dir + name).c_str(), rgba.data(), GS_PICTURE_W, GS_PICTURE_H, &err)) {
      std::fprintf(stderr, "dollview: %s\n", err.c_str());
      r.status = 74;
    }
  }
  host_kernel_request_exit(r.status);
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws dancers through the game's dancer frame and writes PNG frames.", "dollview"};
  cli_setup(app);
  Run r;
  app.add_option("FILES", r.files, "the folder of the built dancer files")->required();
  app.add_option("DIR", r.dir, "the folder to write into")->required();
  app.add_option("--chara", r.charas, "one to three characters (0-25), comma separated")->type_name("LIST")->required();
  cli_number(app, "--set", r.set, "the motion set (0-7; each character's own by default)", 0, 7);
  cli_number(app, "--from", r.from, "the play counter of the first frame", -1 << 20, 1 << 24);
  cli_number(app, "--frames", r.frames, "frames to run", 1, 100000);
  cli_number(app, "--step", r.step, "counter units a frame", 0, 4096);
  cli_number(app, "--every", r.every, "write every N-th frame", 1, 100000);
  cli_number(app, "--camera", r.camera, "the shot (0-9), or -1 to cut on bars as in play", -1, 9);
  cli_choice<int>(app, "--style", r.style, "the drawing style", {{"plain", 0}, {"toon", 1}, {"wire", 2}});
  cli_number(app, "--bright", r.bright, "the scene brightness (10-100)", 10, 100);
  cli_number(app, "--floor", r.floor, "the floor patches (0 or 1)", 0, 1);
  app.add_flag("--free", r.free_camera, "the free camera (controller port 0) in place of the shots");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  std::stringstream list(r.charas);
  std::string word;
  while (std::getline(list, word, ',')) {
    long long v = 0;
    if (!cli_whole(word, 0, DOLL_CHARAS - 1, &v) || r.dancers.size() == DOLL_SLOTS)
      return cli_refuse(app, "--chara is one to three characters 0-25, not \"" + r.charas + "\"");
    Dancer d;
    if (!read_dancer(r, static_cast<int>(v), &d)) return 1;
    r.dancers.push_back(std::move(d));
  }
  if (r.dancers.empty()) return cli_refuse(app, "--chara names no character");
  HostKernelConfig config;
  config.clock = HOST_CLOCK_VIRTUAL;
  return host_kernel_run(config, run_frames, &r);
}
