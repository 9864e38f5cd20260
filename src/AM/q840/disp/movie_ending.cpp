// The special ending's timeline. d counts display frames from the movie's
// start: the movie fades in over 2..60, plays until 2460 (or until 32 movie
// frames before its end), cross-fades into the closing picture over
// 2460..2492, the picture holds to 2700 and fades out by 2760. A skip fades
// everything out over 128 frames.
//
// Before the movie opens, its pack file is read to its fixed place (started,
// then polled each frame); a movie that is missing, too large for its room
// or refused by the decoder leaves the scene with the closing picture alone.
#include "src/AM/q840/disp/movie_ending.h"

#include "src/AM/q840/disp/clip_player.h" // clip_quad
#include "src/AM/q840/disp/ipu_dec.h"
#include "src/AM/q840/disp/movie_play.h"

#include "core/file.h"  // file_read, file_read_wait, disc_file
#include "core/pad.h"   // key_decide_trig
#include "core/sound.h" // snd_request
#include "core/sys_w.h" // g_sys_w
#include "core/util.h"  // draw_cancel
#include "core/vsync.h" // frame_count_get
#include "platform/ee/ee.h"
#include "platform/graph/graph.h"
#include "render/prim.h" // primitive layer 2
#include "render/spr.h"  // spr_use, spr_load
#include "render/tex.h"  // tex_clear_all
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/play_seam.h"

#include <algorithm> // min, max
#include <cstring>   // memset

namespace {

constexpr int k_layer = 2;
constexpr int k_picture_start = 2492; // d where the picture stands alone

ending_disp_work* ew(void* w) { return static_cast<ending_disp_work*>(w); }

int scene_time(const ending_disp_work& e) { return static_cast<int>(g_sys_w.s_counter) - e.s_count_0; }

// Starts and polls the movie's read; 1 once it lies in its place, -1 when
// there is nothing to open.
int read_movie(ending_disp_work& e) {
  const DiscFileEntry* f = disc_file(ENDING_MOVIE_FILE);
  if (e.read_state == 0) {
    if (!f || disc_entry_length(*f) * DISC_SECTOR_SIZE > ENDING_MOVIE_ROOM) return e.read_state = -1;
    if (file_read(f, ENDING_MOVIE_ADDR)) e.read_state = 1;
    return 0;
  }
  if (e.read_state == 1 && file_read_wait()) e.read_state = 2;
  return e.read_state == 2 ? 1 : e.read_state;
}

void draw_picture(int level) {
  tex_bind* t = spr_use(ENDING_PICTURE);
  int n = 0;
  if (t && t->id >= 0 && level > 0) {
    prim_layer_set_tex(k_layer, 0, t->id);
    prim_layer_set_xy(k_layer, 0, -320, -224);
    prim_layer_set_uvwh(k_layer, 0, t->px, t->py, 640, 448, t->clut, 0);
    prim_layer_set_rgb(k_layer, 0, level, level, level);
    n = 1;
  }
  prim_layer_count(k_layer, n);
  prim_layer_disp(k_layer);
}

bool skip_pressed(int p) {
  int style = g_game_w.player[p].mode.style;
  return style != 0 && style != 7 && key_decide_trig(p);
}

// Decodes on odd frames, uploads and draws every frame.
void show_movie(int level, bool odd) {
  if (!ipu_usable(0)) return;
  if (odd && ipu_decode(0) > 0) ipu_next_frame(0);
  ipu_send_image(0);
  sceGsSyncPath(0, 0);
  sp_ending_get_bk_movie_prim(level);
}

} // namespace

void special_ending_disp_init(void* work) {
  ending_disp_work& e = *ew(work);
  std::memset(&e, 0, sizeof e);
  g_game_w.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
  tex_clear_all();
  spr_reset();
  spr_load(ENDING_PICTURE);
  e.s_count_0 = static_cast<s32>(g_sys_w.s_counter);
  e.s_count_1 = 128;
  e.fn = 0;
  e.mov_w = 304;
  e.mov_h = 176;
  e.step = 2;
  movie_set_work(ee_addr(g_game_w.last_data_addr));
  ipu_set_config(ENDING_MOVIE_ROOM, 1000, 1, 304, 176);
  ipu_init_work(ENDING_IPU_WORK);
  draw_cancel();
}

