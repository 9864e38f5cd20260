// The movie decoder: its work layout and upload packet, what ipu_open
// refuses, and what ipu_decode writes (the whole picture, nothing past it,
// and a time-out when the IPU delivers less).
#include "src/AM/q840/disp/ipu_dec.h"

#include "platform/dma/dma.h"
#include "platform/ee/ee.h"
#include "platform/gs/gs.h"
#include "platform/ipu/ipu.h"
#include "platform/ipu/ipu_clip.h"
#include "platform/le.h"
#include "tools/clip/clip_enc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// The clip slot spans 0x400000 to 0x4FFFFF when its room is k_room, so it ends well below the work
// at 0x800000. Even the 2 MiB room of the largest picture stops at 0x600000.
constexpr u32 k_clip = 0x400000;
constexpr u32 k_work = 0x800000;
constexpr u32 k_room = 1u << 20;

// The seed shifts the red and green ramps and swaps the light and dark blue squares, so
// neighbouring frames of a clip differ and a decode of the wrong frame shows. The squares are 16
// by 16, the size of a macroblock, which makes a misplaced macroblock visible too.
ClipPicture picture(int w, int h, int seed) {
  ClipPicture p;
  p.w = w;
  p.h = h;
  p.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      u8* px = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
      px[0] = static_cast<u8>((x + seed * 7) * 3);
      px[1] = static_cast<u8>(y * 2 + seed);
      px[2] = static_cast<u8>(((x / 16 + y / 16 + seed) & 1) ? 200 : 40);
      px[3] = 255;
    }
  return p;
}

// Frame i is coded from the picture with seed i. When pics is given it receives the pictures as
// they were before coding, in frame order.
std::vector<u8> make_clip(int w, int h, int frames, std::vector<ClipPicture>* pics = nullptr) {
  std::vector<std::vector<u8>> f;
  for (int i = 0; i < frames; i++) {
    ClipPicture p = picture(w, h, i);
    f.push_back(clip_encode_frame(p, ClipCoding{}));
    if (pics) pics->push_back(p);
  }
  return clip_file_build(w, h, f);
}

void place(const std::vector<u8>& file) { std::memcpy(ee_ptr(k_clip, static_cast<u32>(file.size())), file.data(), file.size()); }

class IpuDec : public ::testing::Test {
protected:
  // Memory, DMA and IPU start anew for each test. The refusal test also calls this by hand, once
  // for each of its cases.
  void SetUp() override {
    host_ee_reset();
    sceDmaReset(1);
    sceIpuInit();
  }
};

TEST_F(IpuDec, WorkLayoutAndContextOfA304By176Clip) {
  ipu_set_config(k_room, 81, 2, 304, 176);
  // A 304 by 176 picture is 19 columns by 11 rows, so 209 macroblocks, each 16 * 16 * 4 = 1024
  // bytes. One channel then takes 234992 bytes, and the channels lie one after another in the
  // work.
  u32 per = 48 + 704 + 64 + 20160 + 209 * 1024; // context, table, chain, packet, picture
  EXPECT_EQ(ipu_init_work(k_work), 2 * per);
  EXPECT_EQ(ipu_work_size(k_room, 81, 2, 304, 176), 2 * per);
  ipu_set_config(k_room, 81, 12, 16, 16); // channels above 10 become 10
  ipu_init_work(k_work);
  EXPECT_NE(ipu_get_ctx(9), nullptr);
  EXPECT_EQ(ipu_get_ctx(10), nullptr);

  // The configuration just above allows only 16 by 16 pictures, so the work is laid out again
  // before a 304 by 176 clip can be opened.
  ipu_set_config(k_room, 81, 2, 304, 176);
  ipu_init_work(k_work);
  place(make_clip(304, 176, 3));
  ASSERT_EQ(ipu_open(k_clip, 0, 9728, k_room), 0);
  const ipu_ctx* x = ipu_get_ctx(0);
  EXPECT_EQ(x->cols, 19u);
  EXPECT_EQ(x->rows, 11u);
  // The buffer width counts units of 64 pixels, rounded up: 304 / 64 gives 5. lw and lh are the
  // exponents of the smallest powers of two that hold the picture: 512 for 304 and 256 for 176.
  EXPECT_EQ(x->tbw, 5u);
  EXPECT_EQ(x->lw, 9u);
  EXPECT_EQ(x->lh, 8u);
  EXPECT_EQ(x->frames, 3u);
  EXPECT_EQ(x->vram, 9728u);
  EXPECT_EQ(x->size, k_room);

  // Frames: a frame at or past the count is ignored; the step wraps.
  ipu_set_frame(0, 2);
  EXPECT_EQ(ipu_get_frame(0), 2);
  ipu_set_frame(0, 3);
  EXPECT_EQ(ipu_get_frame(0), 2);
  ipu_next_frame(0);
  EXPECT_EQ(ipu_get_frame(0), 0);
  EXPECT_EQ(ipu_get_frame_count(0), 3);
}

