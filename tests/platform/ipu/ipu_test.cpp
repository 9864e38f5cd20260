// The IPU stand-in: its code tables are sound prefix codes, the inverse DCT
// is exact and close to the real transform, IDEC decodes what the clip
// encoder writes under every coding field, and the registers read only what
// DMA channel 4 fed and write at most what channel 3 asked for.
#include "platform/ipu/ipu.h"
#include "platform/ipu/ipu_clip.h"
#include "platform/ipu/ipu_vlc.h"

#include "platform/dma/dma.h"
#include "platform/ee/ee.h"
#include "tools/clip/clip_enc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace {

// Works from the parts to the whole: the code tables and the inverse DCT are called directly, then
// pictures go through the clip encoder and decoder, and last the encoder's output goes through
// registers and DMA. Each row of the table list pairs a raw code list with the function that
// yields its lookup, so one loop can hold the two against each other. test_picture supplies the
// image for both picture tests. The IpuRegs fixture resets memory, DMA and the IPU before each
// test; its helpers use 0x100000 for input and 0x200000 for output.
struct Table {
  const char* name;
  const IpuCode* codes;
  int count;
  const IpuVlcTable& (*lookup)();
};

// Table::lookup takes no argument, so these wrappers fix the table number.
const IpuVlcTable& dc0() { return ipu_table_dc(0); }
const IpuVlcTable& dc1() { return ipu_table_dc(1); }
const IpuVlcTable& ac0() { return ipu_table_ac(0); }
const IpuVlcTable& ac1() { return ipu_table_ac(1); }

const Table k_tables[] = {
    {"address increment", k_ipu_mba, k_ipu_mba_count, ipu_table_mba},
    {"DC luma", k_ipu_dc_luma, 12, dc0},
    {"DC chroma", k_ipu_dc_chroma, 12, dc1},
    {"AC table zero", k_ipu_ac0, k_ipu_ac0_count, ac0},
    {"AC table one", k_ipu_ac1, k_ipu_ac1_count, ac1},
};

TEST(IpuTables, EveryTableIsAPrefixCodeAndItsLookupFindsEachCode) {
  for (const Table& t : k_tables) {
    SCOPED_TRACE(t.name);
    // The Kraft sum: a code of n bits takes 2^-n of the code space, and a prefix code cannot take
    // more than 1. Codes 1, 01 and 001 would sum to 1/2 + 1/4 + 1/8 = 7/8.
    double kraft = 0;
    for (int i = 0; i < t.count; i++) {
      std::string a = t.codes[i].bits;
      kraft += std::ldexp(1.0, -static_cast<int>(a.size()));
      // The window built below holds 16 bits, so a longer code would be cut.
      ASSERT_LE(a.size(), 16u);
      for (int j = 0; j < t.count; j++)
        if (i != j) {
          // rfind with position 0 tests only the start of the string, so 0 means that code i
          // begins code j. A code listed twice fails here too.
          ASSERT_NE(std::string(t.codes[j].bits).rfind(a, 0), 0u) << a << " starts " << t.codes[j].bits;
        }
      // The lookup of the code followed by ones and by zeros.
      for (int fill = 0; fill < 2; fill++) {
        u32 w = 0;
        // Puts the code at the top of a 16-bit window and fills the rest. For 011 the windows are
        // 0x6000 and 0x7FFF, and both must find the same entry whatever bits follow the code.
        for (size_t k = 0; k < 16; k++) w = w << 1 | (k < a.size() ? a[k] == '1' : fill);
        const IpuLookup& l = ipu_look(t.lookup(), w);
        EXPECT_EQ(l.len, a.size()) << a;
        EXPECT_EQ(l.a, t.codes[i].a) << a;
        EXPECT_EQ(l.b, t.codes[i].b) << a;
      }
    }
    EXPECT_LE(kraft, 1.0);
  }
}

