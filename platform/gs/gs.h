// The Graphics Synthesizer: the privileged registers the main processor maps
// at 0x12000000, the general registers written through the GIF, the GIF
// path itself, the field layout of every register, the pixel formats of the
// 4 MiB local memory, and the host's view of the displayed picture.
//
// Needs: platform/kernel's field clock (host_field_odd) for the CSR's
// FIELD bit. The GS draws synchronously: a primitive is in local memory
// when the call that kicked it returns.
// Leaves out: mipmapping (level 0 only), antialiasing (AA1 draws as
// without it), local-to-host transfers, SIGNAL/FINISH/LABEL events, the
// video output's own filtering.
#pragma once

#include "platform/types.h"

// ---- privileged registers (gs_priv.cpp) -------------------------------------

// Offsets of the privileged registers from 0x12000000.
enum GsPrivReg : u32 {
  GS_PMODE = 0x0000,
  GS_SMODE1 = 0x0010,
  GS_SMODE2 = 0x0020,
  GS_SRFSH = 0x0030,
  GS_SYNCH1 = 0x0040,
  GS_SYNCH2 = 0x0050,
  GS_SYNCV = 0x0060,
  GS_DISPFB1 = 0x0070,
  GS_DISPLAY1 = 0x0080,
  GS_DISPFB2 = 0x0090,
  GS_DISPLAY2 = 0x00A0,
  GS_EXTBUF = 0x00B0,
  GS_EXTDATA = 0x00C0,
  GS_EXTWRITE = 0x00D0,
  GS_BGCOLOR = 0x00E0,
  GS_CSR = 0x1000,
  GS_IMR = 0x1010,
  GS_BUSDIR = 0x1040,
  GS_SIGLBLID = 0x1080,
};

void gs_priv_write(GsPrivReg reg, u64 value);
u64 gs_priv_read(GsPrivReg reg);

// The CSR register as the main processor reads it. Bit 13 (FIELD) is 1
// while the odd field is shown.
constexpr u64 GS_CSR_FIELD = 1ull << 13;
u64 gs_csr_read();

// ---- general register numbers (the A+D address) -------------------------------

enum GsReg : u32 {
  GS_PRIM = 0x00,
  GS_RGBAQ = 0x01,
  GS_ST = 0x02,
  GS_UV = 0x03,
  GS_XYZF2 = 0x04,
  GS_XYZ2 = 0x05,
  GS_TEX0_1 = 0x06,
  GS_TEX0_2 = 0x07,
  GS_CLAMP_1 = 0x08,
  GS_CLAMP_2 = 0x09,
  GS_FOG = 0x0A,
  GS_XYZF3 = 0x0C,
  GS_XYZ3 = 0x0D,
  GS_TEX1_1 = 0x14,
  GS_TEX1_2 = 0x15,
  GS_TEX2_1 = 0x16,
  GS_TEX2_2 = 0x17,
  GS_XYOFFSET_1 = 0x18,
  GS_XYOFFSET_2 = 0x19,
  GS_PRMODECONT = 0x1A,
  GS_PRMODE = 0x1B,
  GS_TEXCLUT = 0x1C,
  GS_SCANMSK = 0x22,
  GS_TEXA = 0x3B,
  GS_FOGCOL = 0x3D,
  GS_TEXFLUSH = 0x3F,
  GS_SCISSOR_1 = 0x40,
  GS_SCISSOR_2 = 0x41,
  GS_ALPHA_1 = 0x42,
  GS_ALPHA_2 = 0x43,
  GS_DIMX = 0x44,
  GS_DTHE = 0x45,
  GS_COLCLAMP = 0x46,
  GS_TEST_1 = 0x47,
  GS_TEST_2 = 0x48,
  GS_PABE = 0x49,
  GS_FBA_1 = 0x4A,
  GS_FBA_2 = 0x4B,
  GS_FRAME_1 = 0x4C,
  GS_FRAME_2 = 0x4D,
  GS_ZBUF_1 = 0x4E,
  GS_ZBUF_2 = 0x4F,
  GS_BITBLTBUF = 0x50,
  GS_TRXPOS = 0x51,
  GS_TRXREG = 0x52,
  GS_TRXDIR = 0x53,
  GS_HWREG = 0x54,
  GS_SIGNAL = 0x60,
  GS_FINISH = 0x61,
  GS_LABEL = 0x62,
  GS_REG_COUNT = 0x64,
};

