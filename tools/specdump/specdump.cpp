// specdump: runs a song audio file through the spectrum analysis as the
// game's decode step does (the cursor 7,296 bytes behind the stream, 19
// blocks of each channel a frame, 400 bytes on a frame) and prints the
// strongest bins of each channel per frame. With --png it also draws a
// spectrum display of each frame through the GS stand-in and writes it.
#include "tools/specdump/spec_draw.h" // the display frames

#include "core/sd_song_format.h"     // header words, channel offsets
#include "data/savedata.h"           // SaveData.Option.BgBright
#include "host/cli.h"                // the command line
#include "host/png.h"                // host_png_write
#include "platform/ee/ee.h"          // host_ee_reset
#include "platform/gs/gs.h"          // GS_PICTURE_W, GS_PICTURE_H
#include "platform/kernel/host_kernel.h" // host_kernel_run
#include "src/AM/q840/play/game_w.h" // the effect fields
#include "src/fft/fft_disp.h"        // BkEffectColSet
#include "src/sound/fft/sd_fft.h"    // the analysis
#include "tools/pic/pic.h"           // pic_file_read

#include <algorithm> // sort
#include <cstdio>
#include <cstdlib> // strtol, srand
#include <cstring> // strcmp, strncmp
#include <string>
#include <vector>

namespace {


struct Options {
  long frames = -1, start = 0, top = 4, kind = 0, style = 1;
  std::string png, file;
};

struct Song {
  std::vector<u8> bytes;
  u32 size; // audio bytes, both channels
};
Song g_song;

// A block of the song at channel byte p, or null outside the audio.
const u8* block_at(s64 p, int c, void*) {
  if (p < 0 || p >= g_song.size / 2) return nullptr;
  return g_song.bytes.data() + sd_song_offset(static_cast<u32>(p), c);
}

// 0 to go on, else the exit status + 1.
// Reads the command line; -1 when the run goes on, else the exit status.
int parse(int argc, char** argv, Options* o) {
  CLI::App app{"Runs a song audio file through the spectrum analysis frame by frame and prints the strongest "
               "bins of each channel (bin k is k/512 of the rate).",
               "specdump"};
  cli_setup(app);
  cli_number(app, "--frames", o->frames, "stop after N frames (default: to the end of the audio)", 0, 10000000);
  cli_number(app, "--start", o->start, "first frame printed and drawn (default 0)", 0, 10000000);
  cli_number(app, "--top", o->top, "bins printed per channel (default 4)", 1, 16);
  app.add_option("--png", o->png, "also draw each frame's display as DIR/NNNNNN.png")->type_name("DIR");
  cli_number(app, "--kind", o->kind, "effect kind of the display (default 0)", 0, 7);
  cli_number(app, "--style", o->style,
             "display style: 0 wire, 1 vertical meter, 2 flower, 3 horizontal meter, 4 horizontal wire (default 1)",
             0, 4);
  app.add_option("SONGFILE", o->file, "the song audio file")->required();
  return cli_parse(app, argc, argv);
}

void print_top(const char* name, const f32* m, int top) {
  std::vector<int> bins(SD_FFT_BINS);
  for (int k = 0; k < SD_FFT_BINS; k++) bins[k] = k;
  std::partial_sort(bins.begin(), bins.begin() + top, bins.end(), [&](int a, int b) { return m[a] > m[b]; });
  std::printf("  %s", name);
  for (int i = 0; i < top; i++) std::printf(" %3d:%-8.0f", bins[i], static_cast<double>(m[bins[i]]));
}

struct Run {
  Options opt;
  int status = 0;
};

void run_frames(void* arg) {
  Run* r = static_cast<Run*>(arg);
  const Options& o = r->opt;
  bool draw = !o.png.empty();
  if (draw) {
    spec_draw_boot();
    std::srand(1);
    g_game_w.bk_ef_kind = static_cast<s8>(o.kind);
    g_game_w.bk_ef_type = static_cast<s8>(o.style);
    BkEffectColSet();
    g_game_w.bk_ef_reset = 1;
    SaveData.Option.BgBright = 15;
  } else {
    host_ee_reset();
    SdFFTInit(0x00100000);
  }
  s64 cursor = -SD_FFT_LEAD_BYTES;
  long frames = o.frames >= 0 ? o.frames : 0x7FFFFFFF;
  for (long f = 0; f < frames && cursor < g_song.size / 2; f++, cursor += SD_FFT_STEP_BYTES) {
    SdFFTDecodeBlocks(cursor, block_at, nullptr);
    SdFFTCore();
    if (f < o.start) {
      SdSetFFTSet(0);
      continue;
    }
    std::printf("%6ld %8.3fs", f, static_cast<double>(f) * 1001.0 / 60000.0);
    print_top("L", SdGetFFTWorkL(), static_cast<int>(o.top));
    print_top("R", SdGetFFTWorkR(), static_cast<int>(o.top));
    std::printf("\n");
    if (!draw) continue;
    spec_draw_frame();
    std::vector<u8> rgba = spec_draw_picture();
    char name[32];
    std::snprintf(name, sizeof name, "/%06ld.png", f);
    std::string error;
    if (!host_png_write((o.png + name).c_str(), rgba.data(), GS_PICTURE_W, GS_PICTURE_H, &error)) {
      std::fprintf(stderr, "specdump: %s\n", error.c_str());
      r->status = 1;
      break;
    }
  }
  host_kernel_request_exit(r->status);
}

} // namespace

int main(int argc, char** argv) {
  Run r;
  if (int status = parse(argc, argv, &r.opt); status >= 0) return status;
  if (!pic_file_read(r.opt.file, &g_song.bytes)) {
    std::fprintf(stderr, "specdump: cannot read %s\n", r.opt.file.c_str());
    return 1;
  }
  if (g_song.bytes.size() < SD_SONG_HEADER_SIZE) {
    std::fprintf(stderr, "specdump: %s is too short for a song file\n", r.opt.file.c_str());
    return 1;
  }
  // The audio size from the header, held to what the file holds.
  u32 size = sd_song_word(g_song.bytes.data(), SD_SONG_WORD_SIZE);
  u32 have = static_cast<u32>(g_song.bytes.size() - SD_SONG_HEADER_SIZE);
  g_song.size = std::min(size, have) / SD_SONG_BLOCK * SD_SONG_BLOCK;
  HostKernelConfig config;
  config.clock = HOST_CLOCK_VIRTUAL;
  return host_kernel_run(config, run_frames, &r);
}
