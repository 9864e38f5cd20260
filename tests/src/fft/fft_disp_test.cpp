// The spectrum displays: the style and colours each kind picks, the
// falling peaks and the cap, and every style's picture for each kind its
// layout tells apart, drawn through the GS stand-in and probed: bars in
// colour A, peak marks in colour B, the mirrored halves, the flower's
// closed outline; and nothing drawn on a frame without a new spectrum.
#include "src/fft/fft_disp.h"

#include "core/util.h"               // isin, icos
#include "data/savedata.h"           // SaveData.Option.BgBright
#include "host/png.h"                // host_png_write
#include "render/gs_pkt.h"           // gs_pkt_chan_get
#include "src/AM/q840/play/game_w.h" // the effect fields
#include "src/sound/fft/sd_fft.h"
#include "tests/support/run_game.h"     // the kernel run
#include "tests/support/test_dir.h"     // the test's own folder
#include "tools/specdump/spec_draw.h"   // the GS frames

#include "platform/gs/gs.h" // GS_PICTURE_W

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr FftRgb BLACK = {0, 0, 0};
constexpr FftRgb RED = {255, 0, 0};   // colour row 0: A
constexpr FftRgb GREEN = {0, 255, 0}; // colour row 3: B

void choose(int kind, int style) {
  g_game_w.bk_ef_kind = static_cast<s8>(kind);
  g_game_w.bk_ef_type = static_cast<s8>(style);
  g_game_w.bk_ef_colset[0] = 0;
  g_game_w.bk_ef_colset[1] = 3;
  g_game_w.bk_ef_colset[2] = 5;
  SaveData.Option.BgBright = 15;
}

// Both channels' magnitudes: `m` on bins lo..hi, 0 elsewhere.
void spectrum(f32 ml, f32 mr, int lo = 10, int hi = 29) {
  for (int k = 0; k < SD_FFT_BINS; k++) {
    SdGetFFTWorkL()[k] = k >= lo && k <= hi ? ml : 0.0f;
    SdGetFFTWorkR()[k] = k >= lo && k <= hi ? mr : 0.0f;
  }
  SdSetFFTSet(1);
}

struct Picture {
  std::vector<u8> rgba;
  FftRgb at(int x, int y) const { // centred screen coordinates
    x += GS_PICTURE_W / 2, y += GS_PICTURE_H / 2;
    if (x < 0 || y < 0 || x >= GS_PICTURE_W || y >= GS_PICTURE_H) return BLACK;
    const u8* p = &rgba[(static_cast<size_t>(y) * GS_PICTURE_W + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // The colour lies within a pixel of (x, y); black probes ask the point.
  bool has(int x, int y, FftRgb c) const {
    if (c.r == 0 && c.g == 0 && c.b == 0) {
      FftRgb got = at(x, y);
      return got.r == 0 && got.g == 0 && got.b == 0;
    }
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        FftRgb got = at(x + dx, y + dy);
        if (got.r == c.r && got.g == c.g && got.b == c.b) return true;
      }
    return false;
  }
};

void save(const Picture& p, const std::string& name) {
  std::string error;
  host_png_write((test_dir() + name + ".png").c_str(), p.rgba.data(), GS_PICTURE_W, GS_PICTURE_H, &error);
}

struct Probe {
  int x, y;
  char c; // 'A', 'B' or '0' (black)
};

const char* colour_name(char c) { return c == 'A' ? "A" : c == 'B' ? "B" : "black"; }

} // namespace

TEST(FftDisp, TypeByKind) {
  struct Case {
    int kind;
    std::set<int> types; // what 200 picks give; 9: left as it was
  };
  static const Case k_cases[] = {{0, {9}}, {3, {9}}, {4, {2, 3, 4}}, {5, {2, 3, 4}}, {6, {0, 1, 2, 3}},
                                 {7, {0, 1, 2, 3}}};
  std::srand(3);
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.kind);
    g_game_w.bk_ef_kind = static_cast<s8>(c.kind);
    std::set<int> got;
    for (int i = 0; i < 200; i++) {
      g_game_w.bk_ef_type = 9;
      BkEffectTypeSet();
      got.insert(g_game_w.bk_ef_type);
    }
    EXPECT_EQ(got, c.types);
  }
}

