// The five spectrum styles: the vertical meter and its wire outline, the
// horizontal meter and its wire outline, and the flower. The left and the
// right channel each draw their own half; every style reads the layout of
// the current effect kind.
#include "src/fft/fft_disp.h"

#include "core/util.h"               // isin, icos
#include "src/AM/q840/play/game_w.h" // the effect fields
#include "src/sound/fft/sd_fft.h"    // the magnitudes

namespace {

constexpr u32 FFT_Z = 255;

// The styles lay their own structs over this one area, so after a change of type the peaks hold
// whatever the last style left there; a bk_ef_reset of 1 makes fft_peak_step overwrite them.
template <class T> T* work() { return reinterpret_cast<T*>(p_fft_disp_w->disp_work); }

// With div 2000 and cap 400, a magnitude of 1000000 gives 500 and is cut to 400.
f32 height(f32 m, f32 div, f32 cap) {
  f32 h = m / div;
  return h > cap ? cap : h;
}

FftVertex vtx(f32 x, f32 y) {
  FftVertex v;
  v.x0.fd = x, v.y0.fd = y, v.z0 = FFT_Z;
  return v;
}

// One channel's view of the spectrum for the vertical shapes.
struct Column {
  const f32* mag;
  f32 origin, dir; // x = origin + dir * step * i
  f32* peak;
  f32* speed;
};

// The sixteen wire strips in their drawing order: wire0 u, pwire0 u,
// wire0 d, pwire0 d, R before L, then the mirrored eight unless left out.
void draw_wires(FftWireWork* w, bool mirrored) {
  FftRgb a = fft_colour(0), b = fft_colour(1);
  for (int half = 0; half < (mirrored ? 2 : 1); half++) {
    // The second half adds 8 to the list index, so the same eight names reach the mirrored lists.
    int o = half * WIRE_LISTS_HALF;
    const int order[8] = {WIRE_U_R_WIRE0, WIRE_U_L_WIRE0, WIRE_U_R_PWIRE0, WIRE_U_L_PWIRE0,
                          WIRE_D_R_WIRE0, WIRE_D_L_WIRE0, WIRE_D_R_PWIRE0, WIRE_D_L_PWIRE0};
    for (int k = 0; k < 8; k++) {
      bool peak = order[k] == WIRE_U_R_PWIRE0 || order[k] == WIRE_U_L_PWIRE0 || order[k] == WIRE_D_R_PWIRE0 ||
                  order[k] == WIRE_D_L_PWIRE0;
      fft_strip(w->wire[o + order[k]], FFT_COLUMNS, peak ? b : a);
    }
  }
}

} // namespace

void DispFFTMeter1() {
  const FftLayout& L = fft_layout(g_game_w.bk_ef_kind);
  FftMeterWork* w = work<FftMeterWork>();
  FftRgb a = fft_colour(0), b = fft_colour(1);
  Column ch[2] = {{SdGetFFTWorkL(), L.col_l, -1, w->Lch_peak, w->Lch_peak_sp},
                  {SdGetFFTWorkR(), L.col_r, 1, w->Rch_peak, w->Rch_peak_sp}};
  f32 c = L.centre;
  for (int i = 0; i < FFT_COLUMNS; i++)
    for (const Column& k : ch) {
      // Kind 4 steps by 2.13 from the origins -107 and 107, so column 99 lands near -317.9 and
      // 317.9.
      f32 x = k.origin + k.dir * L.col_step * static_cast<f32>(i);
      f32 h = height(k.mag[i], L.v_div, L.v_cap);
      // The bar is reflected about c, and the pair is repeated about -c: with c 124 and h 100 they
      // cover 24..224 and -224..-24. With c 0 both pairs fall on the same place.
      fft_rect(x, c - h, 1, h, a);
      fft_rect(x, c, 1, h, a);
      fft_rect(x, -c, 1, h, a);
      fft_rect(x, -(c + h), 1, h, a);
      f32& p = k.peak[i];
      fft_peak_step(&p, &k.speed[i], c - h, c, 1);
      fft_rect(x, p, 1, 6, b);
      // Only the peak on the c - h side is stored; this reflects it about c, so p 24 with c 124
      // gives 224.
      fft_rect(x, 2 * c - p, 1, 6, b);
      fft_rect(x, -p, 1, 2, b);
      fft_rect(x, -(2 * c - p), 1, 2, b);
    }
  // Cleared after the last column, so that one reset reaches the peaks of both channels in full.
  g_game_w.bk_ef_reset = 0;
}

