// The empty feature hooks: every one returns at once and changes nothing.
#include "core/hooks.h"

void watchdog_kick_nop() {}
void frame_service_a_nop() {}
void frame_service_b_nop() {}
void game_step_pre_a_nop() {}
void game_step_pre_b_nop() {}
void game_step_pre_c_nop() {}
void game_step_post_nop() {}
int boot_hook_zero(int, int) { return 0; }
void fatal_error_disp_nop(const char*, int, int) {}
void boot_error_disp_nop(const char*, int, int, int, int) {}
int drive_error_cb_set_zero(int, int (*)()) { return 0; }
int drive_error_code_zero(int) { return 0; }
int sound_board_check_zero() { return 0; }
int boot_blob_hook_zero(const void*, int) { return 0; }
void io_enable_prepare_nop() {}
void io_enable_nop(int) {}
void io_double_mask_nop(int) {}
void io_double_mode_nop(int) {}
void play_io_flag_nop(int) {}
void game_io_flag_nop(int) {}
void stage_io_flag_nop(int) {}
void io_play_pattern_nop(int) {}
void io_frontend_pattern_nop(int) {}
void io_player_blink_nop(int) {}
void io_player_active_nop(int) {}
int ext_unit_present_false() { return 0; }
void ext_unit_reset_nop(int) {}
int ext_unit_status_zero() { return 0; }
int player_join_allowed_false(int, int) { return 0; }
void player_join_hook_nop(int, int) {}
void play_player_init_nop(int) {}
void play_player_term_nop(int) {}
int pad_double_mode_false() { return 0; }
void clock_read_nop(struct tm*) {}
int date_day_number_zero(int, int, int) { return 0; }
int date_read_zero(struct tm*) { return 0; }
void bgm_volume_set_nop(int) {}
void bgm_fade_stop_nop() {}
void se_request_alt_nop(int) {}
void select_timer_reset_nop() {}
int song_extra_flag_zero() { return 0; }
void top_state0_init_nop(void*) {}
void top_state0_term_nop(void*) {}
void top_state0_step_nop(void*) {}
void top_state1_hook_a_nop() {}
void top_state1_hook_b_nop(void*) {}
int load_scene_begin_zero() { return 0; }
int load_scene_poll_zero() { return 0; }
int load_scene_end_zero() { return 0; }
void game_enter_hook_nop() {}
int mode_init_hook_nop() { return 0; }
void mode_step_hook_nop() {}
void mode_leave_hook_nop() {}
void scene_sync_hook_nop() {}
void fx_scene_init_hook_nop() {}
int fx_scene_skip_false() { return 0; }
void fx_scene_term_hook_nop() {}
void fx_scene_term_hook2_nop() {}
void play_init_hook_nop() {}
void play_state4_enter_hook_nop() {}
void play_step_hook_nop(int) {}
void play_disp_reset_hook_nop() {}
void dbg_text_printf_nop(int, int, int, int, int, const char*, ...) {}
void dbg_text_flush_nop() {}
int clip_hw_init_zero(int) { return 0; }
void clip_hw_reset_nop(int) {}
int gfx_reset_zero() { return 0; }
void gfx_init_video_nop(int, int, int, int, int) {}
void gfx_define_buffers_nop(int, int, int, int) {}
int gfx_fill_rect_zero(const void*, int, int, int) { return 0; }
void gfx_boot_hook_nop() {}
void gfx_display_on_nop(int) {}
int gfx_set_disp_area_zero() { return 0; }
int gfx_active_buffer_zero() { return 0; }
void gfx_set_origin_nop(int, int) {}
void gfx_clear_screen_nop(int, int, int, int) {}
void gfx_frame_hook_nop() {}
void gfx_flip_nop(int) {}
void gfx_list_draw_nop(void*) {}
void gfx_list_clear_nop(int, int, void*) {}
int gfx_wait_idle_zero(int) { return 0; }
int gfx_upload_image_zero(const void*, const void*) { return 0; }
int gfx_upload_queued_zero(const void*, const void*) { return 0; }
int gfx_texpage_id_zero(int, int, int, int) { return 0; }
int gfx_clut_id_zero(int, int) { return 0; }
int gfx_prim_link_zero(void*, void*) { return 0; }
void gfx_prim_set_tile_nop(void*, const void*) {}
void gfx_prim_set_area_nop(void*, const void*) {}
void gfx_prim_draw_mode_nop(void*, int, int, int) {}
void gfx_clip_window_nop(void*) {}
int gfx_set_view_zero() { return 0; }
void gfx_set_screen_dist_nop(int) {}
void gfx_set_light_mode_nop() {}
void gfx_set_fog_nop(int, int, int) {}
int gfx_set_light_zero(int, const void*) { return 0; }
void gfx_set_ambient_nop(int, int, int) {}

int boot_error_cb() {
  fatal_error_disp_nop("CDROM DRIVE ERROR", drive_error_code_zero(0), -1);
  return 0;
}

void io_out_bit0_nop(int) {}
void io_out_bit1_nop(int) {}
void io_out_bit2_nop(int) {}
void io_out_bit3_nop(int) {}
void io_out_bit4_nop(int) {}
void io_out_bit5_nop(int) {}
void io_out_bit6_nop(int) {}
void io_out_bit7_nop(int) {}
const IoOutFn io_out_table[8] = {io_out_bit0_nop, io_out_bit1_nop, io_out_bit2_nop, io_out_bit3_nop,
                                 io_out_bit4_nop, io_out_bit5_nop, io_out_bit6_nop, io_out_bit7_nop};
