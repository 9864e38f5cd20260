// The bitmap printers: glyph records of the fixed and proportional paths,
// widths, the clipped and scaled rows, the record bound and the text
// overlay.
#include "render/prim.h"

#include "render/bmfont_table.h"
#include "render/spr.h"
#include "tests/render/prim_probe.h"


#include <gtest/gtest.h>

namespace {

// Prints strings into the records of a primitive object and compares each glyph's screen and texel
// rectangles with hand-worked ones. The printers take the first record to write and return the one
// after the last written, so a blank or an unknown code moves the pen but not the count. The probe
// frame is reset before each test, and quad_of reads the records back. The last test goes the
// whole way from the text overlay to the drawn primitives.
class Bmfont : public testing::Test {
protected:
  void SetUp() override { probe_frame_reset(); }
};

struct Quad {
  int x, y, w, h; // on screen
  int u, v, tw, th;
};

Quad quad_of(int obj, int n) {
  const prim_tv* v = pobj_get(0, obj)->prims[n].ft4.v;
  return {v[0].x, v[0].y, v[1].x - v[0].x, v[2].y - v[0].y, v[0].u, v[0].v, v[1].u - v[0].u, v[2].v - v[0].v};
}

void expect_quad(const Quad& got, const Quad& want) {
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.w, want.w);
  EXPECT_EQ(got.h, want.h);
  EXPECT_EQ(got.u, want.u);
  EXPECT_EQ(got.v, want.v);
  EXPECT_EQ(got.tw, want.tw);
  EXPECT_EQ(got.th, want.th);
}

const bmfont_glyph& metrics(int table, char c) { return bmfont_metrics[table][c - BMFONT_FIRST]; }

TEST_F(Bmfont, FixedPitchPlacesGlyphsOnTheGrid) {
  probe_entry(0)->px = 100;
  probe_entry(0)->py = 8;
  const u64 flags = bmfont_flags(1, 8, 12, 2);
  struct Case {
    const char* name;
    u64 flags;
    int xs[3];
    int w, h;
  };
  // The blank in "AB C" writes no record but still takes one pitch: -50, -42, nothing at -34, then
  // -26. The drawn height is the cell's less one, 12 - 1 = 11 or 2 * 12 - 1 = 23, while the texels
  // stay 8 by 11.
  const Case k_cases[] = {
      {"font 1, pitch 8, height 12", flags, {-50, -42, -26}, 8, 11},
      {"double size", flags | BMFONT_DOUBLE, {-50, -34, -2}, 16, 23},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bmfont_puts(1, 4, -50, 30, "AB C", c.flags, 100), 7);
    // 'A' is character 33: column 2, row 1 of 8 by 12 cells.
    const int us[3] = {100 + 16, 100 + 16, 100 + 16};
    // Characters run down columns of 16, so 33 = 2 * 16 + 1, and B and C lie one and two rows
    // below A. The 100 and 8 are the px and py set above.
    const int vs[3] = {8 + 12, 8 + 24, 8 + 36};
    for (int i = 0; i < 3; i++) {
      SCOPED_TRACE(i);
      expect_quad(quad_of(1, 4 + i), {c.xs[i], 30, c.w, c.h, us[i], vs[i], 8, 11});
      const prim_rec& r = pobj_get(0, 1)->prims[4 + i];
      EXPECT_EQ(r.tex, 0);
      EXPECT_EQ(r.r, 100);
      EXPECT_EQ(r.ft4.v[2].word, 2); // palette
      EXPECT_EQ(r.semi, 0);
    }
  }
  EXPECT_EQ(bmfont_puts_std(1, 9, 0, 0, "   ", flags), 9);
  // Blend 2 gives semi-transparency mode 1 (additive).
  bmfont_puts(1, 0, 0, 0, "X", flags | 0x20, 128);
  EXPECT_EQ(pobj_get(0, 1)->prims[0].semi, 1);
  EXPECT_EQ(pobj_get(0, 1)->prims[0].ft4.v[3].word, 1);
}

