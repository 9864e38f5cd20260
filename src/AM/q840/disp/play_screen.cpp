// The play scene's display: each frame the background (or, in beginner
// play, the instructor animation), the dancers, the lanes and the HUD, in
// that order; what is prepared when the display starts and ended when it
// stops; the clip rectangles of the HUD's primitive objects; and the
// install of the play screen's entries into the play machine's table.
//
// Needs: the lanes (lane_driver.cpp), the HUD, the backgrounds and the
// dancers through their entry points, the save data's display options.
// Leaves out: the 3D stage's view, lights and fog, whose services do
// nothing in this system.
#include "src/AM/q840/disp/lane.h"
#include "src/AM/q840/disp/lane_int.h"

#include "core/sys_w.h"                 // g_sys_w.u_counter
#include "data/minfo.h"                 // music_info: verm_num, special
#include "data/savedata.h"              // Option.BgEffect, BgBright, DollDisp
#include "render/draw_buf.h"            // g_draw_w.li_rect
#include "render/prim.h"                // pobj_enable_header
#include "src/AM/q840/play/play_seam.h" // play_seam_set

#include <initializer_list> // the load rectangles cleared

namespace {

constexpr u16 SPECTRUM_SONG = 0x7012;
const int k_hud_objects[4] = {0, 1, 3, 4};

bool demo_scene() { return g_game_w.state == 37 || g_game_w.state == 38; }

bool dancers_shown() {
  const _tag_cKMB8Option& o = SaveData.Option;
  const music_info* mip = g_game_w.mip;
  u16 song = mip ? mip->verm_num : 0;
  u32 special = mip ? mip->special : 0;
  return (song != SPECTRUM_SONG || o.BgEffect != 0) && o.DollDisp != 0 && (o.BgEffect == 1 || !(special & 1));
}

} // namespace

void play_screen_init() {
  g_game_w.use_oni_gauge = g_game_w.oni_nonstop_mode == 1 ? 1 : 0;
  if (g_game_w.oni_nonstop_mode == 1)
    for (int p = 0; p < 2; p++) hud_set_course_life(p, static_cast<s16>(hud_course_life_get(p)[0]));
  step_lane_init();
  // A nonstop course keeps its gauge display across its stages.
  if (!(g_game_w.oni_nonstop_mode == 2 && g_game_w.stage != 0)) hud_gauge_init();
  play_screen_clip_set();
  hud_lose_player = -1;
  hud_lose_timer = 0;
  if (g_game_w.beginner_mode) back_anime_init();
}

void play_screen_disp() {
  if (g_game_w.beginner_mode) {
    back_anime_step();
    back_anime_disp(demo_scene() ? 128 : (5 * SaveData.Option.BgBright + 25) * 128 / 100);
  } else {
    play_bk_disp();
    if (!demo_scene() && !(g_game_w.eyetoy_flag & 1) && dancers_shown()) {
      ps2dancerSetAllPlayCounter(lane_work(0).cur_p_counter);
      ps2dancerDispStep();
    }
  }
  if (!(g_game_w.state == 5 && g_sys_w.u_counter >= 300)) step_lane_disp();
  play_hud_disp();
}

void play_screen_finish() {
  step_lane_finish();
  for (int i : {2, 3}) g_draw_w.li_rect[i].w = g_draw_w.li_rect[i].h = 0;
  play_screen_clip_reset();
}

void play_screen_clip_set() {
  for (int obj : k_hud_objects) pobj_enable_header(obj, LANE_CLIP_X, LANE_CLIP_Y, LANE_CLIP_W, LANE_CLIP_H);
}

void play_screen_clip_reset() {
  for (int obj : k_hud_objects) pobj_enable_header(obj, -1, -1, -1, -1);
}

void play_screen_seam_install() {
  PlaySeam s{};
  s.play_screen_init = play_screen_init;
  s.play_screen_finish = play_screen_finish;
  s.play_screen_disp = play_screen_disp;
  s.play_screen_clip_reset = play_screen_clip_reset;
  s.step_lane_init = step_lane_init;
  s.step_lane_disp = step_lane_disp;
  s.step_lane_finish = step_lane_finish;
  s.judge_burst_push = judge_burst_push;
  s.judge_burst_push_all = judge_burst_push_all;
  s.lane_flash_set = lane_flash_set;
  s.lane_get_disp_nct = lane_get_disp_nct;
  s.lane_get_scroll_speed = lane_get_scroll_speed;
  play_seam_set(s);
}