// Pixel formats of local memory (PSM field values).
enum GsPsm : u32 {
  GS_PSMCT32 = 0x00,
  GS_PSMCT24 = 0x01,
  GS_PSMCT16 = 0x02,
  GS_PSMCT16S = 0x0A,
  GS_PSMT8 = 0x13,
  GS_PSMT4 = 0x14,
  GS_PSMT8H = 0x1B,
  GS_PSMT4HL = 0x24,
  GS_PSMT4HH = 0x2C,
  GS_PSMZ32 = 0x30,
  GS_PSMZ24 = 0x31,
  GS_PSMZ16 = 0x32,
  GS_PSMZ16S = 0x3A,
};

// Primitive types (PRIM bits 0-2).
enum GsPrimType : u32 {
  GS_PRIM_POINT = 0,
  GS_PRIM_LINE = 1,
  GS_PRIM_LINESTRIP = 2,
  GS_PRIM_TRI = 3,
  GS_PRIM_TRISTRIP = 4,
  GS_PRIM_TRIFAN = 5,
  GS_PRIM_SPRITE = 6,
};

// ---- register fields --------------------------------------------------------

// One field of a 64-bit register: its lowest bit and its width.
struct GsField {
  u8 pos;
  u8 len;
};

constexpr u64 gs_field_mask(GsField f) { return f.len >= 64 ? ~0ull : ((1ull << f.len) - 1); }
// The field's value in `reg`.
constexpr u32 gs_get(u64 reg, GsField f) { return static_cast<u32>((reg >> f.pos) & gs_field_mask(f)); }
// `reg` with the field replaced by `v` (cut to the field's width).
constexpr u64 gs_set(u64 reg, GsField f, u64 v) {
  return (reg & ~(gs_field_mask(f) << f.pos)) | ((v & gs_field_mask(f)) << f.pos);
}
// A register value built from one field.
constexpr u64 gs_val(GsField f, u64 v) { return (v & gs_field_mask(f)) << f.pos; }

// GIF tag, first 64 bits; the second 64 bits hold REGS, four bits per
// register descriptor from the lowest. Bits 16-45 are not read by the GIF
// (the system keeps its own marks there).
constexpr GsField GIFTAG_NLOOP{0, 15};
constexpr GsField GIFTAG_EOP{15, 1};
constexpr GsField GIFTAG_PRE{46, 1};
constexpr GsField GIFTAG_PRIM{47, 11};
constexpr GsField GIFTAG_FLG{58, 2}; // 0 PACKED, 1 REGLIST, 2 and 3 IMAGE
constexpr GsField GIFTAG_NREG{60, 4}; // 0 means 16
enum { GIF_FLG_PACKED = 0, GIF_FLG_REGLIST = 1, GIF_FLG_IMAGE = 2 };
// PACKED register descriptors that are not register numbers.
enum { GIF_REG_AD = 0xE, GIF_REG_NOP = 0xF };
// PACKED XYZ2/XYZF2: bit 111 of the quadword (bit 47 of the high half).
constexpr GsField GIFPACKED_ADC{47, 1};

constexpr GsField PRIM_PRIM{0, 3};
constexpr GsField PRIM_IIP{3, 1};  // Gouraud shading
constexpr GsField PRIM_TME{4, 1};  // texture mapping
constexpr GsField PRIM_FGE{5, 1};  // fogging
constexpr GsField PRIM_ABE{6, 1};  // alpha blending
constexpr GsField PRIM_AA1{7, 1};  // antialiasing
constexpr GsField PRIM_FST{8, 1};  // 1 UV coordinates, 0 STQ
constexpr GsField PRIM_CTXT{9, 1}; // drawing context 1 or 2
constexpr GsField PRIM_FIX{10, 1}; // fragment value control

