// Small services of the scene machines and their scenes: the fade counter
// object of the fade scenes, the game-over picture, the mono colour table
// of the selection screens, the sound-board error word, the staff roll
// (empty in this system) and the bounded frame wait of the loading state.
#include "src/CS/modes.h"

#include "core/hooks.h"    // the empty frame services
#include "core/song.h"     // SdFadeOut
#include "core/sound.h"    // SdRequest
#include "core/sys_w.h"    // s_counter, u_counter
#include "core/vsync.h"    // vsync_wait
#include "render/gs_state.h" // gs_set_clear_color
#include "render/prim.h"   // sprite_set_grey
#include "render/spr.h"    // spr_reset, spr_load, spr_use
#include "render/tex.h"    // tex_clear_all, vram_set_bases

namespace {

constexpr u32 SD_STOP_MUSIC = 0xF100;
constexpr int SPR_END_PICTURE = 44;
constexpr int CLUT_MAX = 260;

struct FadeObj {
  s32 count; // 0..40: 20 is half way, 40 finished
  u32 time;  // s_counter when count first reached 20
  s32 mark;
} g_fade;

s32 g_sound_error; // 0: no error
s32 isreMainStep;

} // namespace

void fade_obj_reset() { g_fade = FadeObj{0, 0xFFFFFFFF, -2}; }

void fade_obj_step() {
  g_fade.count++;
  if (g_fade.count >= 21) {
    if (g_fade.time == 0xFFFFFFFF) g_fade.time = g_sys_w.s_counter;
    g_fade.count = 20;
  }
}

void fade_obj_finish() {
  if (g_fade.count < 2)
    g_fade.count = 40;
  else if (g_fade.count < 40)
    g_fade.count++;
}

int fade_obj_level() { return g_fade.count * 4096 / 20; }

void end_picture_init() {
  spr_reset();
  spr_load(SPR_END_PICTURE);
}

void end_picture_disp() {
  int t = g_sys_w.u_counter - 20;
  int b = t <= 120 ? 6 * t : 128 - 5 * (t - 120);
  if (b < 0) b = 0;
  if (b > 128) b = 128;
  sprite_set_grey(0, 15, b, -320, -224, spr_use(SPR_END_PICTURE), 0, 0, 640, 448);
}

void end_picture_leave_hook() {}

void clut_upload_mono(int x, int y, int n) {
  if (n < 1) return;
  if (n > CLUT_MAX) n = CLUT_MAX;
  u16 table[CLUT_MAX];
  table[0] = 0x0000;
  for (int i = 1; i < n; i++) table[i] = 0xFFFF;
  s16 rect[4] = {static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(n), 1};
  gfx_upload_image_zero(rect, table);
  gfx_wait_idle_zero(0);
}

int add_one(int n) { return n + 1; }

int sound_error_get() { return g_sound_error; }

int sound_error_poll() {
  if (g_sound_error == 2 || g_sound_error == 4) {
    if (sound_board_check_zero() == -1) fatal_error_disp_nop("SOUND PCB ERROR", 0, 0);
    g_sound_error = 3;
  }
  return g_sound_error;
}

int sound_error_clear() {
  if (g_sound_error == 1) g_sound_error = 0;
  return g_sound_error;
}

void csStaffRollInit() {
  isreMainStep = 0;
  tex_clear_all();
  gs_set_clear_color(0, 0, 0, 0);
}

int csStaffRollStep() { return 1; }

void csStaffRollFinish() {
  SdFadeOut(0);
  SdRequest(SD_STOP_MUSIC);
  vram_set_bases(0, 0);
}

int bounded_wait(int n, int limit) {
  u32 s = static_cast<u32>(vsync_wait());
  for (int i = 0; n > 0; i++) {
    frame_service_a_nop();
    frame_service_b_nop();
    u32 r = static_cast<u32>(vsync_wait());
    if (s + static_cast<u32>(limit) < r || r < s || r >= 191) break;
    if (i % 8 == 0) watchdog_kick_nop();
    n--;
  }
  return n;
}

int cd_sector_read_stub() { return 0; }
int cd_sector_sync_stub() { return 0; }

void game_start_leave_hook() {}
void game_start_tex_reset() { spr_reset(); }
void sp_ending_leave_hook() {}
void boot_hook_stub() {}
void fade_obj_hook() {}
void fade_scene_enter_hook() { fade_obj_hook(); }
void fade_scene_update_hook() {}
void fade_scene_leave_hook() { fade_obj_hook(); }
