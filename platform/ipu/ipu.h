// The Image Processing Unit as the system calls it: libipu's initialisation
// and reset, and the two registers code that drives the decoder writes
// itself, IPU_CMD and IPU_CTRL.
//
// The decoder reads its input FIFO, which DMA channel 4 (toIPU) fills, and
// writes decoded macroblocks to its output FIFO, which DMA channel 3
// (fromIPU) empties into main memory. A command runs to its end inside the
// register write that issues it, so IPU_CTRL's busy bit reads 0 again when
// the write returns. A command reads only the bits fed so far: one that runs
// out of input stops with the error bit set and writes nothing more.
//
// Commands here: BCLR, FDEC and IDEC (intra-coded MPEG-1 and MPEG-2
// macroblocks to RGB32 with alpha 0x80, or RGB16). The decoder's intra
// quantiser matrix is the MPEG default.
//
// Leaves out: BDEC, VDEC, SETIQ, SETVQ, CSC, PACK, SETTH, interrupts and
// the dither of RGB16 output.
#pragma once

#include "platform/types.h"

void sceIpuInit();
void sceIpuReset();

enum IpuReg { IPU_CMD, IPU_CTRL };

// IPU_CMD: the command code in bits 28-31, its fields below. Reading
// IPU_CMD gives the 32 bits the last FDEC peeked.
constexpr u32 IPU_CMD_CODE_SHIFT = 28;
enum IpuCmdCode : u32 {
  IPU_CMD_BCLR = 0, // clears the input FIFO; bits 0-6: the bit the data starts at
  IPU_CMD_IDEC = 1, // intra decode of macroblocks until a start code
  IPU_CMD_FDEC = 4, // skips bits 0-5 bits, then peeks 32
};
constexpr u32 IPU_CMD_BP_MASK = 0x7F;       // BCLR: first bit of the data fed next
constexpr u32 IPU_CMD_FB_MASK = 0x3F;       // FDEC, IDEC: bits skipped first
constexpr u32 IPU_CMD_QSC_SHIFT = 16;       // IDEC: quantiser scale code, bits 16-20
constexpr u32 IPU_CMD_QSC_MASK = 0x1Fu << 16;
constexpr u32 IPU_CMD_DTD = 1u << 24;       // IDEC: each macroblock carries dct_type
constexpr u32 IPU_CMD_OFM = 1u << 27;       // IDEC: 1 RGB16 output, 0 RGB32

constexpr u32 ipu_cmd(IpuCmdCode code, u32 fields) { return static_cast<u32>(code) << IPU_CMD_CODE_SHIFT | fields; }

// IPU_CTRL: the picture's coding parameters in bits 16-23 (a frame's flag
// byte shifted up by 16, bit 18 unused), error and reset bits above.
constexpr u32 IPU_CTRL_IDP_SHIFT = 16;      // intra DC precision 0-3 (8 to 11 bits)
constexpr u32 IPU_CTRL_IDP_MASK = 3u << 16;
constexpr u32 IPU_CTRL_AS = 1u << 19;       // alternate scan
constexpr u32 IPU_CTRL_IVF = 1u << 20;      // intra VLC format: AC table one
constexpr u32 IPU_CTRL_QST = 1u << 21;      // non-linear quantiser scale
constexpr u32 IPU_CTRL_MP1 = 1u << 23;      // MPEG-1 stream: the four above read as 0
constexpr u32 IPU_CTRL_ECD = 1u << 14;      // read: the last command found a bad code or ran out of input
constexpr u32 IPU_CTRL_RST = 1u << 30;      // write: reset the unit
constexpr u32 IPU_CTRL_BUSY = 1u << 31;     // read: a command runs
constexpr u32 IPU_CTRL_WRITE_MASK = 0x00BB0000; // the bits a write keeps

void ipu_reg_write(IpuReg reg, u32 value);
u32 ipu_reg_read(IpuReg reg);

// Host: decodes one frame's intra bit stream (the IDEC part, after its flag
// byte) straight into `out`, `mbs` macroblocks of 1,024 bytes, as the unit
// would with IPU_CTRL = `ctrl` and IDEC fields `cmd`. Returns the
// macroblocks decoded (fewer when the data ends or holds a bad code). The
// tools decode with it; the game goes through the registers.
u32 host_ipu_decode(const u8* bits, size_t size, u32 ctrl, u32 cmd, u8* out, u32 mbs);
