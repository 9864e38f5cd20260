// The synthesiser's mixer: renders every note of a score at its sample
// position on the tempo map, ducks the side-chained tracks under the kick,
// feeds the reverb and tempo delay sends, and masters the sum (DC filter,
// loudness, look-ahead limiter, peak normalisation) into 16-bit stereo.
#include "tools/songs/voices.h"

#include <algorithm> // min, max
#include <cmath>     // sqrt, lround, ceil

namespace {

// A Schroeder-Moorer reverb (eight damped combs and four all-passes per
// side) from a mono send into the stereo mix.
void reverb_apply(const std::vector<float>& send, float room, SynBus* out) {
  SynRoom<float> left, right;
  left.init(0, 1.0);
  right.init(SYN_ROOM_SPREAD, 1.0);
  float feedback = 0.7f + 0.26f * room;
  float damp = 0.25f;
  size_t predelay = SYN_RATE / 60;
  SynSvfFixed hp;
  syn_svf_fixed_init(&hp, 220.0f, 1.4f);
  size_t n = send.size();
  for (size_t i = 0; i < n; i++) {
    float x = i >= predelay ? send[i - predelay] : 0.0f;
    x = syn_svf_fixed(&hp, x).hp * 0.02f;
    out->l[i] += left.run(x, feedback, damp) * 2.2f;
    out->r[i] += right.run(x, feedback, damp) * 2.2f;
  }
}

// Ping-pong delay with a darkening feedback path.
void delay_apply(const std::vector<float>& send, double seconds, float feedback, SynBus* out) {
  size_t d = static_cast<size_t>(seconds * SYN_RATE);
  if (d < 16) return;
  std::vector<float> bl(d, 0.0f), br(d, 0.0f);
  SynSvfFixed lpl, lpr;
  syn_svf_fixed_init(&lpl, 3500.0f, 1.4f);
  syn_svf_fixed_init(&lpr, 3500.0f, 1.4f);
  size_t idx = 0;
  for (size_t i = 0; i < send.size(); i++) {
    float yl = bl[idx], yr = br[idx];
    bl[idx] = send[i] + syn_svf_fixed(&lpr, yr).lp * feedback;
    br[idx] = syn_svf_fixed(&lpl, yl).lp * feedback;
    if (++idx >= d) idx = 0;
    out->l[i] += yl * 0.6f;
    out->r[i] += yr * 0.6f;
  }
}

// Side-chain envelope: 1 right after each kick, falling back to 0.
void duck_envelope(const Score& sc, const TempoMap& map, std::vector<float>* env) {
  size_t n = env->size();
  const float tau = 0.09f;
  const long attack = SYN_RATE / 400;
  for (const Note& no : sc.notes) {
    const Track& t = sc.tracks[static_cast<size_t>(no.track)];
    if (t.role != ROLE_DRUM || t.drum != DR_KICK) continue;
    long s = std::lround(tempo_seconds(map, static_cast<double>(no.tick)) * SYN_RATE);
    long len = static_cast<long>(tau * 6.0f * SYN_RATE);
    for (long i = -attack; i < len; i++) {
      long k = s + i;
      if (k < 0 || k >= static_cast<long>(n)) continue;
      float v = i < 0 ? static_cast<float>(i + attack) / attack : expf(-static_cast<float>(i) / (tau * SYN_RATE));
      v *= no.vel;
      if (v > (*env)[static_cast<size_t>(k)]) (*env)[static_cast<size_t>(k)] = v;
    }
  }
}

// Look-ahead limiter: the gain never lets a sample pass `ceiling`, and it
// moves smoothly (ramps over the look-ahead, recovers over ~80 ms).
void limit(SynBus* b, float ceiling) {
  long n = static_cast<long>(b->l.size());
  const long la = SYN_RATE / 500; // 2 ms
  std::vector<float> w(static_cast<size_t>(n), 1.0f);
  // w: the smallest gain any sample within la of this one needs.
  for (long i = 0; i < n; i++) {
    float a = std::max(fabsf(b->l[static_cast<size_t>(i)]), fabsf(b->r[static_cast<size_t>(i)]));
    if (a <= ceiling) continue;
    float need = ceiling / a;
    for (long k = std::max(0L, i - la); k <= std::min(n - 1, i + la); k++)
      w[static_cast<size_t>(k)] = std::min(w[static_cast<size_t>(k)], need);
  }
  // The average of w over the same window ramps the gain and, since every
  // w in the window of a loud sample is at most its need, never lets it
  // pass the ceiling.
  std::vector<double> pre(static_cast<size_t>(n) + 1, 0.0);
  for (long i = 0; i < n; i++) pre[static_cast<size_t>(i) + 1] = pre[static_cast<size_t>(i)] + w[static_cast<size_t>(i)];
  float rel = 1.0f - expf(-1.0f / (0.08f * SYN_RATE));
  float cur = 1.0f;
  for (long i = 0; i < n; i++) {
    long lo = std::max(0L, i - la), hi = std::min(n - 1, i + la);
    float avg = static_cast<float>((pre[static_cast<size_t>(hi) + 1] - pre[static_cast<size_t>(lo)]) /
                                   static_cast<double>(hi - lo + 1));
    cur = std::min(avg, cur + (1.0f - cur) * rel);
    b->l[static_cast<size_t>(i)] *= cur;
    b->r[static_cast<size_t>(i)] *= cur;
  }
}

// Seconds over which a drum hit's loudness is measured.
const float k_drum_window[DR_KINDS] = {0.1f,  0.08f, 0.08f, 0.03f, 0.08f, 0.15f, 0.3f,  0.12f, 0.12f,
                                       0.12f, 0.06f, 0.02f, 0.06f, 0.08f, 0.03f, 0.02f, 0.06f};

} // namespace

