// The spectrum displays' work, the kind's style and colours, the shared
// drawing helpers, and the per-frame entry that draws the chosen style when
// a new spectrum is there.
#include "src/fft/fft_disp.h"

#include "data/savedata.h"           // SaveData.Option.BgBright
#include "render/gs_pkt.h"           // draw target 0
#include "src/AM/q840/play/game_w.h" // the effect fields
#include "src/sound/fft/sd_fft.h"    // SdGetFFTSet, SdSetFFTSet

#include <cstdlib> // rand
#include <cstring> // memset

namespace {

fft_disp_work g_disp;

// Depth of every spectrum primitive.
constexpr u32 FFT_Z = 255;

// Rows: kinds 0..3 (and any other), 4, 5, 6, 7.
const FftLayout k_layouts[5] = {
    {2.0f, 2000, 400, 0, 0, 0, true, 2000, 400, 0, 0, 2, 0, 0, 1, false, 1, {0, 0}, {0, 0}},
    {2.13f, 2000, 400, 0, -107, 107, true, 4000, 150, 0, 0, 2, -214, 214, 6, true, 2, {-214, 214}, {0, 0}},
    {1.06f, 2000, 400, 0, 0, 0, true, 4000, 150, 0, 0, 2, 0, 0, 6, false, 1, {0, 0}, {0, 0}},
    {3.2f, 9000, 100, 124, 0, 0, true, 2000, 400, -75, 75, 1, 0, 0, 6, false, 2, {0, 0}, {-140, 140}},
    {3.2f, 9000, 100, 0, 0, 0, false, 2000, 400, 0, 0, 1, 0, 0, 6, false, 1, {0, 0}, {0, 0}},
};

} // namespace

fft_disp_work* p_fft_disp_w = &g_disp;

const FftRgb colset[8] = {{255, 0, 0},  {255, 125, 0}, {255, 255, 0}, {0, 255, 0},
                          {0, 128, 0},  {0, 114, 255}, {90, 0, 195},  {198, 0, 138}};

// Kinds 4 to 7 pick rows 1 to 4, so kind 6 reads row 3; a kind outside that range falls back to
// row 0 and cannot index past the table.
const FftLayout& fft_layout(int kind) { return k_layouts[kind >= 4 && kind <= 7 ? kind - 3 : 0]; }

// This also clears disp_work to null, so SetFFTDispWork has to run after it and before a style
// draws.
void FFTDispInit() { std::memset(p_fft_disp_w, 0, sizeof(fft_disp_work)); }

int SetFFTDispWork(u8* addr) {
  p_fft_disp_w->disp_work = addr;
  std::memset(addr, 0, FFT_DISP_WORK_SIZE);
  return FFT_DISP_WORK_SIZE;
}

// Kinds 6 and 7 draw a type from 0..3, kinds 4 and 5 one from 2..4, numbered as the cases of
// FFTDisp; another kind keeps the type it had.
void BkEffectTypeSet() {
  int kind = g_game_w.bk_ef_kind;
  if (kind == 6 || kind == 7) g_game_w.bk_ef_type = static_cast<s8>(std::rand() % 4);
  else if (kind == 4 || kind == 5) g_game_w.bk_ef_type = static_cast<s8>(std::rand() % 3 + 2);
}

void BkEffectColSet() {
  s8* c = g_game_w.bk_ef_colset;
  for (int i = 0; i < 3; i++) {
    bool again;
    // Redraws until the row differs from the earlier picks; at most two of the eight are taken, so
    // a free one is left to find.
    do {
      c[i] = static_cast<s8>(std::rand() % 8);
      again = false;
      for (int j = 0; j < i; j++) again |= c[j] == c[i];
    } while (again);
  }
}

FftRgb fft_colour(int which) {
  // The brightness comes from the memory card: only 0..15 are meant.
  int bright = SaveData.Option.BgBright;
  bright = bright > 15 ? 15 : bright;
  // 0 gives 25 percent and 15 gives 100. Without the cap, 16 would give 105 and turn 255 into 267,
  // which wraps in a u8.
  int scale = 5 * bright + 25;
  FftRgb row = colset[g_game_w.bk_ef_colset[which]];
  return {static_cast<u8>(row.r * scale / 100), static_cast<u8>(row.g * scale / 100),
          static_cast<u8>(row.b * scale / 100)};
}

void fft_peak_step(f32* p, f32* v, f32 end, f32 base, int dir) {
  // The peak falls while it lies at the bar's end or beyond it, seen from the base. With dir 1,
  // base 0, end -100 and p -200, the speeds 0.3 and 0.6 take p to -199.7 and then -199.1. A bar
  // that passes the peak, or bk_ef_reset at 1, puts it on the end with no speed.
  bool behind = dir > 0 ? *p <= end : *p >= end;
  if (behind && g_game_w.bk_ef_reset != 1) {
    *v += 0.3f * static_cast<f32>(dir);
    *p += *v;
    if (dir > 0 ? *p > base : *p < base) *p = base;
  } else {
    *p = end;
    *v = 0.0f;
  }
}

void fft_rect(f32 x, f32 y, f32 w, f32 h, FftRgb c) {
  gs_rect_rec r = {};
  r.x0.fd = x, r.y0.fd = y, r.z0 = FFT_Z, r.w = w, r.h = h;
  r.r0 = c.r, r.g0 = c.g, r.b0 = c.b, r.a0 = 128;
  r.flg = 0; // the unsorted stream
  gs_rect(&r);
}

void fft_strip(const FftVertex* v, int n, FftRgb c) {
  gs_line_strip_rec r = {v, c.r, c.g, c.b, 128, n, 0};
  gs_line_strip(&r);
}

void FFTDisp() {
  if (SdGetFFTSet() != 1) return;
  switch (g_game_w.bk_ef_type) {
  case 0: DispFFTWire1(); break;
  case 1: DispFFTMeter1(); break;
  case 2: DispFFTFlower1(); break;
  case 3: DispFFTMeter2(); break;
  case 4: DispFFTWire2(); break;
  default: break;
  }
  // Marks the spectrum as used, even when the type matched no style, so further calls return early
  // until the flag is 1 again.
  SdSetFFTSet(0);
}
