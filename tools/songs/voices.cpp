// The synthesiser's instruments: drum hits and tonal voices, each rendered
// note by note into a stereo scratch buffer. Oscillators are band-limited
// (PolyBLEP), filters are zero-delay state-variable filters whose cutoff is
// updated every few samples, and every voice ends at zero level, so notes
// start and stop without clicks.
#include "tools/songs/voices.h"

#include <algorithm> // min, max
#include <cmath>     // sinf, expf, powf

namespace {

// Renders one drum hit or one tonal note at a time. voice_drum picks a drum generator; voice_note
// runs one voice kind in blocks of CTRL samples, taking pitch, envelope and filter settings once
// per block and oscillators per sample. Both overwrite l and r from index 0, stop at cap and
// return the count written, so the buffers must hold cap samples. Only the random generator
// carries state from note to note, so the order of notes affects their noise. Every rendered note
// finishes with fade_edges.
constexpr int CTRL = 16; // samples between filter-coefficient updates

float frand(SynRng* r) { return syn_rng_bi(r); }

// Short fades at both ends of a rendered note.
void fade_edges(float* l, float* r, long n, long in, long out) {
  in = std::min(in, n);
  // The gain is 0 at i = 0, so the first sample becomes exactly silent; in = 4 gives 0, 0.25, 0.5
  // and 0.75. When n is 0 the loop is skipped before any division.
  for (long i = 0; i < in; i++) {
    float g = static_cast<float>(i) / static_cast<float>(in);
    l[i] *= g;
    r[i] *= g;
  }
  out = std::min(out, n);
  for (long i = 0; i < out; i++) {
    float g = static_cast<float>(i) / static_cast<float>(out);
    l[n - 1 - i] *= g;
    r[n - 1 - i] *= g;
  }
}

// 808-style metallic source: six square waves at inharmonic ratios.
struct Metal {
  float ph[6];
  float inc[6];
};

void metal_init(Metal* m, float scale) {
  static const float k_f[6] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
  for (int i = 0; i < 6; i++) {
    m->ph[i] = 0.1f * i;
    m->inc[i] = k_f[i] * scale / SYN_RATE;
  }
}

float metal_next(Metal* m) {
  float s = 0.0f;
  for (int i = 0; i < 6; i++) {
    m->ph[i] += m->inc[i];
    if (m->ph[i] >= 1.0f) m->ph[i] -= 1.0f;
    s += m->ph[i] < 0.5f ? 1.0f : -1.0f;
  }
  return s * (1.0f / 6.0f);
}

long drum_kick(const Kit& k, float vel, SynRng* rng, float* l, float* r, long cap) {
  // Six decay times bring an exponential down to e^-6, about 0.0025 of its start, so the closing
  // fade has little left to cut. The other drums with an adjustable decay use the same factor.
  long n = std::min(cap, static_cast<long>((k.kick_decay * 6.0f + 0.02f) * SYN_RATE));
  float ph = 0.0f;
  SynSvfFixed click;
  syn_svf_fixed_init(&click, 3500.0f, 1.2f);
  for (long i = 0; i < n; i++) {
    float t = static_cast<float>(i) / SYN_RATE;
    // The pitch falls from kick_f0 to kick_f1. kick_sweep and kick_decay must be above zero, since
    // 0 / 0 at t = 0 would turn samples into NaN.
    float f = k.kick_f1 + (k.kick_f0 - k.kick_f1) * expf(-t / k.kick_sweep);
    ph += f / SYN_RATE;
    if (ph >= 1.0f) ph -= 1.0f;
    float body = syn_sin1(ph) * expf(-t / k.kick_decay);
    float cl = syn_svf_fixed(&click, frand(rng)).bp * expf(-t / 0.004f) * k.kick_click;
    float v = syn_drive(body * 0.9f + cl, k.kick_drive) * vel;
    l[i] = r[i] = v;
  }
  fade_edges(l, r, n, 6, 64);
  return n;
}

long drum_snare(const Kit& k, float vel, SynRng* rng, float* l, float* r, long cap) {
  long n = std::min(cap, static_cast<long>((k.snare_decay * 6.0f) * SYN_RATE));
  SynSvfFixed bp, hp;
  syn_svf_fixed_init(&bp, k.snare_bright, 1.0f);
  syn_svf_fixed_init(&hp, 700.0f, 1.4f);
  float p1 = 0.0f, p2 = 0.0f;
  for (long i = 0; i < n; i++) {
    float t = static_cast<float>(i) / SYN_RATE;
    float f = k.snare_tone * (1.0f + 0.3f * expf(-t / 0.01f));
    p1 += f / SYN_RATE;
    p2 += f * 1.6f / SYN_RATE;
    float tone = (syn_sin1(p1) + 0.5f * syn_sin1(p2)) * expf(-t / 0.045f);
    float w = frand(rng);
    float nz = (syn_svf_fixed(&bp, w).bp * 0.7f + syn_svf_fixed(&hp, w).hp * 0.5f) * expf(-t / k.snare_decay);
    float v = (0.45f * tone + 0.9f * nz) * vel;
    l[i] = r[i] = v;
  }
  fade_edges(l, r, n, 4, 128);
  return n;
}

long drum_clap(float vel, SynRng* rng, float* l, float* r, long cap) {
  long n = std::min(cap, static_cast<long>(0.6f * SYN_RATE));
  SynSvfFixed bp;
  syn_svf_fixed_init(&bp, 1200.0f, 0.9f);
  for (long i = 0; i < n; i++) {
    float t = static_cast<float>(i) / SYN_RATE;
    float e = 0.0f;
    for (int b = 0; b < 3; b++) {
      float tb = t - 0.009f * b;
      if (tb >= 0.0f) e = std::max(e, expf(-tb / 0.004f));
    }
    // The tail takes over from three bursts started at 0, 9 and 18 ms. Just after 20 ms the third
    // is down to e^-0.5 = 0.61, while the tail starts at 0.7. Taking the maximum instead of a sum
    // keeps the envelope at or below 1.
    if (t > 0.02f) e = std::max(e, 0.7f * expf(-(t - 0.02f) / 0.11f));
    float v = syn_svf_fixed(&bp, frand(rng)).bp * e * 1.6f * vel;
    l[i] = r[i] = v;
  }
  fade_edges(l, r, n, 4, 256);
  return n;
}

long drum_metal(float decay, float tone, float metal_mix, float vel, SynRng* rng, float* l, float* r, long cap,
                float attack) {
  long n = std::min(cap, static_cast<long>((decay * 6.0f + attack) * SYN_RATE));
  Metal m;
  // The square waves follow the tone setting: at 8000 the scale is 1.4 and the lowest one runs at
  // 287 Hz.
  metal_init(&m, tone / 8000.0f * 1.4f);
  SynSvfFixed hp, hp2;
  syn_svf_fixed_init(&hp, tone, 1.2f);
  syn_svf_fixed_init(&hp2, tone * 0.9f, 1.4f);
  for (long i = 0; i < n; i++) {
    float t = static_cast<float>(i) / SYN_RATE;
    float e = expf(-t / decay);
    if (attack > 0.0f && t < attack) e *= t / attack;
    float src = metal_mix * metal_next(&m) + (1.0f - metal_mix) * frand(rng);
    float v = syn_svf_fixed(&hp2, syn_svf_fixed(&hp, src).hp).hp * e * vel;
    l[i] = v;
    r[i] = v;
  }
  fade_edges(l, r, n, 3, 128);
  return n;
}

long drum_tom(float f0, float vel, SynRng* rng, float* l, float* r, long cap) {
  long n = std::min(cap, static_cast<long>(1.2f * SYN_RATE));
  float ph = 0.0f;
  SynSvfFixed bp;
  syn_svf_fixed_init(&bp, f0 * 8.0f, 1.0f);
  for (long i = 0; i < n; i++) {
    float t = static_cast<float>(i) / SYN_RATE;
    float f = f0 * (1.0f + 0.6f * expf(-t / 0.04f));
    ph += f / SYN_RATE;
    if (ph >= 1.0f) ph -= 1.0f;
    float v = syn_sin1(ph) * expf(-t / 0.22f) + syn_svf_fixed(&bp, frand(rng)).bp * expf(-t / 0.01f) * 0.4f;
    l[i] = r[i] = v * vel;
  }
  fade_edges(l, r, n, 4, 256);
  return n;
}

long drum_tonal(float f0, float f1, float decay, float noise, float vel, SynRng* rng, float* l, float* r, long cap) {
  long n = std::min(cap, static_cast<long>((decay * 6.0f) * SYN_RATE));
  float p0 = 0.0f, p1 = 0.0f;
  SynSvfFixed bp;
  syn_svf_fixed_init(&bp, f0 * 4.0f, 1.2f);
  for (long i = 0; i < n; i++) {
    float t = static_cast<float>(i) / SYN_RATE;
    p0 += f0 * (1.0f + 0.05f * expf(-t / 0.01f)) / SYN_RATE;
    p1 += f1 / SYN_RATE;
    p0 -= floorf(p0);
    p1 -= floorf(p1);
    float v = (syn_sin1(p0) + (f1 > 0.0f ? 0.6f * syn_sin1(p1) : 0.0f)) * expf(-t / decay);
    v += syn_svf_fixed(&bp, frand(rng)).bp * expf(-t / 0.008f) * noise;
    l[i] = r[i] = v * vel;
  }
  fade_edges(l, r, n, 3, 128);
  return n;
}

long drum_cowbell(float vel, float* l, float* r, long cap) {
  long n = std::min(cap, static_cast<long>(0.6f * SYN_RATE));
  float p0 = 0.0f, p1 = 0.0f;
  SynSvfFixed bp;
  syn_svf_fixed_init(&bp, 750.0f, 0.8f);
  for (long i = 0; i < n; i++) {
    float t = static_cast<float>(i) / SYN_RATE;
    p0 += 562.0f / SYN_RATE;
    p1 += 845.0f / SYN_RATE;
    p0 -= floorf(p0);
    p1 -= floorf(p1);
    float src = (p0 < 0.5f ? 1.0f : -1.0f) + (p1 < 0.5f ? 1.0f : -1.0f);
    // A 20 ms knock over a 120 ms ring, adding up to 1 at the start. After 60 ms the knock is down
    // to 0.03 and the ring still at 0.24.
    float e = 0.6f * expf(-t / 0.02f) + 0.4f * expf(-t / 0.12f);
    float v = syn_svf_fixed(&bp, src).bp * e * vel;
    l[i] = r[i] = v;
  }
  fade_edges(l, r, n, 3, 128);
  return n;
}

long drum_shaker(float vel, SynRng* rng, float* l, float* r, long cap, float decay, float tone) {
  long n = std::min(cap, static_cast<long>((decay * 6.0f + 0.01f) * SYN_RATE));
  SynSvfFixed hp;
  syn_svf_fixed_init(&hp, tone, 1.0f);
  for (long i = 0; i < n; i++) {
    float t = static_cast<float>(i) / SYN_RATE;
    // Rises in a straight line for 8 ms, then decays from 1, so the halves meet without a step.
    // The extra 0.01 s of length makes room for the rise.
    float e = t < 0.008f ? t / 0.008f : expf(-(t - 0.008f) / decay);
    float v = syn_svf_fixed(&hp, frand(rng)).hp * e * vel;
    l[i] = r[i] = v;
  }
  fade_edges(l, r, n, 2, 64);
  return n;
}

} // namespace