TEST(FftDisp, ColourRowsAreDistinctAndScaledByBrightness) {
  std::srand(5);
  std::set<int> seen;
  for (int i = 0; i < 100; i++) {
    BkEffectColSet();
    const s8* c = g_game_w.bk_ef_colset;
    ASSERT_TRUE(c[0] != c[1] && c[1] != c[2] && c[0] != c[2]);
    for (int j = 0; j < 3; j++) {
      ASSERT_GE(c[j], 0);
      ASSERT_LT(c[j], 8);
      seen.insert(c[j]);
    }
  }
  EXPECT_EQ(seen.size(), 8u);
  struct Case {
    int bright, row;
    FftRgb want;
  };
  static const Case k_cases[] = {
      {15, 1, {255, 125, 0}}, {0, 1, {63, 31, 0}}, {7, 5, {0, 68, 153}}, {200, 6, {90, 0, 195}}, // clamped to 15
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.bright);
    SaveData.Option.BgBright = static_cast<u8>(c.bright);
    g_game_w.bk_ef_colset[0] = static_cast<s8>(c.row);
    FftRgb got = fft_colour(0);
    EXPECT_EQ(got.r, c.want.r);
    EXPECT_EQ(got.g, c.want.g);
    EXPECT_EQ(got.b, c.want.b);
  }
}

TEST(FftDisp, PeaksFallUnderSilenceAndBarsStopAtTheCap) {
  run_game([] {
    spec_draw_boot();
    choose(6, 1); // vertical meter about y = 124, divisor 9,000, cap 100
    FftMeterWork* w = reinterpret_cast<FftMeterWork*>(p_fft_disp_w->disp_work);
    g_game_w.bk_ef_reset = 1;
    spectrum(9000.0f * 50, 1e12f);
    spec_draw_frame();
    EXPECT_EQ(g_game_w.bk_ef_reset, 0);
    EXPECT_FLOAT_EQ(w->Lch_peak[10], 74.0f);
    EXPECT_FLOAT_EQ(w->Rch_peak[10], 24.0f) << "capped at 100";
    const f32 k_fall[] = {74.3f, 74.9f, 75.8f, 77.0f, 78.5f};
    for (f32 want : k_fall) {
      spectrum(0, 0);
      spec_draw_frame();
      EXPECT_NEAR(w->Lch_peak[10], want, 1e-4);
    }
    EXPECT_NEAR(w->Lch_peak_sp[10], 1.5f, 1e-5);
    for (int i = 0; i < 60; i++) {
      spectrum(0, 0);
      spec_draw_frame();
    }
    EXPECT_EQ(w->Lch_peak[10], 124.0f) << "stops at the base";
    EXPECT_EQ(w->Rch_peak[50], 124.0f);
    // A reset puts every peak on its bar at once.
    g_game_w.bk_ef_reset = 1;
    spectrum(9000.0f * 20, 0);
    spec_draw_frame();
    EXPECT_FLOAT_EQ(w->Lch_peak[10], 104.0f);
    EXPECT_EQ(w->Lch_peak_sp[10], 0.0f);
  });
}

