// The image library: the block table and its bottom, the frame decoder's
// refusals, the block-border smoothing, the grey and colour conversions.
#include "platform/image/image.h"

#include "platform/ee/ee.h"
#include "platform/eyetoy/eyetoy.h"
#include "platform/le.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Checks the image library on pictures kept at fixed addresses in the emulated EE memory, which
// host_ee_reset prepares before anything is bound or drawn. The block test takes blocks from a
// range until the range or the table refuses more. The decoder tests share a fixture that packs a
// made-up camera picture into a frame, which they decode whole, cut short or damaged. The
// remaining tests write pixels straight through image_pixels16, run one operation and compare
// single pixels with values worked out by hand.
constexpr u32 TOP = 0x1000000, BOTTOM = 0xF00000;

// The pixels are named by an EE address, not a host pointer, so callers must choose addresses far
// enough apart that pictures do not overlap. Address 0 stands for a picture without pixels.
sceImage picture(u32 addr, int w, int h, int type) {
  return sceImage{w, h, static_cast<u32>(w * h), 0, addr, type};
}

TEST(ImageMem, BlocksComeFromTheTopDownAndNeverBelowTheBottom) {
  host_ee_reset();
  image_mem_bind(TOP, BOTTOM);
  // Sizes round up to a multiple of 64: 100 takes 128 bytes, and the next 64 end 192 below the
  // top.
  EXPECT_EQ(image_block_alloc(100), TOP - 128);
  EXPECT_EQ(image_block_alloc(64), TOP - 192);
  EXPECT_EQ(image_block_alloc(0), 0u);
  EXPECT_EQ(image_block_alloc(TOP - BOTTOM), 0u); // below the bottom
  // In 32 bits 0xFFFFFFF0 + 63 wraps to 0x2F, which would round down to a size of 0.
  EXPECT_EQ(image_block_alloc(0xFFFFFFF0u), 0u); // rounding would wrap
  EXPECT_EQ(image_block_count(), 2);
  image_block_free_all();
  EXPECT_EQ(image_block_count(), 0);
  EXPECT_EQ(image_mem_pointer(), TOP);
  for (int i = 0; i < IMAGE_BLOCKS; i++) ASSERT_NE(image_block_alloc(64), 0u);
  EXPECT_EQ(image_block_alloc(64), 0u); // the table is full
  image_block_free_all();
}

class ImageDecode : public ::testing::Test {
protected:
  void SetUp() override {
    host_ee_reset();
    pic = std::make_unique<HostCamPicture>();
    // Each plane gets a pattern that wraps at 256, so a shifted or swapped plane shows: luma 1000
    // holds 7000 mod 256 = 88, cb 300 holds 44 and cr 300 holds 211.
    for (int i = 0; i < EYETOY_W * EYETOY_H; i++) pic->y[i] = static_cast<u8>(i * 7);
    for (int i = 0; i < EYETOY_CW * EYETOY_CH; i++) pic->cb[i] = static_cast<u8>(i), pic->cr[i] = static_cast<u8>(~i);
    ASSERT_EQ(eyetoy_frame_pack(*pic, 1, frame.data(), EYETOY_FRAME_BYTES), EYETOY_FRAME_BYTES);
  }
  // The buffer keeps its full size; a smaller cap alone plays the part of a file cut short.
  int decode(u32 cap) {
    return image_decode_frame(frame.data(), cap, &lum, &cb, &cr, work.data(), IMAGE_DECODE_WORK);
  }
  std::unique_ptr<HostCamPicture> pic;
  std::vector<u8> frame = std::vector<u8>(EYETOY_FRAME_BYTES);
  std::vector<u8> work = std::vector<u8>(IMAGE_DECODE_WORK);
  sceImage lum = picture(0x100000, 320, 240, IMAGE_TYPE_16);
  sceImage cb = picture(0x200000, 160, 120, IMAGE_TYPE_16);
  sceImage cr = picture(0x300000, 160, 120, IMAGE_TYPE_16);
};

TEST_F(ImageDecode, ASoundFrameFillsThePictures) {
  ASSERT_EQ(decode(EYETOY_FRAME_BYTES), 0);
  EXPECT_EQ(image_pixels16(lum)[1000], static_cast<u8>(7000));
  EXPECT_EQ(image_pixels16(cb)[300], static_cast<u8>(300));
  EXPECT_EQ(image_pixels16(cr)[300], static_cast<u8>(~300));
}

