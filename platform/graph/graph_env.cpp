// libgraph's environments: the default double buffer for the video mode,
// sending drawing environments on path 3, writing display environments to
// the display circuits, swapping buffers, and the texture environment.
//
// Needs: the GS (privileged registers, the GIF).
// Leaves out: the field-mode and non-interlaced display timings (the system
// runs interlaced NTSC in frame mode only), context-2 environments.
#include "platform/graph/graph.h"

#include "platform/gs/gs.h" // registers, fields, gs_gif_write, gs_priv_write

#include <cstring> // memset

namespace {

// The NTSC picture starts 636 video clocks and 50 lines after sync; a
// 640-pixel line takes 2,560 video clocks (four clocks a pixel).
constexpr u32 NTSC_DX = 636;
constexpr u32 NTSC_DY = 50;
constexpr u32 NTSC_MAGH = 3;

u32 page_rows(s16 psm) {
  // 32- and 24-bit formats have 32-row pages; 16-bit ones 64-row pages.
  switch (psm & 0xF) {
  case GS_PSMCT16 & 0xF:
  case GS_PSMCT16S & 0xF:
    return 64;
  default:
    return 32;
  }
}

u32 pages_of(s16 psm, s16 w, s16 h) {
  u32 rows = page_rows(psm);
  return static_cast<u32>((w + 63) / 64) * ((static_cast<u32>(h) + rows - 1) / rows);
}

void disp_env(sceGsDispEnv* d, s16 psm, s16 w, s16 h, u32 fbp) {
  const sceGsGParam* p = sceGsGetGParam();
  d->pmode = gs_val(PMODE_EN1, 1) | gs_val(PMODE_CRTMD, 1) | gs_val(PMODE_MMOD, 1) | gs_val(PMODE_ALP, 0xFF);
  d->smode2 = gs_val(SMODE2_INT, p->sceGsInterMode == SCE_GS_INTERLACE) |
              gs_val(SMODE2_FFMD, p->sceGsFFMode == SCE_GS_FRAME);
  d->dispfb = gs_val(DISPFB_FBP, fbp) | gs_val(DISPFB_FBW, (w + 63) / 64) | gs_val(DISPFB_PSM, psm);
  d->display = gs_val(DISPLAY_DX, NTSC_DX) | gs_val(DISPLAY_DY, NTSC_DY) | gs_val(DISPLAY_MAGH, NTSC_MAGH) |
               gs_val(DISPLAY_DW, w * (NTSC_MAGH + 1) - 1) | gs_val(DISPLAY_DH, h - 1);
  d->bgcolor = 0;
}

void draw_env(sceGsAD* giftag, sceGsDrawEnv1* e, sceGsClear* c, s16 psm, s16 w, s16 h, s16 ztest, s16 zpsm,
              s16 clear, u32 fbp, u32 zbp) {
  u32 ofx = static_cast<u32>(2048 - w / 2) << 4;
  u32 ofy = static_cast<u32>(2048 - h / 2) << 4;
  // A depth test is always on in the GS; without a depth buffer it always
  // passes and depth is not written.
  u64 test = gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, ztest == SCE_GS_ZNOUSE ? static_cast<s16>(GS_ZTST_ALWAYS) : ztest);
  e->frame1 = {gs_val(FRAME_FBP, fbp) | gs_val(FRAME_FBW, (w + 63) / 64) | gs_val(FRAME_PSM, psm), GS_FRAME_1};
  e->zbuf1 = {gs_val(ZBUF_ZBP, zbp) | gs_val(ZBUF_PSM, zpsm) | gs_val(ZBUF_ZMSK, ztest == SCE_GS_ZNOUSE),
              GS_ZBUF_1};
  e->xyoffset1 = {gs_val(XYOFFSET_OFX, ofx) | gs_val(XYOFFSET_OFY, ofy), GS_XYOFFSET_1};
  e->scissor1 = {gs_val(SCISSOR_SCAX1, w - 1) | gs_val(SCISSOR_SCAY1, h - 1), GS_SCISSOR_1};
  e->prmodecont = {gs_val(PRMODECONT_AC, 1), GS_PRMODECONT};
  e->colclamp = {gs_val(COLCLAMP_CLAMP, 1), GS_COLCLAMP};
  e->dthe = {0, GS_DTHE};
  e->test1 = {test, GS_TEST_1};
  c->testa = {gs_val(TEST_ZTE, 1) | gs_val(TEST_ZTST, GS_ZTST_ALWAYS), GS_TEST_1};
  c->prim = {GS_PRIM_SPRITE, GS_PRIM};
  c->rgbaq = {0, GS_RGBAQ};
  c->xyz2a = {gs_val(XYZ_X, ofx) | gs_val(XYZ_Y, ofy), GS_XYZ2};
  c->xyz2b = {gs_val(XYZ_X, ofx + (static_cast<u32>(w) << 4)) | gs_val(XYZ_Y, ofy + (static_cast<u32>(h) << 4)),
              GS_XYZ2};
  c->testb = {test, GS_TEST_1};
  u32 nloop = clear ? 8 + 6 : 8;
  giftag->data = gs_val(GIFTAG_NLOOP, nloop) | gs_val(GIFTAG_EOP, 1) | gs_val(GIFTAG_FLG, GIF_FLG_PACKED) |
                 gs_val(GIFTAG_NREG, 1);
  giftag->addr = GIF_REG_AD;
}

} // namespace

