// The demonstration's frame: the skip on a player's press (front end only),
// the instruction script that stands the chart still at its beats and
// sends its cues, the lamps, the instructor's animations and the end.
#include "src/AM/q840/play/demo.h"

#include "core/hooks.h"                  // io_out_table: the lamp outputs
#include "core/sound.h"                  // SdRequest
#include "core/sys_w.h"                  // g_sys_w.u_counter
#include "render/draw_buf.h"             // g_draw_w.req_resolution
#include "render/prim.h"                 // pobj_set_kind
#include "src/AM/q840/play/game_w.h"     // g_game_w
#include "src/AM/q840/play/play_seam.h"  // the screens above the play core

DemoPlayWork g_demo_play;

const s32 k_demo_script[DEMO_SCRIPT_STEPS] = {5600,  5856,  6112,  6368,  8672,  8928,  9184,  9440,  12256,
                                              16352, 19424, 23520, 26592, 30688, 33760, 34272, 34784, 39392};

namespace {

constexpr u32 SD_DECIDE = 3, SD_DEMO_END = 0xF105;
constexpr u32 SD_CUE_CLAP = 0x047F0040, SD_CUE_CHEER = 0x047F0051;
constexpr u16 LAMPS_BASS = 0xC0;
constexpr s32 BEAT_NORMAL_ANIME = 31744; // past beat 31 the instructor dances on

s32 active_beat() { return g_game_w.player[demo_active_player()].play_work.beat_counter; }

// Step action of the script: a step waits for its beat, acts and moves on;
// the steps after a pause wait for it to run out instead.
void script_act(s32 beat) {
  DemoPlayWork& w = g_demo_play;
  int s = w.step;
  if (s >= DEMO_SCRIPT_STEPS || (s < 8 && (s & 1))) return;
  if (beat <= k_demo_script[s]) return;
  switch (s) {
  case 0:
  case 4: demo_pause_set(64); break;
  case 2:
  case 6:
    demo_pause_set(192);
    w.lamps = static_cast<u16>(w.lamps | LAMPS_BASS | (s == 2 ? 0x02 : 0x0C));
    SdRequest(SD_CUE_CLAP);
    break;
  case 9:
  case 11: SdRequest(SD_CUE_CLAP); break;
  case 14:
  case 15:
  case 16:
  case 17:
    w.lamps = static_cast<u16>(w.lamps & ~LAMPS_BASS);
    if (s == 16) SdRequest(SD_CUE_CHEER);
    break;
  default: break;
  }
  w.step++;
}

void lamps_out() {
  for (int k = 0; k < 8; k++)
    if (g_demo_play.lamps >> k & 1) io_out_table[k](1);
}

void script_frame() {
  DemoPlayWork& w = g_demo_play;
  const PlaySeam& s = play_seam();
  s32 beat = active_beat();
  script_act(beat);
  if (w.pause != 0) {
    w.pause = w.pause > 0 ? w.pause - 1 : 0;
    if (w.pause == 0) {
      w.clock++;
      w.lamps = static_cast<u16>(w.lamps & 0xFF00);
      w.step++;
    }
  }
  w.lanes_on = 1;
  demo_overlay_disp();
  demo_lanes_step();
  lamps_out();
  s.play_anime_step_inst();
  if (active_beat() > BEAT_NORMAL_ANIME) {
    s.marker_anime_reset(demo_active_player());
    s.back_anime_set_normal_anime(demo_active_player());
  }
  s.back_anime_step();
  s.back_anime_disp(w.brightness);
}

} // namespace

int demo_active_player() {
  u8 s0 = g_game_w.player[0].mode.style, s1 = g_game_w.player[1].mode.style;
  if (s0 != 0 && s0 != 7) return 0;
  return s1 != 0 && s1 != 7 ? 1 : 0;
}

void demo_work_reset() {
  DemoPlayWork& w = g_demo_play;
  w.brightness = 128;
  w.caption_index = 0;
  w.caption_on = 0;
  w.lamps = 0;
  w.caption_age = -1;
}

void demo_pause_set(int frames) {
  g_demo_play.pause = frames;
  if (frames != 0) g_demo_play.clock++;
}

void demo_play_init() {
  const PlaySeam& s = play_seam();
  for (g_each_w& p : g_game_w.player) p.cur_point = 500;
  demo_work_reset();
  demo_lanes_init();
  g_demo_play.lamps = 0;
  s.back_anime_init();
  s.back_anime_set_inst_mode();
  s.play_anime_init();
  s.play_anime_set_inst_mode();
  g_demo_play.step = 0;
}

int demo_play_step() {
  s32& u = g_sys_w.u_counter;
  bool attract = g_game_w.state == DEMO_SCENE_ATTRACT;
  if (!attract)
    for (int p = 0; p < 2; p++)
      if (play_seam().fe_decide_trg(p) && u >= 61 && u < DEMO_SKIP_TO) {
        SdRequest(SD_DECIDE);
        u = DEMO_SKIP_TO;
        return 0;
      }
  if (u < DEMO_FRAMES) script_frame();
  if (u == DEMO_FRAMES) {
    SdRequest(SD_DEMO_END);
    if (attract) return 1;
    g_draw_w.req_resolution = 2;
  }
  return u >= DEMO_END_FRAME ? 1 : 0;
}

void demo_play_finish() {
  const PlaySeam& s = play_seam();
  for (int obj = 1; obj <= 3; obj++) pobj_set_kind(obj, POBJ_KIND_RESET);
  s.step_lane_finish();
  s.hud_light_rect_clear();
  g_demo_play.lamps = 0;
  s.back_anime_finish();
  s.play_anime_finish();
}