TEST_F(ImageDecode, ABadFrameIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* name;
    size_t at; // byte changed (npos: none)
    u8 value;
    u32 cap;
  };
  static const Case k_cases[] = {
      {"the header cut off", std::string::npos, 0, 10},
      {"the planes cut short", std::string::npos, 0, EYETOY_FRAME_BYTES - 1},
      {"wrong magic", 0, 'X', EYETOY_FRAME_BYTES},
      {"wrong width", 4, 0x80, EYETOY_FRAME_BYTES},
      {"wrong height", 6, 0x10, EYETOY_FRAME_BYTES},
      {"wrong plane bytes", 12, 0x01, EYETOY_FRAME_BYTES},
      {"a plane damaged", EYETOY_FRAME_HEAD + 500, 0x55, EYETOY_FRAME_BYTES},
      {"the CRC damaged", 16, 0x01, EYETOY_FRAME_BYTES},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // Packs the frame afresh, or the damage of one case would carry over into the next.
    SetUp();
    // The value is a mask of bits to flip, so a nonzero one changes the byte whatever it held.
    if (c.at != std::string::npos) frame[c.at] ^= c.value;
    EXPECT_NE(decode(c.cap), 0);
    EXPECT_EQ(image_pixels16(lum)[1000], 0); // untouched
  }
  // Half the luma width of the frame; the call after it offers a work buffer of only 100 bytes
  // instead.
  sceImage small = picture(0x100000, 160, 240, IMAGE_TYPE_16);
  SetUp();
  EXPECT_NE(image_decode_frame(frame.data(), EYETOY_FRAME_BYTES, &small, &cb, &cr, work.data(), IMAGE_DECODE_WORK), 0);
  EXPECT_NE(image_decode_frame(frame.data(), EYETOY_FRAME_BYTES, &lum, &cb, &cr, work.data(), 100), 0);
}

TEST(ImageOps, SmoothingSoftensOnlyTheBlockBorders) {
  host_ee_reset();
  sceImage img = picture(0x100000, 16, 16, IMAGE_TYPE_16);
  u16* p = image_pixels16(img);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) p[y * 16 + x] = x < 8 ? 0 : 100;
  image_smooth_blocks(&img);
  EXPECT_EQ(p[3 * 16 + 6], 0);
  // The two pixels beside the border each move a quarter of the step of 100 towards the other
  // side; their outer neighbours keep 0 and 100.
  EXPECT_EQ(p[3 * 16 + 7], 25);
  EXPECT_EQ(p[3 * 16 + 8], 75);
  EXPECT_EQ(p[3 * 16 + 9], 100);
}

TEST(ImageOps, GreyAndColourConversion) {
  host_ee_reset();
  sceImage y = picture(0x100000, 2, 2, IMAGE_TYPE_16), cb = picture(0x110000, 1, 1, IMAGE_TYPE_16),
           cr = picture(0x120000, 1, 1, IMAGE_TYPE_16), out = picture(0x130000, 2, 2, IMAGE_TYPE_32);
  struct Case {
    const char* name;
    u16 y, cb, cr;
    bool grey;
    u32 rgba;
  };
  // Red sits in the low byte and alpha is 0x80. For red, 76 + 1.402 * (255 - 128) is about 254,
  // hence 0xFE, while green and blue come out near 0.
  static const Case k_cases[] = {
      {"white", 255, 128, 128, false, 0x80FFFFFF},
      {"red", 76, 85, 255, false, 0x800000FE},
      {"blue", 29, 255, 107, false, 0x80FE0000},
      {"grey ignores the colour", 100, 0, 255, true, 0x80646464},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 4; i++) image_pixels16(y)[i] = c.y;
    image_pixels16(cb)[0] = c.cb;
    image_pixels16(cr)[0] = c.cr;
    ASSERT_EQ(image_to_rgba(y, cb, cr, c.grey, &out), 1);
    EXPECT_EQ(image_pixels32(out)[3], c.rgba);
  }
  // Four pixels like the 2 by 2 source, so comparing pixel counts alone would let it through.
  sceImage wrong = picture(0x130000, 4, 1, IMAGE_TYPE_32);
  EXPECT_EQ(image_to_rgba(y, cb, cr, false, &wrong), 0);
  EXPECT_EQ(image_copy(y, &wrong), 0); // another size and type
  sceImage none = picture(0, 2, 2, IMAGE_TYPE_16);
  EXPECT_EQ(image_copy(y, &none), 0); // no pixels
}

} // namespace