TEST_F(IpuDec, UploadPacketSendsEachMacroblockToItsPlace) {
  ipu_set_config(k_room, 81, 1, 304, 176);
  ipu_init_work(k_work);
  place(make_clip(304, 176, 1));
  ASSERT_EQ(ipu_open(k_clip, 0, 9728, k_room), 0);
  ipu_make_upload_packet(0);
  // Channel 0 starts the work, so its packet follows its own context, table and chain. These sizes
  // must agree with the ones summed in the layout test.
  u32 packet = k_work + 48 + 704 + 64;
  u32 picture = packet + 20160;
  // Four quadwords of head, then six for each of the 209 macroblocks: 20128 bytes, which fits in
  // the 20160 set aside.
  const u8* p = ee_ptr(packet, (209 * 6 + 4) * 16);
  EXPECT_EQ(le_get64(p), dma_tag(DMA_TAG_CNT, 3, 0));
  u64 bitbltbuf = le_get64(p + 32);
  EXPECT_EQ(gs_get(bitbltbuf, BITBLTBUF_DBP), 9728u);
  EXPECT_EQ(gs_get(bitbltbuf, BITBLTBUF_DBW), 5u);
  EXPECT_EQ(le_get64(p + 40), static_cast<u64>(GS_BITBLTBUF));
  EXPECT_EQ(le_get64(p + 48), gs_val(TRXREG_RRW, 16) | gs_val(TRXREG_RRH, 16));
  struct Case {
    u32 mb, x, y;
  };
  // Macroblocks run row by row, and the cases take both ends of the first row, the start of the
  // second and the very last: 208 = 10 * 19 + 18, so x is 18 * 16 = 288 and y is 10 * 16 = 160.
  static const Case k_cases[] = {{0, 0, 0}, {18, 288, 0}, {19, 0, 16}, {208, 288, 160}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.mb);
    const u8* e = p + 64 + c.mb * 96;
    EXPECT_EQ(le_get64(e), dma_tag(DMA_TAG_CNT, 4, 0));
    EXPECT_EQ(le_get64(e + 32), gs_val(TRXPOS_DSAX, c.x) | gs_val(TRXPOS_DSAY, c.y));
    EXPECT_EQ(le_get64(e + 48), 0u);
    EXPECT_EQ(le_get64(e + 56), static_cast<u64>(GS_TRXDIR));
    u64 image = le_get64(e + 64);
    EXPECT_EQ(gs_get(image, GIFTAG_FLG), static_cast<u32>(GIF_FLG_IMAGE));
    // 64 quadwords of 16 bytes are the 1024 bytes of one macroblock.
    EXPECT_EQ(gs_get(image, GIFTAG_NLOOP), 64u);
    EXPECT_EQ(gs_get(image, GIFTAG_EOP), c.mb == 208 ? 1u : 0u);
    // The pixels are not copied into the packet: each tag refers to its macroblock in the picture
    // buffer. The last one is a REFE, which ends the DMA chain once its data is sent, and its
    // image tag alone carries EOP.
    EXPECT_EQ(le_get64(e + 80), dma_tag(c.mb == 208 ? DMA_TAG_REFE : DMA_TAG_REF, 64, picture + c.mb * 1024));
  }
}

