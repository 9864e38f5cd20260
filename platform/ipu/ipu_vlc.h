// The intra bit stream's code tables, one definition for the decoder of the
// IPU stand-in and the clip encoder of the tools: macroblock address
// increments, the DC size codes of luminance and chrominance, the two AC
// coefficient tables (intra VLC format 0 and 1), the two scan orders, the
// default intra quantiser matrix, the non-linear quantiser scale and the
// integer inverse DCT both sides reconstruct with.
//
// Codes are written as strings of '0' and '1', first bit first, as the
// MPEG tables list them; AC codes leave out their sign bit, which follows
// every code but the end of block and the escape.
#pragma once

#include "platform/types.h"

struct IpuCode {
  const char* bits;
  s16 a; // increment, DC size, or AC run (IPU_AC_EOB, IPU_AC_ESCAPE)
  s16 b; // AC level
};

constexpr s16 IPU_MBA_ESCAPE = -1;   // adds 33 to the increment
constexpr s16 IPU_MBA_STUFFING = -2; // MPEG-1 fill, skipped
constexpr s16 IPU_AC_EOB = -1;
constexpr s16 IPU_AC_ESCAPE = -2;

extern const IpuCode k_ipu_mba[];
extern const int k_ipu_mba_count;
extern const IpuCode k_ipu_dc_luma[12];   // a = DC size 0-11
extern const IpuCode k_ipu_dc_chroma[12];
extern const IpuCode k_ipu_ac0[];         // intra VLC format 0
extern const int k_ipu_ac0_count;
extern const IpuCode k_ipu_ac1[];         // intra VLC format 1
extern const int k_ipu_ac1_count;

extern const u8 k_ipu_scan[2][64];        // [alternate][i]: coefficient index v * 8 + u
extern const u8 k_ipu_intra_matrix[64];   // by coefficient index
extern const u8 k_ipu_qscale_nonlinear[32];

// The quantiser scale of a code 1-31: 2 × code, or the non-linear table;
// MPEG-1 streams use the code itself (their reconstruction doubles it).
int ipu_qscale(int code, bool nonlinear, bool mpeg1);

// Integer inverse DCT of one block in place: coefficients in, samples out
// (not clamped). Exact: the same on every machine.
void ipu_idct(s32 blk[64]);

// A table turned into lookups, for decoding. Codes are looked up on the
// next 16 bits of the stream.
struct IpuLookup {
  s16 a, b;
  u8 len; // 0: no code starts with these bits
};
// Lookup of a 16-bit window: codes that start with seven zero bits go by
// the nine bits after them, all others by the first eleven bits.
struct IpuVlcTable {
  IpuLookup shortc[2048];
  IpuLookup longc[512];
};
const IpuVlcTable& ipu_table_mba();
const IpuVlcTable& ipu_table_dc(int chroma);
const IpuVlcTable& ipu_table_ac(int format);
inline const IpuLookup& ipu_look(const IpuVlcTable& t, u32 window16) {
  return (window16 >> 9) == 0 ? t.longc[window16 & 0x1FF] : t.shortc[window16 >> 5];
}
