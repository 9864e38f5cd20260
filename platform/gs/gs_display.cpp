// The display: the two read circuits take their frame buffers from local
// memory (DISPFB1/2) into their rectangles of the screen (DISPLAY1/2); the
// merge circuit lays circuit 1 over circuit 2 or the background colour
// with a fixed alpha or circuit 1's own (PMODE). The host sees the screen
// as 640 by 448 pixels: 2,560 video clocks from clock 636 across, and the
// 448 frame lines from line 50 down in interlaced modes (224 lines from
// line 25, each shown twice, otherwise).
//
// In interlaced mode with FFMD 1 each field reads its circuit's buffer
// line by line, so a 224-line buffer fills the field; with FFMD 0 a field
// reads every other line of a 448-line buffer, and both fields together
// show the whole buffer.
//
// Needs: local memory and the privileged registers.
// Leaves out: the analog output (no flicker filter, no colour bars).
#include "platform/gs/gs_int.h"

#include <algorithm> // min
#include <cstring>   // memcpy

namespace {

constexpr u32 REF_DX = 636;   // video clock of the picture's left edge
constexpr u32 REF_DY = 50;    // frame line of its top edge (interlaced)
constexpr u32 REF_DY_NI = 25; // the same, non-interlaced

struct DisplayWork {
  u8 picture[GS_PICTURE_W * GS_PICTURE_H * 4]; // the kept picture of host_gs_scanout
};
DisplayWork g_disp;

struct Circuit {
  bool on;
  u32 psm;
  GsRows rows;
  u32 dbx, dby;
  u32 dx, dy, magh, magv, dw, dh;
};

Circuit circuit(bool on, u64 dispfb, u64 display) {
  Circuit c;
  c.on = on;
  c.psm = gs_get(dispfb, DISPFB_PSM);
  gs_rows_init(&c.rows, c.psm, gs_get(dispfb, DISPFB_FBP) * 32, gs_get(dispfb, DISPFB_FBW));
  c.dbx = gs_get(dispfb, DISPFB_DBX), c.dby = gs_get(dispfb, DISPFB_DBY);
  c.dx = gs_get(display, DISPLAY_DX), c.dy = gs_get(display, DISPLAY_DY);
  c.magh = gs_get(display, DISPLAY_MAGH) + 1, c.magv = gs_get(display, DISPLAY_MAGV) + 1;
  c.dw = gs_get(display, DISPLAY_DW), c.dh = gs_get(display, DISPLAY_DH);
  return c;
}

// The buffer row circuit c shows on picture line py, or -1.
s32 buffer_row(const Circuit& c, u32 py, bool interlaced, bool ffmd) {
  if (!c.on) return -1;
  s32 line = interlaced ? static_cast<s32>(REF_DY + py) : static_cast<s32>(REF_DY_NI + py / 2);
  s32 r = line - static_cast<s32>(c.dy);
  if (r < 0 || r > static_cast<s32>(c.dh)) return -1;
  if (interlaced && ffmd) r >>= 1;
  return static_cast<s32>(c.dby) + r / static_cast<s32>(c.magv);
}

// One circuit's pixel as RGBA, alpha 0x80 meaning one.
u32 read_pixel(const Circuit& c, u32 base, u32 yx, u32 bx) {
  u32 a = (base + (c.rows.xt[bx & 2047] ^ yx)) & c.rows.mask;
  switch (c.psm) {
  case GS_PSMCT24: return (gs_vram32()[a] & 0xFFFFFF) | 0x80000000u;
  case GS_PSMCT16: case GS_PSMCT16S: return gs_expand16(gs_vram16()[a], 0, 0x80, 0);
  default: return gs_vram32()[a];
  }
}

void compose_line(u32 py, u8* row) {
  u64 pmode = gs_priv_read(GS_PMODE), smode2 = gs_priv_read(GS_SMODE2), bg = gs_priv_read(GS_BGCOLOR);
  bool interlaced = gs_get(smode2, SMODE2_INT), ffmd = gs_get(smode2, SMODE2_FFMD);
  Circuit c1 = circuit(gs_get(pmode, PMODE_EN1), gs_priv_read(GS_DISPFB1), gs_priv_read(GS_DISPLAY1));
  Circuit c2 = circuit(gs_get(pmode, PMODE_EN2), gs_priv_read(GS_DISPFB2), gs_priv_read(GS_DISPLAY2));
  s32 r1 = buffer_row(c1, py, interlaced, ffmd), r2 = buffer_row(c2, py, interlaced, ffmd);
  u32 b1 = 0, y1 = 0, b2 = 0, y2 = 0;
  if (r1 >= 0) gs_row(&c1.rows, static_cast<u32>(r1), &b1, &y1);
  if (r2 >= 0) gs_row(&c2.rows, static_cast<u32>(r2), &b2, &y2);
  bool over_bg = gs_get(pmode, PMODE_SLBG);
  bool fixed_alpha = gs_get(pmode, PMODE_MMOD);
  u32 alp = gs_get(pmode, PMODE_ALP);
  u32 bgc = gs_get(bg, BGCOLOR_R) | gs_get(bg, BGCOLOR_G) << 8 | gs_get(bg, BGCOLOR_B) << 16;
  for (u32 px = 0; px < GS_PICTURE_W; px++) {
    u32 vck = REF_DX + 4 * px;
    auto column = [vck](const Circuit& c) -> s32 {
      s32 cx = static_cast<s32>(vck) - static_cast<s32>(c.dx);
      if (cx < 0 || cx > static_cast<s32>(c.dw)) return -1;
      return static_cast<s32>(c.dbx) + cx / static_cast<s32>(c.magh);
    };
    u32 lower = bgc;
    s32 x2 = r2 >= 0 ? column(c2) : -1;
    if (!over_bg && x2 >= 0) lower = read_pixel(c2, b2, y2, static_cast<u32>(x2));
    u32 out = lower;
    s32 x1 = r1 >= 0 ? column(c1) : -1;
    if (x1 >= 0) {
      u32 p = read_pixel(c1, b1, y1, static_cast<u32>(x1));
      // Weight of circuit 1 out of 255: ALP 255 and pixel alpha 0x80 are whole.
      u32 w = fixed_alpha ? alp : std::min<u32>(p >> 24, 0x80) * 255 / 0x80;
      out = 0;
      for (int sh = 0; sh < 24; sh += 8)
        out |= ((((p >> sh) & 0xFF) * w + ((lower >> sh) & 0xFF) * (255 - w) + 127) / 255) << sh;
    }
    out = (out & 0xFFFFFF) | 0xFF000000u;
    std::memcpy(row + 4 * px, &out, 4);
  }
}

} // namespace

void host_gs_display_read(u8* rgba) {
  for (u32 py = 0; py < GS_PICTURE_H; py++) compose_line(py, rgba + py * GS_PICTURE_W * 4);
}

void host_gs_scanout(int field) {
  for (u32 py = field & 1; py < GS_PICTURE_H; py += 2) compose_line(py, g_disp.picture + py * GS_PICTURE_W * 4);
}

const u8* host_gs_picture() { return g_disp.picture; }