TEST_F(Bmfont, WidthsOfBothPaths) {
  struct Case {
    const char* name;
    const char* s;
    u64 flags;
    int want;
  };
  // Font 5 takes 2 off the pitch: 3 * (10 - 2) = 24. Font 1 applies its gap of -2 after the last
  // glyph too, so a lone unknown code gives a negative width.
  const Case k_cases[] = {
      {"proportional font 0", "10", bmfont_flags(0, 0, 16, 0) | BMFONT_PROP, 16},
      {"fixed pitch 8", "10", bmfont_flags(0, 8, 16, 0), 16},
      {"fixed pitch with font 5's adjustment", "abc", bmfont_flags(5, 10, 16, 0), 24},
      {"proportional font 1 with its gap", "00", bmfont_flags(1, 0, 20, 0) | BMFONT_PROP, 2 * (21 - 2)},
      {"a code outside the tables counts only its gap", "\x80", bmfont_flags(1, 0, 20, 0) | BMFONT_PROP, -2},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bmfont_width(c.s, c.flags), c.want);
  }
}

TEST_F(Bmfont, ProportionalGlyphsScaleWithTheHeightField) {
  // Height 32 in font 0, whose glyphs are 16 high: twice the size.
  const bmfont_glyph& one = metrics(0, '1');
  EXPECT_EQ(bmfont_puts(2, 0, 10, -20, "0 1", bmfont_flags(0, 0, 32, 3) | BMFONT_PROP, 128), 2);
  expect_quad(quad_of(2, 0), {10, -20, 20, 32, 4, 0, 10, 16});
  const int x1 = 10 + 20 + 2 * metrics(0, ' ').w;
  expect_quad(quad_of(2, 1), {x1, -20, 2 * one.w, 32, one.u, one.v, one.w, 16});
  EXPECT_EQ(pobj_get(0, 2)->prims[1].tex, 4);
  EXPECT_EQ(pobj_get(0, 2)->prims[1].ft4.v[2].word, 3);
}

