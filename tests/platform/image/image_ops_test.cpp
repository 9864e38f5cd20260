// The picture operations of the camera filters: the in-place blurs (their
// gain, their shift and how a forward and a backward pass cancel it), the
// edge operations on small pictures, fill, AND, blend, and the grey and
// colour conversions' flags and modes.
#include "platform/image/image.h"

#include "platform/ee/ee.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr u32 A = 0x100000, B = 0x140000, C = 0x180000, D = 0x1C0000;

sceImage pic(u32 addr, int w, int h, int type) { return sceImage{w, h, static_cast<u32>(w * h), 0, addr, type}; }
u16* px16(const sceImage& p) { return image_pixels16(p); }
u32* px32(const sceImage& p) { return image_pixels32(p); }

class ImagePictureOps : public ::testing::Test {
protected:
  void SetUp() override { host_ee_reset(); }
};

TEST_F(ImagePictureOps, BlursKeepAFlatPictureAndScaleItByTheirShift) {
  struct Case {
    const char* name;
    int (*blur)(sceImage*, int);
    int s;
    u16 in, out;
  };
  static const Case k_cases[] = {
      {"5x5 forward normalised", image_blur5_forward, 8, 100, 100},
      {"5x5 backward normalised", image_blur5_backward, 8, 100, 100},
      {"5x5 backward gain 16", image_blur5_backward, 4, 100, 1600},
      {"3x3 forward normalised", image_blur3_forward, 4, 77, 77},
      {"3x3 backward gain 16", image_blur3_backward, 0, 77, 1232},
      {"5x5 saturates", image_blur5_forward, 0, 1000, 65535},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    sceImage p = pic(A, 9, 7, IMAGE_TYPE_16);
    image_fill(&p, c.in);
    ASSERT_EQ(c.blur(&p, c.s), 1);
    for (u32 i = 0; i < p.pixels; i++) ASSERT_EQ(px16(p)[i], c.out) << "pixel " << i;
  }
  sceImage grey = pic(A, 9, 7, IMAGE_TYPE_32);
  EXPECT_EQ(image_blur5_forward(&grey, 8), 0); // a 32-bit picture is refused
  sceImage p = pic(A, 9, 7, IMAGE_TYPE_16);
  EXPECT_EQ(image_blur3_forward(&p, 40), 0);
}

TEST_F(ImagePictureOps, AForwardPassShiftsUpLeftAndABackwardPassBringsItBack) {
  struct Case {
    const char* name;
    int (*fwd)(sceImage*, int);
    int (*bwd)(sceImage*, int);
    int s, reach;
  };
  static const Case k_cases[] = {{"5x5", image_blur5_forward, image_blur5_backward, 8, 2},
                                 {"3x3", image_blur3_forward, image_blur3_backward, 4, 1}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    const int w = 16, h = 12, x = 8, y = 6;
    sceImage p = pic(A, w, h, IMAGE_TYPE_16);
    image_fill(&p, 0);
    px16(p)[y * w + x] = 4096;
    c.fwd(&p, c.s);
    // The window that starts at (x - reach * 2, ...) covers the spot by its
    // last weight; the centre weight now sits `reach` up and left.
    u16* q = px16(p);
    EXPECT_EQ(q[y * w + x], 4096u >> c.s);                    // 1 x 1 corner weight
    EXPECT_GT(q[(y - c.reach) * w + x - c.reach], q[y * w + x]); // the peak moved up-left
    EXPECT_EQ(q[(y + 1) * w + x + 1], 0u);                    // nothing below-right of the spot
    c.bwd(&p, c.s);
    int best = 0;
    for (int i = 1; i < w * h; i++)
      if (q[i] > q[best]) best = i;
    EXPECT_EQ(best, y * w + x); // centred again
    EXPECT_EQ(q[y * w + x - 1], q[y * w + x + 1]);
    EXPECT_EQ(q[(y - 1) * w + x], q[(y + 1) * w + x]);
  }
}