TEST(IpuTables, BothAcTablesCodeTheSameRunsAndLevelsAndTheScansArePermutations) {
  // Sets compare the tables without regard to their order, and a pair listed twice would lower the
  // size.
  std::set<std::pair<int, int>> a, b;
  for (int i = 0; i < k_ipu_ac0_count; i++) a.insert({k_ipu_ac0[i].a, k_ipu_ac0[i].b});
  for (int i = 0; i < k_ipu_ac1_count; i++) b.insert({k_ipu_ac1[i].a, k_ipu_ac1[i].b});
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.size(), 113u); // 111 runs and levels, end of block, escape
  for (int s = 0; s < 2; s++) {
    std::set<int> seen(k_ipu_scan[s], k_ipu_scan[s] + 64);
    EXPECT_EQ(seen.size(), 64u);
  }
  // Code 31 gives 112 on the non-linear scale and 2 × 31 = 62 on the linear one; with the third
  // argument set it stays 31, though the second is set too.
  EXPECT_EQ(ipu_qscale(31, true, false), 112);
  EXPECT_EQ(ipu_qscale(31, false, false), 62);
  EXPECT_EQ(ipu_qscale(31, true, true), 31);
}

TEST(IpuIdct, FlatBlocksAreExactAndOthersStayWithinOneOfTheRealTransform) {
  // A lone DC coefficient is scaled by 1/√2 × 1/√2 / 4 = 1/8 at every pixel, so 1024 becomes 128.
  s32 flat[64] = {1024};
  ipu_idct(flat);
  for (s32 v : flat) ASSERT_EQ(v, 128);
  u32 seed = 12345;
  int worst = 0;
  for (int round = 0; round < 200; round++) {
    s32 blk[64];
    double in[64];
    for (int i = 0; i < 64; i++) {
      // A fixed seed and wrapping u32 arithmetic give the same blocks on each run. The values lie
      // in -256 to 255.
      seed = seed * 1103515245u + 12345u;
      int v = static_cast<int>((seed >> 16) % 512) - 256;
      // Every third round fills all 64 coefficients; the others leave zeros from index 20 on.
      blk[i] = i < 20 || round % 3 == 0 ? v : 0;
      in[i] = blk[i];
    }
    ipu_idct(blk);
    const double pi = 3.14159265358979323846;
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) {
        // The reference sums all 64 coefficients for each pixel straight from the definition,
        // sharing no shortcut with ipu_idct.
        double s = 0;
        for (int v = 0; v < 8; v++)
          for (int u = 0; u < 8; u++)
            s += (u ? 1 : 1 / std::sqrt(2.0)) * (v ? 1 : 1 / std::sqrt(2.0)) / 4 * in[v * 8 + u] *
                 std::cos((2 * x + 1) * u * pi / 16) * std::cos((2 * y + 1) * v * pi / 16);
        int d = std::abs(blk[y * 8 + x] - static_cast<int>(std::lround(s)));
        worst = std::max(worst, d);
      }
  }
  EXPECT_LE(worst, 1);
}

// A 64 × 48 picture with gradients, edges and colour.
ClipPicture test_picture() {
  ClipPicture p;
  // 64 × 48 is 4 × 3 macroblocks, the 12 that the register test counts on.
  p.w = 64;
  p.h = 48;
  p.rgba.resize(64 * 48 * 4);
  for (int y = 0; y < 48; y++)
    for (int x = 0; x < 64; x++) {
      u8* px = &p.rgba[(y * 64 + x) * 4];
      // A bright ring over colour ramps (its edges in brightness: sharp
      // colour edges would only measure the chroma subsampling).
      double d = std::abs(std::hypot(x - 32.0, y - 24.0) - 14);
      // d is the distance from a circle of radius 14. Brightness falls from 1.0 at d = 2 to 0.6 at
      // d = 4, where it meets the background without a step.
      double lit = d < 2 ? 1.0 : d < 4 ? 1.0 - (d - 2) * 0.2 : 0.6;
      px[0] = static_cast<u8>((40 + x * 3) * lit);
      px[1] = static_cast<u8>((60 + y * 3) * lit);
      px[2] = static_cast<u8>((250 - x * 2) * lit);
      px[3] = 255;
    }
  return p;
}