// An unknown drum number returns 0 and leaves l and r untouched. The kit shapes the kick, snare
// and hats; the other drums use fixed settings.
long voice_drum(int drum, const Kit& kit, float vel, SynRng* rng, float* l, float* r, long cap) {
  switch (drum) {
  case DR_KICK: return drum_kick(kit, vel, rng, l, r, cap);
  case DR_SNARE: return drum_snare(kit, vel, rng, l, r, cap);
  case DR_CLAP: return drum_clap(vel, rng, l, r, cap);
  case DR_HAT: return drum_metal(kit.hat_decay, kit.hat_tone, kit.metal, vel, rng, l, r, cap, 0.0f);
  case DR_OHAT: return drum_metal(kit.ohat_decay, kit.hat_tone * 0.9f, kit.metal, vel, rng, l, r, cap, 0.0f);
  case DR_RIDE: return drum_metal(0.5f, 5000.0f, 0.8f, vel * 0.8f, rng, l, r, cap, 0.0f);
  case DR_CRASH: return drum_metal(0.9f, 3500.0f, 0.3f, vel, rng, l, r, cap, 0.002f);
  case DR_TOM_HI: return drum_tom(190.0f, vel, rng, l, r, cap);
  case DR_TOM_MID: return drum_tom(145.0f, vel, rng, l, r, cap);
  case DR_TOM_LO: return drum_tom(105.0f, vel, rng, l, r, cap);
  case DR_COWBELL: return drum_cowbell(vel, l, r, cap);
  case DR_CLAVE: return drum_tonal(2500.0f, 0.0f, 0.025f, 0.1f, vel, rng, l, r, cap);
  case DR_CONGA_HI: return drum_tonal(340.0f, 0.0f, 0.12f, 0.5f, vel, rng, l, r, cap);
  case DR_CONGA_LO: return drum_tonal(220.0f, 0.0f, 0.16f, 0.4f, vel, rng, l, r, cap);
  case DR_SHAKER: return drum_shaker(vel, rng, l, r, cap, 0.035f, 6000.0f);
  case DR_RIM: return drum_tonal(1700.0f, 820.0f, 0.02f, 0.6f, vel, rng, l, r, cap);
  case DR_TAMB: return drum_metal(0.1f, 7000.0f, 0.6f, vel, rng, l, r, cap, 0.003f);
  default: return 0;
  }
}

