// The packet layer's cost per frame, without the GS's drawing.
//
//   sprites: blended sprites submitted into the sorted layers, then the
//   layers flattened into channel 1 (items = sprites).
//   rects: opaque rectangles written into channel 0 (items = rectangles).
#include "render/gs_pkt.h"
#include "render/gs_prim.h"

#include <benchmark/benchmark.h>

namespace {

gs_xy at(f32 v) {
  gs_xy x;
  x.fd = v;
  return x;
}

void BM_BlendedSpritesAndFlatten(benchmark::State& state) {
  gs_pkt_bind();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    gs_pkt_reset();
    for (int i = 0; i < n; i++) {
      gs_sprite_rec r = {at(static_cast<f32>(i % 600 - 300)), at(0), static_cast<u32>(i * 37) & 0xFFFF, 16, 16, 0, 0,
                         128, 128, 128, 64, GS_FLG_SEMI};
      gs_sprite(&r);
    }
    gs_layers_flatten();
    benchmark::DoNotOptimize(gs_pkt_chan_get(1)->count);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BlendedSpritesAndFlatten)->Arg(1000)->Arg(8000);

void BM_OpaqueRects(benchmark::State& state) {
  gs_pkt_bind();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    gs_pkt_reset();
    for (int i = 0; i < n; i++) {
      gs_rect_rec r = {at(-320), at(static_cast<f32>(i % 400 - 200)), 1, 640, 2, 10, 20, 30, 128, 0};
      gs_rect(&r);
    }
    benchmark::DoNotOptimize(gs_pkt_chan_get(0)->pending);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OpaqueRects)->Arg(1000)->Arg(8000);

} // namespace

BENCHMARK_MAIN();
