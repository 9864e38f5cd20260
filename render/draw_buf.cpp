// The draw double buffer's boot and its swap once per game step: the
// upload queue offered to the graphics hooks, the cancel, and the flip of
// `buffer_id`.
//
// Needs: the empty graphics hooks, the two pixel buffers in main memory.
// Leaves out: applying the requested resolution and dither (recorded only).
#include "render/draw_buf.h"

#include "core/hooks.h"        // gfx_* hooks, watchdog_kick_nop
#include "render/render_mem.h" // DRAW_PIXEL_ADDR

#include "platform/ee/ee.h" // ee_ptr

G_DRAW_W_ g_draw_w;

bool draw_upload_fits(const gs_rect16* r) {
  return r->w > 0 && r->h > 0 && r->x >= 0 && r->x + r->w <= 1024 && r->y >= 0 && r->y + r->h <= 1024;
}

void draw_env_boot() {
  G_DRAW_W_& d = g_draw_w;
  d.buffer_id = 0;
  d.cancel_flag = 0;
  d.clear_flag = 1;
  d.req_resolution = 0;
  d.req_dither = 0;
  d.cur_db = &d.double_buffer[0];
  d.cur_resolution = d.req_resolution;
  d.cur_dither = d.req_dither;
  gfx_reset_zero();
  gfx_init_video_nop(640, 448, 4, d.cur_dither, 0);
  gfx_define_buffers_nop(0, 0, 0, 256);
  gfx_wait_idle_zero(0);
  const gs_rect16 top = {0, 0, 1024, 512};
  gfx_fill_rect_zero(&top, 255, 255, 255);
  gfx_wait_idle_zero(0);
  const gs_rect16 bottom = {0, 512, 1024, 512};
  gfx_fill_rect_zero(&bottom, 255, 255, 255);
  gfx_wait_idle_zero(0);
  gfx_boot_hook_nop();
  for (int i = 0; i < DRAW_UPLOAD_SLOTS; i++) {
    d.li_rect[i].w = 0;
    d.li_buff[i] = nullptr;
  }
  d.li_buff[0] = ee_ptr(DRAW_PIXEL_ADDR, DRAW_PIXEL_SIZE);
  d.li_buff[1] = ee_ptr(DRAW_PIXEL_ADDR + DRAW_PIXEL_SIZE, DRAW_PIXEL_SIZE);
  for (double_buffer& b : d.double_buffer) {
    b.gs_ot.length = 8;
    b.gs_ot.org = b.z_sort;
  }
  gfx_list_clear_nop(0, 0, &d.double_buffer[0]);
  gfx_list_clear_nop(0, 0, &d.double_buffer[1]);
  gfx_list_draw_nop(d.double_buffer[0].packet);
  gfx_display_on_nop(1);
  watchdog_kick_nop();
}

void draw_buffer_swap() {
  G_DRAW_W_& d = g_draw_w;
  if (d.cancel_flag)
    for (gs_rect16& r : d.li_rect) r.w = 0;
  gfx_wait_idle_zero(0);
  gfx_frame_hook_nop();
  for (int i = 0; i < DRAW_UPLOAD_SLOTS; i++)
    if (draw_upload_fits(&d.li_rect[i])) gfx_upload_queued_zero(&d.li_rect[i], d.li_buff[i]);
  gfx_set_origin_nop(320, 224);
  if (d.clear_flag) gfx_clear_screen_nop(0, 0, 0, 0);
  if (d.cancel_flag) {
    d.cancel_flag = 0;
    gfx_list_clear_nop(0, 0, d.cur_db);
    // The display area of the other interface ({0, buffer_id x 256, 320,
    // 240}) goes to a hook that takes nothing here.
    if (d.cur_resolution == 0) {
      gfx_set_disp_area_zero();
      gfx_wait_idle_zero(0);
    }
  }
  gfx_flip_nop(d.buffer_id);
  d.buffer_id = 1 - d.buffer_id;
  d.cur_db = &d.double_buffer[d.buffer_id];
  for (gs_rect16& r : d.li_rect)
    if (r.y < 1024) r.y = static_cast<s16>(r.y + 1024);
  gfx_list_draw_nop(d.cur_db->packet);
  gfx_list_clear_nop(0, 0, d.cur_db);
}
