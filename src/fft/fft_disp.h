// The spectrum displays of the background: the effect kind picks a style
// (a flower, a vertical or horizontal meter of bars with falling peak
// marks, or wire outlines of either meter) and three colours; each frame
// with a new spectrum draws the style from both channels' magnitudes as
// flat rectangles and line strips in the unsorted packet stream.
//
// Needs: the spectrum analysis, the packet layer's flat primitives, the
// integer sine, the game record's effect fields and the save data's
// background brightness. Leaves out: choosing the kind (the background
// manager does).
#pragma once

#include "platform/types.h"
#include "render/gs_prim.h" // gs_point_rec

#include <cstddef> // offsetof

constexpr int FFT_DISP_WORK_SIZE = 28672;
constexpr int FFT_COLUMNS = 100;
constexpr int FFT_FLOWER_POINTS = 70;

struct fft_disp_work {
  s32 disp, step, timer;
  u8 r0, g0, b0, r1, g1, b1, r2, g2, b2;
  u8* disp_work; // the display work area, FFT_DISP_WORK_SIZE bytes
};
extern fft_disp_work* p_fft_disp_w;

// The layouts of the display work area by style. A vertex is {x, y, z}.
typedef gs_point_rec FftVertex;
static_assert(sizeof(FftVertex) == 12);

struct FftMeterWork {
  f32 Rch_peak[FFT_COLUMNS], Lch_peak[FFT_COLUMNS];
  f32 Rch_peak_sp[FFT_COLUMNS], Lch_peak_sp[FFT_COLUMNS];
};
static_assert(sizeof(FftMeterWork) == 1600);
static_assert(offsetof(FftMeterWork, Lch_peak_sp) == 1200);

struct FftDownWork {
  f32 peak_time[200];
  f32 down_l[FFT_COLUMNS], down_r[FFT_COLUMNS];
  f32 down_speed_l[FFT_COLUMNS], down_speed_r[FFT_COLUMNS];
};
static_assert(sizeof(FftDownWork) == 2400);
static_assert(offsetof(FftDownWork, down_l) == 800);
static_assert(offsetof(FftDownWork, down_speed_r) == 2000);

// Sixteen vertex lists: per channel R then L, per half wire0/pwire0 then
// wire1/pwire1, u and d.
enum {
  WIRE_U_R_WIRE0, WIRE_D_R_WIRE0, WIRE_U_R_PWIRE0, WIRE_D_R_PWIRE0,
  WIRE_U_L_WIRE0, WIRE_D_L_WIRE0, WIRE_U_L_PWIRE0, WIRE_D_L_PWIRE0,
  WIRE_LISTS_HALF = 8, // the wire1 lists follow in the same order
  WIRE_LISTS = 16,
};
struct FftWireWork {
  FftVertex wire[WIRE_LISTS][FFT_COLUMNS];
  f32 Rch_peak[FFT_COLUMNS], Lch_peak[FFT_COLUMNS];
  f32 Rch_peak_sp[FFT_COLUMNS], Lch_peak_sp[FFT_COLUMNS];
};
static_assert(sizeof(FftWireWork) == 20800);
static_assert(offsetof(FftWireWork, Rch_peak) == 19200);

struct FftFlowerWork {
  u8 lspf[64];
  FftVertex l_ver[128], r_ver[128], cl_ver[128], cr_ver[128];
  f32 down[140], down_speed[140];
};
static_assert(sizeof(FftFlowerWork) == 7328);
static_assert(offsetof(FftFlowerWork, l_ver) == 64);
static_assert(offsetof(FftFlowerWork, cr_ver) == 64 + 3 * 1536);
static_assert(offsetof(FftFlowerWork, down_speed) == 6208 + 560);
static_assert(sizeof(FftWireWork) <= FFT_DISP_WORK_SIZE);

// The layout parameters of an effect kind.
struct FftLayout {
  f32 col_step;           // vertical meter, wire 1: column step
  f32 v_div, v_cap;       // vertical: divisor and cap of the bar height
  f32 centre;             // vertical: the centre line
  f32 col_l, col_r;       // vertical: column origins
  bool mirror_wire;       // wires: the mirrored half is drawn
  f32 h_div, h_cap;       // horizontal meter, wire 2
  f32 row_l, row_r;       // horizontal meter: row origins
  f32 row_step;
  f32 bar_l, bar_r;       // horizontal meter, wire 2: bar centres
  f32 mark_w;             // horizontal meter: peak mark width
  bool mirror_rows;       // horizontal meter: rows also drawn at -y
  int flowers;            // flower centres used
  s32 flower_x[2], flower_y[2];
};
const FftLayout& fft_layout(int kind);

struct FftRgb {
  u8 r, g, b;
};
extern const FftRgb colset[8];

// fft_disp.cpp
void FFTDispInit();
int SetFFTDispWork(u8* addr);
void BkEffectTypeSet();
void BkEffectColSet();
void FFTDisp();
// Colour A (0) or B (1) of the current colour rows, at the save data's
// background brightness.
FftRgb fft_colour(int which);
// One falling peak: p and its speed v follow the bar's end, or fall toward
// the base by the growing speed; dir is +1 when the base lies at larger
// coordinates than the end.
void fft_peak_step(f32* p, f32* v, f32 end, f32 base, int dir);
void fft_rect(f32 x, f32 y, f32 w, f32 h, FftRgb c);
void fft_strip(const FftVertex* v, int n, FftRgb c);

// fft_styles.cpp
void DispFFTWire1();
void DispFFTMeter1();
void DispFFTFlower1();
void DispFFTMeter2();
void DispFFTWire2();
