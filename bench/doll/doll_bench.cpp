// Speed of the 3D dancers' path on one core: the game side of one frame of
// three toon dancers with their floors (motion decode, pose, projection,
// lighting and the GS packets), the software GS drawing the packets of such
// a frame, and the GS's rate for small textured, depth-tested Gouraud
// triangles like the dancers'. The two frame figures together are the cost
// of the dancers in a frame.
//
// `doll_bench --digest=N` prints, in place of the figures, a digest of the
// packets of N frames in each style (toon with floors, the same with the
// shaded overlay on every dancer, plain, wire-frame),
// so that a speed change on the game side can show its packets unchanged.
#include "platform/ee/ee.h"
#include "platform/gs/gs.h"
#include "platform/kernel/host_kernel.h" // host_kernel_run
#include "render/gs_pkt.h"
#include "render/gs_regs.h" // gs_gif_regs
#include "src/AM/q840/doll/doll_draw.h"
#include "src/AM/q840/doll/doll_mem.h" // DANCER_DATA_ADDR
#include "src/gs/gs3d.h"
#include "tools/mkdoll/mkdoll.h" // doll_chara_items
#include "tools/pic/pic.h"       // pic_file_read
#include "tools/specdump/spec_draw.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib> // strtol
#include <cstring> // strncmp
#include <string>
#include <vector>

namespace {

const int k_charas[3] = {5, 12, 20};
s32 g_counter = 8192;

bool give(int pid, int chara) {
  char name[32];
  std::snprintf(name, sizeof name, "/chara%02d.bin", chara);
  std::vector<u8> pack, mset;
  std::vector<std::vector<u8>> items;
  std::string err;
  int set = get_dancer_default_mot(chara);
  if (!pic_file_read(std::string(DOLL_FILES) + name, &pack) || !doll_chara_items(pack, &items, &err) ||
      !pic_file_read(std::string(DOLL_FILES) + "/motion" + std::to_string(set) + ".bin", &mset))
    return false;
  return doll_slot_give(pid, chara, items[0].data(), static_cast<u32>(items[0].size()), items[1].data(),
                        static_cast<u32>(items[1].size()), set, mset.data(), static_cast<u32>(mset.size()));
}

bool setup() {
  spec_draw_boot();
  gsInit3d();
  ps2dancerInit(DANCER_DATA_ADDR, 0);
  for (int p = 0; p < 3; p++)
    if (!give(p, k_charas[p])) return false;
  DANCER_CTRL_W_& c = *doll_ctrl();
  c.toon = 1;
  c.floor = 1;
  c.base_bri = 80;
  ps2dancerCameraInit(0, -16, 1);
  return true;
}

// One frame of the dancers into a fresh channel 0; its quadwords.
u32 game_frame() {
  gs_pkt_reset();
  g_counter += 34;
  ps2dancerSetAllPlayCounter(g_counter);
  ps2dancerDispStep();
  const gs_pkt_chan* ch = gs_pkt_chan_get(0);
  return ch->offset + ch->pending;
}

void BM_DancersGameSide(benchmark::State& state) {
  u32 qwc = 0;
  for (auto _ : state) qwc = game_frame();
  state.counters["qwords"] = qwc;
}
BENCHMARK(BM_DancersGameSide)->Unit(benchmark::kMillisecond);

// The drawing environment of a frame as the game sets it, once: the GS
// then draws the replayed packets as it draws the game's.
void frame_setup() { spec_draw_frame_with([] {}); }

// The packets of one frame, eight frames into the song with the camera on
// a shot, made once before any benchmark runs, so that every run and every
// build draws the same frame (the game side's runs move the dancers on).
std::vector<u8> g_frame_packets;
u32 g_frame_qwc;

void frame_record() {
  for (int i = 0; i < 8; i++) game_frame();
  const gs_pkt_chan* ch = gs_pkt_chan_get(0);
  g_frame_qwc = ch->offset + ch->pending;
  const u8* p = ee_ptr(ch->base, g_frame_qwc * 16);
  g_frame_packets.assign(p, p + g_frame_qwc * 16);
}

void BM_DancersGsSide(benchmark::State& state) {
  const std::vector<u8>& packets = g_frame_packets;
  u32 qwc = g_frame_qwc;
  frame_setup();
  for (auto _ : state) gs_gif_write(packets.data(), qwc);
  state.counters["qwords"] = qwc;
}
BENCHMARK(BM_DancersGsSide)->Unit(benchmark::kMillisecond);

// Small triangles: legs of 6 pixels, textured from a 256 x 256 picture
// (32-bit, in local memory apart from the frame and depth buffer, filtered
// and clamped as the dancers' are), Gouraud-shaded, depth-tested, in one
// PACKED run, 40 x 28 of them over the screen.
void BM_SmallTexturedTriangles(benchmark::State& state) {
  frame_setup();
  std::vector<gs_qword> q;
  const int cols = 40, rows = 28, n = cols * rows;
  const u64 tex0 = gs_val(TEX0_TBP0, 9728) | gs_val(TEX0_TBW, 4) | gs_val(TEX0_PSM, GS_PSMCT32) | gs_val(TEX0_TW, 8) |
                   gs_val(TEX0_TH, 8) | gs_val(TEX0_TCC, 1);
  q.push_back({gs_gif_tag(3, 0, 0, 0, GIF_FLG_PACKED, 1), GIF_REG_AD});
  q.push_back({tex0, GS_TEX0_1});
  q.push_back({gs_val(TEX1_MMAG, 1), GS_TEX1_1});
  q.push_back({gs_val(CLAMP_WMS, GS_WM_CLAMP) | gs_val(CLAMP_WMT, GS_WM_CLAMP), GS_CLAMP_1});
  u32 prim = GS_PRIM_TRI | gs_val(PRIM_IIP, 1) | gs_val(PRIM_TME, 1) | gs_val(PRIM_FST, 1);
  q.push_back({gs_gif_tag(3 * n, 1, 1, prim, GIF_FLG_PACKED, 3), gs_gif_regs({GS_UV, GS_RGBAQ, GS_XYZ2})});
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < cols; c++) {
      s32 x = 1728 + 16 * c, y = 1824 + 16 * r;
      const s32 corner[3][2] = {{0, 0}, {6, 0}, {0, 6}};
      for (int k = 0; k < 3; k++) {
        q.push_back(gs_qword_ints(16 * (4 * c + 4 * corner[k][0]), 16 * (4 * r + 4 * corner[k][1]), 0, 0));
        q.push_back(gs_qword_ints(100 + 40 * k, 128, 160 - 40 * k, 127));
        q.push_back(gs_qword_ints(16 * (x + corner[k][0]), 16 * (y + corner[k][1]), 30000 + r, 0));
      }
    }
  for (auto _ : state) gs_gif_write(reinterpret_cast<const u8*>(q.data()), static_cast<u32>(q.size()));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SmallTexturedTriangles)->Unit(benchmark::kMicrosecond);