constexpr GsField RGBAQ_R{0, 8};
constexpr GsField RGBAQ_G{8, 8};
constexpr GsField RGBAQ_B{16, 8};
constexpr GsField RGBAQ_A{24, 8};
constexpr GsField RGBAQ_Q{32, 32}; // float bits

constexpr GsField ST_S{0, 32}; // float bits
constexpr GsField ST_T{32, 32};

constexpr GsField UV_U{0, 14}; // 10.4 fixed point texels
constexpr GsField UV_V{16, 14};

constexpr GsField XYZ_X{0, 16}; // 12.4 fixed point
constexpr GsField XYZ_Y{16, 16};
constexpr GsField XYZ_Z{32, 32};
constexpr GsField XYZF_Z{32, 24};
constexpr GsField XYZF_F{56, 8};
constexpr GsField FOG_F{56, 8};

constexpr GsField TEX0_TBP0{0, 14};
constexpr GsField TEX0_TBW{14, 6};
constexpr GsField TEX0_PSM{20, 6};
constexpr GsField TEX0_TW{26, 4};
constexpr GsField TEX0_TH{30, 4};
constexpr GsField TEX0_TCC{34, 1}; // 1: texture alpha is used
constexpr GsField TEX0_TFX{35, 2}; // 0 modulate, 1 decal, 2 highlight, 3 highlight2
constexpr GsField TEX0_CBP{37, 14};
constexpr GsField TEX0_CPSM{51, 4};
constexpr GsField TEX0_CSM{55, 1};
constexpr GsField TEX0_CSA{56, 5};
constexpr GsField TEX0_CLD{61, 3};
enum { GS_TFX_MODULATE = 0, GS_TFX_DECAL = 1, GS_TFX_HIGHLIGHT = 2, GS_TFX_HIGHLIGHT2 = 3 };

constexpr GsField CLAMP_WMS{0, 2};
constexpr GsField CLAMP_WMT{2, 2};
constexpr GsField CLAMP_MINU{4, 10};
constexpr GsField CLAMP_MAXU{14, 10};
constexpr GsField CLAMP_MINV{24, 10};
constexpr GsField CLAMP_MAXV{34, 10};
enum { GS_WM_REPEAT = 0, GS_WM_CLAMP = 1, GS_WM_REGION_CLAMP = 2, GS_WM_REGION_REPEAT = 3 };

constexpr GsField TEX1_LCM{0, 1};
constexpr GsField TEX1_MXL{2, 3};
constexpr GsField TEX1_MMAG{5, 1}; // 1: bilinear magnification
constexpr GsField TEX1_MMIN{6, 3}; // 1 or 5: bilinear minification
constexpr GsField TEX1_L{19, 2};
constexpr GsField TEX1_K{32, 12};

constexpr GsField TEXCLUT_CBW{0, 6};
constexpr GsField TEXCLUT_COU{6, 6};
constexpr GsField TEXCLUT_COV{12, 10};

constexpr GsField XYOFFSET_OFX{0, 16};
constexpr GsField XYOFFSET_OFY{32, 16};
constexpr GsField PRMODECONT_AC{0, 1}; // 1: PRIM's attributes, 0: PRMODE's

constexpr GsField TEXA_TA0{0, 8};
constexpr GsField TEXA_AEM{15, 1};
constexpr GsField TEXA_TA1{32, 8};
constexpr GsField FOGCOL_FCR{0, 8};
constexpr GsField FOGCOL_FCG{8, 8};
constexpr GsField FOGCOL_FCB{16, 8};

constexpr GsField SCISSOR_SCAX0{0, 11};
constexpr GsField SCISSOR_SCAX1{16, 11};
constexpr GsField SCISSOR_SCAY0{32, 11};
constexpr GsField SCISSOR_SCAY1{48, 11};

