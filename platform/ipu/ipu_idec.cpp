// IDEC: intra-coded macroblocks to RGB. Each macroblock is an address
// increment of 1, its type (intra, or intra with a new quantiser scale
// code), dct_type when the command's DTD bit asks for it, then four luma
// and two chroma blocks: a DC size code and differential, AC run/level
// codes (or escapes) up to the end of block. Coefficients are dequantised
// with the default intra matrix, mismatch-controlled (MPEG-2) or made odd
// (MPEG-1), inverse-transformed exactly and converted to RGB with the
// full-range colour matrix; chroma covers 2 × 2 pixels.
#include "platform/ipu/ipu.h"
#include "platform/ipu/ipu_int.h"
#include "platform/ipu/ipu_vlc.h"

#include <cstring> // memcpy

u32 ipu_bits_peek32(const IpuBits& b) {
  u64 byte = b.pos >> 3;
  u64 v = 0;
  if (byte + 8 <= b.bytes) {
    std::memcpy(&v, b.data + byte, 8);
    v = __builtin_bswap64(v);
  } else {
    for (u64 i = 0; i < 8; i++) v = v << 8 | (byte + i < b.bytes ? b.data[byte + i] : 0);
  }
  return static_cast<u32>((v << (b.pos & 7)) >> 32);
}

namespace {

struct Idec {
  IpuBits* b;
  bool mpeg1, alt, nonlinear;
  int idp;     // DC precision 0-3
  int qsc;     // quantiser scale code
  s32 pred[3]; // DC predictors: Y, Cb, Cr
  const IpuVlcTable* ac;
  const IpuVlcTable* dc[2];
};

inline s32 clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// One block's coefficients into blk (natural order); false on a bad code.
bool read_block(Idec& d, int cc, s32 blk[64]) {
  IpuBits& b = *d.b;
  std::memset(blk, 0, 64 * sizeof(s32));
  const IpuLookup& dl = ipu_look(*d.dc[cc != 0], ipu_bits_peek32(b) >> 16);
  if (!dl.len) return false;
  ipu_bits_get(b, dl.len);
  int size = dl.a;
  s32 diff = 0;
  if (size) {
    s32 v = static_cast<s32>(ipu_bits_get(b, size));
    diff = v < (1 << (size - 1)) ? v - (1 << size) + 1 : v;
  }
  // Predictors stay within the widest DC range, whatever a stream says.
  d.pred[cc] = clamp(d.pred[cc] + diff, -4096, 4096);
  s32 dc = d.mpeg1 ? d.pred[cc] * 8 : d.pred[cc] << (3 - d.idp);
  blk[0] = clamp(dc, -2048, 2047);
  s32 sum = blk[0];
  int qs = ipu_qscale(d.qsc, d.nonlinear, d.mpeg1);
  const u8* scan = k_ipu_scan[d.alt ? 1 : 0];
  int i = 0;
  for (;;) {
    u32 w = ipu_bits_peek32(b);
    const IpuLookup& l = ipu_look(*d.ac, w >> 16);
    if (!l.len) return false;
    ipu_bits_get(b, l.len);
    if (l.a == IPU_AC_EOB) break;
    int run;
    s32 level;
    if (l.a == IPU_AC_ESCAPE) {
      run = static_cast<int>(ipu_bits_get(b, 6));
      if (d.mpeg1) {
        level = static_cast<s8>(ipu_bits_get(b, 8));
        if (level == 0) level = static_cast<s32>(ipu_bits_get(b, 8));
        else if (level == -128) level = static_cast<s32>(ipu_bits_get(b, 8)) - 256;
        if (level == 0) return false;
      } else {
        u32 v = ipu_bits_get(b, 12);
        level = v & 0x800 ? static_cast<s32>(v) - 4096 : static_cast<s32>(v);
        if (level == 0 || level == -2048) return false;
      }
    } else {
      run = l.a;
      level = ipu_bits_get(b, 1) ? -l.b : l.b;
    }
    i += run + 1;
    if (i > 63) return false;
    int k = scan[i];
    s32 f = level * k_ipu_intra_matrix[k] * qs * 2 / (d.mpeg1 ? 16 : 32);
    if (d.mpeg1 && f != 0 && !(f & 1)) f -= f > 0 ? 1 : -1;
    f = clamp(f, -2048, 2047);
    blk[k] = f;
    sum += f;
  }
  if (!d.mpeg1 && !(sum & 1)) blk[63] ^= 1;
  return true;
}

// Full-range YCbCr to RGB, 16 fraction bits: a chroma sample's share of
// each colour, worked out once for the 2 × 2 pixels it covers.
struct Chroma {
  s32 r, g, b;
};
inline Chroma chroma_of(s32 cb, s32 cr) {
  cb = clamp(cb, 0, 255) - 128;
  cr = clamp(cr, 0, 255) - 128;
  return {(91881 * cr + 32768) >> 16, -((22554 * cb + 46802 * cr + 32768) >> 16), (116130 * cb + 32768) >> 16};
}

// The luma blocks: frame DCT codes the macroblock's quarters, field DCT
// puts the even lines in the top two blocks and the odd ones in the bottom
// two.
// Values -384..639 clamped to 0..255: any luma 0..255 plus a chroma share.
struct Sat {
  u8 v[1024];
  Sat() {
    for (int i = 0; i < 1024; i++) v[i] = static_cast<u8>(i < 384 ? 0 : i > 639 ? 255 : i - 384);
  }
};
const Sat k_sat;

void emit_mb(s32 blk[6][64], bool field, bool rgb16, std::vector<u8>* out) {
  size_t at = out->size();
  out->resize(at + (rgb16 ? 512 : 1024));
  u8* o = out->data() + at;
  Chroma ch[64];
  for (int i = 0; i < 64; i++) ch[i] = chroma_of(blk[4][i], blk[5][i]);
  const u8* sat = k_sat.v + 384;
  for (int y = 0; y < 16; y++) {
    const s32* lrow = blk[field ? (y & 1) * 2 : (y >> 3) * 2] + (field ? y >> 1 : y & 7) * 8;
    const Chroma* crow = ch + (y >> 1) * 8;
    if (rgb16) {
      for (int x = 0; x < 16; x++) {
        s32 l = clamp(lrow[(x >> 3) * 64 + (x & 7)], 0, 255); // the right half is the next block
        const Chroma& c = crow[x >> 1];
        u16 v = static_cast<u16>(sat[l + c.r] >> 3 | (sat[l + c.g] >> 3) << 5 | (sat[l + c.b] >> 3) << 10 | 0x8000);
        o[(y * 16 + x) * 2] = static_cast<u8>(v);
        o[(y * 16 + x) * 2 + 1] = static_cast<u8>(v >> 8);
      }
      continue;
    }
    u32 row[16];
    for (int x = 0; x < 16; x++) {
      s32 l = clamp(lrow[(x >> 3) * 64 + (x & 7)], 0, 255);
      const Chroma& c = crow[x >> 1];
      row[x] = static_cast<u32>(sat[l + c.r]) | static_cast<u32>(sat[l + c.g]) << 8 |
               static_cast<u32>(sat[l + c.b]) << 16 | 0x80u << 24;
    }
    std::memcpy(o + y * 64, row, 64);
  }
}

} // namespace

