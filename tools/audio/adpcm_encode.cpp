// The closed-loop ADPCM encoder.
#include "tools/audio/adpcm_encode.h"

#include <cmath>   // log10
#include <cstring> // memset
#include <limits>  // numeric_limits

namespace {

// Runs one candidate over the block; returns its squared error, or -1 when
// a value would leave 16 bits. Fills the nibbles when `nibs` is given.
s64 try_candidate(const s16* pcm, SpuAdpcmHistory h, int filter, int shift, s64 limit, u8* nibs,
                  SpuAdpcmHistory* end) {
  // The step halves with each shift: 4096 at shift 0, 256 at shift 4, 1 at shift 12. A large step
  // reaches loud residuals and a small one follows quiet blocks closely.
  const s32 step = 4096 >> shift; // the residual of nibble 1
  s64 err = 0;
  for (int i = 0; i < SPU_ADPCM_BLOCK_SAMPLES; i++) {
    s32 p = spu_adpcm_predict(filter, &h);
    s32 r = pcm[i] - p;
    // Nearest nibble: floor((r + step/2) / step) without relying on the
    // sign of integer division.
    s32 q = r + step / 2;
    // Negative values are negated and rounded up because C++ division truncates toward zero. With
    // step 16 and r = -25, q is -17 and n is -((17 + 15) / 16) = -2.
    s32 n = q >= 0 ? q / step : -((-q + step - 1) / step);
    if (n > 7) n = 7;
    if (n < -8) n = -8;
    s32 v = p + spu_adpcm_residual(n & 15, shift);
    if (v > 32767 || v < -32768) {
      // The other neighbour may still fit; otherwise the candidate is out.
      n += v > 32767 ? -1 : 1;
      if (n > 7 || n < -8) return -1;
      v = p + spu_adpcm_residual(n & 15, shift);
      if (v > 32767 || v < -32768) return -1;
    }
    // Widened before squaring: a difference of 65535 squared does not fit in 32 bits.
    s64 e = static_cast<s64>(pcm[i]) - v;
    err += e * e;
    // The caller passes its best error so far as the limit, so a losing candidate stops early. On
    // this exit `end` is not written and `nibs` may be partly filled.
    if (err > limit) return err;
    if (nibs) nibs[i] = static_cast<u8>(n & 15);
    // `h` is a by-value copy, so each candidate starts from the same history and the caller's
    // stays untouched.
    spu_adpcm_step(spu_adpcm_residual(n & 15, shift), filter, &h);
  }
  if (end) *end = h;
  return err;
}

} // namespace

size_t adpcm_encoded_size(size_t samples) {
  // Rounds up: 28 samples take one block, 29 take two, and the line below turns zero into one.
  size_t blocks = (samples + SPU_ADPCM_BLOCK_SAMPLES - 1) / SPU_ADPCM_BLOCK_SAMPLES;
  return (blocks ? blocks : 1) * SPU_ADPCM_BLOCK_BYTES;
}

void adpcm_encode_block(const s16* pcm, SpuAdpcmHistory* h, u8 flags, u8* out, int filter_only) {
  s64 best = std::numeric_limits<s64>::max();
  int best_f = 0, best_s = SPU_ADPCM_MAX_SHIFT;
  int f_lo = filter_only >= 0 ? filter_only : 0;
  int f_hi = filter_only >= 0 ? filter_only : SPU_ADPCM_FILTERS - 1;
  for (int f = f_lo; f <= f_hi; f++) {
    for (int s = 0; s <= SPU_ADPCM_MAX_SHIFT; s++) {
      s64 e = try_candidate(pcm, *h, f, s, best, nullptr, nullptr);
      // The strict comparison keeps the earlier candidate on a tie, meaning the lower filter, then
      // the lower shift.
      if (e >= 0 && e < best) {
        best = e;
        best_f = f;
        best_s = s;
      }
    }
  }
  u8 nibs[SPU_ADPCM_BLOCK_SAMPLES];
  SpuAdpcmHistory end = *h;
  // The search keeps no nibbles, so the winner is run again with no effective limit to collect
  // them and the history for the next block.
  try_candidate(pcm, *h, best_f, best_s, std::numeric_limits<s64>::max(), nibs, &end);
  *h = end;
  out[0] = static_cast<u8>((best_f << 4) | best_s);
  out[1] = flags;
  // The earlier sample goes in the low nibble: 3 followed by 15 gives 0xF3.
  for (int i = 0; i < SPU_ADPCM_BLOCK_SAMPLES / 2; i++)
    out[2 + i] = static_cast<u8>(nibs[2 * i] | (nibs[2 * i + 1] << 4));
}

void adpcm_encode_blocks(const s16* pcm, size_t blocks, SpuAdpcmHistory* h, u8* out) {
  for (size_t b = 0; b < blocks; b++)
    adpcm_encode_block(pcm + b * SPU_ADPCM_BLOCK_SAMPLES, h, 0, out + b * SPU_ADPCM_BLOCK_BYTES);
}

std::vector<u8> adpcm_encode(const s16* pcm, size_t n, bool loop) {
  std::vector<u8> out(adpcm_encoded_size(n));
  size_t blocks = out.size() / SPU_ADPCM_BLOCK_BYTES;
  SpuAdpcmHistory h{0, 0};
  s16 buf[SPU_ADPCM_BLOCK_SAMPLES];
  for (size_t b = 0; b < blocks; b++) {
    size_t at = b * SPU_ADPCM_BLOCK_SAMPLES;
    std::memset(buf, 0, sizeof buf);
    for (size_t i = 0; i < SPU_ADPCM_BLOCK_SAMPLES && at + i < n; i++) buf[i] = pcm[at + i];
    u8 flags = 0;
    if (loop && b == 0) flags |= SPU_ADPCM_LOOP_START;
    // A looping sound of one block carries the start, end and repeat flags together.
    if (b + 1 == blocks) flags |= loop ? SPU_ADPCM_END | SPU_ADPCM_REPEAT : SPU_ADPCM_END;
    adpcm_encode_block(buf, &h, flags, &out[b * SPU_ADPCM_BLOCK_BYTES], loop && b == 0 ? 0 : -1);
  }
  return out;
}

double adpcm_snr_db(const s16* ref, const s16* dec, size_t n) {
  double sig = 0, noise = 0;
  for (size_t i = 0; i < n; i++) {
    double d = static_cast<double>(ref[i]) - dec[i];
    sig += static_cast<double>(ref[i]) * ref[i];
    noise += d * d;
  }
  // Tested before the signal, so identical input, silent or empty included, gives 200; the next
  // test keeps log10 away from zero.
  if (noise == 0) return 200.0;
  if (sig == 0) return -200.0;
  return 10.0 * std::log10(sig / noise);
}