namespace {

// Pitch of a note over time, with glide and delayed vibrato.
struct PitchTrack {
  float f, f_from;
  float glide;
  float vib_depth, vib_rate, vib_delay;
  float vib_ph;
};

// Glides by frequency ratio, which the ear hears as even steps. The exponent starts at 1, giving
// f_from, and shrinks towards 0, giving f. From 220 to 440 Hz, after one glide time it is 0.37 and
// the pitch 341 Hz.
float pitch_at(PitchTrack* p, float t) {
  float f = p->f;
  if (p->glide > 0.0f && p->f_from > 0.0f) f = p->f * powf(p->f_from / p->f, expf(-t / p->glide));
  if (p->vib_depth > 0.0f && t > p->vib_delay) {
    // The depth, in cents, grows from 0 over 0.3 s, so the pitch does not jump when the delay
    // ends, whatever the sine's phase is then.
    float ramp = std::min(1.0f, (t - p->vib_delay) / 0.3f);
    f *= powf(2.0f, p->vib_depth * ramp * syn_sin1(p->vib_rate * t) / 1200.0f);
  }
  return f;
}

// Band-limited saw bank: n oscillators spread over `detune` cents.
struct SawBank {
  float ph[7];
  float ratio[7];
  float pan[7];
  int n;
};

void sawbank_init(SawBank* b, int n, float detune, float width, SynRng* rng) {
  // The centre comes first, then mirrored pairs, so both 3 and 7 voices are balanced in pitch and
  // pan. n must not exceed 7.
  static const float k_spread[7] = {0.0f, -1.0f, 1.0f, -0.62f, 0.62f, -0.3f, 0.3f};
  b->n = n;
  for (int i = 0; i < n; i++) {
    float cents = k_spread[i] * detune;
    b->ratio[i] = powf(2.0f, cents / 1200.0f);
    b->ph[i] = syn_rng_unit(rng);
    b->pan[i] = k_spread[i] * width;
  }
}

void sawbank_next(SawBank* b, float f, float* ol, float* orr) {
  float sl = 0.0f, sr = 0.0f;
  for (int i = 0; i < b->n; i++) {
    float dt = f * b->ratio[i] / SYN_RATE;
    b->ph[i] += dt;
    if (b->ph[i] >= 1.0f) b->ph[i] -= 1.0f;
    float v = syn_saw(b->ph[i], dt);
    float pr = (b->pan[i] + 1.0f) * 0.5f;
    sl += v * (1.0f - pr);
    sr += v * pr;
  }
  // Mirrored pans give each channel a gain sum of n / 2, so full-scale saws reach at most n / (n +
  // 1): 0.75 for 3 voices, 0.875 for 7.
  float norm = 2.0f / static_cast<float>(b->n + 1);
  *ol = sl * norm;
  *orr = sr * norm;
}

// keytrack 0 ignores the pitch and 1 follows it fully, with middle C (261.6 Hz) as the neutral
// point. The envelope adds up to env_oct octaves, scaled by velocity: at the start, env_oct 2 and
// vel 0.5 give 2^1.6, about 3 times the cutoff.
float filter_cutoff(const Patch& p, float f, float t, float vel) {
  float key = powf(f / 261.6f, p.keytrack);
  float env = expf(-t / std::max(0.005f, p.f_decay));
  return p.cutoff * key * powf(2.0f, p.env_oct * env * (0.6f + 0.4f * vel));
}

} // namespace