TEST(IpuIdec, DecodesWhatTheEncoderWritesUnderEveryCodingField) {
  struct Case {
    const char* name;
    // The cases show the bits: the low two raise the DC precision above 8 bits (0x21 is 9, 0x23 is
    // 11), 0x04 is dct_type, 0x08 the alternate scan, 0x10 table one, 0x20 the non-linear scale
    // and 0x80 MPEG-1.
    u8 flags;
    int qsc;
    bool field;
  };
  static const Case k_cases[] = {
      {"defaults", 0x20, 4, false},
      {"linear scale", 0x00, 3, false},
      {"DC precision 9 bits", 0x21, 4, false},
      {"DC precision 11 bits", 0x23, 2, false},
      {"alternate scan", 0x28, 4, false},
      {"table one", 0x30, 4, false},
      {"table one, alternate scan, linear", 0x18, 2, false},
      {"field DCT", 0x24, 4, true},
      {"frame DCT with dct_type", 0x24, 4, false},
      {"MPEG-1", 0x80, 3, false},
      {"fine scale, escapes", 0x20, 1, false},
  };
  ClipPicture src = test_picture();
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    ClipCoding cod;
    cod.flags = c.flags;
    cod.qsc = c.qsc;
    cod.field = c.field;
    std::vector<u8> f = clip_encode_frame(src, cod);
    ASSERT_EQ(f.size() % 16, 0u);
    ASSERT_EQ(f[0], c.flags);
    ClipPicture back;
    ASSERT_TRUE(clip_decode_frame(f.data(), f.size(), 64, 48, &back));
    // A finer quantiser loses less, so scale codes 1 and 2 must reach the higher bound.
    EXPECT_GT(clip_psnr(src, back), c.qsc <= 2 ? 38.0 : 32.0);
    // The source alpha is 255, but decoded pixels carry 0x80, which the GS takes as fully opaque.
    for (size_t i = 3; i < back.rgba.size(); i += 4) ASSERT_EQ(back.rgba[i], 0x80);
  }
}

class IpuRegs : public ::testing::Test {
protected:
  void SetUp() override {
    host_ee_reset();
    sceDmaReset(1);
    sceIpuInit();
  }
  // Feeds bytes at arena address 0x100000 over channel 4.
  void feed(const std::vector<u8>& data) {
    // DMA moves whole quadwords, so 8 bytes are padded with zeros to 16 and QWC becomes 1.
    std::vector<u8> d = data;
    d.resize((d.size() + 15) / 16 * 16, 0);
    std::memcpy(ee_ptr(0x100000, static_cast<u32>(d.size())), d.data(), d.size());
    dma_reg_write(SCE_DMA_toIPU, DMA_MADR, 0x100000);
    dma_reg_write(SCE_DMA_toIPU, DMA_QWC, static_cast<u32>(d.size() / 16));
    // CHCR comes last because its start bit, 0x100, sets the channel going with the address and
    // count already written. Bit 0 makes memory the source; start_out leaves it clear.
    dma_reg_write(SCE_DMA_toIPU, DMA_CHCR, 0x101);
  }
  void start_out(u32 qwc) {
    dma_reg_write(SCE_DMA_fromIPU, DMA_MADR, 0x200000);
    dma_reg_write(SCE_DMA_fromIPU, DMA_QWC, qwc);
    dma_reg_write(SCE_DMA_fromIPU, DMA_CHCR, 0x100);
  }
  bool out_started() { return dma_reg_read(SCE_DMA_fromIPU, DMA_CHCR) & DMA_CHCR_STR; }
};

TEST_F(IpuRegs, FdecPeeksAndSkipsBitsAndBclrStartsAtItsBit) {
  ipu_reg_write(IPU_CMD, ipu_cmd(IPU_CMD_BCLR, 4));
  feed({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0});
  ipu_reg_write(IPU_CMD, ipu_cmd(IPU_CMD_FDEC, 0));
  // The read starts at bit 4, so the first digit, 1, is passed over.
  EXPECT_EQ(ipu_reg_read(IPU_CMD), 0x23456789u);
  // FDEC skips first and then peeks 32 bits: from bit 4 + 8 = 12 the digits are 456789AB.
  ipu_reg_write(IPU_CMD, ipu_cmd(IPU_CMD_FDEC, 8));
  EXPECT_EQ(ipu_reg_read(IPU_CMD), 0x456789ABu);
  EXPECT_EQ(ipu_reg_read(IPU_CTRL) & IPU_CTRL_ECD, 0u);
  // The position becomes 12 + 63 = 75, and a 32-bit peek ends at 107, still inside the 128 bits
  // fed. The next skip reaches 138.
  ipu_reg_write(IPU_CMD, ipu_cmd(IPU_CMD_FDEC, 63));
  EXPECT_EQ(ipu_reg_read(IPU_CTRL) & IPU_CTRL_ECD, 0u);
  ipu_reg_write(IPU_CMD, ipu_cmd(IPU_CMD_FDEC, 63)); // past the 128 bits fed
  EXPECT_NE(ipu_reg_read(IPU_CTRL) & IPU_CTRL_ECD, 0u);
  EXPECT_EQ(ipu_reg_read(IPU_CTRL) & IPU_CTRL_BUSY, 0u);
}