// Each case breaks one thing in a copy of the same good clip, or changes only the room, so a
// refusal can be put down to that one change. The untouched clip goes through the same steps and
// must be taken.
TEST_F(IpuDec, OpenRefusesAClipThatDoesNotFitItsRoomOrItsWork) {
  std::vector<u8> good = make_clip(32, 32, 4);
  // The file's first word is the offset of the stream header. Within that header the cases change
  // the width at 8, the height at 10 and the frame count at 12.
  u32 so = le_get32(good.data());
  struct Case {
    const char* name;
    std::function<void(std::vector<u8>&)> damage;
    u32 room;
    // The exact text ipu_open prints; empty means that it must refuse, or accept, without a word.
    const char* says;
  };
  // Gives the table record of frame i: its first word is the frame's offset from the stream
  // header, and the word at 4 is the command word.
  auto entry = [](std::vector<u8>& f, u32 i) { return &f[CLIP_FRAME_TABLE + i * CLIP_FRAME_ENTRY]; };
  const Case k_cases[] = {
      {"sound", [](std::vector<u8>&) {}, k_room, ""},
      {"stream offset not aligned", [](std::vector<u8>& f) { le_put32(f.data(), 0x48); }, k_room, ""},
      {"stream offset past the room", [](std::vector<u8>& f) { le_put32(f.data(), k_room); }, k_room, ""},
      {"table runs into the stream", [=](std::vector<u8>& f) { le_put32(&f[so + 12], 9); }, k_room, ""},
      {"more frames than the work holds", [=](std::vector<u8>& f) { le_put32(&f[so + 12], 81); }, k_room, ""},
      {"no frames", [=](std::vector<u8>& f) { le_put32(&f[so + 12], 0); }, k_room, ""},
      {"width over 640", [=](std::vector<u8>& f) { le_put16(&f[so + 8], 641); }, k_room, "too big width\n"},
      {"height over 448", [=](std::vector<u8>& f) { le_put16(&f[so + 10], 449); }, k_room, "too big HEIGHT\n"},
      {"wider than configured", [=](std::vector<u8>& f) { le_put16(&f[so + 8], 336); }, k_room, ""},
      {"width not whole macroblocks", [=](std::vector<u8>& f) { le_put16(&f[so + 8], 24); }, k_room, ""},
      {"offsets descend", [&](std::vector<u8>& f) { le_put32(entry(f, 2), le_get32(entry(f, 1)) - 16); }, k_room, ""},
      {"offsets repeat", [&](std::vector<u8>& f) { le_put32(entry(f, 2), le_get32(entry(f, 1))); }, k_room, ""},
      {"offset not aligned", [&](std::vector<u8>& f) { le_put32(entry(f, 1), le_get32(entry(f, 1)) + 4); }, k_room, ""},
      {"first frame inside the header", [&](std::vector<u8>& f) { le_put32(entry(f, 0), 0); }, k_room, ""},
      {"command word not a BCLR", [&](std::vector<u8>& f) { le_put32(entry(f, 3) + 4, 0x10000000); }, k_room, ""},
      {"last feed past the room", [](std::vector<u8>&) {}, static_cast<u32>(good.size()) - 16, ""},
      {"room over the configured data", [](std::vector<u8>&) {}, k_room + 16, ""},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // Starts the case on a fresh machine, so that a channel opened by an earlier case cannot
    // affect the result.
    SetUp();
    ipu_set_config(k_room, 81, 1, 304, 176);
    ipu_init_work(k_work);
    std::vector<u8> f = good;
    c.damage(f);
    place(f);
    testing::internal::CaptureStdout();
    int r = ipu_open(k_clip, 0, 9728, c.room);
    std::string said = testing::internal::GetCapturedStdout();
    bool sound = std::string(c.name) == "sound";
    EXPECT_EQ(r, sound ? 0 : -1);
    EXPECT_EQ(ipu_usable(0), sound ? 1 : 0);
    EXPECT_EQ(said, c.says);
    // The return value alone is not enough: the channel must also stay closed to decoding,
    // whatever the work holds.
    if (!sound) {
      EXPECT_EQ(ipu_decode(0), -1);
    }
  }
}

