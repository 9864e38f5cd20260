// The ADPCM block decoder of the spectrum analysis: table lookups for the
// nibbles and their scaling, one inner loop per prediction filter, the
// history carried per channel in 64 bits and never clamped.
#include "src/sound/vxdecode/vxdecode.h"


namespace {

constexpr std::array<u8, 256> make_low() {
  std::array<u8, 256> t{};
  for (int i = 0; i < 256; i++) t[i] = static_cast<u8>(i & 15);
  return t;
}

constexpr std::array<u8, 256> make_high() {
  std::array<u8, 256> t{};
  for (int i = 0; i < 256; i++) t[i] = static_cast<u8>(i >> 4);
  return t;
}

VagHistory g_work[2]; // left, right
VagHistory* g_pwork = &g_work[0];

s16 saturate(s64 v) { return static_cast<s16>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// One block's 28 samples with the filter's weights of s1 and s2 in 1/64
// units (compile-time, so each filter gets its own loop).
template <s64 K1, s64 K2>
void block(const u8* data, const s64* row, s64* s2, s64* s1, s16* out) {
  s64 a = *s2, b = *s1;
  for (int i = 0; i < 14; i++) {
    u8 byte = data[i];
    for (int h = 0; h < 2; h++) {
      s64 d = row[h ? nHigh[byte] : nLow[byte]];
      s64 v = (K1 == 0 && K2 == 0) ? d : ((b * K1 + a * K2) >> 6) + d;
      *out++ = saturate(v);
      a = b;
      b = v;
    }
  }
  *s2 = a, *s1 = b;
}

} // namespace

const std::array<u8, 256> nLow = make_low();
const std::array<u8, 256> nHigh = make_high();

const u8 nL[16] = {0, 16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240};

// The nibble as a signed 4-bit number times 4096, divided by 2 to the
// shift, truncated toward zero.
#define M(s, n) static_cast<s64>(((n) < 8 ? (n) : (n) - 16) * 4096 / (1 << (s)))
#define ROW(s) {M(s, 0), M(s, 1), M(s, 2), M(s, 3), M(s, 4), M(s, 5), M(s, 6), M(s, 7), \
                M(s, 8), M(s, 9), M(s, 10), M(s, 11), M(s, 12), M(s, 13), M(s, 14), M(s, 15)}
const s64 multbl[15][16] = {ROW(0), ROW(1), ROW(2), ROW(3), ROW(4), ROW(5), ROW(6), ROW(7),
                            ROW(8), ROW(9), ROW(10), ROW(11), ROW(12), ROW(13), ROW(14)};
#undef ROW
#undef M

void setL() { g_pwork = &g_work[0]; }
void setR() { g_pwork = &g_work[1]; }
VagHistory* vag_history() { return g_pwork; }

int decodeVAG(const u8* src, s16* dst, int count) {
  s64 s2 = g_pwork->s2, s1 = g_pwork->s1;
  int written = 0;
  u8 flags = 0;
  for (int n = 0; n < count; n++, src += VAG_BLOCK_BYTES) {
    int shift = nLow[src[0]];
    int filter = nHigh[src[0]];
    flags = src[1];
    // Shifts 13 to 15 do not occur in valid data; 15, past the table's
    // rows, decodes with the last row.
    const s64* row = multbl[shift < 15 ? shift : 14];
    s16* out = dst + written / 2;
    switch (filter) {
    case 0: block<0, 0>(src + 2, row, &s2, &s1, out); break;
    case 1: block<60, 0>(src + 2, row, &s2, &s1, out); break;
    case 2: block<115, -52>(src + 2, row, &s2, &s1, out); break;
    case 3: block<98, -55>(src + 2, row, &s2, &s1, out); break;
    case 4: block<122, -60>(src + 2, row, &s2, &s1, out); break;
    default: continue; // writes nothing; the next block goes on from here
    }
    written += 2 * VAG_BLOCK_SAMPLES;
  }
  if (count <= 0) return 0;
  if (flags & 1) {
    g_pwork->s2 = g_pwork->s1 = 0;
  } else {
    g_pwork->s2 = s2, g_pwork->s1 = s1;
  }
  return written;
}