void sceGsSetDefDBuff(sceGsDBuff* db, s16 psm, s16 w, s16 h, s16 ztest, s16 zpsm, s16 clear) {
  std::memset(db, 0, sizeof *db);
  u32 fbp1 = pages_of(psm, w, h);
  u32 zbp = 2 * fbp1;
  disp_env(&db->disp[0], psm, w, h, 0);
  disp_env(&db->disp[1], psm, w, h, fbp1);
  draw_env(&db->giftag0, &db->draw0, &db->clear0, psm, w, h, ztest, zpsm, clear, fbp1, zbp);
  draw_env(&db->giftag1, &db->draw1, &db->clear1, psm, w, h, ztest, zpsm, clear, 0, zbp);
}

void sceGsPutDrawEnv(const sceGsAD* giftag) {
  u32 qwc = 1 + gs_get(giftag->data, GIFTAG_NLOOP);
  gs_gif_write(reinterpret_cast<const u8*>(giftag), qwc);
}

void sceGsPutDispEnv(const sceGsDispEnv* disp) {
  gs_priv_write(GS_PMODE, disp->pmode);
  gs_priv_write(GS_SMODE2, disp->smode2);
  gs_priv_write(GS_DISPFB1, disp->dispfb);
  gs_priv_write(GS_DISPLAY1, disp->display);
  gs_priv_write(GS_DISPFB2, disp->dispfb);
  gs_priv_write(GS_DISPLAY2, disp->display);
  gs_priv_write(GS_BGCOLOR, disp->bgcolor);
}

void sceGsSwapDBuff(sceGsDBuff* db, int id) {
  sceGsPutDispEnv(&db->disp[id & 1]);
  sceGsPutDrawEnv((id & 1) ? &db->giftag1 : &db->giftag0);
}

int sceGsSetDefTexEnv(sceGsTexEnv* tp, s16, s16 tbp0, s16 tbw, s16 psm, s16 tw, s16 th, s16 tfx, s16 cbp,
                      s16 cpsm, s16 cld, s16 filter) {
  tp->texflush = {0, GS_TEXFLUSH};
  tp->tex01 = {gs_val(TEX0_TBP0, static_cast<u64>(tbp0)) | gs_val(TEX0_TBW, static_cast<u64>(tbw)) |
                   gs_val(TEX0_PSM, static_cast<u64>(psm)) | gs_val(TEX0_TW, static_cast<u64>(tw)) |
                   gs_val(TEX0_TH, static_cast<u64>(th)) | gs_val(TEX0_TCC, 1) |
                   gs_val(TEX0_TFX, static_cast<u64>(tfx)) | gs_val(TEX0_CBP, static_cast<u64>(cbp)) |
                   gs_val(TEX0_CPSM, static_cast<u64>(cpsm)) | gs_val(TEX0_CLD, static_cast<u64>(cld)),
               GS_TEX0_1};
  tp->tex11 = {gs_val(TEX1_MMAG, filter ? 1 : 0) | gs_val(TEX1_MMIN, filter ? 1 : 0), GS_TEX1_1};
  tp->clamp1 = {gs_val(CLAMP_WMS, GS_WM_CLAMP) | gs_val(CLAMP_WMT, GS_WM_CLAMP), GS_CLAMP_1};
  return 4;
}
