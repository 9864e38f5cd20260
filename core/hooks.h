// Call points for features this system does not have: arcade lamps and
// outputs, an external unit, a real-time clock, a second graphics interface,
// debug text and error screens. Each does nothing; those named `_zero` or
// `_false` return 0.
#pragma once

#include "platform/types.h"

#include <ctime> // struct tm

// Keep-alive and frame services.
void watchdog_kick_nop();
void frame_service_a_nop();
void frame_service_b_nop();
void game_step_pre_a_nop();
void game_step_pre_b_nop();
void game_step_pre_c_nop();
void game_step_post_nop();
int boot_hook_zero(int a, int b);

// Error screens.
void fatal_error_disp_nop(const char* message, int code, int colour);
void boot_error_disp_nop(const char* message, int a, int b, int c, int d);
int drive_error_cb_set_zero(int a, int (*callback)());
int drive_error_code_zero(int a);
int boot_error_cb();
int sound_board_check_zero();

// A data hook.
int boot_blob_hook_zero(const void* data, int size);

// Outputs and lamps.
void io_enable_prepare_nop();
void io_enable_nop(int on);
void io_double_mask_nop(int mask);
void io_double_mode_nop(int mode);
void play_io_flag_nop(int on);
void game_io_flag_nop(int on);
void stage_io_flag_nop(int on);
void io_play_pattern_nop(int pattern);
void io_frontend_pattern_nop(int pattern);
void io_player_blink_nop(int player);
void io_player_active_nop(int player);
// One output bit each, called directly or through the table by bit.
void io_out_bit0_nop(int value);
void io_out_bit1_nop(int value);
void io_out_bit2_nop(int value);
void io_out_bit3_nop(int value);
void io_out_bit4_nop(int value);
void io_out_bit5_nop(int value);
void io_out_bit6_nop(int value);
void io_out_bit7_nop(int value);
typedef void (*IoOutFn)(int value);
extern const IoOutFn io_out_table[8];

// External unit (absent).
int ext_unit_present_false();
void ext_unit_reset_nop(int player);
int ext_unit_status_zero();

// Players.
int player_join_allowed_false(int player, int a);
void player_join_hook_nop(int player, int a);
void play_player_init_nop(int player);
void play_player_term_nop(int player);
int pad_double_mode_false();

// Clock and date.
void clock_read_nop(struct tm* tm);
int date_day_number_zero(int year, int month, int day);
int date_read_zero(struct tm* tm);

// Sound.
void bgm_volume_set_nop(int level);
void bgm_fade_stop_nop();
void se_request_alt_nop(int code);
void select_timer_reset_nop();
int song_extra_flag_zero();

// Scene hooks.
void top_state0_init_nop(void* context);
void top_state0_term_nop(void* context);
void top_state0_step_nop(void* context);
void top_state1_hook_a_nop();
void top_state1_hook_b_nop(void* work);
int load_scene_begin_zero();
int load_scene_poll_zero();
int load_scene_end_zero();
void game_enter_hook_nop();
int mode_init_hook_nop(); // 0
void mode_step_hook_nop();
void mode_leave_hook_nop();
void scene_sync_hook_nop();
void fx_scene_init_hook_nop();
int fx_scene_skip_false();
void fx_scene_term_hook_nop();
void fx_scene_term_hook2_nop();
void play_init_hook_nop();
void play_state4_enter_hook_nop();
void play_step_hook_nop(int word);
void play_disp_reset_hook_nop();

// Debug text.
void dbg_text_printf_nop(int layer, int x, int y, int x_scale, int y_scale, const char* format, ...);
void dbg_text_flush_nop();

// Movie-clip hardware.
int clip_hw_init_zero(int a);
void clip_hw_reset_nop(int a);

// A second graphics interface: set-up and display.
int gfx_reset_zero();
void gfx_init_video_nop(int w, int h, int depth, int interlace, int a);
void gfx_define_buffers_nop(int a, int b, int c, int d);
int gfx_fill_rect_zero(const void* rect, int r, int g, int b);
void gfx_boot_hook_nop();
void gfx_display_on_nop(int on);
int gfx_set_disp_area_zero();
int gfx_active_buffer_zero();
void gfx_set_origin_nop(int x, int y);
void gfx_clear_screen_nop(int r, int g, int b, int value);
void gfx_frame_hook_nop();
void gfx_flip_nop(int buffer);
void gfx_list_draw_nop(void* list);
void gfx_list_clear_nop(int a, int b, void* list);
int gfx_wait_idle_zero(int a);
// Images.
int gfx_upload_image_zero(const void* rect, const void* pixels);
int gfx_upload_queued_zero(const void* rect, const void* pixels);
int gfx_texpage_id_zero(int depth, int a, int x, int y);
int gfx_clut_id_zero(int x, int y);
// Primitives.
int gfx_prim_link_zero(void* prim, void* next);
void gfx_prim_set_tile_nop(void* prim, const void* rect);
void gfx_prim_set_area_nop(void* prim, const void* rect);
void gfx_prim_draw_mode_nop(void* prim, int a, int b, int page);
void gfx_clip_window_nop(void* record);
// 3D stage.
int gfx_set_view_zero();
void gfx_set_screen_dist_nop(int d);
void gfx_set_light_mode_nop();
void gfx_set_fog_nop(int a, int b, int c);
int gfx_set_light_zero(int index, const void* light);
void gfx_set_ambient_nop(int r, int g, int b);
