// ipu_decode of one frame at the two clip sizes: a play background
// (304 × 176, its share of a 1 MB clip of 80 frames) and a demo movie
// (512 × 384, its share of a 2 MB chunk of 60 frames). The pictures are
// rings, stripes and gradients like our scenes'.
#include "platform/dma/dma.h"
#include "platform/ee/ee.h"
#include "platform/ipu/ipu.h"
#include "src/AM/q840/disp/ipu_dec.h"
#include "tools/clip/clip_enc.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

namespace {

ClipPicture scene(int w, int h) {
  ClipPicture p;
  p.w = w;
  p.h = h;
  p.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      double d = std::hypot(x - w / 2.0, y - h / 2.0);
      double ring = 0.5 + 0.5 * std::sin(d / 6.0);
      u8* px = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
      px[0] = static_cast<u8>(40 + 200 * ring);
      px[1] = static_cast<u8>(x * 255 / w);
      px[2] = static_cast<u8>(((x / 24 + y / 24) & 1) ? 220 : 60 * ring);
      px[3] = 255;
    }
  return p;
}

void decode(benchmark::State& state, int w, int h, size_t budget, int frames) {
  std::vector<ClipPicture> pics(4, scene(w, h));
  std::vector<u8> file;
  if (!clip_encode_clip(pics, budget * 4 / frames, &file, nullptr)) {
    state.SkipWithError("the picture does not fit its share");
    return;
  }
  host_ee_reset();
  sceDmaReset(1);
  sceIpuInit();
  constexpr u32 clip = 0x400000, work = 0x800000;
  std::memcpy(ee_ptr(clip, static_cast<u32>(file.size())), file.data(), file.size());
  ipu_set_config(2u << 20, 81, 1, static_cast<u32>(w), static_cast<u32>(h));
  ipu_init_work(work);
  ipu_open(clip, 0, 9728, 2u << 20);
  ipu_make_dma_chain(0);
  for (auto _ : state) {
    if (ipu_decode(0) != 1) state.SkipWithError("decode failed");
    ipu_next_frame(0);
  }
  state.counters["bytes/frame"] = static_cast<double>(file.size()) / 4;
}

void BM_IpuDecode304x176(benchmark::State& s) { decode(s, 304, 176, 1u << 20, 80); }
void BM_IpuDecode512x384(benchmark::State& s) { decode(s, 512, 384, 2u << 20, 60); }
BENCHMARK(BM_IpuDecode304x176)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IpuDecode512x384)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
