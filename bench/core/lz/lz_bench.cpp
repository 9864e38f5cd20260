// Decoding speed of LZ-A and LZ-B beside zlib's inflate, and the encoders'
// sizes and speed beside zlib at level 6, on the same machine and data. After
// the runs it prints each format's decode throughput and compressed size as
// a ratio to zlib's.
//
//   lz_bench [--benchmark_filter=...]
#include "core/lz/lz.h"         // decoders
#include "tools/lz/lz_encode.h" // encoders

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds three inputs of 1 MiB from fixed seeds, compresses them with three encoders, and times
// both directions through the benchmark library. data_sets() makes the inputs and their compressed
// forms once, and the timing functions share them through pointers. main registers the runs under
// names such as "decode/lza/text". RatioReporter stores the rates under those names and
// print_ratios looks them up again, so the spelling must match in both places.
typedef std::vector<u8> Bytes;

constexpr size_t DATA_SIZE = 1 << 20;

// Chart-like text: short words, numbers and repeated lines.
Bytes make_text() {
  std::mt19937 rng(1);
  static const char* words[] = {"#NOTES:", "dance-single", "0000", "1000", "0100", "0010", "0001",
                                "0200", "0300", ",", "\n", "#BPMS:", "150.000", "freeze", "step", "arrow"};
  std::string s;
  while (s.size() < DATA_SIZE) {
    // The 16 is the length of words; the two must change together, or the index could run past the
    // table.
    s += words[rng() % 16];
    s += (rng() % 3) ? "\n" : " ";
  }
  // The last word and separator can overshoot by up to 12 bytes; this cuts the text to the exact
  // size.
  s.resize(DATA_SIZE);
  return Bytes(s.begin(), s.end());
}

// An 8-bit indexed picture of 1,024 x 1,024: gradients, bands and noise.
Bytes make_picture() {
  std::mt19937 rng(2);
  // The loops write 1024 * 1024 bytes, so DATA_SIZE must not be smaller than that.
  Bytes b(DATA_SIZE);
  for (size_t y = 0; y < 1024; y++)
    for (size_t x = 0; x < 1024; x++) {
      u8 v = static_cast<u8>((x / 8 + y / 16) & 0x3F);
      if ((x / 64 + y / 64) % 5 == 0) v = static_cast<u8>(0x80 | (rng() & 7));
      // x and y are unsigned, so x - 512 wraps left of the centre, but its square comes out right
      // modulo 2^64: x = 500 gives 144. The disc is tested last and covers the bands and noise
      // beneath it.
      if (((x - 512) * (x - 512) + (y - 512) * (y - 512)) < 200 * 200) v = static_cast<u8>(0xC0 + y % 16);
      b[y * 1024 + x] = v;
    }
  return b;
}

Bytes make_random() {
  std::mt19937 rng(3);
  Bytes b(DATA_SIZE);
  for (auto& x : b) x = static_cast<u8>(rng());
  return b;
}

struct DataSet {
  const char* name;
  Bytes raw, lza, lzb, zlib;
};

Bytes deflate6(const Bytes& in) {
  // compressBound gives the worst-case size, which random data needs. compress2 takes n as the
  // room in out and leaves the length written there, which the resize then uses.
  uLongf n = compressBound(in.size());
  Bytes out(n);
  compress2(out.data(), &n, in.data(), in.size(), 6);
  out.resize(n);
  return out;
}

std::vector<DataSet>& data_sets() {
  // Built on the first call, which main makes before any run, so this encoding is not timed. The
  // vector does not grow afterwards, which keeps the DataSet pointers held by the benchmarks
  // valid.
  static std::vector<DataSet> sets = [] {
    std::vector<DataSet> v;
    for (auto [name, raw] : {std::pair{"text", make_text()}, std::pair{"picture", make_picture()},
                             std::pair{"random", make_random()}})
      v.push_back({name, raw, lza_encode(raw), lzb_encode(raw), deflate6(raw)});
    return v;
  }();
  return sets;
}

void decode_lza(benchmark::State& st, const DataSet* d) {
  // Allocated outside the loop, so that only decoding is timed.
  Bytes out(d->raw.size());
  for (auto _ : st) {
    LzDecoded r = lza_decode(d->lza.data(), static_cast<u32>(d->lza.size()), out.data(), static_cast<u32>(out.size()));
    benchmark::DoNotOptimize(r);
  }
  // Counts decoded bytes, not compressed ones, so formats of different compressed size compare
  // fairly. It also creates the bytes_per_second counter that RatioReporter reads.
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d->raw.size()));
}

