// The spectrum's cost per frame, without the GS's drawing.
//
//   decode: one 16-byte block decoded (items = blocks).
//   transform: SdFFTCore, both channels with the table rebuilt.
//   display/S: FFTDisp of style S into the unsorted stream.
//   frame/S: what one frame of the spectrum background does: 19 blocks of
//   each channel, the transform and style S: the whole per-frame figure,
//   in microseconds (it must stay well under 100).
#include "src/fft/fft_disp.h"

#include "core/mem_map.h"            // LOAD_AREA_ADDR: the work areas
#include "data/savedata.h"           // SaveData.Option.BgBright
#include "render/gs_pkt.h"           // gs_pkt_bind, gs_pkt_reset
#include "src/AM/q840/play/game_w.h" // the effect fields
#include "src/sound/fft/sd_fft.h"
#include "src/sound/vxdecode/vxdecode.h"

#include "platform/ee/ee.h" // host_ee_reset, ee_ptr

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// A few seconds of blocks of every filter, with shifts of real data.
std::vector<u8> blocks(int n) {
  std::mt19937 rng(11);
  std::vector<u8> b(static_cast<size_t>(n) * VAG_BLOCK_BYTES);
  for (int i = 0; i < n; i++) {
    u8* p = &b[static_cast<size_t>(i) * VAG_BLOCK_BYTES];
    p[0] = static_cast<u8>((i % 5) << 4 | (4 + rng() % 8));
    p[1] = 0;
    for (int j = 2; j < VAG_BLOCK_BYTES; j++) p[j] = static_cast<u8>(rng());
  }
  return b;
}

void setup() {
  host_ee_reset();
  gs_pkt_bind();
  int size = SdFFTInit(LOAD_AREA_ADDR);
  FFTDispInit();
  SetFFTDispWork(ee_ptr(LOAD_AREA_ADDR + static_cast<u32>(size), FFT_DISP_WORK_SIZE));
  g_game_w.bk_ef_kind = 0;
  g_game_w.bk_ef_colset[0] = 0;
  g_game_w.bk_ef_colset[1] = 5;
  SaveData.Option.BgBright = 15;
  for (int j = 0; j < SD_FFT_DECODE_SAMPLES; j++) {
    SdGetDecodeWorkL()[j] = static_cast<s16>(12000 * std::sin(0.05 * j) + 6000 * std::sin(0.7 * j));
    SdGetDecodeWorkR()[j] = static_cast<s16>(12000 * std::sin(0.03 * j) + 6000 * std::sin(1.1 * j));
  }
  SdFFTCore();
}

void BM_Decode(benchmark::State& state) {
  std::vector<u8> b = blocks(512);
  s16 out[VAG_BLOCK_SAMPLES];
  size_t i = 0;
  setL();
  for (auto _ : state) {
    benchmark::DoNotOptimize(decodeVAG(&b[i * VAG_BLOCK_BYTES], out, 1));
    i = (i + 1) % 512;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Decode);

void BM_Transform(benchmark::State& state) {
  setup();
  for (auto _ : state) {
    SdFFTCore();
    benchmark::DoNotOptimize(SdGetFFTWorkL()[1]);
  }
}
BENCHMARK(BM_Transform);

void BM_Display(benchmark::State& state) {
  setup();
  g_game_w.bk_ef_type = static_cast<s8>(state.range(0));
  for (auto _ : state) {
    gs_pkt_reset();
    SdSetFFTSet(1);
    FFTDisp();
    benchmark::DoNotOptimize(gs_pkt_chan_get(0)->pending);
  }
}
BENCHMARK(BM_Display)->DenseRange(0, 4);

void BM_Frame(benchmark::State& state) {
  setup();
  std::vector<u8> b = blocks(2 * SD_FFT_DECODE_BLOCKS);
  g_game_w.bk_ef_type = static_cast<s8>(state.range(0));
  for (auto _ : state) {
    for (int n = 0; n < SD_FFT_DECODE_BLOCKS; n++) {
      setL();
      decodeVAG(&b[static_cast<size_t>(2 * n) * VAG_BLOCK_BYTES], SdGetDecodeWorkL() + n * VAG_BLOCK_SAMPLES, 1);
      setR();
      decodeVAG(&b[static_cast<size_t>(2 * n + 1) * VAG_BLOCK_BYTES], SdGetDecodeWorkR() + n * VAG_BLOCK_SAMPLES, 1);
    }
    SdFFTCore();
    gs_pkt_reset();
    FFTDisp();
    benchmark::DoNotOptimize(gs_pkt_chan_get(0)->pending);
  }
}
BENCHMARK(BM_Frame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