// 640 by 448 is the last size taken, the other side of the 641 and 449 that are refused.
TEST_F(IpuDec, AcceptsTheLargestPicture) {
  ipu_set_config(2u << 20, 2, 1, 640, 448);
  ipu_init_work(k_work);
  std::vector<u8> f = make_clip(640, 448, 1);
  place(f);
  EXPECT_EQ(ipu_open(k_clip, 0, 9728, 2u << 20), 0);
}

TEST_F(IpuDec, DecodeWritesThePictureAndNothingPastIt) {
  std::vector<ClipPicture> pics;
  std::vector<u8> file = make_clip(48, 32, 3, &pics);
  ipu_set_config(k_room, 81, 2, 48, 32);
  u32 used = ipu_init_work(k_work);
  place(file);
  ASSERT_EQ(ipu_open(k_clip, 0, 9728, k_room), 0);
  ipu_make_dma_chain(0);
  ipu_make_upload_packet(0);
  // The work holds two equal channels, so half of it is one channel, and the picture is the last
  // part of that half: 48 by 32 makes 3 * 2 = 6 macroblocks of 1024 bytes.
  u32 picture = k_work + used / 2 - 6 * 1024;
  // Channel 1's context lies right after channel 0's picture.
  std::vector<u8> after(ee_ptr(k_work + used / 2, 48), ee_ptr(k_work + used / 2, 48) + 48);
  for (int fr = 0; fr < 3; fr++) {
    SCOPED_TRACE(fr);
    ipu_set_frame(0, fr);
    ASSERT_EQ(ipu_decode(0), 1);
    EXPECT_EQ(ipu_get_frame(0), fr); // the current frame does not change
    // A frame ends where the next record's offset begins. For frame 2 that is record 3, so the
    // table needs a closing record after the last frame.
    u32 off = le_get32(&file[CLIP_FRAME_TABLE + fr * 8]), end = le_get32(&file[CLIP_FRAME_TABLE + fr * 8 + 8]);
    ClipPicture back;
    // The expected pixels come from decoding the same bytes on the host, so the loss of the coding
    // itself does not count as a difference.
    ASSERT_TRUE(clip_decode_frame(&file[le_get32(file.data()) + off], end - off, 48, 32, &back));
    const u8* mb = ee_ptr(picture, 6 * 1024);
    // The decoder writes whole macroblocks one after another, while the reference is stored line
    // by line. Row 2 of macroblock 4 lies at 4 * 1024 + 2 * 64 = 4224 in the buffer and at (18 *
    // 48 + 16) * 4 = 3520 in the reference.
    for (int i = 0; i < 6; i++)
      for (int y = 0; y < 16; y++)
        ASSERT_EQ(std::memcmp(mb + i * 1024 + y * 64, &back.rgba[((i / 3 * 16 + y) * 48 + i % 3 * 16) * 4], 64), 0);
    EXPECT_EQ(std::memcmp(ee_ptr(k_work + used / 2, 48), after.data(), 48), 0);
  }
}

TEST_F(IpuDec, AFrameThatDecodesShortTimesOut) {
  std::vector<u8> file = make_clip(48, 32, 2);
  u32 so = le_get32(file.data());
  // The header and the table stay as they were, so ipu_open still takes the clip and the fault
  // comes to light only while frame 1 is decoded.
  u32 off1 = le_get32(&file[CLIP_FRAME_TABLE + 8]);
  // Frame 1's macroblocks are cut after the first few bytes.
  std::memset(&file[so + off1 + 6], 0, le_get32(&file[CLIP_FRAME_TABLE + 16]) - off1 - 6);
  ipu_set_config(k_room, 81, 1, 48, 32);
  ipu_init_work(k_work);
  place(file);
  ASSERT_EQ(ipu_open(k_clip, 0, 9728, k_room), 0);
  ipu_make_dma_chain(0);
  // Frame 0 is whole and must decode first, which shows that the later failure belongs to frame 1
  // and not to the setup.
  EXPECT_EQ(ipu_decode(0), 1);
  ipu_set_frame(0, 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ipu_decode(0), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ipu error\n");
  ipu_set_frame(0, 0); // the channel recovers on the next decode
  EXPECT_EQ(ipu_decode(0), 1);
}

} // namespace