// Each style for each kind its layout tells apart: two frames of a plateau
// on bins 10..29 (bars of 100, then 50, so the peaks stand 0.3 below 100),
// probed at bin 20; the flower draws one frame of radius 60 (right, A) and
// 40 (left, B).
TEST(FftDisp, StylesDrawTheirShapesAtTheirPlaces) {
  struct Case {
    const char* name;
    int style, kind;
    f32 div; // the kind's divisor for the style
    std::vector<Probe> probes;
  };
  const int ax = (60 * icos(58 * 20)) >> 12, ay = (60 * isin(58 * 20)) >> 12;
  const int bx = (40 * icos(58 * 20)) >> 12, by = (40 * isin(58 * 20)) >> 12;
  const std::vector<Case> cases = {
      // Vertical meter: bars c - 50..c + 50 and mirrored; marks 6 high at
      // c - 99.7 and c + 99.7, 2 high at the mirrored places.
      {"meter1 kind 0", 1, 0, 2000,
       {{-40, -25, 'A'}, {40, -25, 'A'}, {-40, 25, 'A'}, {40, 25, 'A'}, {-40, -97, 'B'}, {40, 102, 'B'},
        {-40, -75, '0'}, {40, 75, '0'}, {-41, -25, '0'}, {0, -120, '0'}}},
      {"meter1 kind 4", 1, 4, 2000,
       {{-150, -25, 'A'}, {150, 25, 'A'}, {-150, -97, 'B'}, {-40, -25, '0'}, {0, -25, '0'}}},
      {"meter1 kind 5", 1, 5, 2000, {{-21, -25, 'A'}, {21, 25, 'A'}, {-21, -97, 'B'}, {-40, -25, '0'}}},
      {"meter1 kind 6", 1, 6, 9000,
       {{-64, 100, 'A'}, {64, 150, 'A'}, {-64, -100, 'A'}, {64, -150, 'A'}, {64, 27, 'B'}, {-64, -25, 'B'},
        {-64, 60, '0'}, {-64, 0, '0'}}},
      {"meter1 kind 7", 1, 7, 9000, {{-64, -25, 'A'}, {64, 25, 'A'}, {-64, -97, 'B'}, {-64, -75, '0'}}},
      // Horizontal meter: rows of every second bin; bars centre +- 50,
      // marks at centre -+ 99.7.
      {"meter2 kind 0", 3, 0, 2000,
       {{-25, -20, 'A'}, {25, -20, 'A'}, {-25, 20, 'A'}, {-100, -20, 'B'}, {100, 20, 'B'}, {-75, -20, '0'},
        {-25, -21, '0'}}},
      {"meter2 kind 4", 3, 4, 4000,
       {{-240, -20, 'A'}, {-240, 20, 'A'}, {240, 20, 'A'}, {240, -20, 'A'}, {-311, -20, 'B'}, {-111, 20, 'B'},
        {316, 20, 'B'}, {117, 20, 'B'}, {0, -20, '0'}, {-25, -20, '0'}}},
      {"meter2 kind 5", 3, 5, 4000, {{-25, -20, 'A'}, {25, 20, 'A'}, {-97, -20, 'B'}, {102, 20, 'B'}, {-240, -20, '0'}}},
      {"meter2 kind 6", 3, 6, 2000,
       {{-25, -85, 'A'}, {25, 85, 'A'}, {-97, -85, 'B'}, {-25, -20, '0'}}},
      {"meter2 kind 7", 3, 7, 2000, {{-25, -10, 'A'}, {25, 10, 'A'}, {102, -10, 'B'}, {-25, -20, '0'}}},
      // Vertical wires: lines at c -+ 50 (A) and c -+ 99.7 (B), mirrored.
      {"wire1 kind 0", 0, 0, 2000, {{-40, -50, 'A'}, {40, 50, 'A'}, {-40, -100, 'B'}, {40, 100, 'B'}, {-40, -75, '0'}}},
      {"wire1 kind 4", 0, 4, 2000, {{-150, -50, 'A'}, {150, 50, 'A'}, {150, -100, 'B'}, {-40, -50, '0'}}},
      {"wire1 kind 5", 0, 5, 2000, {{-21, -50, 'A'}, {21, 50, 'A'}, {-21, 100, 'B'}, {-40, -50, '0'}}},
      {"wire1 kind 6", 0, 6, 9000,
       {{-64, 74, 'A'}, {64, 174, 'A'}, {-64, 24, 'B'}, {-64, -74, 'A'}, {64, -174, 'A'}, {64, -24, 'B'},
        {-64, -50, '0'}}},
      {"wire1 kind 7", 0, 7, 9000, {{-64, -50, 'A'}, {64, 50, 'A'}, {-64, -100, 'B'}}},
      // Horizontal wires: rows y = -2 i; lines at centre -+ 50 (A) and -+
      // 99.7 (B), mirrored to +y except for kind 7.
      {"wire2 kind 0", 4, 0, 2000,
       {{-50, -40, 'A'}, {50, -40, 'A'}, {-100, -40, 'B'}, {100, -40, 'B'}, {-50, 40, 'A'}, {-75, -40, '0'}}},
      {"wire2 kind 4", 4, 4, 4000,
       {{-264, -40, 'A'}, {-164, -40, 'A'}, {164, 40, 'A'}, {264, 40, 'A'}, {-314, -40, 'B'}, {-114, -40, 'B'},
        {314, 40, 'B'}, {-50, -40, '0'}}},
      {"wire2 kind 5", 4, 5, 4000, {{-50, -40, 'A'}, {50, 40, 'A'}, {100, -40, 'B'}, {-164, -40, '0'}}},
      {"wire2 kind 7", 4, 7, 2000, {{-50, -40, 'A'}, {100, -40, 'B'}, {-50, 40, '0'}, {100, 40, '0'}}},
      // Flower: the outlines' points at bin 20 about each centre.
      {"flower kind 0", 2, 0, 0, {{ax, ay, 'A'}, {bx, by, 'B'}, {0, -30, '0'}}},
      {"flower kind 4", 2, 4, 0,
       {{-214 + ax, ay, 'A'}, {214 + ax, ay, 'A'}, {214 + bx, by, 'B'}, {ax, ay, '0'}}},
      {"flower kind 6", 2, 6, 0,
       {{ax, -140 + ay, 'A'}, {ax, 140 + ay, 'A'}, {bx, -140 + by, 'B'}, {ax, ay, '0'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture pic;
    run_game([&] {
      spec_draw_boot();
      choose(c.kind, c.style);
      g_game_w.bk_ef_reset = 1;
      if (c.style == 2) {
        spectrum(80000, 120000);
      } else {
        spectrum(c.div * 100, c.div * 100);
        spec_draw_frame();
        spectrum(c.div * 50, c.div * 50);
      }
      spec_draw_frame();
      EXPECT_EQ(SdGetFFTSet(), 0);
      pic.rgba = spec_draw_picture();
    });
    std::string file = c.name;
    for (char& ch : file) ch = ch == ' ' ? '_' : ch;
    save(pic, file);
    for (const Probe& p : c.probes) {
      FftRgb want = p.c == 'A' ? RED : p.c == 'B' ? GREEN : BLACK;
      EXPECT_TRUE(pic.has(p.x, p.y, want)) << colour_name(p.c) << " at (" << p.x << ", " << p.y << ")";
    }
  }
}

TEST(FftDisp, FlowerOutlineIsClosed) {
  Picture pic;
  run_game([&] {
    spec_draw_boot();
    choose(0, 2);
    spectrum(0, 200000, 0, 68); // radius 100 on every point but the last
    spec_draw_frame();
    pic.rgba = spec_draw_picture();
  });
  save(pic, "flower_closed");
  // Point 69 is point 0: the outline goes from point 68 (angle 58 x 68)
  // to (100, 0), not back to the centre.
  const int x = (100 * icos(58 * 68)) >> 12, y = (100 * isin(58 * 68)) >> 12;
  EXPECT_TRUE(pic.has((x + 100) / 2, y / 2, RED));
  EXPECT_TRUE(pic.has(x / 2, y / 2, BLACK));
}

TEST(FftDisp, WiresLeaveOutTheMirroredHalfForKind7AndNoNewSpectrumDrawsNothing) {
  struct Case {
    int style, kind;
    u32 strips;
  };
  static const Case k_cases[] = {{0, 0, 16}, {0, 7, 8}, {4, 6, 16}, {4, 7, 8}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " kind " << c.kind);
    u32 used = 0, idle = 1;
    run_game([&] {
      spec_draw_boot();
      choose(c.kind, c.style);
      spectrum(40000, 40000);
      gs_pkt_reset();
      FFTDisp();
      used = gs_pkt_chan_get(0)->offset + gs_pkt_chan_get(0)->pending;
      gs_pkt_reset();
      FFTDisp(); // no new spectrum since
      idle = gs_pkt_chan_get(0)->offset + gs_pkt_chan_get(0)->pending;
    });
    // A strip of 100 vertices: a colour tag, the colour, a strip tag.
    EXPECT_EQ(used, c.strips * (100 + 3));
    EXPECT_EQ(idle, 0u);
  }
}