// Blend: ((A - B) * C >> 7) + D; A, B, D: 0 Cs, 1 Cd, 2 zero; C: 0 As, 1 Ad, 2 FIX.
constexpr GsField ALPHA_A{0, 2};
constexpr GsField ALPHA_B{2, 2};
constexpr GsField ALPHA_C{4, 2};
constexpr GsField ALPHA_D{6, 2};
enum { GS_BLEND_CS = 0, GS_BLEND_CD = 1, GS_BLEND_ZERO = 2 }; // A, B and D
enum { GS_BLEND_AS = 0, GS_BLEND_AD = 1, GS_BLEND_FIX = 2 };  // C
constexpr GsField ALPHA_FIX{32, 8};

constexpr GsField DTHE_DTHE{0, 1};
constexpr GsField COLCLAMP_CLAMP{0, 1}; // 1: clamp to 0-255, 0: keep the low 8 bits
constexpr GsField PABE_PABE{0, 1};     // 1: blend only pixels whose alpha has bit 7 set
constexpr GsField FBA_FBA{0, 1};       // 1: bit 7 of the alpha written is set

constexpr GsField TEST_ATE{0, 1};
constexpr GsField TEST_ATST{1, 3};
constexpr GsField TEST_AREF{4, 8};
constexpr GsField TEST_AFAIL{12, 2};
constexpr GsField TEST_DATE{14, 1};
constexpr GsField TEST_DATM{15, 1};
constexpr GsField TEST_ZTE{16, 1};
constexpr GsField TEST_ZTST{17, 2};
enum { GS_ATST_NEVER, GS_ATST_ALWAYS, GS_ATST_LESS, GS_ATST_LEQUAL, GS_ATST_EQUAL, GS_ATST_GEQUAL, GS_ATST_GREATER, GS_ATST_NOTEQUAL };
enum { GS_AFAIL_KEEP, GS_AFAIL_FB_ONLY, GS_AFAIL_ZB_ONLY, GS_AFAIL_RGB_ONLY };
enum { GS_ZTST_NEVER, GS_ZTST_ALWAYS, GS_ZTST_GEQUAL, GS_ZTST_GREATER };

constexpr GsField FRAME_FBP{0, 9}; // pages of 2,048 words
constexpr GsField FRAME_FBW{16, 6};
constexpr GsField FRAME_PSM{24, 6};
constexpr GsField FRAME_FBMSK{32, 32}; // bits set are not written
constexpr GsField ZBUF_ZBP{0, 9};
constexpr GsField ZBUF_PSM{24, 4}; // low bits of the PSMZ format
constexpr GsField ZBUF_ZMSK{32, 1};

constexpr GsField BITBLTBUF_SBP{0, 14};
constexpr GsField BITBLTBUF_SBW{16, 6};
constexpr GsField BITBLTBUF_SPSM{24, 6};
constexpr GsField BITBLTBUF_DBP{32, 14};
constexpr GsField BITBLTBUF_DBW{48, 6};
constexpr GsField BITBLTBUF_DPSM{56, 6};
constexpr GsField TRXPOS_SSAX{0, 11};
constexpr GsField TRXPOS_SSAY{16, 11};
constexpr GsField TRXPOS_DSAX{32, 11};
constexpr GsField TRXPOS_DSAY{48, 11};
constexpr GsField TRXPOS_DIR{59, 2};
constexpr GsField TRXREG_RRW{0, 12};
constexpr GsField TRXREG_RRH{32, 12};
constexpr GsField TRXDIR_XDIR{0, 2}; // 0 host to local, 1 local to host, 2 local to local, 3 off