// FNV-1a over the frame's channel 0 data, N frames of each style after
// the recorded frame; the dancers' state runs on from the recording.
u64 packets_digest(int frames) {
  u64 h = 14695981039346656037ull;
  DANCER_CTRL_W_& c = *doll_ctrl();
  // toon, effect, and the dancer count the shading reads (below three,
  // every dancer gets the overlay)
  const s8 k_styles[4][3] = {{1, 0, 3}, {1, 0, 2}, {0, 0, 3}, {0, 1, 3}};
  for (const auto& st : k_styles) {
    c.toon = st[0];
    c.effect = st[1];
    c.chr_num = st[2];
    for (int f = 0; f < frames; f++) {
      u32 qwc = game_frame();
      const u8* p = ee_ptr(gs_pkt_chan_get(0)->base, qwc * 16);
      for (u32 i = 0; i < qwc * 16; i++) h = (h ^ p[i]) * 1099511628211ull;
      h = (h ^ qwc) * 1099511628211ull;
    }
  }
  return h;
}

struct Args {
  int argc;
  char** argv;
  int status;
  int digest_frames; // --digest=N: the digest in place of the figures
};

void bench_main(void* arg) {
  Args& a = *static_cast<Args*>(arg);
  if (!setup()) {
    std::fprintf(stderr, "doll_bench: the dancers' files in %s cannot be read\n", DOLL_FILES);
    host_kernel_request_exit(1);
    return;
  }
  frame_record();
  if (a.digest_frames > 0) {
    std::printf("packets of %d frames a style: %016llx\n", a.digest_frames,
                static_cast<unsigned long long>(packets_digest(a.digest_frames)));
    host_kernel_request_exit(0);
    return;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  host_kernel_request_exit(0);
}

const char* k_usage =
    "Usage: doll_bench [--digest=N] [benchmark options]\n"
    "Times the 3D dancers' path on one core: the game side of a frame of three\n"
    "toon dancers with floors, the GS drawing its packets, small textured triangles.\n"
    "  --digest N   print a digest of the packets of N frames (1 to 100000) of\n"
    "               each style in place of the figures\n"
    "  --help       this text\n"
    "  --version    the version\n"
    "The benchmark library's options (--benchmark_filter=RE,\n"
    "--benchmark_repetitions=N, ...) pass through.\n";

} // namespace

int main(int argc, char** argv) {
  Args a{argc, argv, 0, 0};
  // This program's own options are taken out before the benchmark library
  // reads the rest; whatever it does not know is refused.
  for (int i = 1; i < a.argc; i++) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(k_usage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("doll_bench (vorlante) %s\n", DOLL_BENCH_VERSION);
      return 0;
    }
    const char* v = nullptr;
    int used = 1;
    if (std::strncmp(argv[i], "--digest=", 9) == 0) v = argv[i] + 9;
    else if (std::strcmp(argv[i], "--digest") == 0) {
      if (i + 1 >= a.argc) {
        std::fprintf(stderr, "doll_bench: --digest needs a frame count\n");
        return 2;
      }
      v = argv[i + 1], used = 2;
    }
    if (!v) continue;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    if (end == v || *end || n < 1 || n > 100000) {
      std::fprintf(stderr, "doll_bench: --digest takes a frame count from 1 to 100000, not '%s'\n", v);
      return 2;
    }
    a.digest_frames = static_cast<int>(n);
    for (int k = i; k + used < a.argc; k++) argv[k] = argv[k + used];
    a.argc -= used;
    i--;
  }
  benchmark::Initialize(&a.argc, argv);
  if (a.argc > 1) {
    std::fprintf(stderr, "doll_bench: unknown option %s (doll_bench --help)\n", argv[1]);
    return 2;
  }
  HostKernelConfig config;
  config.clock = HOST_CLOCK_VIRTUAL;
  return host_kernel_run(config, bench_main, &a);
}
