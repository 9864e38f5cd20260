// Test helpers: GIF packets built as quadwords and fed to the GIF, and the
// register writes a drawing set-up needs.
#pragma once

#include "platform/gs/gs.h"

#include <cstring> // memcpy
#include <vector>

struct GifPacket {
  std::vector<u64> q; // two 64-bit halves per quadword

  void qword(u64 lo, u64 hi) { q.push_back(lo), q.push_back(hi); }
  void tag(u32 nloop, bool eop, u32 flg, u32 nreg, u64 regs, u64 prim = 0, bool pre = false) {
    qword(gs_val(GIFTAG_NLOOP, nloop) | gs_val(GIFTAG_EOP, eop) | gs_val(GIFTAG_PRE, pre) |
              gs_val(GIFTAG_PRIM, prim) | gs_val(GIFTAG_FLG, flg) | gs_val(GIFTAG_NREG, nreg),
          regs);
  }
  void ad(u32 reg, u64 v) {
    tag(1, true, GIF_FLG_PACKED, 1, GIF_REG_AD);
    qword(v, reg);
  }
  // PACKED quadwords of the vertex registers.
  void rgba(u32 r, u32 g, u32 b, u32 a) { qword(r | static_cast<u64>(g) << 32, b | static_cast<u64>(a) << 32); }
  void st(float s, float t, float qv) {
    u32 bs, bt, bq;
    std::memcpy(&bs, &s, 4), std::memcpy(&bt, &t, 4), std::memcpy(&bq, &qv, 4);
    qword(bs | static_cast<u64>(bt) << 32, bq);
  }
  void uv(u32 u, u32 v) { qword(u | static_cast<u64>(v) << 32, 0); }
  void xyz(u32 x, u32 y, u32 z, bool adc = false) {
    qword(x | static_cast<u64>(y) << 32, z | (adc ? 1ull << 47 : 0));
  }
  void send() { gs_gif_write(reinterpret_cast<const u8*>(q.data()), static_cast<u32>(q.size() / 2)); q.clear(); }
};

// Random numbers for sweeps: the same sequence from the same seed.
struct GsTestRng {
  u32 s;
  u32 next() {
    s = s * 1103515245u + 12345u;
    return s ^ (s >> 15) ^ (s << 13);
  }
  u32 below(u32 n) { return next() % n; }
  float unit() { return static_cast<float>(next() & 0xFFFF) / 65536.0f; }
};

// A 640 by 448 PSMCT32 frame at page 0, a PSMZ16S depth buffer at page
// 140, no offset, the whole frame as scissor, depth test always, no
// alpha test.
inline void gs_test_setup() {
  host_gs_reset();
  gs_reg_write(GS_FRAME_1, gs_val(FRAME_FBW, 10) | gs_val(FRAME_PSM, GS_PSMCT32));
  gs_reg_write(GS_ZBUF_1, gs_val(ZBUF_ZBP, 140) | gs_val(ZBUF_PSM, GS_PSMZ16S & 0xF) | gs_val(ZBUF_ZMSK, 1));
  gs_reg_write(GS_XYOFFSET_1, 0);
  gs_reg_write(GS_SCISSOR_1, gs_val(SCISSOR_SCAX1, 639) | gs_val(SCISSOR_SCAY1, 447));
  gs_reg_write(GS_TEST_1, gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS));
}
constexpr u32 GS_TEST_ZBP_BLOCK = 140 * 32;

inline u32 gs_test_pixel(u32 x, u32 y) { return host_gs_pixel_read(GS_PSMCT32, 0, 10, x, y); }
inline u32 gs_test_depth(u32 x, u32 y) { return host_gs_pixel_read(GS_PSMZ16S, GS_TEST_ZBP_BLOCK, 10, x, y); }

// Pixel coordinate to 12.4.
constexpr u32 fx(float v) { return static_cast<u32>(v * 16.0f); }

// An upright sprite through register writes (A+D).
inline void gs_test_sprite(u64 prim, float x0, float y0, float x1, float y1, u32 rgba, u32 z = 0, u32 u0 = 0,
                           u32 v0 = 0, u32 u1 = 0, u32 v1 = 0) {
  gs_reg_write(GS_PRIM, prim | GS_PRIM_SPRITE);
  gs_reg_write(GS_RGBAQ, rgba);
  gs_reg_write(GS_UV, u0 | v0 << 16);
  gs_reg_write(GS_XYZ2, fx(x0) | fx(y0) << 16 | static_cast<u64>(z) << 32);
  gs_reg_write(GS_UV, u1 | v1 << 16);
  gs_reg_write(GS_XYZ2, fx(x1) | fx(y1) << 16 | static_cast<u64>(z) << 32);
}

// Host-to-local transfer of 32-bit words (the data packed at the format's
// size by the caller) through the GIF's IMAGE mode.
inline void gs_test_upload(u32 psm, u32 bp, u32 bw, u32 x, u32 y, u32 w, u32 h, const std::vector<u8>& bytes) {
  gs_reg_write(GS_BITBLTBUF, gs_val(BITBLTBUF_DBP, bp) | gs_val(BITBLTBUF_DBW, bw) | gs_val(BITBLTBUF_DPSM, psm));
  gs_reg_write(GS_TRXPOS, gs_val(TRXPOS_DSAX, x) | gs_val(TRXPOS_DSAY, y));
  gs_reg_write(GS_TRXREG, gs_val(TRXREG_RRW, w) | gs_val(TRXREG_RRH, h));
  gs_reg_write(GS_TRXDIR, 0);
  std::vector<u8> data = bytes;
  data.resize((data.size() + 15) / 16 * 16);
  GifPacket p;
  p.tag(static_cast<u32>(data.size() / 16), true, GIF_FLG_IMAGE, 0, 0);
  p.send();
  gs_gif_write(data.data(), static_cast<u32>(data.size() / 16));
}

// A copy of local memory, and the first byte at which two copies differ
// (their size when they do not).
inline std::vector<u8> gs_test_vram() { return std::vector<u8>(host_gs_vram(), host_gs_vram() + 4 * 1024 * 1024); }
inline size_t gs_test_first_difference(const std::vector<u8>& a, const std::vector<u8>& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) i++;
  return i;
}

// Fills local memory with noise from `seed`.
inline void gs_test_noise(u32 seed) {
  u8* vram = host_gs_vram();
  for (u32 i = 0; i < 4u * 1024 * 1024; i += 4) {
    seed = seed * 1103515245u + 12345u;
    u32 r = seed ^ (seed >> 15);
    std::memcpy(vram + i, &r, 4);
  }
}

inline std::vector<u8> gs_test_words(const std::vector<u32>& w) {
  std::vector<u8> b(w.size() * 4);
  std::memcpy(b.data(), w.data(), b.size());
  return b;
}