void DispFFTWire1() {
  const FftLayout& L = fft_layout(g_game_w.bk_ef_kind);
  FftWireWork* w = work<FftWireWork>();
  Column ch[2] = {{SdGetFFTWorkR(), L.col_r, 1, w->Rch_peak, w->Rch_peak_sp},
                  {SdGetFFTWorkL(), L.col_l, -1, w->Lch_peak, w->Lch_peak_sp}};
  f32 c = L.centre;
  for (int i = 0; i < FFT_COLUMNS; i++)
    for (int n = 0; n < 2; n++) {
      const Column& k = ch[n];
      f32 x = k.origin + k.dir * L.col_step * static_cast<f32>(i);
      f32 h = height(k.mag[i], L.v_div, L.v_cap);
      f32& p = k.peak[i];
      fft_peak_step(&p, &k.speed[i], c - h, c, 1);
      // Adding 4 turns the R list names into the L ones, and adding 8 below gives the mirrored
      // ones: for the left channel WIRE_D_R_PWIRE0 ends as 3 + 4 + 8 = 15, the last list.
      int o = n * 4; // R lists first, then L
      w->wire[o + WIRE_U_R_WIRE0][i] = vtx(x, c - h);
      w->wire[o + WIRE_D_R_WIRE0][i] = vtx(x, c + h);
      w->wire[o + WIRE_U_R_PWIRE0][i] = vtx(x, p);
      w->wire[o + WIRE_D_R_PWIRE0][i] = vtx(x, 2 * c - p);
      o += WIRE_LISTS_HALF;
      w->wire[o + WIRE_U_R_WIRE0][i] = vtx(x, -(c - h));
      w->wire[o + WIRE_D_R_WIRE0][i] = vtx(x, -(c + h));
      w->wire[o + WIRE_U_R_PWIRE0][i] = vtx(x, -p);
      w->wire[o + WIRE_D_R_PWIRE0][i] = vtx(x, -(2 * c - p));
    }
  // Both halves are filled whatever the layout; kind 7 is the one that leaves the mirrored eight
  // undrawn.
  draw_wires(w, L.mirror_wire);
  g_game_w.bk_ef_reset = 0;
}

void DispFFTMeter2() {
  const FftLayout& L = fft_layout(g_game_w.bk_ef_kind);
  FftDownWork* w = work<FftDownWork>();
  FftRgb a = fft_colour(0), b = fft_colour(1);
  struct Row {
    const f32* mag;
    f32 origin, dir, centre;
    f32* peak;
    f32* speed;
  } ch[2] = {{SdGetFFTWorkL(), L.row_l, -1, L.bar_l, w->down_l, w->down_speed_l},
             {SdGetFFTWorkR(), L.row_r, 1, L.bar_r, w->down_r, w->down_speed_r}};
  for (int i = 0; i < FFT_COLUMNS; i++)
    for (const Row& k : ch) {
      f32 y = k.origin + k.dir * L.row_step * static_cast<f32>(i);
      // Takes every second magnitude, so the 100 rows read up to index 198, where the other styles
      // stay within the first 100.
      f32 h = height(k.mag[2 * i], L.h_div, L.h_cap);
      f32& p = k.peak[i];
      // Stepped once per row, outside the mirror loop; inside it, a layout with mirror_rows would
      // make the peak fall twice a frame.
      fft_peak_step(&p, &k.speed[i], k.centre - h, k.centre, 1);
      for (int m = 0; m < (L.mirror_rows ? 2 : 1); m++) {
        f32 yy = m ? -y : y;
        fft_rect(k.centre - h, yy, 2 * h, 1, a);
        fft_rect(p, yy, L.mark_w, 1, b);
        fft_rect(2 * k.centre - p, yy, L.mark_w, 1, b);
      }
    }
  g_game_w.bk_ef_reset = 0;
}

