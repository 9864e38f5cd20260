// The CLUT buffer: 1 KiB inside the GS that indexed textures look their
// colours up in. A TEX0 or TEX2 write with a non-zero CLD loads it from
// local memory; CSA picks which 16 entries a 4-bit texture uses.
//
// The buffer holds 512 halfwords. A 32-bit colour n keeps its low half in
// entry n and its high half in entry n + 256, so a 256-colour load fills
// the whole buffer and every 16-colour palette of it is reachable through
// CSA. 16-bit colours take one entry each.
//
// Needs: local memory. Leaves out: nothing the system uses.
#include "platform/gs/gs_int.h"

#include <cstring> // memset

namespace {

struct ClutWork {
  u16 buf[512];
  u32 cbp0, cbp1; // the CLUT bases CLD 2 to 5 compare with
};
ClutWork g_clut;

bool indexed(u32 psm) {
  return psm == GS_PSMT8 || psm == GS_PSMT4 || psm == GS_PSMT8H || psm == GS_PSMT4HL || psm == GS_PSMT4HH;
}
bool is8(u32 psm) { return psm == GS_PSMT8 || psm == GS_PSMT8H; }
bool is32(u32 cpsm) { return cpsm == GS_PSMCT32 || cpsm == GS_PSMCT24; }

// CSM1 keeps a 256-colour CLUT as 16 by 16 pixels in which bits 3 and 4 of
// the colour number trade places (eight-colour runs alternate between two
// rows); a 16-colour CLUT is 8 by 2 pixels in plain order.
void csm1_position(u32 i, bool big, u32* x, u32* y) {
  if (big) {
    u32 p = (i & 0xE7) | ((i & 0x08) << 1) | ((i & 0x10) >> 1);
    *x = p & 15, *y = p >> 4;
  } else {
    *x = i & 7, *y = i >> 3;
  }
}

void load(u64 tex0) {
  u32 psm = gs_get(tex0, TEX0_PSM), cpsm = gs_get(tex0, TEX0_CPSM), cbp = gs_get(tex0, TEX0_CBP);
  u32 csa = gs_get(tex0, TEX0_CSA);
  bool big = is8(psm);
  u32 n = big ? 256 : 16;
  u32 base = big ? 0 : csa * 16;
  u64 texclut = g_gs.r[GS_TEXCLUT];
  for (u32 i = 0; i < n; i++) {
    u32 c;
    if (gs_get(tex0, TEX0_CSM) == 0) {
      u32 x, y;
      csm1_position(i, big, &x, &y);
      c = gs_pixel_read(cpsm, cbp, 1, x, y);
    } else {
      // CSM2: one line of 16-bit colours at (COU * 16, COV) in a buffer CBW wide.
      c = gs_pixel_read(GS_PSMCT16, cbp, gs_get(texclut, TEXCLUT_CBW), gs_get(texclut, TEXCLUT_COU) * 16 + i,
                        gs_get(texclut, TEXCLUT_COV));
      cpsm = GS_PSMCT16;
    }
    u32 e = base + i;
    g_clut.buf[e & 511] = static_cast<u16>(c);
    if (is32(cpsm)) g_clut.buf[(e + 256) & 511] = static_cast<u16>(c >> 16);
  }
}

} // namespace

void gs_clut_reset() { std::memset(&g_clut, 0, sizeof g_clut); }

void gs_clut_tex0(u64 tex0) {
  if (!indexed(gs_get(tex0, TEX0_PSM))) return;
  u32 cbp = gs_get(tex0, TEX0_CBP);
  switch (gs_get(tex0, TEX0_CLD)) {
  case 1: load(tex0); break;
  case 2: load(tex0), g_clut.cbp0 = cbp; break;
  case 3: load(tex0), g_clut.cbp1 = cbp; break;
  case 4:
    if (cbp != g_clut.cbp0) load(tex0), g_clut.cbp0 = cbp;
    break;
  case 5:
    if (cbp != g_clut.cbp1) load(tex0), g_clut.cbp1 = cbp;
    break;
  default: break; // 0: keep the buffer
  }
}

void gs_clut_palette(u64 tex0, u64 texa, u32* pal, int n) {
  u32 cpsm = gs_get(tex0, TEX0_CPSM);
  u32 base = n == 256 ? 0 : gs_get(tex0, TEX0_CSA) * 16;
  u32 ta0 = gs_get(texa, TEXA_TA0), ta1 = gs_get(texa, TEXA_TA1), aem = gs_get(texa, TEXA_AEM);
  if (gs_get(tex0, TEX0_CSM)) cpsm = GS_PSMCT16;
  for (int i = 0; i < n; i++) {
    u32 e = base + i;
    if (is32(cpsm))
      pal[i] = g_clut.buf[e & 511] | static_cast<u32>(g_clut.buf[(e + 256) & 511]) << 16;
    else
      pal[i] = gs_expand16(g_clut.buf[e & 511], ta0, ta1, aem);
  }
}
