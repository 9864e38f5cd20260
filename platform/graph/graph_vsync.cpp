// libgraph's video mode, vertical-blank wait and callback.
#include "platform/graph/graph.h"

#include "platform/gs/gs.h"              // gs_priv_write, SMODE2 fields
#include "platform/kernel/host_kernel.h" // host_intc_wait, host_field_odd
#include "platform/kernel/kernel.h"      // AddIntcHandler

namespace {

sceGsGParam g_param = {SCE_GS_INTERLACE, SCE_GS_NTSC, SCE_GS_FRAME, 0};
sceGsVCallback g_vcallback = nullptr;
int g_handler_id = -1;

int vblank_handler(int cause) {
  if (g_vcallback) g_vcallback(cause);
  return 0;
}

} // namespace

void sceGsResetGraph(s16, s16 inter, s16 omode, s16 ffmode) {
  g_param.sceGsInterMode = inter;
  g_param.sceGsOutMode = omode;
  g_param.sceGsFFMode = ffmode;
  // The display stays off until a display environment is put.
  gs_priv_write(GS_PMODE, 0);
  gs_priv_write(GS_SMODE2, gs_val(SMODE2_INT, inter == SCE_GS_INTERLACE) | gs_val(SMODE2_FFMD, ffmode == SCE_GS_FRAME));
}

sceGsGParam* sceGsGetGParam() { return &g_param; }

int sceGsSyncV(int) {
  host_intc_wait(INTC_VBLANK_S);
  return host_field_odd();
}

sceGsVCallback sceGsSyncVCallback(sceGsVCallback func) {
  int was = DIntr();
  sceGsVCallback old = g_vcallback;
  g_vcallback = func;
  // A new kernel run starts with no handlers, so a failed removal is harmless.
  if (g_handler_id >= 0) RemoveIntcHandler(INTC_VBLANK_S, g_handler_id);
  g_handler_id = -1;
  if (func) {
    g_handler_id = AddIntcHandler(INTC_VBLANK_S, vblank_handler, 0);
    EnableIntc(INTC_VBLANK_S);
  }
  if (was) EIntr();
  return old;
}

int sceGsSyncPath(int, u16) { return 0; }

