// Chart and song statistics: density, rhythm shares, freezes, gaps, how
// density follows the loudness, and the songs' rhythm and timbre prints.
#include "tools/songs/chart_stat.h"

#include "tools/dsp/dsp.h"      // the band filters
#include "tools/songs/voices.h" // loud_rms

#include <algorithm> // max, min, sort
#include <cmath>     // sqrt, log10
#include <complex>   // the spectrum
#include <set>       // distinct rhythms

namespace {

// Measures how a chart is built and how a song sounds, both placed in time by the song's tempo
// map. The chart side makes one pass over the rows, which must ascend, carrying the open freezes,
// the end of the last activity and the rhythm of the current bar. The audio side squares the
// signal into running sums once, then reads the level of each bar and the onsets at each sixteenth
// from them; the spectrum comes from separate transforms. The prints are normalised so that the
// two comparison functions at the end can set songs of different loudness side by side.
s64 bar_ticks(const SongHead& h) { return static_cast<s64>(h.meter) * SONG_TPB; }

// Pearson correlation over the shorter length. Fewer than three pairs, or a series that hardly
// varies, give 0 instead of a division by nearly nothing.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
  size_t n = std::min(a.size(), b.size());
  if (n < 3) return 0.0;
  double ma = 0, mb = 0;
  for (size_t i = 0; i < n; i++) ma += a[i], mb += b[i];
  ma /= static_cast<double>(n), mb /= static_cast<double>(n);
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < n; i++) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  return saa > 1e-12 && sbb > 1e-12 ? sab / std::sqrt(saa * sbb) : 0.0;
}

// Transforms in place by radix-2 steps, so the size must be a power of two.
void fft(std::vector<std::complex<double>>* v) {
  size_t n = v->size();
  std::vector<std::complex<double>>& a = *v;
  // Reorders by reversed index bits, which the passes below need: of 8 values, 1 and 4 change
  // places. Testing i < j swaps each pair once, not back again.
  for (size_t i = 1, j = 0; i < n; i++) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    double ang = -2.0 * SYN_PI / static_cast<double>(len);
    std::complex<double> w(std::cos(ang), std::sin(ang));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> x(1.0, 0.0);
      for (size_t k = 0; k < len / 2; k++) {
        std::complex<double> u = a[i + k], t = a[i + k + len / 2] * x;
        a[i + k] = u + t;
        a[i + k + len / 2] = u - t;
        x *= w;
      }
    }
  }
}

} // namespace

// Index 0 is the go bar. The end bar is left out, so a final hit on its first tick is not counted.
std::vector<int> chart_bar_steps(const SongHead& h, const Chart& c) {
  int first = h.go_bar, last = song_end_bar(h);
  std::vector<int> n(static_cast<size_t>(std::max(0, last - first)), 0);
  for (const ChartRow& r : c.rows) {
    if (!r.arrows) continue;
    long b = static_cast<long>(r.tick / bar_ticks(h)) - first;
    if (b >= 0 && b < static_cast<long>(n.size())) n[static_cast<size_t>(b)]++;
  }
  return n;
}

