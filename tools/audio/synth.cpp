// The sound bank's sound buffer and its whole-sound steps.
#include "tools/audio/synth.h"

#include <algorithm> // max, min
#include <cmath>     // sin, exp, tanh

namespace {

// Each step walks the channel vectors of a sound and, apart from the measuring, PCM and resampling
// functions, changes that sound in place. Mixing, reverb and echo first lengthen the buffer
// through sound_reserve, so what they add past the old end has somewhere to land. The fade, trim
// and normalise steps work on whatever length and level they find, so a caller runs them after the
// steps that add tails. A mono sound leaves its second vector empty, which is why the loops stop
// at the channel count.
constexpr double PI = 3.14159265358979323846;

} // namespace

Sound sound_make(int rate, int channels, double seconds) {
  Sound s;
  s.rate = rate;
  s.channels = channels;
  // Rounds to the nearest frame; a negative length gives an empty sound.
  size_t n = static_cast<size_t>(std::max(0.0, seconds) * rate + 0.5);
  for (int c = 0; c < channels; c++) s.ch[c].assign(n, 0.0);
  return s;
}

void sound_reserve(Sound* s, size_t frames) {
  for (int c = 0; c < s->channels; c++)
    if (s->ch[c].size() < frames) s->ch[c].resize(frames, 0.0);
}

void sound_mix(Sound* dst, const Sound& src, size_t at, double gain, double pan) {
  sound_reserve(dst, at + src.frames());
  if (dst->channels == 1) {
    for (size_t i = 0; i < src.frames(); i++) {
      double v = src.ch[0][i];
      if (src.channels == 2) v = 0.5 * (v + src.ch[1][i]);
      dst->ch[0][at + i] += gain * v;
    }
    return;
  }
  // The pan becomes an angle from 0 to a right angle. With the gains capped at 1, the centre
  // leaves both sides at full level and panning only lowers the far side: pan 0.5 gives about 0.54
  // left and 1 right.
  double th = (std::clamp(pan, -1.0, 1.0) + 1.0) * PI / 4.0;
  double gl = std::min(1.0, std::sqrt(2.0) * std::cos(th)), gr = std::min(1.0, std::sqrt(2.0) * std::sin(th));
  for (size_t i = 0; i < src.frames(); i++) {
    double l = src.ch[0][i], r = src.channels == 2 ? src.ch[1][i] : l;
    dst->ch[0][at + i] += gain * gl * l;
    dst->ch[1][at + i] += gain * gr * r;
  }
}

void fx_reverb(Sound* s, double size, double damp, double wet) {
  double scale = s->rate / 44100.0;
  double feedback = 0.7 + 0.28 * size;
  // A larger room rings longer, so the tail grows with it: size 0.2 gives feedback 0.756 and one
  // second of tail.
  size_t tail = static_cast<size_t>(s->rate * (0.5 + 2.5 * size));
  sound_reserve(s, s->frames() + tail);
  int out_channels = s->channels;
  // The mono input is copied before any channel is written; otherwise the second channel's room
  // would be fed the first one's reverb.
  std::vector<double> in(s->frames());
  for (size_t i = 0; i < in.size(); i++)
    in[i] = out_channels == 2 ? 0.5 * (s->ch[0][i] + s->ch[1][i]) : s->ch[0][i];
  for (int c = 0; c < out_channels; c++) {
    SynRoom<double> room;
    room.init(c * SYN_ROOM_SPREAD, scale);
    for (size_t i = 0; i < in.size(); i++) s->ch[c][i] += wet * room.run(in[i] * 0.015, feedback, damp);
  }
}

