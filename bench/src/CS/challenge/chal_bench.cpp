// The challenge set-up's measure of every song in whole bars: 66 charts
// decoded at one place and their event chunks walked, all of it in one
// frame at the end of the set-up (a field is 16.7 ms).
//
//   chal_bench [--benchmark_filter=...]
#include "src/CS/challenge/chal_sys.h"

#include "core/mem_map.h"              // RES_CHART_PACK_ADDR
#include "data/minfo.h"                // minfo_init
#include "platform/ee/ee.h"            // ee_ptr
#include "platform/hostio/host_file.h" // host_file_read

#include <benchmark/benchmark.h>

#include <cstdio>  // fprintf
#include <cstring> // memcpy
#include <vector>

namespace {

bool load_charts() {
  std::vector<u8> pack;
  if (!host_file_read(CHAL_CHART_PACK, &pack) || pack.size() > RES_CHART_PACK_BYTES) return false;
  std::memcpy(ee_ptr(RES_CHART_PACK_ADDR, static_cast<u32>(pack.size())), pack.data(), pack.size());
  minfo_init();
  return true;
}

void BM_ChalCalcMaxBar(benchmark::State& state) {
  if (!load_charts()) {
    state.SkipWithError("no chart pack (build the songs first)");
    return;
  }
  chal_work_clear();
  ChalWork* w = chal_get_work();
  g_game_w.last_data_addr = chal_bump_start();
  for (auto _ : state) {
    chal_calc_max_bar(w->max_bar);
    benchmark::DoNotOptimize(w->max_bar[0]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 66);
}
BENCHMARK(BM_ChalCalcMaxBar)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