void DispFFTWire2() {
  const FftLayout& L = fft_layout(g_game_w.bk_ef_kind);
  FftWireWork* w = work<FftWireWork>();
  struct Row {
    const f32* mag;
    f32 centre, side; // the peak follows centre + side * h
    f32* peak;
    f32* speed;
  } ch[2] = {{SdGetFFTWorkR(), L.bar_r, 1, w->Rch_peak, w->Rch_peak_sp},
             {SdGetFFTWorkL(), L.bar_l, -1, w->Lch_peak, w->Lch_peak_sp}};
  for (int i = 0; i < FFT_COLUMNS; i++)
    for (int n = 0; n < 2; n++) {
      const Row& k = ch[n];
      // The rows run from 0 to -198 and ignore the layout's row_l, row_r and row_step; the second
      // pass below flips them to 0..198.
      f32 y = -2.0f * static_cast<f32>(i);
      f32 h = height(k.mag[i], L.h_div, L.h_cap);
      f32& p = k.peak[i];
      // The right peak follows centre + h, so its base lies at the smaller coordinate and dir is
      // -1; the left one is the reverse. In both cases 2 * centre - p gives the opposite side.
      fft_peak_step(&p, &k.speed[i], k.centre + k.side * h, k.centre, k.side > 0 ? -1 : 1);
      int o = n * 4;
      for (int m = 0; m < 2; m++, o += WIRE_LISTS_HALF) {
        f32 yy = m ? -y : y;
        w->wire[o + WIRE_U_R_WIRE0][i] = vtx(k.centre - h, yy);
        w->wire[o + WIRE_D_R_WIRE0][i] = vtx(k.centre + h, yy);
        w->wire[o + WIRE_U_R_PWIRE0][i] = vtx(p, yy);
        w->wire[o + WIRE_D_R_PWIRE0][i] = vtx(2 * k.centre - p, yy);
      }
    }
  draw_wires(w, L.mirror_wire);
  g_game_w.bk_ef_reset = 0;
}

// This style keeps no peaks and leaves bk_ef_reset alone, so a pending reset waits for the next
// style that steps peaks.
void DispFFTFlower1() {
  const FftLayout& L = fft_layout(g_game_w.bk_ef_kind);
  FftFlowerWork* w = work<FftFlowerWork>();
  FftRgb a = fft_colour(0), b = fft_colour(1);
  // The right channel's outline in colour A, the left channel's in B.
  struct Outline {
    const f32* mag;
    FftVertex* ver[2];
    FftRgb colour;
  } ch[2] = {{SdGetFFTWorkR(), {w->l_ver, w->cl_ver}, a}, {SdGetFFTWorkL(), {w->r_ver, w->cr_ver}, b}};
  // Both channels are drawn around each centre, one over the other; ver has room for two centres,
  // which kinds 4 and 6 use.
  for (int f = 0; f < L.flowers; f++)
    for (const Outline& k : ch) {
      FftVertex* v = k.ver[f];
      for (int i = 0; i < FFT_FLOWER_POINTS - 1; i++) {
        // The radius is cut to a whole number and has no cap. A magnitude of 200000 gives 100, and
        // a cosine value of 2048 then gives 100 * 2048 >> 12 = 50 as the x offset.
        s32 r = static_cast<s32>(k.mag[i] / 2000.0f);
        s32 x = L.flower_x[f] + ((r * icos(58 * i)) >> 12);
        s32 y = L.flower_y[f] + ((r * isin(58 * i)) >> 12);
        v[i] = vtx(static_cast<f32>(x), static_cast<f32>(y));
      }
      // The loop computes 69 points; the 70th repeats the first, because the strip does not close
      // by itself.
      v[FFT_FLOWER_POINTS - 1] = v[0];
      fft_strip(v, FFT_FLOWER_POINTS, k.colour);
    }
}