void fx_echo(Sound* s, double time, double feedback, double wet) {
  size_t d = static_cast<size_t>(time * s->rate);
  if (d == 0) return;
  // Long enough for the repeats to fall to a thousandth: feedback 0.5 needs just under ten delays.
  // The floor of 0.01 keeps the logarithm finite at zero feedback; feedback must stay below 1.
  size_t tail = static_cast<size_t>(d * std::log(0.001) / std::log(std::max(feedback, 0.01)));
  sound_reserve(s, s->frames() + tail);
  if (s->channels == 2) {
    std::vector<double> bl(d, 0.0), br(d, 0.0);
    for (size_t i = 0; i < s->frames(); i++) {
      size_t k = i % d;
      double l = bl[k], r = br[k];
      double in = 0.5 * (s->ch[0][i] + s->ch[1][i]);
      // Input enters the left line only and each line feeds the other, so echoes land left, right,
      // left. Reading a slot before overwriting it gives a delay of exactly d frames.
      bl[k] = in + r * feedback;
      br[k] = l * feedback;
      s->ch[0][i] += wet * l;
      s->ch[1][i] += wet * r;
    }
  } else {
    std::vector<double> b(d, 0.0);
    for (size_t i = 0; i < s->frames(); i++) {
      size_t k = i % d;
      double e = b[k];
      b[k] = s->ch[0][i] + e * feedback;
      s->ch[0][i] += wet * e;
    }
  }
}

void fx_saturate(Sound* s, double drive) {
  // Dividing by this keeps an input of 1 at 1; the drive must not be zero.
  double norm = std::tanh(drive);
  for (int c = 0; c < s->channels; c++)
    for (double& v : s->ch[c]) v = std::tanh(drive * v) / norm;
}

void sound_fade(Sound* s, double in_seconds, double out_seconds) {
  size_t n = s->frames();
  size_t fi = std::min(n, static_cast<size_t>(in_seconds * s->rate));
  size_t fo = std::min(n, static_cast<size_t>(out_seconds * s->rate));
  for (int c = 0; c < s->channels; c++) {
    // A raised cosine from exactly zero. In a sound shorter than both fades together, the overlap
    // is multiplied by both.
    for (size_t i = 0; i < fi; i++) s->ch[c][i] *= 0.5 - 0.5 * std::cos(PI * i / fi);
    for (size_t i = 0; i < fo; i++) s->ch[c][n - 1 - i] *= 0.5 - 0.5 * std::cos(PI * i / fo);
  }
}

void sound_trim(Sound* s, double threshold, double pad) {
  size_t n = s->frames(), first = n, last = 0;
  for (size_t i = 0; i < n; i++) {
    double v = 0;
    for (int c = 0; c < s->channels; c++) v = std::max(v, std::fabs(s->ch[c][i]));
    if (v >= threshold) {
      first = std::min(first, i);
      last = i;
    }
  }
  // Nothing reached the threshold, so the sound keeps its full length.
  if (first >= n) return;
  size_t p = static_cast<size_t>(pad * s->rate);
  first = first > p ? first - p : 0;
  last = std::min(n - 1, last + p);
  for (int c = 0; c < s->channels; c++)
    s->ch[c] = std::vector<double>(s->ch[c].begin() + first, s->ch[c].begin() + last + 1);
}

void fx_dc_block(Sound* s) {
  for (int c = 0; c < s->channels; c++) {
    OnePole lp;
    for (double& v : s->ch[c]) v -= lp.low(v, 20.0, s->rate);
  }
}

void fx_remove_mean(Sound* s) {
  for (int c = 0; c < s->channels; c++) {
    double m = 0;
    for (double v : s->ch[c]) m += v;
    m /= std::max<size_t>(1, s->ch[c].size());
    for (double& v : s->ch[c]) v -= m;
  }
}

double sound_rms_db(const Sound& s) {
  double acc = 0;
  size_t n = 0;
  for (int c = 0; c < s.channels; c++)
    for (double v : s.ch[c]) {
      acc += v * v;
      n++;
    }
  // Silence has no logarithm, so it reports a fixed floor.
  if (n == 0 || acc == 0) return -200.0;
  return 10.0 * std::log10(acc / n);
}

