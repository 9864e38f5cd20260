// The spectrum analysis: the work area's start, its window, and the
// transform against a direct 512-point DFT in double precision, with
// silence, a constant and pure tones.
#include "src/sound/fft/sd_fft.h"

#include "platform/ee/ee.h" // host_ee_reset

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Drives the spectrum analysis through one shared work area: start() sets it up, run() writes
// samples into its decode buffers and transforms them, and the tests read the magnitudes back.
// Set-up must come first, because dft() reads the window through p_fft_work. As dft() borrows that
// window instead of computing its own, comparing against it cannot show a wrong window; the first
// test checks those values separately.
constexpr u32 WORK_ADDR = 0x00100000;
const double k_pi = 3.14159265358979323846;

void start() {
  host_ee_reset();
  testing::internal::CaptureStdout();
  SdFFTInit(WORK_ADDR);
  testing::internal::GetCapturedStdout();
}

// Fills both channels with f(j) and transforms them.
template <class F> void run(F f) {
  for (int j = 0; j < SD_FFT_DECODE_SAMPLES; j++) {
    SdGetDecodeWorkL()[j] = static_cast<s16>(f(j));
    // f is called a second time here, so a random f gives the right channel its own noise, while a
    // pure f gives the left channel negated, with the same magnitudes.
    SdGetDecodeWorkR()[j] = static_cast<s16>(-f(j));
  }
  SdFFTCore();
}

// |X[k]| of the windowed samples, directly.
std::vector<double> dft(const s16* pcm) {
  const f32* win = p_fft_work->fft_ope_work->window_table;
  std::vector<double> out(SD_FFT_BINS);
  for (int k = 0; k < SD_FFT_BINS; k++) {
    std::complex<double> sum = 0;
    for (int j = 0; j < SD_FFT_POINTS; j++)
      sum += static_cast<double>(pcm[j]) * static_cast<double>(win[j]) *
             std::polar(1.0, -2.0 * k_pi * j * k / SD_FFT_POINTS);
    out[k] = std::abs(sum);
  }
  return out;
}

int peak_bin(const f32* m) { return static_cast<int>(std::max_element(m, m + SD_FFT_BINS) - m); }

} // namespace

TEST(SdFFT, InitPlacesTheWorkAndFillsTheWindow) {
  host_ee_reset();
  testing::internal::CaptureStdout();
  int size = SdFFTInit(WORK_ADDR);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "set_fft_window\n");
  EXPECT_EQ(size, 19552);
  EXPECT_EQ(reinterpret_cast<u8*>(p_fft_work->fft_ope_work), ee_ptr(WORK_ADDR, 1));
  EXPECT_EQ(SdGetFFTStart(), 1);
  EXPECT_EQ(SdGetFFTSet(), 0);
  const f32* w = p_fft_work->fft_ope_work->window_table;
  EXPECT_EQ(w[0], 0.0f);
  EXPECT_NEAR(w[128], 0.5f, 1e-6);
  EXPECT_NEAR(w[256], 1.0f, 1e-6);
  // Exact equality holds only while the table is built from this same float expression, including
  // the shortened 6.283184f.
  for (int j : {3, 77, 300}) EXPECT_EQ(w[j], 0.5f - 0.5f * std::cos(6.283184f * static_cast<f32>(j) / 512.0f));
  EXPECT_EQ(SdGetDecodeWorkL(), p_fft_work->fft_ope_work->pcmdata_left);
  EXPECT_EQ(SdGetFFTWorkR(), p_fft_work->fft_ope_work->fftdata_right);
  SdSetFFTEnd();
  EXPECT_EQ(SdGetFFTStart(), 0);
}

TEST(SdFFT, CoreMatchesADirectTransform) {
  start();
  std::srand(7);
  run([](int j) { return (std::rand() % 65536 - 32768) / (1 + j % 3); });
  EXPECT_EQ(SdGetFFTSet(), 1);
  for (int c = 0; c < 2; c++) {
    SCOPED_TRACE(c ? "right" : "left");
    const s16* pcm = c ? SdGetDecodeWorkR() : SdGetDecodeWorkL();
    const f32* got = c ? SdGetFFTWorkR() : SdGetFFTWorkL();
    std::vector<double> want = dft(pcm);
    double top = *std::max_element(want.begin(), want.end());
    // Float rounding error scales with the largest bin, so small bins share its tolerance instead
    // of one relative to themselves.
    for (int k = 0; k < SD_FFT_BINS; k++) EXPECT_NEAR(got[k], want[k], top * 4e-6) << "bin " << k;
  }
}

TEST(SdFFT, SilenceConstantAndTones) {
  start();
  run([](int) { return 0; });
  for (int k = 0; k < SD_FFT_BINS; k++) ASSERT_EQ(SdGetFFTWorkL()[k], 0.0f);
  run([](int) { return 1000; });
  // The window sums to 512 / 2 = 256, so a constant 1000 gives 256000 in bin 0; the window's
  // cosine puts half of that in bin 1 and almost nothing above.
  EXPECT_NEAR(SdGetFFTWorkL()[0], 256000.0f, 1.0f);
  EXPECT_NEAR(SdGetFFTWorkL()[1], 128000.0f, 1.0f);
  for (int k = 2; k < SD_FFT_BINS; k++) ASSERT_LT(SdGetFFTWorkL()[k], 10.0f) << "bin " << k;
  struct Case {
    int k;
  };
  static const Case k_cases[] = {{1}, {7}, {64}, {200}, {255}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(std::to_string(c.k));
    // Whole cycles over 512 samples centre the tone on bin k, and negating it for the right
    // channel leaves the peak there.
    run([&](int j) { return std::lround(20000.0 * std::sin(2.0 * k_pi * c.k * j / 512.0)); });
    EXPECT_EQ(peak_bin(SdGetFFTWorkL()), c.k);
    EXPECT_EQ(peak_bin(SdGetFFTWorkR()), c.k);
    // A full tone's bin: amplitude x 512 / 4 with the window.
    EXPECT_NEAR(SdGetFFTWorkL()[c.k], 20000.0f * 128.0f, 20000.0f * 128.0f * 0.01f);
  }
}
