// specdump: runs a song audio file through the spectrum analysis as the
// game's decode step does (the cursor 7,296 bytes behind the stream, 19
// blocks of each channel a frame, 400 bytes on a frame) and prints the
// strongest bins of each channel per frame. With --png it also draws a
// spectrum display of each frame through the GS stand-in and writes it.
#include "tools/specdump/spec_draw.h" // the display frames

#include "core/sd_song_format.h"     // header words, channel offsets
#include "data/savedata.h"           // SaveData.Option.BgBright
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

const char k_usage[] =
    "usage: specdump [options] SONGFILE\n"
    "Runs a song audio file through the spectrum analysis frame by frame and\n"
    "prints the strongest bins of each channel (bin k is k/512 of the rate).\n"
    "  --frames N   stop after N frames (default: to the end of the audio)\n"
    "  --start N    first frame printed and drawn (default 0)\n"
    "  --top N      bins printed per channel, 1..16 (default 4)\n"
    "  --png DIR    also draw each frame's display as DIR/NNNNNN.png\n"
    "  --kind K     effect kind 0..7 of the display (default 0)\n"
    "  --style S    display style 0..4: 0 wire, 1 vertical meter, 2 flower,\n"
    "               3 horizontal meter, 4 horizontal wire (default 1)\n"
    "  --help       this text\n"
    "  --version    the program's version\n";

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

bool number(const char* s, long lo, long hi, long* out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (!*s || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// 0 to go on, else the exit status + 1.
int parse(int argc, char** argv, Options* o) {
  struct Num {
    const char* name;
    long* to;
    long lo, hi;
  } nums[] = {{"--frames", &o->frames, 0, 10000000}, {"--start", &o->start, 0, 10000000},
              {"--top", &o->top, 1, 16}, {"--kind", &o->kind, 0, 7}, {"--style", &o->style, 0, 4}};
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i], value;
    bool has_value = false;
    if (a == "--help") return std::fputs(k_usage, stdout), 1;
    if (a == "--version") return std::puts("specdump 1.0"), 1;
    size_t eq = a.find('=');
    if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1), a = a.substr(0, eq), has_value = true;
    }
    bool known = a == "--png";
    for (const Num& n : nums) known |= a == n.name;
    if (a.rfind("-", 0) == 0 && a != "-" && !known) {
      std::fprintf(stderr, "specdump: unknown option %s (see --help)\n", a.c_str());
      return 3;
    }
    if (!known) {
      if (!o->file.empty()) return std::fprintf(stderr, "specdump: one song file only (see --help)\n"), 3;
      o->file = a;
      continue;
    }
    if (!has_value) {
      if (i + 1 >= argc) return std::fprintf(stderr, "specdump: %s needs a value\n", a.c_str()), 3;
      value = argv[++i];
    }
    if (a == "--png") {
      o->png = value;
      continue;
    }
    for (const Num& n : nums)
      if (a == n.name && !number(value.c_str(), n.lo, n.hi, n.to)) {
        std::fprintf(stderr, "specdump: %s takes a number from %ld to %ld, not '%s'\n", n.name, n.lo, n.hi,
                     value.c_str());
        return 3;
      }
  }
  if (o->file.empty()) return std::fprintf(stderr, "specdump: no song file given (see --help)\n"), 3;
  return 0;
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
  if (int p = parse(argc, argv, &r.opt)) return p - 1;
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