TEST_F(ImagePictureOps, EdgeOperationsOnAStep) {
  // A 6 x 5 picture: 40 on the left three columns, 200 on the right three.
  const int w = 6, h = 5;
  sceImage src = pic(A, w, h, IMAGE_TYPE_16), dst = pic(B, w, h, IMAGE_TYPE_16);
  for (int i = 0; i < w * h; i++) px16(src)[i] = i % w < 3 ? 40 : 200;
  struct Case {
    const char* name;
    int (*op)(const sceImage&, sceImage*);
    u16 row[6];
  };
  static const Case k_cases[] = {
      // 128 - (right - pixel), to 0..255; the last column has itself to the right.
      {"emboss", image_emboss, {128, 128, 0, 128, 128, 128}},
      // |4c - l - r - u - d| / 8 at the step.
      {"laplacian", image_laplacian, {0, 0, 20, 20, 0, 0}},
      // 255 where c / 2 <= (the four two away) / 8.
      {"edge", image_edge, {255, 255, 255, 0, 0, 255}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.op(src, &dst), 1);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) ASSERT_EQ(px16(dst)[y * w + x], c.row[x]) << x << "," << y;
    sceImage other = pic(B, w + 1, h, IMAGE_TYPE_16);
    EXPECT_EQ(c.op(src, &other), 0);
  }
  // An emboss that climbs steeply saturates at 0 and 255.
  px16(src)[0] = 255, px16(src)[1] = 0;
  image_emboss(src, &dst);
  EXPECT_EQ(px16(dst)[0], 255u);
}

TEST_F(ImagePictureOps, FillAndAndBlend) {
  sceImage a = pic(A, 4, 2, IMAGE_TYPE_16), b = pic(B, 4, 2, IMAGE_TYPE_16);
  ASSERT_EQ(image_fill(&a, 0xE0), 1);
  for (int i = 0; i < 8; i++) px16(b)[i] = static_cast<u16>(i * 37);
  ASSERT_EQ(image_and(a, b, &b), 1);
  for (int i = 0; i < 8; i++) EXPECT_EQ(px16(b)[i], (i * 37) & 0xE0);
  sceImage small = pic(C, 2, 2, IMAGE_TYPE_16);
  EXPECT_EQ(image_and(a, small, &b), 0);

  sceImage n = pic(C, 2, 1, IMAGE_TYPE_32), o = pic(D, 2, 1, IMAGE_TYPE_32);
  px32(n)[0] = 0x80C8C8C8u, px32(o)[0] = 0; // from black and transparent
  px32(n)[1] = 0x00000000u, px32(o)[1] = 0xFF804010u;
  ASSERT_EQ(image_blend(n, o, &o, 3), 1);
  EXPECT_EQ(px32(o)[0], 0x10191919u); // an eighth of the way, alpha too
  EXPECT_EQ(px32(o)[1], 0xDF70380Eu); // (0 + 7 x old) / 8
  EXPECT_EQ(image_blend(n, o, &o, 9), 0);
}

TEST_F(ImagePictureOps, GreyFlagAndColourModes) {
  sceImage y = pic(A, 2, 2, IMAGE_TYPE_16), cr = pic(B, 1, 1, IMAGE_TYPE_16), cb = pic(C, 1, 1, IMAGE_TYPE_16);
  sceImage out = pic(D, 2, 2, IMAGE_TYPE_32);
  u16 lum[4] = {0, 16, 235, 300};
  for (int i = 0; i < 4; i++) px16(y)[i] = lum[i];
  px16(cr)[0] = px16(cb)[0] = 128;
  ASSERT_EQ(image_grey(y, &out, 0), 1);
  EXPECT_EQ(px32(out)[1], 0x10101010u); // alpha follows the luminance
  EXPECT_EQ(px32(out)[3], 0xFFFFFFFFu); // to 255
  ASSERT_EQ(image_grey(y, &out, 1), 1);
  EXPECT_EQ(px32(out)[1], 0x80101010u);
  struct Case {
    int mode;
    u32 at16, at235;
  };
  static const Case k_cases[] = {{0, 0x80101010u, 0x80EBEBEBu}, // full range: as it is
                                 {1, 0x80000000u, 0x80FFFFFFu}, // studio range: 16 black, 235 white
                                 {2, 0x80101010u, 0x80EBEBEBu}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(image_colour(y, cr, cb, &out, c.mode), 1);
    EXPECT_EQ(px32(out)[1], c.at16);
    EXPECT_EQ(px32(out)[2], c.at235);
  }
  // Red chroma: modes differ in how red it is, but all make it red.
  px16(cr)[0] = 200;
  std::vector<u32> reds;
  for (int m = 0; m < 3; m++) {
    image_colour(y, cr, cb, &out, m);
    u32 p = px32(out)[2];
    EXPECT_GT(p & 0xFF, (p >> 8) & 0xFF);
    reds.push_back(p);
  }
  EXPECT_NE(reds[0], reds[2]);
  px32(out)[0] = 0x12345678u;
  EXPECT_EQ(image_colour(y, cr, cb, &out, 3), 0); // other modes write nothing
  EXPECT_EQ(px32(out)[0], 0x12345678u);
}

} // namespace
