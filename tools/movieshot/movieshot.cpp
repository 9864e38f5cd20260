// movieshot: draws movie clips as the game does, through the movie decoder,
// the IPU, DMA and the GS stand-ins, and writes the screen as PNG files.
//
//   movieshot clip CLIP DIR [--frame N]   the clip's frame in all eight tile
//                                         layouts: DIR/layout_K.png
//   movieshot movie CLIP DIR [--every N]  every N-th frame full screen, as
//                                         the demos and the ending show them:
//                                         DIR/NNNNNN.png
#include "host/cli.h"
#include "host/png.h" // host_png_write
#include "platform/ee/ee.h"
#include "platform/gs/gs.h"
#include "platform/ipu/ipu.h"
#include "platform/kernel/host_kernel.h" // host_kernel_run
#include "src/AM/q840/disp/clip_player.h"
#include "src/AM/q840/disp/ipu_dec.h"
#include "src/AM/q840/disp/movie_play.h"
#include "src/AM/q840/play/game_w.h"
#include "data/minfo.h"    // music_info
#include "data/savedata.h"
#include "src/fft/fft_disp.h"
#include "tools/pic/pic.h"
#include "tools/specdump/spec_draw.h"

#include <cstdio>
#include <cstring>

namespace {

// Loads one clip into the emulated EE memory, opens it with the movie decoder and saves chosen
// frames as pictures. main reads the file into a Run and hands it to run_frames through the host
// kernel, on a virtual clock. run_frames must boot the drawing, start the IPU, open the clip and
// build its DMA chain before the first frame. Each loop then decodes and draws inside one
// spec_draw_frame_with call, and shoot saves what that call left on the screen.
constexpr u32 k_clip = 0x01000000; // above the drawing's work areas
constexpr u32 k_room = 12u << 20;
// The work area starts where the largest accepted clip would end: 0x01000000 plus 12 MB is
// 0x01C00000. main refuses larger files, so the copy below cannot run into it.
constexpr u32 k_work = k_clip + k_room;

struct Run {
  std::string clip, dir;
  bool layouts = true;
  long frame = 0, every = 1;
  std::vector<u8> file;
  // Zero lets the loops go on and any other value ends them. A failed write stores 74, even over
  // an earlier 1 from the movie.
  int status = 0;
};

// Must follow a drawn frame. The loops ignore the result and go by r->status.
bool shoot(Run* r, const std::string& name) {
  std::vector<u8> rgba = spec_draw_picture();
  std::string err;
  if (host_png_write((r->dir + "/" + name).c_str(), rgba.data(), GS_PICTURE_W, GS_PICTURE_H, &err)) return true;
  std::fprintf(stderr, "movieshot: %s\n", err.c_str());
  r->status = 74;
  return false;
}

void run_frames(void* arg) {
  Run* r = static_cast<Run*>(arg);
  spec_draw_boot();
  sceIpuInit();
  std::memcpy(ee_ptr(k_clip, static_cast<u32>(r->file.size())), r->file.data(), r->file.size());
  // Rounds the size up to whole 16-byte units: 100 bytes become 112.
  u32 room = static_cast<u32>((r->file.size() + 15) / 16 * 16);
  ipu_set_config(room, 1001, 1, 640, 448);
  ipu_init_work(k_work);
  movie_init(k_clip);
  movie_set_work(k_clip);
  if (ipu_open(k_clip, 0, MOVIE_VRAM, room) != 0) {
    std::fprintf(stderr, "movieshot: %s is not a clip the decoder takes\n", r->clip.c_str());
    host_kernel_request_exit(1);
    return;
  }
  ipu_make_dma_chain(0);
  ipu_make_upload_packet(0);
  const ipu_ctx* x = ipu_get_ctx(0);
  SaveData.Option.BgBright = 15;
  // A fixed seed gives the same sequence of random numbers in every run.
  std::srand(1);
  BkEffectColSet();
  if (r->layouts) {
    // A large-clip song for a 320 × 240 clip, the spectrum song otherwise,
    // so every layout (and the spectrum over kinds 4-7) shows.
    static music_info song;
    song.verm_num = x->width == 320 ? 0x702E : 0x7012;
    // The global still holds this address after the block ends, so the song has to be static.
    g_game_w.mip = &song;
    for (int kind = 0; kind < 8 && r->status == 0; kind++) {
      g_game_w.bk_ef_kind = static_cast<s8>(kind);
      g_game_w.bk_ef_reset = 1;
      // All eight pictures show the same frame, so the position is set again before each one.
      ipu_set_frame(0, static_cast<int>(r->frame));
      spec_draw_frame_with([&] {
        movie_frame(0, static_cast<int>(r->frame), 1);
        clip_draw(128);
      });
      // The picture is still written after a movie error; the loop ends afterwards.
      if (movie_error()) r->status = 1;
      char name[32];
      std::snprintf(name, sizeof name, "layout_%d.png", kind);
      shoot(r, name);
    }
  } else {
    float tw = static_cast<float>(1u << x->lw), th = static_cast<float>(1u << x->lh);
    float w = static_cast<float>(x->width), h = static_cast<float>(x->height);
    // The command line keeps the step at 1 or more, so the loop advances. With 10 frames and a
    // step of 4 it writes 000000, 000004 and 000008.
    for (u32 f = 0; f < x->frames && r->status == 0; f += static_cast<u32>(r->every)) {
      spec_draw_frame_with([&] {
        movie_frame(0, static_cast<int>(f), 1);
        // The quad covers 640 by 448 around the centre whatever the clip's size. Texture
        // coordinates are fractions of the power-of-two texture, one texel in from the clip's
        // edges: a width of 640 in 1024 runs from 1/1024 to 639/1024.
        clip_quad(0, static_cast<int>(w), static_cast<int>(h), -320, -224, 320, 224, 1 / tw, 1 / th, (w - 1) / tw,
                  (h - 1) / th, 128);
      });
      char name[32];
      std::snprintf(name, sizeof name, "%06u.png", f);
      shoot(r, name);
    }
  }
  host_kernel_request_exit(r->status);
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws movie clips as the game does and writes the screen as PNG files.", "movieshot"};
  cli_setup(app);
  app.require_subcommand(1);
  Run r;
  CLI::App* clip = app.add_subcommand("clip", "one frame of a clip in each of the eight tile layouts");
  clip->add_option("CLIP", r.clip, "the clip file")->required();
  clip->add_option("DIR", r.dir, "the folder to write into")->required();
  cli_number(*clip, "--frame", r.frame, "the frame to show", 0, 999);
  CLI::App* movie = app.add_subcommand("movie", "the frames of a movie full screen");
  movie->add_option("CLIP", r.clip, "the clip file")->required();
  movie->add_option("DIR", r.dir, "the folder to write into")->required();
  cli_number(*movie, "--every", r.every, "write every N-th frame", 1, 1000);
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  // Exactly one subcommand is required, so if it is not clip it is movie.
  r.layouts = clip->parsed();
  if (!pic_file_read(r.clip, &r.file) || r.file.empty() || r.file.size() > k_room) {
    std::fprintf(stderr, "movieshot: cannot read %s as a clip of at most 12 MB\n", r.clip.c_str());
    return 1;
  }
  HostKernelConfig config;
  config.clock = HOST_CLOCK_VIRTUAL;
  return host_kernel_run(config, run_frames, &r);
}