IpuIdecEnd ipu_idec_run(IpuBits& b, u32 ctrl, u32 cmd, std::vector<u8>* out, u32 max_mbs) {
  Idec d{};
  d.b = &b;
  d.mpeg1 = (ctrl & IPU_CTRL_MP1) != 0;
  d.alt = !d.mpeg1 && (ctrl & IPU_CTRL_AS);
  d.nonlinear = !d.mpeg1 && (ctrl & IPU_CTRL_QST);
  d.idp = d.mpeg1 ? 0 : static_cast<int>((ctrl & IPU_CTRL_IDP_MASK) >> IPU_CTRL_IDP_SHIFT);
  d.ac = &ipu_table_ac(!d.mpeg1 && (ctrl & IPU_CTRL_IVF));
  d.dc[0] = &ipu_table_dc(0);
  d.dc[1] = &ipu_table_dc(1);
  const IpuVlcTable& mba = ipu_table_mba();
  d.qsc = static_cast<int>((cmd & IPU_CMD_QSC_MASK) >> IPU_CMD_QSC_SHIFT);
  for (s32& p : d.pred) p = 1 << (7 + d.idp);
  bool rgb16 = (cmd & IPU_CMD_OFM) != 0;
  ipu_bits_skip(b, cmd & IPU_CMD_FB_MASK);
  static thread_local s32 blk[6][64];
  for (u32 n = 0;; n++) {
    if (b.empty) return IPU_IDEC_NO_DATA;
    if (n > 0 && (ipu_bits_peek32(b) >> 9) == 0) return IPU_IDEC_START_CODE;
    if (n == max_mbs) return IPU_IDEC_FULL;
    int inc = 0;
    for (;;) {
      const IpuLookup& l = ipu_look(mba, ipu_bits_peek32(b) >> 16);
      if (!l.len) return IPU_IDEC_BAD_CODE;
      ipu_bits_get(b, l.len);
      if (b.empty) return IPU_IDEC_NO_DATA;
      if (l.a == IPU_MBA_ESCAPE) inc += 33;
      else if (l.a != IPU_MBA_STUFFING) {
        inc += l.a;
        break;
      }
      if (inc > 33 * 64) return IPU_IDEC_BAD_CODE;
    }
    if (inc != 1) return IPU_IDEC_BAD_CODE; // an intra picture skips nothing
    if (!ipu_bits_get(b, 1)) {
      if (!ipu_bits_get(b, 1)) return IPU_IDEC_BAD_CODE;
      d.qsc = static_cast<int>(ipu_bits_get(b, 5));
      if (d.qsc == 0) return IPU_IDEC_BAD_CODE;
    }
    bool field = (cmd & IPU_CMD_DTD) && ipu_bits_get(b, 1);
    for (int k = 0; k < 6; k++) {
      if (!read_block(d, k < 4 ? 0 : k - 3, blk[k])) return b.empty ? IPU_IDEC_NO_DATA : IPU_IDEC_BAD_CODE;
      if (b.empty) return IPU_IDEC_NO_DATA;
      ipu_idct(blk[k]);
    }
    emit_mb(blk, field, rgb16, out);
  }
}

u32 host_ipu_decode(const u8* bits, size_t size, u32 ctrl, u32 cmd, u8* out, u32 mbs) {
  IpuBits b{bits, size, 0, false};
  std::vector<u8> o;
  o.reserve(static_cast<size_t>(mbs) * 1024);
  ipu_idec_run(b, ctrl, cmd, &o, mbs);
  std::memcpy(out, o.data(), o.size());
  return static_cast<u32>(o.size() / ((cmd & IPU_CMD_OFM) ? 512 : 1024));
}