TEST_F(IpuRegs, IdecWritesAtMostQwcAndAShortPictureLeavesChannel3Started) {
  ClipPicture src = test_picture(); // 12 macroblocks
  std::vector<u8> f = clip_encode_frame(src, ClipCoding{});
  struct Case {
    const char* name;
    size_t fed;  // bytes of the frame fed (all: the frame and 32 bytes)
    u32 qwc;     // channel 3's quadwords
    bool done;   // channel 3 finished
    // Zero leaves the count unchecked.
    u32 written; // quadwords written
  };
  // A macroblock is 16 × 16 × 4 = 1024 bytes, or 64 quadwords. 5 * 64 + 3 stops the output inside
  // the sixth one, and 13 * 64 asks for one more than the picture has.
  const Case k_cases[] = {
      {"whole picture", f.size() + 32, 12 * 64, true, 12 * 64},
      {"channel asks for less", f.size() + 32, 5 * 64 + 3, true, 5 * 64 + 3},
      {"channel asks for more", f.size() + 32, 13 * 64, false, 12 * 64},
      {"input cut short", f.size() / 2, 12 * 64, false, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may leave input unread or channel 3 waiting, so each starts from a reset.
    ipu_reg_write(IPU_CTRL, IPU_CTRL_RST);
    ipu_reg_write(IPU_CMD, ipu_cmd(IPU_CMD_BCLR, 0));
    std::vector<u8> in(f.begin(), f.begin() + static_cast<long>(std::min(c.fed, f.size())));
    in.resize(c.fed, 0);
    feed(in);
    std::memset(ee_ptr(0x200000, 14 * 1024), 0xEE, 14 * 1024);
    start_out(c.qwc);
    // Skips the frame's flags byte, which is not part of the macroblock data; the next write puts
    // it in the control register from bit 16 up.
    ipu_reg_write(IPU_CMD, ipu_cmd(IPU_CMD_FDEC, 8));
    ipu_reg_write(IPU_CTRL, static_cast<u32>(f[0]) << 16);
    ipu_reg_write(IPU_CMD, ipu_cmd(IPU_CMD_IDEC, 1u << IPU_CMD_QSC_SHIFT));
    EXPECT_EQ(!out_started(), c.done);
    // MADR moves on as the channel writes, so its distance from the start is the output in bytes.
    u32 written = (dma_reg_read(SCE_DMA_fromIPU, DMA_MADR) - 0x200000) / 16;
    if (c.written) {
      EXPECT_EQ(written, c.written);
    }
    // Nothing past what was written.
    const u8* o = ee_ptr(0x200000, 14 * 1024);
    for (u32 i = written * 16; i < 14 * 1024; i++) ASSERT_EQ(o[i], 0xEE) << i;
    if (c.done && c.written == 12 * 64) {
      std::vector<u8> host(12 * 1024);
      // The same data decoded without registers or DMA, from the byte after the flags, gives the
      // expected pixels.
      ASSERT_EQ(host_ipu_decode(f.data() + 1, f.size() - 1, static_cast<u32>(f[0]) << 16, 1u << IPU_CMD_QSC_SHIFT,
                                host.data(), 12),
                12u);
      EXPECT_EQ(std::memcmp(o, host.data(), host.size()), 0);
      EXPECT_EQ(ipu_reg_read(IPU_CTRL) & IPU_CTRL_ECD, 0u);
    }
  }
}

} // namespace
