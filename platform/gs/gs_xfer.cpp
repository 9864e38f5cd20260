// Transfers into local memory: host to local (the pixels follow through
// the GIF's IMAGE mode or HWREG, left to right and top to bottom, packed at
// the destination format's size: 4, 3, 2, 1 or half a byte per pixel) and
// local to local (a rectangle copied at once when TRXDIR is written).
//
// Needs: local memory. Leaves out: local-to-host transfers (a line says
// so; no data is produced).
#include "platform/gs/gs_int.h"

#include <cstdio> // fprintf

namespace {

struct XferWork {
  bool active;
  u32 psm;
  GsRows rows;
  u32 dx, dy, w, h; // destination rectangle
  u32 x, y;         // the next pixel, relative to (dx, dy)
  u32 base, yx;     // the current row
  u8 part[4];       // bytes of a pixel split between two calls
  u32 npart;
};
XferWork g_xf;

u32 bytes_per_pixel(u32 psm) {
  switch (psm) {
  case GS_PSMCT32: case GS_PSMZ32: return 4;
  case GS_PSMCT24: case GS_PSMZ24: return 3;
  case GS_PSMCT16: case GS_PSMCT16S: case GS_PSMZ16: case GS_PSMZ16S: return 2;
  case GS_PSMT8: case GS_PSMT8H: return 1;
  default: return 0; // 4-bit formats: two pixels a byte
  }
}

void row() { gs_row(&g_xf.rows, g_xf.dy + g_xf.y, &g_xf.base, &g_xf.yx); }

// Stores one pixel and moves on; the transfer ends after the last.
inline void put(u32 v) {
  u32 a = (g_xf.base + (g_xf.rows.xt[(g_xf.dx + g_xf.x) & 2047] ^ g_xf.yx)) & g_xf.rows.mask;
  gs_unit_write(g_xf.psm, a, v);
  if (++g_xf.x == g_xf.w) {
    g_xf.x = 0;
    if (++g_xf.y == g_xf.h) {
      g_xf.active = false;
      return;
    }
    row();
  }
}

void local_to_local() {
  u64 bb = g_gs.r[GS_BITBLTBUF], pos = g_gs.r[GS_TRXPOS], reg = g_gs.r[GS_TRXREG];
  u32 spsm = gs_get(bb, BITBLTBUF_SPSM), dpsm = gs_get(bb, BITBLTBUF_DPSM);
  u32 sbp = gs_get(bb, BITBLTBUF_SBP), sbw = gs_get(bb, BITBLTBUF_SBW);
  u32 dbp = gs_get(bb, BITBLTBUF_DBP), dbw = gs_get(bb, BITBLTBUF_DBW);
  u32 sx = gs_get(pos, TRXPOS_SSAX), sy = gs_get(pos, TRXPOS_SSAY);
  u32 dx = gs_get(pos, TRXPOS_DSAX), dy = gs_get(pos, TRXPOS_DSAY);
  u32 w = gs_get(reg, TRXREG_RRW), h = gs_get(reg, TRXREG_RRH);
  // DIR orders the copy so that an overlapping rectangle is read before it
  // is overwritten: bit 0 bottom to top, bit 1 right to left.
  u32 dir = gs_get(pos, TRXPOS_DIR);
  for (u32 j = 0; j < h; j++) {
    u32 yy = (dir & 1) ? h - 1 - j : j;
    for (u32 i = 0; i < w; i++) {
      u32 xx = (dir & 2) ? w - 1 - i : i;
      u32 v = gs_pixel_read(spsm, sbp, sbw, (sx + xx) & 2047, (sy + yy) & 2047);
      gs_pixel_write(dpsm, dbp, dbw, (dx + xx) & 2047, (dy + yy) & 2047, v);
    }
  }
}

} // namespace

void gs_xfer_reset() { g_xf = XferWork{}; }

void gs_xfer_start() {
  g_xf.active = false;
  switch (gs_get(g_gs.r[GS_TRXDIR], TRXDIR_XDIR)) {
  case 0: {
    u64 bb = g_gs.r[GS_BITBLTBUF], pos = g_gs.r[GS_TRXPOS], reg = g_gs.r[GS_TRXREG];
    g_xf.psm = gs_get(bb, BITBLTBUF_DPSM);
    gs_rows_init(&g_xf.rows, g_xf.psm, gs_get(bb, BITBLTBUF_DBP), gs_get(bb, BITBLTBUF_DBW));
    g_xf.dx = gs_get(pos, TRXPOS_DSAX), g_xf.dy = gs_get(pos, TRXPOS_DSAY);
    g_xf.w = gs_get(reg, TRXREG_RRW), g_xf.h = gs_get(reg, TRXREG_RRH);
    g_xf.x = g_xf.y = 0;
    g_xf.npart = 0;
    g_xf.active = g_xf.w != 0 && g_xf.h != 0;
    if (g_xf.active) row();
    break;
  }
  case 1:
    std::fprintf(stderr, "gs: local-to-host transfers are not available; nothing is read\n");
    break;
  case 2: local_to_local(); break;
  default: break;
  }
}

void gs_xfer_data(const u8* p, u32 n) {
  u32 bpp = bytes_per_pixel(g_xf.psm);
  u32 i = 0;
  if (bpp == 0) {
    for (; i < n && g_xf.active; i++) {
      put(p[i] & 0xF);
      if (g_xf.active) put(p[i] >> 4);
    }
    return;
  }
  // Finish a pixel begun in the previous call.
  while (g_xf.npart && i < n && g_xf.active) {
    g_xf.part[g_xf.npart++] = p[i++];
    if (g_xf.npart == bpp) {
      u32 v = 0;
      for (u32 k = 0; k < bpp; k++) v |= static_cast<u32>(g_xf.part[k]) << (8 * k);
      g_xf.npart = 0;
      put(v);
    }
  }
  for (; i + bpp <= n && g_xf.active; i += bpp) {
    u32 v = 0;
    for (u32 k = 0; k < bpp; k++) v |= static_cast<u32>(p[i + k]) << (8 * k);
    put(v);
  }
  while (i < n && g_xf.active) g_xf.part[g_xf.npart++] = p[i++];
}