double loud_rms(const SynBus& b) {
  const size_t win = SYN_RATE / 2;
  std::vector<double> w;
  for (size_t a = 0; a + win <= b.l.size(); a += win) {
    double e = 0.0;
    for (size_t i = a; i < a + win; i++) e += static_cast<double>(b.l[i]) * b.l[i] + static_cast<double>(b.r[i]) * b.r[i];
    w.push_back(std::sqrt(e / (2.0 * static_cast<double>(win))));
  }
  if (w.empty()) return 0.0;
  std::sort(w.begin(), w.end());
  return w[w.size() * 4 / 5];
}

void synth_render(const Score& score, const TempoMap& map, float peak, std::vector<s16>* left,
                  std::vector<s16>* right, std::vector<float>* track_rms) {
  double end_s = tempo_seconds(map, static_cast<double>(score.length_ticks));
  size_t frames = static_cast<size_t>(std::ceil((end_s + 0.25) * SYN_RATE));
  SynBus master;
  syn_bus_init(&master, frames);
  std::vector<float> rev(frames, 0.0f), dly(frames, 0.0f), duck(frames, 0.0f);
  duck_envelope(score, map, &duck);
  const long cap = 12 * SYN_RATE;
  std::vector<float> bl(static_cast<size_t>(cap)), br(static_cast<size_t>(cap));
  std::vector<float> last_pitch(score.tracks.size(), -1.0f);
  std::vector<s64> last_end(score.tracks.size(), -1000000);
  SynRng rng;
  syn_rng_seed(&rng, 0x5EED5u + score.notes.size());
  std::vector<double> track_sq(score.tracks.size(), 0.0);
  for (const Note& no : score.notes) {
    size_t ti = static_cast<size_t>(no.track);
    const Track& tr = score.tracks[ti];
    double t0 = tempo_seconds(map, static_cast<double>(no.tick));
    long start = std::lround(t0 * SYN_RATE);
    long n;
    long hold_samples = 0;
    if (tr.role == ROLE_DRUM) {
      n = voice_drum(tr.drum, score.kit, no.vel, &rng, bl.data(), br.data(), cap);
    } else {
      double hold = tempo_seconds(map, static_cast<double>(no.tick + no.len)) - t0;
      hold_samples = static_cast<long>(hold * SYN_RATE);
      float from = -1.0f;
      if (tr.patch.glide > 0.0f && last_pitch[ti] > 0.0f && no.tick - last_end[ti] <= SONG_TPB / 4 &&
          last_pitch[ti] != no.pitch)
        from = last_pitch[ti];
      n = voice_note(tr.patch, static_cast<float>(no.pitch), from, static_cast<float>(hold), no.vel, &rng, bl.data(),
                     br.data(), cap);
      last_pitch[ti] = no.pitch;
      last_end[ti] = no.tick + no.len;
    }
    // Every note is levelled to its track's loudness: the track gain is the
    // RMS a note at full velocity has over its body.
    long win;
    if (tr.role == ROLE_DRUM) win = static_cast<long>(k_drum_window[tr.drum] * SYN_RATE);
    else if (tr.role == ROLE_FX) win = n;
    else win = std::max(SYN_RATE / 50L, std::min(static_cast<long>(SYN_RATE), hold_samples));
    win = std::min(win, n);
    double e = 0.0;
    for (long i = 0; i < win; i++)
      e += static_cast<double>(bl[static_cast<size_t>(i)]) * bl[static_cast<size_t>(i)] +
           static_cast<double>(br[static_cast<size_t>(i)]) * br[static_cast<size_t>(i)];
    float note_rms = win > 0 ? static_cast<float>(std::sqrt(e / (2.0 * static_cast<double>(win)))) : 0.0f;
    float level = note_rms > 1e-6f ? tr.gain * no.vel / note_rms : 0.0f;
    float pa = (tr.pan + 1.0f) * 0.25f * SYN_PI;
    float pl = cosf(pa) * 1.41421356f, pr = sinf(pa) * 1.41421356f;
    for (long i = 0; i < n; i++) {
      long k = start + i;
      if (k < 0) continue;
      if (k >= static_cast<long>(frames)) break;
      float g = level;
      if (tr.duck > 0.0f) g *= 1.0f - tr.duck * duck[static_cast<size_t>(k)];
      float a = bl[static_cast<size_t>(i)] * g, b = br[static_cast<size_t>(i)] * g;
      master.l[static_cast<size_t>(k)] += a * pl;
      master.r[static_cast<size_t>(k)] += b * pr;
      float m = (a + b) * 0.5f;
      if (track_rms) track_sq[ti] += static_cast<double>(m) * m;
      rev[static_cast<size_t>(k)] += m * tr.reverb;
      dly[static_cast<size_t>(k)] += m * tr.delay;
    }
  }
  reverb_apply(rev, score.reverb_size, &master);
  double beat_s = 60.0 / tempo_bpm_at(map, 0.0);
  delay_apply(dly, beat_s * score.delay_beats, score.delay_feedback, &master);

  // DC and sub-sonic filter, and a gentle roll-off of the top octave,
  // whose noise the 4-bit ADPCM codes worst.
  SynSvfFixed hl, hr, ll, lr;
  syn_svf_fixed_init(&hl, 22.0f, 1.4f);
  syn_svf_fixed_init(&hr, 22.0f, 1.4f);
  syn_svf_fixed_init(&ll, 14000.0f, 1.41f);
  syn_svf_fixed_init(&lr, 14000.0f, 1.41f);
  float mx = 0.0f;
  for (size_t i = 0; i < frames; i++) {
    master.l[i] = syn_svf_fixed(&ll, syn_svf_fixed(&hl, master.l[i]).hp).lp;
    master.r[i] = syn_svf_fixed(&lr, syn_svf_fixed(&hr, master.r[i]).hp).lp;
    mx = std::max(mx, std::max(fabsf(master.l[i]), fabsf(master.r[i])));
  }
  // Loudness: the song's loud stretches (its louder fifth of half-second
  // windows) at an RMS of about -13 dBFS, so songs with long quiet
  // sections play their drops as loud as the others; at most 7 dB of
  // limiting.
  float rms = static_cast<float>(loud_rms(master));
  float gain = rms > 0.0f ? syn_db(-13.0f) / rms : 1.0f;
  if (mx * gain > peak * syn_db(7.0f)) gain = peak * syn_db(7.0f) / mx;
  for (size_t i = 0; i < frames; i++) {
    master.l[i] *= gain;
    master.r[i] *= gain;
  }
  limit(&master, peak);
  // Silence at the very end.
  size_t fade = SYN_RATE / 5;
  for (size_t i = 0; i < fade && i < frames; i++) {
    float g = static_cast<float>(i) / static_cast<float>(fade);
    master.l[frames - 1 - i] *= g;
    master.r[frames - 1 - i] *= g;
  }
  float top = 0.0f;
  for (size_t i = 0; i < frames; i++) top = std::max(top, std::max(fabsf(master.l[i]), fabsf(master.r[i])));
  float norm = top > 0.0f ? peak / top : 1.0f;
  if (track_rms) {
    track_rms->resize(score.tracks.size());
    for (size_t i = 0; i < score.tracks.size(); i++)
      (*track_rms)[i] = static_cast<float>(std::sqrt(track_sq[i] / static_cast<double>(frames))) * gain * norm;
  }
  left->resize(frames);
  right->resize(frames);
  for (size_t i = 0; i < frames; i++) {
    (*left)[i] = static_cast<s16>(std::lround(std::max(-1.0f, std::min(1.0f, master.l[i] * norm)) * 32767.0f));
    (*right)[i] = static_cast<s16>(std::lround(std::max(-1.0f, std::min(1.0f, master.r[i] * norm)) * 32767.0f));
  }
}
