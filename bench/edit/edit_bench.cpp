// What the sequence editor does every frame on the chart: the freeze
// repair and both recounts, and one frame of the sequence-edit screen's
// drawing at width 1 (the lanes' walks, lines, numbers, marks and panels
// into the frame's packets), on a full 150-measure double chart (arrows on
// every other row, a freeze every measure on each pad, a triplet quarter
// every fourth measure).
//
//   edit_bench [--benchmark_filter=...]
#include "edit/edit.h"
#include "edit/edit_seq.h"
#include "render/gs_pkt.h" // gs_pkt_bind, gs_pkt_reset

#include <benchmark/benchmark.h>

namespace {

void full_double_chart() {
  edit_work_clear();
  EditWork& w = *edit_get_work();
  w.style = 2;
  w.measures = EDIT_MEASURES_MAX;
  for (int r = 16; r < EDIT_ROWS; r++) {
    int m = r / 16, i = r % 16;
    if (m % 4 == 0 && i < 4) {
      edit_step_seq[r] = i == 0 ? EDIT_MARK_BYTE : static_cast<u8>(1u << (r % 8));
      continue;
    }
    if (i % 2 == 0) edit_step_seq[r] = static_cast<u8>(1u << (r % 8));
    if (i >= 8 && i <= 12) edit_freeze_seq[r] = 0x11;
    if (i == 8) edit_step_seq[r] = 0x11;
  }
}

void BM_EditFrameRepair(benchmark::State& state) {
  full_double_chart();
  for (auto _ : state) {
    edit_freeze_normalize();
    edit_count_steps();
    edit_count_freezes();
    benchmark::DoNotOptimize(edit_get_work()->step_count[0]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * EDIT_ROWS);
}
BENCHMARK(BM_EditFrameRepair);

void BM_SeqScreenFrame(benchmark::State& state) {
  full_double_chart();
  EditWork& w = *edit_get_work();
  w.width = 1, w.double_view = 1, w.first_step = 16, w.cursor = 1200, w.seq_state = EDIT_SEQ_EDIT;
  w.area_start = 1190, w.area_end = 1230, w.area_end_side = 1;
  gs_pkt_bind();
  for (auto _ : state) {
    gs_pkt_reset();
    edit_window_update();
    edit_seq_screen_draw();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SeqScreenFrame);

} // namespace

BENCHMARK_MAIN();
