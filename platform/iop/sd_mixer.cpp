// The sound processor's voices and the mix: each voice decodes its ADPCM
// block by block, is resampled by its pitch with 4-point cubic
// interpolation, scaled by its gain and pan, and summed into 44.1 kHz
// stereo. Gains move in ramps (about 5 ms across the full range) and a voice
// starts and stops through a short envelope, so nothing clicks. All
// arithmetic is integer: the same requests give the same samples.
//
// Needs: the bank's sounds (the driver), the stream buffer (sd_stream.cpp).
// Leaves out: reverb, noise voices and the hardware's ADSR curves.
#include "platform/iop/sd_internal.h"

#include <cmath>   // pan table
#include <cstring> // memset

namespace {

// The envelope runs in 1/256 steps of a Q15 gain so slow fades stay exact.
constexpr s32 ENV_ONE = SD_UNITY << 8;
constexpr s32 ENV_ATTACK_STEP = ENV_ONE / 44;   // 1 ms
constexpr s32 ENV_RELEASE_STEP = ENV_ONE / 220; // 5 ms
constexpr s32 GAIN_RAMP = SD_UNITY / 220;        // per frame
constexpr int CHUNK = 256;
// The mix bus keeps about 2 dB of headroom for sounds that overlap.
constexpr s32 BUS_LEVEL = 26000;

struct MixerWork {
  SdVoice voice[SD_VOICES];
  u32 serial;
  s32 group[SD_GROUPS];
  s32 master;
  SdOutputMode output;
  HostAudioSink* sink;
  u64 frames;          // frames rendered since power-on
  s32 pan_l[256], pan_r[256];
  bool pan_ready;
} g_mx;

void make_pan_table() {
  // Equal power, with the centre at full gain on both sides.
  for (int p = 0; p < 256; p++) {
    double th = (p / 255.0) * (M_PI / 2.0);
    double l = std::sqrt(2.0) * std::cos(th), r = std::sqrt(2.0) * std::sin(th);
    g_mx.pan_l[p] = static_cast<s32>(std::lround((l > 1.0 ? 1.0 : l) * SD_UNITY));
    g_mx.pan_r[p] = static_cast<s32>(std::lround((r > 1.0 ? 1.0 : r) * SD_UNITY));
  }
  g_mx.pan_ready = true;
}

s32 q15(s32 a, s32 b) { return static_cast<s32>((static_cast<s64>(a) * b) >> 15); }

// A voice's part of the mix: its sample through its envelope and gain.
s32 voice_term(s32 sample, s32 env, s32 gain) { return q15(q15(sample, env >> 8), gain); }

// The summed voices through the bus level and the output mode, clamped.
void bus_out(s32 acc_l, s32 acc_r, s16* out) {
  s32 l = q15(acc_l, BUS_LEVEL), r = q15(acc_r, BUS_LEVEL);
  if (g_mx.output == SD_OUT_MONO) {
    l = r = (l + r) / 2;
  } else if (g_mx.output == SD_OUT_WIDE) {
    s32 side = (l - r) / 2;
    l += side;
    r -= side;
  }
  out[0] = static_cast<s16>(l > 32767 ? 32767 : l < -32768 ? -32768 : l);
  out[1] = static_cast<s16>(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
}

s32 group_level(int group) { return q15(g_mx.group[group], g_mx.master); }

// The next source sample of a voice (0 once its sound has run out).
s32 fetch(SdVoice* v) {
  if (v->dec_pos >= SPU_ADPCM_BLOCK_SAMPLES) {
    if (v->done) return 0;
    if (v->ring) {
      u8* blk = sd_stream_block_ptr(v->channel, v->half, v->half_block);
      spu_adpcm_decode_block(blk, &v->hist, v->dec);
      u32 half = v->half, block = v->half_block;
      if (++v->half_block == SD_STREAM_HALF_BLOCKS) {
        v->half_block = 0;
        v->half ^= 1;
      }
      sd_stream_block_decoded(v->channel, half, block);
    } else {
      if (v->last || v->block >= v->blocks) {
        v->done = true;
        return 0;
      }
      const u8* blk = v->data + static_cast<size_t>(v->block) * SPU_ADPCM_BLOCK_BYTES;
      u8 flags = blk[1];
      if (flags & SPU_ADPCM_LOOP_START) v->loop_block = v->block;
      spu_adpcm_decode_block(blk, &v->hist, v->dec);
      if (flags & SPU_ADPCM_END) {
        if ((flags & SPU_ADPCM_REPEAT) && !v->once)
          v->block = v->loop_block;
        else
          v->last = true;
      } else {
        v->block++;
      }
    }
    v->dec_pos = 0;
  }
  return v->dec[v->dec_pos++];
}

void push_tap(SdVoice* v, s32 s) {
  v->tap[0] = v->tap[1];
  v->tap[1] = v->tap[2];
  v->tap[2] = v->tap[3];
  v->tap[3] = s;
}

// Cubic Hermite (Catmull-Rom) between tap 1 and tap 2 at frac/4096.
s32 interpolate(const SdVoice* v) {
  s64 t0 = v->tap[0], t1 = v->tap[1], t2 = v->tap[2], t3 = v->tap[3];
  s64 f = v->frac;
  s64 a = -t0 + 3 * t1 - 3 * t2 + t3;
  s64 b = 2 * t0 - 5 * t1 + 4 * t2 - t3;
  s64 c = t2 - t0;
  s64 y = a;
  y = ((y * f) >> 12) + b;
  y = ((y * f) >> 12) + c;
  y = ((y * f) >> 12) + 2 * t1;
  y >>= 1;
  if (y > 32767) y = 32767;
  if (y < -32768) y = -32768;
  return static_cast<s32>(y);
}

void voice_begin(SdVoice* v) {
  v->on = true;
  v->serial = ++g_mx.serial;
  v->hist = {0, 0};
  v->dec_pos = SPU_ADPCM_BLOCK_SAMPLES;
  v->frac = 0;
  v->env = 0;
  v->releasing = false;
  v->last = v->done = false;
  v->gain_l = v->gain_r = -1; // taken from the target on the first frame
  for (s32& t : v->tap) t = 0;
  for (int i = 0; i < 3; i++) push_tap(v, fetch(v));
}

s32 ramp(s32 cur, s32 target) {
  if (cur < 0) return target;
  if (cur < target) return cur + (target - cur < GAIN_RAMP ? target - cur : GAIN_RAMP);
  if (cur > target) return cur - (cur - target < GAIN_RAMP ? cur - target : GAIN_RAMP);
  return cur;
}

void render_chunk(s16* out, int n) {
  s32 acc_l[CHUNK], acc_r[CHUNK];
  std::memset(acc_l, 0, sizeof acc_l);
  std::memset(acc_r, 0, sizeof acc_r);
  for (SdVoice& v : g_mx.voice) {
    if (!v.on) continue;
    s32 level = group_level(v.group);
    s32 tl = q15(v.vol_l, level), tr = q15(v.vol_r, level);
    for (int i = 0; i < n; i++) {
      v.gain_l = ramp(v.gain_l, tl);
      v.gain_r = ramp(v.gain_r, tr);
      if (v.releasing || v.done) {
        v.env -= v.releasing ? v.release_step : ENV_RELEASE_STEP;
        if (v.env <= 0) {
          v.on = false;
          break;
        }
      } else if (v.env < ENV_ONE) {
        v.env = v.env + ENV_ATTACK_STEP > ENV_ONE ? ENV_ONE : v.env + ENV_ATTACK_STEP;
      }
      s32 s = interpolate(&v);
      acc_l[i] += voice_term(s, v.env, v.gain_l);
      acc_r[i] += voice_term(s, v.env, v.gain_r);
      v.frac += v.step;
      while (v.frac >= SD_PITCH_ONE) {
        v.frac -= SD_PITCH_ONE;
        push_tap(&v, fetch(&v));
        // A song's voice dies away once its last sample has been played.
        if (v.limit && ++v.played == v.limit) {
          sd_voice_release(static_cast<int>(&v - g_mx.voice));
          if (v.channel == 0) sd_stream_song_played();
        }
      }
    }
  }
  for (int i = 0; i < n; i++) bus_out(acc_l[i], acc_r[i], out + 2 * i);
}

} // namespace

void sd_mixer_reset() {
  HostAudioSink* sink = g_mx.sink;
  std::memset(g_mx.voice, 0, sizeof g_mx.voice);
  g_mx.serial = 0;
  for (s32& g : g_mx.group) g = SD_UNITY;
  g_mx.master = SD_UNITY;
  g_mx.output = SD_OUT_STEREO;
  g_mx.frames = 0;
  g_mx.sink = sink;
  if (!g_mx.pan_ready) make_pan_table();
}

void sd_mixer_set_sink(HostAudioSink* sink) { g_mx.sink = sink; }
void sd_mixer_set_group(int group, s32 level) { g_mx.group[group] = level; }
void sd_mixer_set_master(s32 level) { g_mx.master = level; }
void sd_mixer_set_output(SdOutputMode mode) { g_mx.output = mode; }
SdVoice* sd_voice(int v) { return &g_mx.voice[v]; }
u64 sd_mixer_frames() { return g_mx.frames; }

int sd_mixer_active_voices() {
  int n = 0;
  for (const SdVoice& v : g_mx.voice) n += v.on;
  return n;
}

int sd_voice_alloc() {
  int oldest = SD_FIRST_FREE_VOICE;
  for (int i = SD_FIRST_FREE_VOICE; i < SD_VOICES; i++) {
    if (!g_mx.voice[i].on) return i;
    if (g_mx.voice[i].serial < g_mx.voice[oldest].serial) oldest = i;
  }
  return oldest;
}

void sd_voice_start(int vi, const SdBankSound& s, const u8* data, int channel, int group, s32 vol, int pan,
                    bool once) {
  SdVoice* v = &g_mx.voice[vi];
  std::memset(v, 0, sizeof *v);
  v->ring = false;
  v->once = once;
  v->group = static_cast<u8>(group);
  v->kind = s.kind;
  v->id = s.id;
  v->data = data + static_cast<size_t>(channel) * s.bytes;
  v->blocks = s.bytes / SPU_ADPCM_BLOCK_BYTES;
  v->step = static_cast<u32>((static_cast<u64>(s.rate) * SD_PITCH_ONE + SD_OUTPUT_RATE / 2) / SD_OUTPUT_RATE);
  sd_voice_set_gain(vi, vol, pan);
  voice_begin(v);
}

void sd_voice_start_ring(int vi, int channel, u32 step) {
  SdVoice* v = &g_mx.voice[vi];
  s32 vol_l = v->vol_l, vol_r = v->vol_r;
  std::memset(v, 0, sizeof *v);
  v->ring = true;
  v->group = SD_GROUP_MUSIC;
  v->channel = channel;
  v->step = step;
  v->vol_l = vol_l;
  v->vol_r = vol_r;
  voice_begin(v);
  // The song sounds at once from its first sample: its start block is
  // played as it is, with no attack over it.
  v->env = ENV_ONE;
}

void sd_voice_set_limit(int vi, u32 samples) {
  SdVoice* v = &g_mx.voice[vi];
  v->limit = samples;
  if (samples && v->played >= samples) v->limit = v->played + 1;
}

void sd_voice_release(int vi, u32 frames) {
  SdVoice* v = &g_mx.voice[vi];
  if (!v->on) return;
  s32 step = frames ? static_cast<s32>(ENV_ONE / static_cast<s32>(frames)) : ENV_RELEASE_STEP;
  if (step < 1) step = 1;
  // A release already under way keeps the faster of the two.
  if (!v->releasing || step > v->release_step) v->release_step = step;
  v->releasing = true;
}

void sd_mixer_pan_gain(s32 vol, int pan, s32* l, s32* r) {
  if (!g_mx.pan_ready) make_pan_table();
  if (pan < 0) pan = 0;
  if (pan > 255) pan = 255;
  *l = q15(vol, g_mx.pan_l[pan]);
  *r = q15(vol, g_mx.pan_r[pan]);
}

void sd_voice_set_gain(int vi, s32 vol, int pan) {
  SdVoice* v = &g_mx.voice[vi];
  sd_mixer_pan_gain(vol, pan, &v->vol_l, &v->vol_r);
}

void sd_mixer_steady_frame(int count, const s32* samples, const s32 (*vol)[2], const u8* groups, s16* out) {
  s32 acc_l = 0, acc_r = 0;
  for (int i = 0; i < count; i++) {
    s32 level = group_level(groups[i]);
    acc_l += voice_term(samples[i], ENV_ONE, q15(vol[i][0], level));
    acc_r += voice_term(samples[i], ENV_ONE, q15(vol[i][1], level));
  }
  bus_out(acc_l, acc_r, out);
}

void sd_mixer_render_to(u64 target) {
  s16 out[2 * CHUNK];
  while (g_mx.frames < target) {
    u64 left = target - g_mx.frames;
    int n = left < CHUNK ? static_cast<int>(left) : CHUNK;
    render_chunk(out, n);
    g_mx.frames += n;
    if (g_mx.sink) g_mx.sink->write(g_mx.sink->ctx, out, n);
  }
}
