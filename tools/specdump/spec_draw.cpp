// The spectrum displays drawn through the GS stand-in (spec_draw.h).
#include "tools/specdump/spec_draw.h"

#include "core/mem_map.h"     // LOAD_AREA_ADDR: the work areas
#include "render/draw_buf.h"  // draw_env_boot
#include "render/gs_pkt.h"    // gs_pkt_bind, gs_pkt_reset, gs_pkt_flush
#include "render/gs_prim.h"   // gs_rect
#include "render/gs_state.h"  // gs_init, gs_state_defaults, gs_flip, GS_DRAW_PAGE
#include "src/fft/fft_disp.h" // FFTDisp
#include "src/sound/fft/sd_fft.h"

#include "platform/ee/ee.h"       // host_ee_reset, ee_ptr
#include "platform/graph/graph.h" // sceGsSyncPath
#include "platform/gs/gs.h"       // host_gs_reset, host_gs_pixel_read

void spec_draw_boot() {
  host_ee_reset();
  host_gs_reset();
  gs_init();
  gs_pkt_bind();
  gs_state_defaults();
  draw_env_boot();
  int size = SdFFTInit(LOAD_AREA_ADDR);
  FFTDispInit();
  SetFFTDispWork(ee_ptr(LOAD_AREA_ADDR + static_cast<u32>(size), FFT_DISP_WORK_SIZE));
}

void spec_draw_frame() { spec_draw_frame_with(FFTDisp); }

void spec_draw_frame_with(const std::function<void()>& body) {
  gs_flip(); // the drawing environment of the whole frame
  gs_pkt_reset();
  gs_rect_rec black = {};
  black.x0.fd = -320, black.y0.fd = -224, black.z0 = 255, black.w = 640, black.h = 448, black.a0 = 128;
  gs_rect(&black);
  body();
  gs_pkt_flush();
  sceGsSyncPath(0, 0);
}

std::vector<u8> spec_draw_picture() {
  std::vector<u8> rgba(static_cast<size_t>(GS_PICTURE_W) * GS_PICTURE_H * 4);
  for (int y = 0; y < GS_PICTURE_H; y++)
    for (int x = 0; x < GS_PICTURE_W; x++) {
      u32 c = host_gs_pixel_read(GS_PSMCT32, GS_DRAW_PAGE * 32, 10, static_cast<u32>(x), static_cast<u32>(y));
      u8* p = &rgba[(static_cast<size_t>(y) * GS_PICTURE_W + x) * 4];
      p[0] = static_cast<u8>(c), p[1] = static_cast<u8>(c >> 8), p[2] = static_cast<u8>(c >> 16), p[3] = 255;
    }
  return rgba;
}