void sound_gain_db(Sound* s, double db) {
  double g = std::pow(10.0, db / 20.0);
  for (int c = 0; c < s->channels; c++)
    for (double& v : s->ch[c]) v *= g;
}

void sound_normalise(Sound* s, double peak_db) {
  double peak = 0;
  for (int c = 0; c < s->channels; c++)
    for (double v : s->ch[c]) peak = std::max(peak, std::fabs(v));
  if (peak <= 0) return;
  // The decibels count downward: 1.0 puts the peak at about 0.89.
  double g = std::pow(10.0, -peak_db / 20.0) / peak;
  for (int c = 0; c < s->channels; c++)
    for (double& v : s->ch[c]) v *= g;
}

void fx_level(Sound* s, double amount) {
  // An envelope follower (5 ms attack, 120 ms release) and a gain that
  // brings peaks toward the average.
  double env = 0, mean = 0;
  size_t n = s->frames();
  for (size_t i = 0; i < n; i++)
    for (int c = 0; c < s->channels; c++) mean += std::fabs(s->ch[c][i]);
  mean /= std::max<size_t>(1, n * s->channels);
  if (mean <= 0) return;
  double att = std::exp(-1.0 / (0.005 * s->rate)), rel = std::exp(-1.0 / (0.12 * s->rate));
  // Only an envelope above three times the mean level is turned down. At amount 0.5, an envelope
  // four times this reference gets a gain of one half.
  double ref = mean * 3.0;
  for (size_t i = 0; i < n; i++) {
    double x = 0;
    // The louder channel drives one shared gain, which keeps the stereo balance.
    for (int c = 0; c < s->channels; c++) x = std::max(x, std::fabs(s->ch[c][i]));
    env = x > env ? att * env + (1 - att) * x : rel * env + (1 - rel) * x;
    double g = env > ref ? std::pow(ref / env, amount) : 1.0;
    for (int c = 0; c < s->channels; c++) s->ch[c][i] *= g;
  }
}

std::vector<s16> sound_pcm(const Sound& s, int channel) {
  // Asking a mono sound for its second channel returns the first.
  const std::vector<double>& v = s.ch[channel < s.channels ? channel : 0];
  std::vector<s16> out(v.size());
  for (size_t i = 0; i < v.size(); i++) {
    double x = std::round(v[i] * 32767.0);
    out[i] = static_cast<s16>(std::clamp(x, -32768.0, 32767.0));
  }
  return out;
}

Sound sound_resample(const Sound& s, int rate) {
  if (rate == s.rate) return s;
  Sound out;
  out.rate = rate;
  out.channels = s.channels;
  double ratio = static_cast<double>(rate) / s.rate;
  size_t n = static_cast<size_t>(s.frames() * ratio);
  // The cutoff is a fraction of the source's Nyquist frequency. Halving the rate gives 0.475,
  // which removes what the lower rate would alias.
  double cutoff = std::min(1.0, ratio) * 0.95;
  const int taps = 16;
  for (int c = 0; c < s.channels; c++) {
    out.ch[c].assign(n, 0.0);
    for (size_t i = 0; i < n; i++) {
      double pos = i / ratio;
      long centre = static_cast<long>(std::floor(pos));
      double acc = 0;
      for (long k = centre - taps + 1; k <= centre + taps; k++) {
        if (k < 0 || k >= static_cast<long>(s.frames())) continue;
        double x = pos - k;
        // The window falls to zero 16 source frames away, where the loop ends; neighbours outside
        // the sound count as silence.
        double w = 0.5 + 0.5 * std::cos(PI * x / taps);
        double sinc = x == 0 ? 1.0 : std::sin(PI * cutoff * x) / (PI * cutoff * x);
        acc += s.ch[c][k] * cutoff * sinc * w;
      }
      out.ch[c][i] = acc;
    }
  }
  return out;
}