// Prepares the state of the chosen voice, then renders block by block. Piano and pluck fix their
// pitch during setup, so glide and vibrato don't affect them; riser and impact ignore the pitch.
long voice_note(const Patch& p, float pitch, float from_pitch, float hold_s, float vel, SynRng* rng, float* l,
                float* r, long cap) {
  // The release time is used as a divisor, hence the floor of 10 ms.
  float rel = std::max(0.01f, p.r);
  float tail = std::min(2.5f, rel * 6.0f);
  if (p.voice == VO_PLUCK || p.voice == VO_BELL || p.voice == VO_PIANO || p.voice == VO_EPIANO) tail += 0.2f;
  long n = std::min(cap, static_cast<long>((hold_s + tail) * SYN_RATE) + 1);
  if (n <= 0) return 0;
  PitchTrack pt;
  pt.f = syn_midi_hz(pitch);
  pt.f_from = from_pitch > 0.0f ? syn_midi_hz(from_pitch) : 0.0f;
  pt.glide = p.glide;
  pt.vib_depth = p.vib_depth;
  pt.vib_rate = p.vib_rate;
  pt.vib_delay = p.vib_delay;
  pt.vib_ph = 0.0f;
  float gain = p.gain * vel;
  const float dt_blk = static_cast<float>(CTRL) / SYN_RATE;
  // Control values of a block: pitch, and the envelope at both ends.
  auto env_of = [&](float t) -> float {
    switch (p.voice) {
    // The release multiplies the running decay, so letting go of the note causes no jump in level.
    case VO_BELL: return expf(-t / std::max(0.05f, p.d)) * (t < hold_s ? 1.0f : expf(-(t - hold_s) / rel));
    case VO_EPIANO: return syn_adsr(t, 0.002f, p.d, p.s, rel, hold_s);
    case VO_PIANO:
    case VO_PLUCK: return (t < hold_s ? 1.0f : expf(-(t - hold_s) / rel));
    case VO_ORGAN: return syn_adsr(t, 0.004f, p.d, p.s, rel, hold_s);
    case VO_FLUTE: return syn_adsr(t, std::max(0.03f, p.a), p.d, p.s, rel, hold_s);
    case VO_RISER: {
      // The squared ramp peaks at the end of the hold, then drops with a 20 ms decay. hold_s must
      // be above 0.
      float x = std::min(1.0f, t / hold_s);
      return x * x * (t < hold_s ? 1.0f : expf(-(t - hold_s) / 0.02f));
    }
    case VO_IMPACT: return 1.0f;
    default: return syn_adsr(t, p.a, p.d, p.s, rel, hold_s);
    }
  };
  SynSvf fl, fr, f2l;
  syn_svf_init(&fl, p.cutoff, p.res);
  syn_svf_init(&fr, p.cutoff, p.res);
  syn_svf_init(&f2l, p.cutoff, 1.6f);
  SynSvfFixed hp;
  syn_svf_fixed_init(&hp, 90.0f, 1.4f);
  // Oscillator state shared by the voice kinds.
  float ph[8];
  // Eight phases are drawn for every voice kind, needed or not. Changing the number of draws
  // changes the noise of whatever is rendered next with the same generator.
  for (int k = 0; k < 8; k++) ph[k] = syn_rng_unit(rng);
  float phs = 0.0f;
  float det = powf(2.0f, p.detune / 1200.0f);
  // An accented acid note scales its resonance setting by 0.6 here; in the block loop it also gets
  // 1.6 times the cutoff and 0.3 more drive.
  bool accent = p.voice == VO_ACID && vel > 0.95f;
  float q = accent ? p.res * 0.6f : p.res;
  SawBank bank = {};
  if (p.voice == VO_SUPERSAW || p.voice == VO_STRINGS || p.voice == VO_GUITAR) {
    int voices = p.voice == VO_SUPERSAW ? 7 : 3;
    float width = p.voice == VO_GUITAR ? 0.3f : std::max(0.3f, p.width + 0.3f);
    float detune = p.voice == VO_SUPERSAW ? std::max(12.0f, p.detune * 1.6f) : std::max(6.0f, p.detune);
    sawbank_init(&bank, voices, detune, width, rng);
  }
  // Piano partials.
  float pamp[8] = {0}, pdec[8] = {0}, pinc[8] = {0};
  if (p.voice == VO_PIANO) {
    for (int k = 0; k < 8; k++) {
      float kk = static_cast<float>(k + 1);
      float fk = pt.f * kk * sqrtf(1.0f + 0.0004f * kk * kk);
      // Partials too close to half the sample rate would alias. A step of 0 mutes them: their
      // phase stays at 0, where the sine is 0.
      pinc[k] = fk < 0.45f * SYN_RATE ? fk / SYN_RATE : 0.0f;
      pamp[k] = powf(kk, -1.1f) * (k == 0 ? 1.0f : 0.8f);
      // A factor per sample, smaller for higher partials: with d = 1 the first takes 1.5 s to fall
      // to 1/e, the eighth 0.29 s.
      pdec[k] = expf(-1.0f / (std::max(0.08f, p.d * 1.5f / (1.0f + 0.6f * k)) * SYN_RATE));
      ph[k] = 0.0f;
    }
  }
  // Plucked string.
  std::vector<float> line;
  long klen = 0, kw = 0;
  float kperiod = 0.0f, kdamp = 0.0f, kprev = 0.0f;
  if (p.voice == VO_PLUCK) {
    kperiod = SYN_RATE / pt.f;
    // Two slots beyond the whole period let the reader blend two neighbours without touching the
    // slot about to be written. At 440 Hz and 44.1 kHz the period is 100.23 samples and klen is
    // 102.
    klen = static_cast<long>(kperiod) + 2;
    line.assign(static_cast<size_t>(klen), 0.0f);
    SynSvfFixed lp;
    syn_svf_fixed_init(&lp, std::min(9000.0f, pt.f * 10.0f), 1.2f);
    for (long i = 0; i < klen; i++) line[static_cast<size_t>(i)] = syn_svf_fixed(&lp, frand(rng)).lp;
    // Loss per trip round the string. With pt.f trips a second the loop falls to 1/e in about 2 *
    // d seconds; 440 Hz and d = 1 give 0.9989. The cap below 1 makes every note die away.
    kdamp = std::min(0.9995f, expf(-1.0f / (std::max(0.05f, p.d * 2.0f) * pt.f)));
  }
  SynSvfFixed bpn;
  syn_svf_fixed_init(&bpn, p.voice == VO_IMPACT ? 900.0f : pt.f * 2.0f, p.voice == VO_IMPACT ? 1.2f : 0.6f);
  for (long i0 = 0; i0 < n; i0 += CTRL) {
    float t = static_cast<float>(i0) / SYN_RATE;
    float f = pitch_at(&pt, t);
    // env_of depends on time alone, so a block ends at the level where the next begins. The slope
    // spans a full CTRL samples even when the last block is cut short.
    float e0 = env_of(t), e1 = env_of(t + dt_blk);
    float de = (e1 - e0) / CTRL;
    float e = e0;
    long i1 = std::min(n, i0 + CTRL);
    switch (p.voice) {
    case VO_SAW:
    case VO_SQUARE:
    case VO_ACID:
    case VO_REESE:
    case VO_BRASS: {
      float c = filter_cutoff(p, f, t, vel);
      // Brass replaces the common cutoff: it opens over 60 ms, then eases back to half of env_oct
      // octaves. With env_oct 2 it settles at twice p.cutoff, without key tracking or velocity.
      if (p.voice == VO_BRASS)
        c = p.cutoff * powf(2.0f, p.env_oct * std::min(1.0f, t / 0.06f) * (0.5f + 0.5f * expf(-t / p.f_decay)));
      if (p.voice == VO_REESE) c *= 1.0f + 0.35f * syn_sin1(0.25f * t);
      if (accent) c *= 1.6f;
      // Must follow the changes to c above, as the sample loop keeps these coefficients for the
      // whole block.
      syn_svf_set(&fl, c, q);
      float dt1 = f / SYN_RATE, dt2 = f * det / SYN_RATE;
      float pw = p.pw + 0.08f * syn_sin1(0.35f * t);
      float subl = p.voice == VO_REESE ? 0.5f : p.sub;
      float drv = p.drive + (accent ? 0.3f : 0.0f);
      for (long i = i0; i < i1; i++, e += de) {
        ph[0] += dt1;
        if (ph[0] >= 1.0f) ph[0] -= 1.0f;
        ph[1] += dt2;
        if (ph[1] >= 1.0f) ph[1] -= 1.0f;
        phs += f * 0.5f / SYN_RATE;
        if (phs >= 1.0f) phs -= 1.0f;
        float v;
        if (p.voice == VO_SQUARE) v = 0.6f * syn_pulse(ph[0], dt1, pw) + 0.4f * syn_pulse(ph[1], dt2, pw);
        else if (p.voice == VO_ACID) v = syn_saw(ph[0], dt1);
        else v = 0.55f * syn_saw(ph[0], dt1) + 0.45f * syn_saw(ph[1], dt2);
        if (subl > 0.0f) v += subl * syn_sin1(phs);
        float y = syn_svf_run(&fl, v).lp;
        if (drv > 0.0f) y = syn_drive(y, drv);
        l[i] = r[i] = y * e * gain;
      }
      break;
    }
    case VO_SUB:
      for (long i = i0; i < i1; i++, e += de) {
        phs += f / SYN_RATE;
        if (phs >= 1.0f) phs -= 1.0f;
        float v = syn_sin1(phs) + 0.18f * syn_sin1(2.0f * phs);
        l[i] = r[i] = syn_drive(v * 0.8f, p.drive) * e * gain;
      }
      break;
    case VO_SUPERSAW:
    case VO_STRINGS:
    case VO_GUITAR: {
      float c = filter_cutoff(p, f, t, vel);
      if (p.voice == VO_GUITAR) {
        syn_svf_set(&fl, c, 1.2f);
        syn_svf_set(&f2l, c * 0.8f, 1.6f);
      } else {
        syn_svf_set(&fl, c, p.res);
        syn_svf_set(&fr, c, p.res);
      }
      for (long i = i0; i < i1; i++, e += de) {
        float a, b;
        sawbank_next(&bank, f, &a, &b);
        if (p.voice == VO_GUITAR) {
          // The 90 Hz high-pass keeps deep lows out of the distortion; the two low-passes in
          // series after it soften the harmonics it adds.
          float m = syn_drive(syn_svf_fixed(&hp, (a + b) * 0.7f).hp, p.drive + 0.3f);
          float y = syn_svf_run(&f2l, syn_svf_run(&fl, m).lp).lp;
          a = b = y;
        } else {
          a = syn_svf_run(&fl, a).lp;
          b = syn_svf_run(&fr, b).lp;
        }
        l[i] = a * e * gain;
        r[i] = b * e * gain;
      }
      break;
    }
    case VO_EPIANO:
    case VO_BELL: {
      float ratio = p.voice == VO_BELL ? p.fm_ratio : 1.0f;
      // The modulation index falls with time, so the attack is bright and the tone mellows; 0.15
      // always remains. Harder notes start brighter.
      float idx = p.fm_index * (0.5f + 0.5f * vel) * expf(-t / p.fm_decay) + 0.15f;
      float tine = p.voice == VO_EPIANO ? 0.15f * expf(-t / 0.03f) : 0.0f;
      for (long i = i0; i < i1; i++, e += de) {
        ph[1] += f * ratio / SYN_RATE;
        ph[1] -= floorf(ph[1]);
        ph[2] += f * 14.0f / SYN_RATE;
        // floorf wraps steps of more than one cycle too, which 14 times a high pitch can reach.
        ph[2] -= floorf(ph[2]);
        ph[0] += f / SYN_RATE;
        ph[0] -= floorf(ph[0]);
        // The index is in radians and the phase in cycles, hence the division by two pi.
        float v = syn_sin1(ph[0] + idx * syn_sin1(ph[1]) * (1.0f / SYN_TWO_PI));
        if (tine > 0.0f) v += tine * syn_sin1(ph[2]);
        l[i] = r[i] = v * e * gain * 0.8f;
      }
      break;
    }
    case VO_PIANO: {
      // Partials that have died away are left out.
      int live = 8;
      while (live > 0 && (pamp[live - 1] < 1e-4f || pinc[live - 1] == 0.0f)) live--;
      // Only the top end is trimmed, which suits partials whose higher members start weaker and
      // fade sooner.
      for (long i = i0; i < i1; i++, e += de) {
        float v = 0.0f;
        for (int k = 0; k < live; k++) {
          ph[k] += pinc[k];
          if (ph[k] >= 1.0f) ph[k] -= 1.0f;
          v += pamp[k] * syn_sin1(ph[k]);
          pamp[k] *= pdec[k];
        }
        // A 2 ms ramp at 44.1 kHz softens the hammer's onset, as env_of starts this voice at 1.
        float atk = i < 88 ? static_cast<float>(i) / 88.0f : 1.0f;
        l[i] = r[i] = v * e * atk * gain * 0.55f;
      }
      break;
    }
    case VO_ORGAN: {
      static const float k_ratio[4] = {0.5f, 1.0f, 2.0f, 3.0f};
      static const float k_lvl[4] = {0.5f, 1.0f, 0.6f, 0.35f};
      for (long i = i0; i < i1; i++, e += de) {
        float a = 0.0f, b = 0.0f;
        for (int k = 0; k < 4; k++) {
          ph[k] += f * k_ratio[k] / SYN_RATE;
          if (ph[k] >= 1.0f) ph[k] -= 1.0f;
          // The right channel runs 0.2 % sharp, so at 440 Hz the sides drift apart by 0.88 cycles
          // a second and the sound widens.
          ph[k + 4] += f * k_ratio[k] * 1.002f / SYN_RATE;
          if (ph[k + 4] >= 1.0f) ph[k + 4] -= 1.0f;
          a += k_lvl[k] * syn_sin1(ph[k]);
          b += k_lvl[k] * syn_sin1(ph[k + 4]);
        }
        l[i] = a * e * gain * 0.35f;
        r[i] = b * e * gain * 0.35f;
      }
      break;
    }
    case VO_PLUCK:
      for (long i = i0; i < i1; i++, e += de) {
        // Reads one period behind the write slot. At 440 Hz with kw = 0, -100.23 + 102 = 1.77, so
        // y lies 77 % of the way from slot 1 to slot 2.
        float rp = static_cast<float>(kw) - kperiod;
        while (rp < 0.0f) rp += static_cast<float>(klen);
        long k0 = static_cast<long>(rp);
        float fr0 = rp - static_cast<float>(k0);
        float a = line[static_cast<size_t>(k0 % klen)], b = line[static_cast<size_t>((k0 + 1) % klen)];
        float y = a + (b - a) * fr0;
        // Averaging two successive outputs is a gentle low-pass, so high harmonics lose more on
        // each trip than low ones.
        line[static_cast<size_t>(kw)] = kdamp * 0.5f * (y + kprev);
        kprev = y;
        kw = (kw + 1) % klen;
        l[i] = r[i] = y * e * gain;
      }
      break;
    case VO_FLUTE:
      for (long i = i0; i < i1; i++, e += de) {
        phs += f / SYN_RATE;
        if (phs >= 1.0f) phs -= 1.0f;
        float v = syn_sin1(phs) + 0.12f * syn_sin1(2.0f * phs) +
                  0.05f * syn_sin1(3.0f * phs);
        v += 0.25f * syn_svf_fixed(&bpn, frand(rng)).bp;
        l[i] = r[i] = v * e * gain * 0.7f;
      }
      break;
    case VO_RISER: {
      float x = std::min(1.0f, t / hold_s);
      // Sweeps evenly in octaves from 300 to 9000 Hz, passing 1643 Hz halfway. Separate noise per
      // side makes it stereo.
      float c = 300.0f * powf(30.0f, x);
      syn_svf_set(&fl, c, 0.7f);
      syn_svf_set(&fr, c * 1.05f, 0.7f);
      for (long i = i0; i < i1; i++, e += de) {
        l[i] = syn_svf_run(&fl, frand(rng)).bp * e * gain;
        r[i] = syn_svf_run(&fr, frand(rng)).bp * e * gain;
      }
      break;
    }
    case VO_IMPACT:
      for (long i = i0; i < i1; i++) {
        // Time is taken per sample because this voice applies its own decays and not the block
        // envelope.
        float ts = static_cast<float>(i) / SYN_RATE;
        float fi = 35.0f + 25.0f * expf(-ts / 0.15f);
        phs += fi / SYN_RATE;
        if (phs >= 1.0f) phs -= 1.0f;
        float v = syn_sin1(phs) * expf(-ts / 0.7f) +
                  syn_svf_fixed(&bpn, frand(rng)).lp * expf(-ts / 0.25f) * 0.5f;
        l[i] = r[i] = v * gain;
      }
      break;
    default:
      for (long i = i0; i < i1; i++) l[i] = r[i] = 0.0f;
      break;
    }
  }
  // Also brings a note cut off by cap, or by the 2.5 s limit on its tail, down to zero.
  fade_edges(l, r, n, 8, 256);
  return n;
}