// Privileged display registers.
constexpr GsField PMODE_EN1{0, 1};
constexpr GsField PMODE_EN2{1, 1};
constexpr GsField PMODE_CRTMD{2, 3};
constexpr GsField PMODE_MMOD{5, 1}; // 1: blend with ALP, 0: with circuit 1's pixel alpha
constexpr GsField PMODE_AMOD{6, 1};
constexpr GsField PMODE_SLBG{7, 1}; // 1: circuit 1 is blended over the background colour
constexpr GsField PMODE_ALP{8, 8};
constexpr GsField SMODE2_INT{0, 1};
constexpr GsField SMODE2_FFMD{1, 1}; // interlaced: 1 each field reads every line, 0 every other line
constexpr GsField SMODE2_DPMS{2, 2};
constexpr GsField DISPFB_FBP{0, 9};
constexpr GsField DISPFB_FBW{9, 6};
constexpr GsField DISPFB_PSM{15, 5};
constexpr GsField DISPFB_DBX{32, 11};
constexpr GsField DISPFB_DBY{43, 11};
constexpr GsField DISPLAY_DX{0, 12};
constexpr GsField DISPLAY_DY{12, 11};
constexpr GsField DISPLAY_MAGH{23, 4};
constexpr GsField DISPLAY_MAGV{27, 2};
constexpr GsField DISPLAY_DW{32, 12};
constexpr GsField DISPLAY_DH{44, 11};
constexpr GsField BGCOLOR_R{0, 8};
constexpr GsField BGCOLOR_G{8, 8};
constexpr GsField BGCOLOR_B{16, 8};

// ---- the GIF path and the general registers (gs_gif.cpp, gs_regs.cpp) ---------

// Feeds `qwc` quadwords (16 bytes each, little-endian) to the GIF, as DMA
// channel 2 does. A packet may be split over any number of calls.
void gs_gif_write(const u8* data, u32 qwc);
// One general register write, as an A+D quadword does.
void gs_reg_write(u32 reg, u64 value);
// The value last written to a general register.
u64 gs_reg_read(u32 reg);

// ---- host side: local memory and reset (gs_mem.cpp) ----------------------------

// Power-on state: local memory, CLUT buffer, general and privileged
// registers and the GIF cleared.
void host_gs_reset();
// Local memory as bytes (4 MiB) for tests and inspectors. The GS forgets
// what it knows of the contents on each call (which pages a clear already
// holds, the texel cache), so writes go through a pointer fetched after
// the last drawing.
u8* host_gs_vram();
// One pixel of local memory in format `psm` of the buffer at block `bp`
// with width `bw` (64-pixel units); colours as stored (no alpha expansion).
u32 host_gs_pixel_read(u32 psm, u32 bp, u32 bw, u32 x, u32 y);
void host_gs_pixel_write(u32 psm, u32 bp, u32 bw, u32 x, u32 y, u32 value);

// ---- host side: the stages in force (gs_span_fast.cpp, gs_setup.cpp, gs_band.cpp)

// Tests: with false every primitive goes through the general pixel stage
// span by span, transfers pixel by pixel and the display read-out pixel by
// pixel, so the fast stages' results can be compared with them.
void host_gs_set_fast_path(bool on);
// Tests and benchmarks: the wide stages in AVX2 (true, where the processor
// has it; the choice at start-up) or in SSE2. Returns whether AVX2 is in
// force. The pictures are the same either way.
bool host_gs_set_avx2(bool on);

// Runs that look only at what the game does, never at its pictures: with
// false, primitives are still taken (registers, vertex queues, texture
// state) but write no pixel; transfers and the display work as ever. The
// game runs the same; its pictures keep what transfers put there. True at
// start, and a reset leaves the choice alone.
void host_gs_set_pixels(bool on);

// Band threads: large primitives are drawn by n threads (1 to 64; 1, the
// power-on count, draws everything on the caller's thread). The pictures
// are the same for every count.
void host_gs_set_threads(int n);

// ---- host side: the displayed picture (gs_display.cpp) ---------------------------

constexpr int GS_PICTURE_W = 640;
constexpr int GS_PICTURE_H = 448;
// Composes the displayed picture (640 by 448, RGBA bytes, alpha 255) from
// PMODE, SMODE2, DISPFB1/2, DISPLAY1/2 and BGCOLOR and local memory as it
// is now, both fields at once.
void host_gs_display_read(u8* rgba);
// Scans out one field (0 even, 1 odd) into the kept picture: the lines of
// that field are composed from local memory as it is now; the other
// field's lines keep what their last scan-out put there, as on a screen.
void host_gs_scanout(int field);
// The kept picture of host_gs_scanout (640 by 448 RGBA bytes).
const u8* host_gs_picture();