void chart_stats(const SongHead& h, const Chart& c, const std::vector<double>& loudness, ChartStats* out) {
  *out = ChartStats();
  TempoMap map;
  tempo_map_build(h, &map);
  s64 go = song_go_tick(h), end = static_cast<s64>(song_end_bar(h)) * bar_ticks(h);
  double play_s = tempo_seconds(map, static_cast<double>(song_finish_tick(h))) - tempo_seconds(map, static_cast<double>(go));
  s64 open_at[8] = {0};
  std::vector<double> lengths;
  std::set<int> freeze_sixteenths;
  std::set<std::string> rhythms;
  std::string bar_rhythm;
  s64 cur_bar = -1;
  int arrows = 0, second = 0;
  s64 busy = go; // the end of the last step or held freeze
  // The longest gap is chosen by bars, and its seconds are stored with it; under a changing tempo
  // another gap could last longer in seconds.
  auto gap_to = [&](s64 t) {
    if (t <= busy) return;
    double bars = static_cast<double>(t - busy) / static_cast<double>(bar_ticks(h));
    double s = tempo_seconds(map, static_cast<double>(t)) - tempo_seconds(map, static_cast<double>(busy));
    if (bars > out->gap_bars) out->gap_bars = bars, out->gap_s = s;
  };
  int spb = h.meter * 4;
  for (const ChartRow& r : c.rows) {
    // Tails come before the gap test so that held time does not count as a gap. In 4/4, a freeze
    // from tick 192 to 576 followed by a step at 768 leaves a gap of one bar, not three.
    for (int p = 0; p < 8; p++)
      if (r.tails & (1u << p)) {
        double beats = static_cast<double>(r.tick - open_at[p]) / SONG_TPB;
        lengths.push_back(beats);
        // Whole sixteenths of 12 ticks, rounded down, so lengths of 24 and 30 ticks count as one
        // length.
        freeze_sixteenths.insert(static_cast<int>((r.tick - open_at[p]) / (SONG_TPB / 4)));
        busy = std::max(busy, r.tick);
      }
    if (!r.arrows) continue;
    gap_to(r.tick);
    busy = std::max(busy, r.tick);
    for (int p = 0; p < 8; p++)
      if (r.heads & (1u << p)) open_at[p] = r.tick, out->freezes++;
    out->steps++;
    // A pair chart's row holds both players' steps: a jump is a player's.
    if (c.style == CS_PAIR ? __builtin_popcount(r.arrows & 0x0Fu) >= 2 || __builtin_popcount(r.arrows & 0xF0u) >= 2
                           : __builtin_popcount(r.arrows) >= 2)
      out->jumps++;
    arrows += __builtin_popcount(r.arrows);
    second += __builtin_popcount(r.arrows & 0xF0u);
    int pos = static_cast<int>(r.tick % SONG_TPB);
    // The order matters, as 24 is also a multiple of 12. Ticks 12 and 36 are sixteenths; triplets
    // at 16 and 32 fall to the last kind.
    int kind = pos == 0 ? NOTE_QUARTER : pos % 24 == 0 ? NOTE_EIGHTH : pos % 12 == 0 ? NOTE_SIXTEENTH : NOTE_OTHER;
    out->share[kind] += 1.0;
    s64 b = r.tick / bar_ticks(h);
    // A bar's pattern is stored when a step of a later bar arrives, and the last one after the
    // loop. Bars without steps add no rhythm.
    if (b != cur_bar) {
      if (cur_bar >= 0) rhythms.insert(bar_rhythm);
      bar_rhythm.assign(static_cast<size_t>(spb), '.');
      cur_bar = b;
    }
    int slot = static_cast<int>((r.tick % bar_ticks(h)) / (SONG_TPB / 4));
    if (slot < spb) bar_rhythm[static_cast<size_t>(slot)] = 'x';
  }
  if (cur_bar >= 0) rhythms.insert(bar_rhythm);
  // Counts the stretch from the last activity to the end bar too.
  gap_to(end);
  out->bar_rhythms = static_cast<int>(rhythms.size());
  out->nps = play_s > 0.0 ? out->steps / play_s : 0.0;
  for (double& s : out->share) s = out->steps ? s / out->steps : 0.0;
  out->second_pad = arrows ? static_cast<double>(second) / arrows : 0.0;
  if (!lengths.empty()) {
    std::sort(lengths.begin(), lengths.end());
    out->freeze_min = lengths.front();
    out->freeze_max = lengths.back();
    double sum = 0.0;
    for (double x : lengths) sum += x;
    out->freeze_avg = sum / static_cast<double>(lengths.size());
  }
  out->freeze_lengths = static_cast<int>(freeze_sixteenths.size());
  if (!loudness.empty()) {
    std::vector<int> per_bar = chart_bar_steps(h, c);
    std::vector<double> a, b;
    for (size_t i = 0; i < per_bar.size(); i++) {
      // The step counts start at the go bar but the loudness at bar 0, so the index is shifted to
      // pair the same bars.
      size_t bar = i + static_cast<size_t>(h.go_bar);
      if (bar >= loudness.size()) break;
      a.push_back(per_bar[i]);
      b.push_back(loudness[bar]);
    }
    out->follow = correlation(a, b);
  }
}