int special_ending_disp_step(void* work) {
  ending_disp_work& e = *ew(work);
  e.hn = 0;
  if (e.step == 2) {
    e.movie_step = e.movie_load_flag = e.loading_timer = 0;
    e.step = 3;
  }
  if (e.step == 3 && e.movie_step == 0) {
    int r = read_movie(e);
    if (r < 0 || (r == 1 && ipu_open(ENDING_MOVIE_ADDR, 0, MOVIE_VRAM, ENDING_MOVIE_ROOM) != 0)) {
      // Nothing to play: straight to the closing picture.
      e.movie_step = 1;
      e.step = 15;
      e.s_count_0 = static_cast<s32>(g_sys_w.s_counter) - k_picture_start;
    } else if (r == 1) {
      ipu_make_dma_chain(0);
      ipu_make_upload_packet(0);
      e.movie_step = 1;
      e.movie_load_flag = 1;
    }
  }
  if (e.step == 3 && e.movie_load_flag) e.step = 13;
  if (e.step == 13 && (frame_count_get() & 1)) {
    e.s_count_0 = static_cast<s32>(g_sys_w.s_counter) - 2;
    e.step = 15;
  }
  if (e.step != 15) return 1;

  int d = scene_time(e);
  if (d == 3) snd_request(209);
  if (d >= 60 && d < 2400 && ipu_usable(0) && ipu_get_frame(0) >= ipu_get_frame_count(0) - 32)
    e.s_count_0 = static_cast<s32>(g_sys_w.s_counter) - 2460;
  if (e.s_count_1 != 128 && --e.s_count_1 < 0) return 4;
  if (e.s_count_1 == 128 && (skip_pressed(0) || skip_pressed(1))) e.s_count_1 = 127;
  prim_layer_open(k_layer, 1);
  prim_layer_set_prio(k_layer, 13);
  prim_layer_set_blend(k_layer, 1);
  prim_layer_start(k_layer, 0);
  EndingFrame f = ending_frame(scene_time(e), e.s_count_1);
  if (f.done) return 4;
  if (f.movie != 0) show_movie(std::max(0, f.movie), frame_count_get() & 1);
  draw_picture(f.picture);
  return 1;
}

EndingFrame ending_frame(int d, int s_count_1) {
  EndingFrame f{0, 0, false};
  if (d < 2) return f;
  if (d < 60) {
    f.movie = std::min((d - 2) * 128 / 58, s_count_1);
    if (f.movie == 0) f.movie = -1; // shown, at level 0, at the start of the fade
  } else if (d < 2460) {
    f.movie = s_count_1 > 0 ? s_count_1 : -1;
  } else if (d < k_picture_start) {
    int x = (d - 2460) * 124 / 32;
    f.movie = std::max(0, std::min(124 - 2 * x, s_count_1)); // drawn while above 0
    f.picture = std::min(x, s_count_1);
  } else if (d < 2700) {
    f.picture = std::min(128, s_count_1);
  } else if (d < 2760) {
    f.picture = std::max(0, std::min(127 - (d - 2700) * 128 / 60, s_count_1));
  } else {
    f.done = true;
  }
  return f;
}

void sp_ending_get_bk_movie_prim(int level) {
  const ipu_ctx* x = ipu_get_ctx(0);
  if (!x) return;
  float tw = static_cast<float>(1u << x->lw), th = static_cast<float>(1u << x->lh);
  float w = static_cast<float>(x->width), h = static_cast<float>(x->height);
  clip_quad(0, 304, 176, -320, -h, 320, h, 1 / tw, 1 / th, (w - 1) / tw, (h - 1) / th, level);
}

void movie_seam_install() {
  PlaySeam s{};
  s.special_ending_disp_init = special_ending_disp_init;
  s.special_ending_disp_step = special_ending_disp_step;
  play_seam_set(s);
}
