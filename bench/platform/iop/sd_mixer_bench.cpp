// The sound driver's mixer: the cost of one video field's worth of mix
// (735.7 frames at 44.1 kHz) with N looping voices at mixed rates and
// pans. "frame_share" is that cost as a share of the 16.7 ms field.
#include "platform/iop/sd_internal.h" // the mixer's voices

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double FIELD_SECONDS = 1001.0 / 60000.0;

std::vector<u8> looping_tone(int blocks) {
  std::vector<u8> d(blocks * 16);
  for (int b = 0; b < blocks; b++) {
    d[b * 16] = static_cast<u8>(0x20 | (b % 9)); // filter 2, shifts vary
    for (int i = 2; i < 16; i++) d[b * 16 + i] = static_cast<u8>(b * 37 + i * 11);
  }
  d[1] = 0x04;
  d[(blocks - 1) * 16 + 1] = 0x03;
  return d;
}

void BM_MixOneField(benchmark::State& state) {
  int voices = static_cast<int>(state.range(0));
  std::vector<u8> data = looping_tone(400);
  sd_mixer_reset();
  sd_mixer_set_sink(nullptr);
  static const u32 k_rates[3] = {22050, 32000, 44100};
  for (int v = 0; v < voices; v++) {
    SdBankSound s;
    s.kind = SD_KIND_EFFECT;
    s.id = static_cast<u16>(v + 1);
    s.rate = k_rates[v % 3];
    s.bytes = static_cast<u32>(data.size());
    sd_voice_start(v, s, data.data(), 0, SD_GROUP_EFFECT, SD_UNITY / 2, (v * 37) % 256);
  }
  u64 field = 0;
  for (auto _ : state) {
    field++;
    sd_mixer_render_to(field * 44144100ull / 60000ull);
  }
  state.counters["voices"] = sd_mixer_active_voices();
  state.counters["frame_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * FIELD_SECONDS,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_MixOneField)->Arg(24)->Arg(48);
BENCHMARK_MAIN();