void decode_lzb(benchmark::State& st, const DataSet* d) {
  Bytes out(d->raw.size());
  for (auto _ : st) {
    LzDecoded r = lzb_decode(d->lzb.data(), static_cast<u32>(d->lzb.size()), out.data(),
                             static_cast<u32>(out.size()), nullptr);
    benchmark::DoNotOptimize(r);
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d->raw.size()));
}

void decode_inflate(benchmark::State& st, const DataSet* d) {
  Bytes out(d->raw.size());
  for (auto _ : st) {
    // uncompress replaces n with the decoded length, so the capacity is set afresh on each pass.
    uLongf n = out.size();
    benchmark::DoNotOptimize(uncompress(out.data(), &n, d->zlib.data(), d->zlib.size()));
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d->raw.size()));
}

void encode_lza(benchmark::State& st, const DataSet* d) {
  for (auto _ : st) benchmark::DoNotOptimize(lza_encode(d->raw));
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d->raw.size()));
}

void encode_lzb(benchmark::State& st, const DataSet* d) {
  for (auto _ : st) benchmark::DoNotOptimize(lzb_encode(d->raw));
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d->raw.size()));
}

void encode_deflate6(benchmark::State& st, const DataSet* d) {
  // The time includes allocating and trimming the output buffer inside deflate6.
  for (auto _ : st) benchmark::DoNotOptimize(deflate6(d->raw));
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * d->raw.size()));
}

// Keeps each run's bytes per second for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> rate;
  void ReportRuns(const std::vector<Run>& runs) override {
    // A repeated name overwrites its earlier rate, so the last one reported counts.
    for (const Run& r : runs)
      if (r.counters.count("bytes_per_second")) rate[r.benchmark_name()] = r.counters.at("bytes_per_second");
    ConsoleReporter::ReportRuns(runs);
  }
};

void print_ratios(const RatioReporter& rep) {
  auto get = [&](const std::string& k) {
    auto it = rep.rate.find(k);
    // A run left out by --benchmark_filter has no entry. It yields 0 here, and ratio() turns a
    // zero divisor into 0, so the table shows 0.00 instead of dividing by zero.
    return it == rep.rate.end() ? 0.0 : it->second;
  };
  std::printf("\n%-8s  %-26s  %-26s  %-30s\n", "data", "decode speed / inflate", "encode speed / deflate-6",
              "size / zlib-6 size");
  for (const DataSet& d : data_sets()) {
    std::string n = d.name;
    double inflate = get("decode/inflate/" + n), deflate = get("encode/deflate6/" + n);
    // Speeds above 1 are faster than zlib: 3e9 over 1.5e9 bytes a second prints 2.00. For sizes,
    // below 1 is smaller.
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("%-8s  A %6.2f  B %6.2f            A %6.2f  B %6.2f              A %5.3f  B %5.3f  (zlib %zu bytes)\n",
                d.name, ratio(get("decode/lza/" + n), inflate), ratio(get("decode/lzb/" + n), inflate),
                ratio(get("encode/lza/" + n), deflate), ratio(get("encode/lzb/" + n), deflate),
                static_cast<double>(d.lza.size()) / static_cast<double>(d.zlib.size()),
                static_cast<double>(d.lzb.size()) / static_cast<double>(d.zlib.size()), d.zlib.size());
  }
}

} // namespace

int main(int argc, char** argv) {
  for (DataSet& d : data_sets()) {
    const DataSet* p = &d;
    std::string n = d.name;
    benchmark::RegisterBenchmark(("decode/lza/" + n).c_str(), decode_lza, p);
    benchmark::RegisterBenchmark(("decode/lzb/" + n).c_str(), decode_lzb, p);
    benchmark::RegisterBenchmark(("decode/inflate/" + n).c_str(), decode_inflate, p);
    benchmark::RegisterBenchmark(("encode/lza/" + n).c_str(), encode_lza, p);
    benchmark::RegisterBenchmark(("encode/lzb/" + n).c_str(), encode_lzb, p);
    benchmark::RegisterBenchmark(("encode/deflate6/" + n).c_str(), encode_deflate6, p);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  // Passing rep replaces the default console reporter, so the rates are collected while the usual
  // table prints; print_ratios must come after it.
  benchmark::RunSpecifiedBenchmarks(&rep);
  print_ratios(rep);
  benchmark::Shutdown();
  return 0;
}