TEST_F(Bmfont, ClippedRowsStayInsideTheBand) {
  const u64 flags = bmfont_flags(0, 0, 16, 0) | BMFONT_PROP;
  struct Case {
    const char* name;
    int y, top, bottom;
    int written;
    Quad want;
  };
  // Both edges of the band are drawn. The glyph covers rows 92 to 107, so a band from 95 to 100
  // leaves 100 - 95 + 1 = 6 rows, starting at texel row 95 - 92 = 3.
  const Case k_cases[] = {
      {"top cut: the lower 8 rows at the band's top", 92, 100, 200, 1, {0, 100, 10, 8, 4, 8, 10, 8}},
      {"bottom cut: the upper 8 rows", 92, 0, 99, 1, {0, 92, 10, 8, 4, 0, 10, 8}},
      {"both cut: rows 95 to 100 only", 92, 95, 100, 1, {0, 95, 10, 6, 4, 3, 10, 6}},
      {"wholly inside", 92, 0, 200, 1, {0, 92, 10, 16, 4, 0, 10, 16}},
      {"wholly above: nothing", 60, 100, 200, 0, {}},
      {"wholly below: nothing", 201, 100, 200, 0, {}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // A colour the printer is not given: 90 afterwards proves that it set the colour, 1 that it
    // left the record alone.
    pobj_prim_set_rgb(3, 5, 1, 1, 1);
    EXPECT_EQ(bmfont_puts_clip(3, 5, 0, c.y, "0", flags, 90, c.top, c.bottom), 5 + c.written);
    if (c.written) expect_quad(quad_of(3, 5), c.want);
    EXPECT_EQ(pobj_get(0, 3)->prims[5].r, c.written ? 90 : 1); // no colour pass without a glyph
  }
  // Without the proportional bit the clipped printers write nothing.
  EXPECT_EQ(bmfont_puts_clip(3, 5, 0, 0, "0", bmfont_flags(0, 8, 16, 0), 90, -100, 100), 5);
  EXPECT_EQ(bmfont_puts_scaled_clip(3, 5, 0, 0, 4096, 4096, "0", bmfont_flags(0, 8, 16, 0), 90, -100, 100), 5);
  // Twice as wide, as high as before; the advance follows the width.
  EXPECT_EQ(bmfont_puts_scaled_clip(3, 0, 0, 0, 8192, 4096, "00", flags, 128, -100, 100), 2);
  expect_quad(quad_of(3, 0), {0, 0, 20, 16, 4, 0, 10, 16});
  EXPECT_EQ(quad_of(3, 1).x, 20);
  // Half as high, cut at the top by 4 screen rows: 8 texel rows.
  EXPECT_EQ(bmfont_puts_scaled_clip(3, 0, 0, 96, 4096, 2048, "0", flags, 128, 100, 200), 1);
  // A scale of 4096 is one, so 2048 makes the glyph 8 rows high, 96 to 103, and the band cuts the
  // first 4. Each screen row spans two texel rows, hence v = 8 and 8 texels left.
  expect_quad(quad_of(3, 0), {0, 100, 10, 4, 4, 8, 10, 8});
}

TEST_F(Bmfont, PrintersStopAtTheObjectsLastRecord) {
  const u64 flags = bmfont_flags(1, 8, 12, 0);
  // An object holds 256 records: from 254 only A and B fit, and a start at 256 writes nothing.
  EXPECT_EQ(bmfont_puts(4, 254, 0, 0, "ABCDE", flags, 128), 256);
  EXPECT_EQ(bmfont_puts(4, 256, 0, 0, "ABCDE", flags, 128), 256);
  // The literal is split because a B straight after \x80 would be read as part of the hex escape.
  EXPECT_EQ(bmfont_puts(4, 0, 0, 0, "A\x1f\x80" "B", flags, 128), 2); // unknown codes only advance
  EXPECT_EQ(quad_of(4, 1).x, 24);
  EXPECT_EQ(bmfont_puts(4, 250, 0, 0, "ABCDEFGH", flags | BMFONT_PROP, 128), 256);
  EXPECT_EQ(bmfont_puts_clip(4, 255, 0, 0, "ABC", bmfont_flags(1, 0, 20, 0) | BMFONT_PROP, 128, -50, 50), 256);
}

TEST_F(Bmfont, OverlayCollectsAFramesTextAndDrawsItInFront) {
  const u64 flags = bmfont_flags(1, 8, 12, 2);
  EXPECT_EQ(debug_print(-40, -206, "OK", flags), 2);
  // The return value is the overlay's running total: 2, then 2 + 3 = 5, then 9 with the four
  // letters of the name.
  EXPECT_EQ(debug_print(0, 0, "GO!", flags), 5);
  EXPECT_EQ(quad_of(9, 2).x, 0);
  // A name from a card field without a terminator: at most the field.
  const u8 card[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
  EXPECT_EQ(debug_print_field(0, 20, card, 4, flags), 9);
  debug_print_flush();
  EXPECT_EQ(debug_print_count(), 0);
  std::vector<ProbeEvent> p = probe_prims(probe_channel(0));
  ASSERT_EQ(p.size(), 9u);
  EXPECT_EQ(p[0].v[0].z, 0xFFFFF000u); // layer 0, last record first
  // The D of the card name, three pitches of 8 from x 0; p[8] is the O that was printed first.
  EXPECT_EQ(p[0].v[0].x, 24);
  EXPECT_EQ(p[8].v[0].x, -40);
  EXPECT_EQ(p[8].v[0].r, 128);
  EXPECT_EQ(debug_print(0, 0, "A", flags), 1);
}

} // namespace