std::vector<double> score_bar_loudness(const SongHead& h, const Score& sc) {
  int bars = song_bars(h);
  // The small floor makes an empty bar -90 dB instead of the logarithm of zero.
  std::vector<double> e(static_cast<size_t>(bars), 1e-9);
  for (const Note& n : sc.notes) {
    long b = static_cast<long>(n.tick / bar_ticks(h));
    if (b < 0 || b >= bars) continue;
    const Track& t = sc.tracks[static_cast<size_t>(n.track)];
    double g = static_cast<double>(t.gain) * n.vel;
    // A note's whole energy goes to the bar it starts in. A half-bar note at gain 0.5 and velocity
    // 0.8 adds 0.16 * 0.5 = 0.08; a drum hit counts as a quarter bar whatever its length.
    double len = t.role == ROLE_DRUM ? 0.25 : std::min(1.0, static_cast<double>(n.len) / static_cast<double>(bar_ticks(h)));
    e[static_cast<size_t>(b)] += g * g * len;
  }
  for (double& x : e) x = 10.0 * std::log10(x);
  return e;
}

void audio_print(const SongHead& h, const std::vector<s16>& l, const std::vector<s16>& r, AudioPrint* out) {
  *out = AudioPrint();
  TempoMap map;
  tempo_map_build(h, &map);
  size_t n = std::min(l.size(), r.size());
  // Three bands of the mono signal, squared, as prefix sums.
  std::vector<double> pre[3];
  // One extra leading zero lets any span [a, b) be read as p[b] - p[a].
  for (auto& p : pre) p.assign(n + 1, 0.0);
  std::vector<double> all(n + 1, 0.0);
  int peak = 0;
  SynSvfFixed lo, hi;
  syn_svf_fixed_init(&lo, 200.0f, 1.4f);
  syn_svf_fixed_init(&hi, 2000.0f, 1.4f);
  for (size_t i = 0; i < n; i++) {
    float m = (static_cast<float>(l[i]) + static_cast<float>(r[i])) * (0.5f / 32768.0f);
    // The middle band is what the other two leave, so the three add up to the mono sample.
    float a = syn_svf_fixed(&lo, m).lp, c = syn_svf_fixed(&hi, m).hp, b = m - a - c;
    pre[0][i + 1] = pre[0][i] + static_cast<double>(a) * a;
    pre[1][i + 1] = pre[1][i] + static_cast<double>(b) * b;
    pre[2][i + 1] = pre[2][i] + static_cast<double>(c) * c;
    all[i + 1] = all[i] + static_cast<double>(m) * m;
    peak = std::max(peak, std::max(std::abs(static_cast<int>(l[i])), std::abs(static_cast<int>(r[i]))));
  }
  SynBus bus;
  syn_bus_init(&bus, n);
  for (size_t i = 0; i < n; i++) bus.l[i] = l[i] / 32768.0f, bus.r[i] = r[i] / 32768.0f;
  out->loud_db = 20.0 * std::log10(loud_rms(bus) + 1e-12);
  out->peak_db = 20.0 * std::log10(peak / 32768.0 + 1e-12);
  // Returns the mean over the span, not the total. Ends outside the audio are clamped, and an
  // empty span gives 0.
  auto sum = [&](const std::vector<double>& p, long a, long b) {
    a = std::max(0L, std::min(a, static_cast<long>(n)));
    b = std::max(0L, std::min(b, static_cast<long>(n)));
    return b > a ? (p[static_cast<size_t>(b)] - p[static_cast<size_t>(a)]) / static_cast<double>(b - a) : 0.0;
  };
  auto sample_at = [&](s64 tick) { return static_cast<long>(tempo_seconds(map, static_cast<double>(tick)) * SYN_RATE); };
  int bars = song_bars(h);
  s64 bt = bar_ticks(h);
  for (int b = 0; b < bars; b++) {
    double e = sum(all, sample_at(b * bt), sample_at((b + 1) * bt));
    out->bar_db.push_back(10.0 * std::log10(e + 1e-10));
  }
  // Rhythm: onset strength in each band at each sixteenth of the bar.
  const int spb = h.meter * 4;
  const long win = SYN_RATE * 15 / 1000;
  // Each band has 16 places whatever the meter, so a bar must not exceed 16 sixteenths. In 3/4 the
  // last four stay zero.
  out->rhythm.assign(static_cast<size_t>(3 * 16), 0.0);
  double mean[3];
  for (int k = 0; k < 3; k++) mean[k] = std::sqrt(sum(pre[k], 0, static_cast<long>(n))) + 1e-9;
  for (int b = h.go_bar; b < song_end_bar(h); b++)
    for (int s = 0; s < spb; s++) {
      long at = sample_at(b * bt + s * (SONG_TPB / 4));
      for (int k = 0; k < 3; k++) {
        // Compares the level just after the sixteenth with that just before it. Falls are ignored,
        // and dividing by the band's own average keeps a loud band from drowning the others.
        double d = std::sqrt(sum(pre[k], at, at + win)) - std::sqrt(sum(pre[k], at - win, at));
        if (d > 0.0) out->rhythm[static_cast<size_t>(k * 16 + s)] += d / mean[k];
      }
    }
  double len = 0.0;
  for (double x : out->rhythm) len += x * x;
  len = std::sqrt(len);
  // Unit length makes the later dot product a cosine. Silent audio keeps its zeros.
  if (len > 0.0)
    for (double& x : out->rhythm) x /= len;
  // Timbre: the average power spectrum in 24 bands from 40 Hz to 16 kHz.
  const size_t fft_n = 2048, hop = 8192;
  std::vector<double> power(fft_n / 2, 0.0);
  std::vector<std::complex<double>> buf(fft_n);
  int frames = 0;
  for (size_t at = 0; at + fft_n <= n; at += hop) {
    for (size_t i = 0; i < fft_n; i++) {
      // The Hann window fades both ends of the frame, limiting leakage between bins.
      double w = 0.5 - 0.5 * std::cos(2.0 * SYN_PI * static_cast<double>(i) / fft_n);
      buf[i] = std::complex<double>(w * (static_cast<double>(l[at + i]) + r[at + i]) / 65536.0, 0.0);
    }
    fft(&buf);
    for (size_t k = 0; k < fft_n / 2; k++) power[k] += std::norm(buf[k]);
    frames++;
  }
  const int bands = 24;
  out->timbre.assign(bands, 0.0);
  double avg = 0.0;
  for (int k = 0; k < bands; k++) {
    double f0 = 40.0 * std::pow(400.0, static_cast<double>(k) / bands);
    double f1 = 40.0 * std::pow(400.0, static_cast<double>(k + 1) / bands);
    size_t b0 = static_cast<size_t>(f0 * fft_n / SYN_RATE), b1 = static_cast<size_t>(f1 * fft_n / SYN_RATE);
    // Low bands can be narrower than a bin: at 44.1 kHz band 2, about 66 to 85 Hz, has both ends
    // in bin 3. Widening it to one bin avoids dividing by zero.
    b1 = std::max(b1, b0 + 1);
    double e = 0.0;
    for (size_t i = b0; i < b1 && i < power.size(); i++) e += power[i];
    e /= static_cast<double>(b1 - b0) * std::max(1, frames);
    out->timbre[static_cast<size_t>(k)] = 10.0 * std::log10(e + 1e-12);
    avg += out->timbre[static_cast<size_t>(k)];
  }
  avg /= bands;
  // Removing the mean leaves the shape of the spectrum, so the same music played louder keeps its
  // print.
  for (double& x : out->timbre) x -= avg;
}

// The prints hold no negative values, so the result stays between 0 and 1, apart from rounding. A
// silent song scores 0 even against itself.
double rhythm_likeness(const AudioPrint& a, const AudioPrint& b) {
  double s = 0.0;
  for (size_t i = 0; i < a.rhythm.size() && i < b.rhythm.size(); i++) s += a.rhythm[i] * b.rhythm[i];
  return s;
}

double timbre_distance(const AudioPrint& a, const AudioPrint& b) {
  size_t n = std::min(a.timbre.size(), b.timbre.size());
  double s = 0.0;
  for (size_t i = 0; i < n; i++) s += (a.timbre[i] - b.timbre[i]) * (a.timbre[i] - b.timbre[i]);
  return n ? std::sqrt(s / static_cast<double>(n)) : 0.0;
}
