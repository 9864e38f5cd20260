// The attract machine: its sixteen states with their order and timings,
// the two demonstrations' set-ups, the loaders that prepare the next
// demonstration while picture 43 shows, and the music fade.
//
// Memory: the attract song's background picture waits in the course
// pictures' area. The camera demo movie's chunk buffers (from the shared load area
// up past 0x1200000) and the camera's pictures (allocated down from the
// song audio's area to 0x1200000) overlap, so they take turns: the movie
// and its loader run only in states 7 and 14, the camera only in state 8,
// whose leave asks the camera to end; the movie's loader does not read a
// chunk while the camera still holds its pictures.
#include "src/CS/attract.h"

#include "core/busy.h"                // busy_set, BUSY_SYSDATA
#include "core/file.h"                // disc_file, file_read, file_read_wait, file_read_busy
#include "core/resident.h"            // tex_bank_load, usr_work_reset
#include "core/song.h"                // SdStreamInit, SdSongLoad, SdSongStart, SdFadeClear, SdFadeOut
#include "core/sound.h"               // SdRequest, bgm_current
#include "core/sys_w.h"               // g_sys_w
#include "core/mem_map.h"             // LOAD_AREA_ADDR
#include "core/util.h"                // draw_cancel
#include "data/minfo.h"               // minfo_find_base_name, sprset_rank_load
#include "platform/ee/ee.h"           // ee_ptr
#include "render/draw_buf.h"          // g_draw_w
#include "render/spr.h"               // spr_reset, spr_load, spr_register
#include "render/tex.h"               // tex_clear_all
#include "select/banner.h"            // the banner cache
#include "src/AM/q840/disp/anime.h"   // ANIME_AREA_*, ANIME_FILE_DEMO_*
#include "src/AM/q840/disp/bk.h"      // sysSetMusicBk, sysWaitMusicBk
#include "src/AM/q840/disp/hud.h"     // play_hud_stub
#include "src/AM/q840/disp/lane.h"    // play_screen_disp
#include "src/AM/q840/disp/movie_demo.h"
#include "src/AM/q840/play/demo.h"    // demo_play_*
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/play.h"    // stage_start_init, play_step_main, play_finish
#include "src/CS/fe_flow.h"           // demo_players_set
#include "src/CS/game_flow.h"         // usr_work
#include "src/CS/modes.h"
#include "src/CS/opening.h"
#include "src/CS/scene.h"
#include "src/eyetoy/eye_system.h"    // the camera checks
#include "src/sys/sys_demo.h"         // sysDemoGetPlaymode, sysDemoSetEndScreenRequest

#include <initializer_list>

namespace {

constexpr int SCENE_PICTURE = 31, SCENE_PICTURE42 = 32, SCENE_TITLE = 33, SCENE_TITLE_MOVIE = 35,
              SCENE_LOAD = 36, SCENE_CAMERA_PLAY = 37, SCENE_DEMO = 38, SCENE_STRIP = 39, SCENE_LOGOS = 41,
              SCENE_OPENING = 42;
constexpr int SPR_44 = 44, SPR_41 = 41, SPR_42 = 42, SPR_43 = 43, SPR_19 = 19, SPR_48 = 48, SPR_49 = 49,
              SPR_50 = 50, SPR_SONG_BK = 166;
constexpr u32 SD_CUE_LOAD = 0x047F002B, SD_DEMO_MUSIC = 0x056E0006, SD_TITLE_CALL = 0x066E001A,
              SD_RANKING_MUSIC = 0x056E0015, SD_STOP_MUSIC = 0xF100, SD_MUSIC_END = 0xF101, SD_CUE_MENU = 0xF105;

s32 g_alt_flag;
s32 g_demo_load_step, g_eye_load_step, g_eye_load_frames, g_eye_demo_step;
s32 g_eye_status;
s32 g_fade_counter, g_fade_music = -1;

// The music hooks of the fade: empty in this system (the driver's own
// volume is not touched).
void bgm_stop_hook() {}
void bgm_volume_hook(int) {}

s32* g_ctx; // the machine's words while it runs: state, loop counter
int loop_count() { return g_ctx ? g_ctx[1] : 0; }

u8* load_area() { return ee_ptr(LOAD_AREA_ADDR, 1); }
void reset_bump() { g_game_w.last_data_addr = load_area(); }
void clock_zero() { g_sys_w.u_counter = 0; }
void code(int c) { g_game_w.state = static_cast<s16>(c); }
int u() { return static_cast<int>(g_sys_w.u_counter); }

const music_info* attract_song() { return minfo_find_base_name(ATTRACT_SONG); }
int attract_dance() {
  const music_info* m = attract_song();
  return m ? m->dance_num : 1;
}
// Where the attract song's background picture is read and kept until the
// camera play registers it: the course pictures' area, which no attract
// scene uses (the movies' buffers, the demonstration's sprites and
// animations and the camera's pictures all lie elsewhere).
constexpr u32 SONG_BK_ADDR = ONI_TEX_ADDR;
static_assert(BK_PICTURE_ROOM <= ONI_TEX_BYTES, "the song's background picture fits the course pictures' area");
s32 g_song_bk_ok; // the picture arrived

void load_pictures(std::initializer_list<int> ids) {
  spr_reset();
  for (int id : ids) spr_load(id);
  draw_cancel();
}

void players_style_off() {
  for (g_each_w& p : g_game_w.player) p.mode.style = 0;
}

void options_demo(play_mode& m) {
  m.pccard_seq = 0, m.mcard_seq = 0, m.edseq_id = -1;
  m.soft = 0, m.vivid = 1, m.hidden = 0, m.anime = 0, m.thinout = 0, m.free = 0, m.speed = 2, m.boost = 0;
  m.scroll = 0, m.freeze = 1, m.dark = 0;
}

// --- 12: the opening
void opening_enter(s32*, int) {
  clock_zero();
  code(SCENE_OPENING);
  busy_set(busy_get() | BUSY_SYSDATA);
  Init_Opening();
}
int opening_update(s32*) { return opening_step() != 0 ? ATTRACT_LOGOS : ATTRACT_OPENING; }
void opening_leave(s32*, int) { opening_term(); }

// --- 11: the logos
void logos_enter(s32*, int) {
  clock_zero();
  code(SCENE_LOGOS);
  reset_bump();
  attract_logo_init();
}
int logos_update(s32*) {
  attract_logo_disp(u());
  return u() >= 631 ? ATTRACT_PICTURE : ATTRACT_LOGOS;
}
void logos_leave(s32*, int) { busy_set(busy_get() & ~static_cast<u32>(BUSY_SYSDATA)); }

// --- 0: picture 44
void picture_enter(s32* ctx, int) {
  clock_zero();
  code(SCENE_PICTURE);
  reset_bump();
  g_draw_w.req_resolution = 2;
  ctx[1]++;
  ranking_clear();
  load_pictures({SPR_44});
}
int picture_update(s32*) {
  attract_picture_disp(SPR_44, u(), 300, TINT_OUT, true);
  return u() >= 301 ? ATTRACT_TITLE_PICT : ATTRACT_PICTURE;
}

// --- 1: picture 42 (not reached)
void picture42_enter(s32*, int) {
  clock_zero();
  code(SCENE_PICTURE42);
  reset_bump();
  load_pictures({SPR_42});
}
int picture42_update(s32*) {
  attract_picture_disp(SPR_42, u(), 360, TINT_IN | TINT_OUT, true);
  return u() >= 361 ? ATTRACT_TITLE_PICT : ATTRACT_PICTURE42;
}

// --- 2: picture 41 while the title movie's first chunk is read
void title_pict_enter(s32*, int) {
  clock_zero();
  code(SCENE_TITLE);
  reset_bump();
  load_pictures({SPR_41});
  title_demo_1st_data_init();
}
int title_pict_update(s32*) {
  attract_picture_disp(SPR_41, u(), 360, TINT_IN | TINT_OUT, true);
  int read = title_demo_1st_data_main();
  return u() >= 361 && read ? ATTRACT_TITLE_MOVIE : ATTRACT_TITLE_PICT;
}

// --- 15: the title movie
void title_movie_enter(s32*, int) {
  clock_zero();
  code(SCENE_TITLE_MOVIE);
  reset_bump();
  draw_cancel();
  g_draw_w.req_resolution = 2;
  title_demo_init();
}
int title_movie_update(s32*) { return title_demo_main() == 1 ? ATTRACT_LOAD : ATTRACT_TITLE_MOVIE; }

// --- 7: picture 43 while the next demonstration loads
void load_enter(s32*, int) {
  clock_zero();
  code(SCENE_LOAD);
  reset_bump();
  EyeSceInit();
  g_eye_status = EyeRegGetSystemStatus() != 1 ? 1 : 0;
  EyeSceEnd();
  load_pictures({SPR_43});
  if (g_alt_flag == 0) attract_demo_load_reset();
  else attract_eyetoy_load_reset();
}
int load_update(s32*) {
  int done = g_alt_flag == 0 ? attract_demo_load() : attract_eyetoy_load();
  if (u() == 1) {
    SdRequest(SD_CUE_LOAD);
    g_draw_w.req_resolution = 2;
  }
  attract_load_picture_disp(u());
  if (u() < 481 || !done) return ATTRACT_LOAD;
  g_game_w.rload_next_step = g_alt_flag == 0 ? ATTRACT_DEMO : ATTRACT_CAMERA_MOVIE;
  g_game_w.rloadtex_num = 0;
  return ATTRACT_RELOAD;
}

// --- 13: the texture reload
void reload_enter(s32*, int) {
  reset_bump();
  tex_clear_all();
}
int reload_update(s32*) {
  int next = g_game_w.rload_next_step;
  bool bank3 = next == 8 || next == ATTRACT_DEMO || next == ATTRACT_CAMERA_MOVIE;
  if (tex_bank_load(bank3 ? 3 : 1) != 1) return ATTRACT_RELOAD;
  if (bank3) spr_reset_load_set(128);
  return next;
}

// --- 9: the demonstration play
void demo_enter(s32*, int) {
  G_GAME_W_& g = g_game_w;
  code(SCENE_DEMO);
  clock_zero();
  g.extra_stage = g.extra_fix = g.event_mode = 0;
  demo_players_set(1 - loop_count() % 2);
  for (g_each_w& p : g.player) options_demo(p.mode);
  demo_play_init();
  SdFadeClear();
  g_draw_w.req_resolution = 0;
}
int demo_update(s32*) {
  if (u() == 90) SdRequest(SD_DEMO_MUSIC);
  if (u() == 2350) bgm_fade_start();
  if (u() < 2370) demo_play_step();
  else play_hud_stub();
  return u() >= 2400 ? ATTRACT_CAMERA_PLAY : ATTRACT_DEMO;
}
void demo_leave(s32*, int) {
  demo_play_finish();
  players_style_off();
  SdRequest(SD_MUSIC_END);
  g_alt_flag = 1;
}

// --- 14: the camera demo movie, then the attract song's load
void camera_movie_enter(s32*, int) {
  code(SCENE_DEMO);
  clock_zero();
  reset_bump();
  SdFadeClear();
  draw_cancel();
  g_draw_w.req_resolution = 2;
  eyetoy_demo_init();
  g_eye_demo_step = 0;
}
int camera_movie_update(s32*) {
  switch (g_eye_demo_step) {
  case 0:
    if (eyetoy_demo_main() == 1) g_eye_demo_step = 10;
    break;
  case 10:
    SdStreamInit(1);
    g_eye_demo_step = 11;
    break;
  case 11:
    if (SdSongLoad(attract_dance() - 1, 1, 0) != SdLoad::Busy) g_eye_demo_step = 12;
    break;
  case 12:
    if (!file_read_busy()) g_eye_demo_step = 20;
    break;
  }
  return g_eye_demo_step == 20 ? ATTRACT_CAMERA_PLAY : ATTRACT_CAMERA_MOVIE;
}
void camera_movie_leave(s32*, int) { g_alt_flag = 0; }

// --- 8: the play demonstration with the camera picture
void camera_stop() {
  EyeSystemRequest(EYE_CODE_END);
  g_eye_status = 0;
}
void camera_play_enter(s32*, int) {
  G_GAME_W_& g = g_game_w;
  clock_zero();
  code(SCENE_CAMERA_PLAY);
  reset_bump();
  draw_cancel();
  g_draw_w.req_resolution = 0;
  g.mip = const_cast<music_info*>(attract_song());
  g.music = static_cast<s16>(attract_dance());
  if (g_eye_status == 1) {
    g.eyetoy_flag |= 1;
    EyeSystemInit();
    EYETOYW->di_flg |= EYE_DI_REPORT;
  }
  g.oni_nonstop_mode = 0, g.oni_nonstop_course_id = 0, g.beginner_mode = 0;
  g.world = static_cast<s8>((loop_count() - 1) % 7);
  for (g_each_w& p : g.player) {
    p.play_disp_flag = p.model_disp_flag = p.gauge_disp_flag = 1;
    p.mode.seq_kind = 1, p.mode.seq_transfer = 1, p.mode.style = 5;
    options_demo(p.mode);
    p.select = 0;
  }
  stage_start_init();
  if (g_song_bk_ok) spr_register(SONG_BK_ADDR, SPR_SONG_BK, BK_PICTURE_ROOM);
  SdFadeClear();
  SdSongStart(0, 0, 0, 1.0f);
}
int camera_play_update(s32*) {
  if (u() == 2050) bgm_fade_start();
  if (u() < 2070) {
    if (g_eye_status == 1 && EyeRegGetSystemStatus() == 1) camera_stop();
    int r = play_step_main();
    play_screen_disp();
    if (r == 2) g_sys_w.u_counter = 2070;
    else if (u() == 2069 && g_eye_status == 1) camera_stop();
  } else {
    play_hud_stub();
  }
  if (u() < 2100) return ATTRACT_CAMERA_PLAY;
  g_game_w.rload_next_step = ATTRACT_TITLE;
  g_game_w.rloadtex_num = 0;
  return ATTRACT_RELOAD;
}
void camera_play_leave(s32*, int) {
  play_finish();
  SdFadeOut(5);
  players_style_off();
  // The camera's pictures share memory with the camera demo movie's buffers.
  if (g_game_w.eyetoy_flag & 1) {
    EyeSystemRequest(EYE_CODE_END);
    g_game_w.eyetoy_flag &= static_cast<u8>(~1u);
  }
}

// --- 3: the title pictures
void title_enter(s32*, int) {
  clock_zero();
  code(SCENE_TITLE);
  reset_bump();
  spr_reset();
  spr_load(SPR_48);
  spr_load(SPR_49);
  spr_load(SPR_50);
  SdRequest(SD_TITLE_CALL);
  draw_cancel();
}
int title_update(s32*) {
  attract_title_disp(u());
  if (u() == 285) SdRequest(SD_CUE_MENU);
  return u() >= 361 ? ATTRACT_PICTURE : ATTRACT_TITLE;
}
void title_leave(s32*, int) {
  SdRequest(SD_MUSIC_END);
  if (sysDemoGetPlaymode() == 1) sysDemoSetEndScreenRequest(2);
}

// --- 4: a pause (not reached)
void pause_enter(s32*, int) {
  clock_zero();
  code(SCENE_PICTURE);
}
int pause_update(s32*) { return u() >= 301 ? ATTRACT_TITLE_PICT : ATTRACT_PAUSE; }

// --- 5: picture 19 (reached only from 6 and 10)
void picture19_enter(s32*, int) {
  clock_zero();
  code(SCENE_STRIP);
  reset_bump();
  load_pictures({SPR_19});
  g_draw_w.req_resolution = 2;
}
int picture19_update(s32*) {
  attract_picture19_disp(u());
  return u() >= 481 ? ATTRACT_PICTURE : ATTRACT_PICTURE19;
}
void picture19_leave(s32*, int) { g_game_w.demoloop_ct++; }

// --- 6: the banner strip (not reached)
int strip_phase(int t) {
  if (t < 60) return t * 4096 / 60;
  if (t > 240) return 8192 - (300 - t) * 4096 / 60;
  return 4096;
}
void strip_enter(s32*, int) {
  clock_zero();
  code(SCENE_STRIP);
  banner_sub_ids_clear();
  banner_slots_reset();
  banner_state_set(0);
  attract_banner_reset();
  g_draw_w.req_resolution = 2;
}
int strip_update(s32*) {
  if (attract_banner_disp(u(), strip_phase(u())) && u() < 240) g_sys_w.u_counter = 240;
  return u() >= 301 ? ATTRACT_PICTURE19 : ATTRACT_BANNERS;
}
void strip_leave(s32*, int) { banner_sub_ids_clear(); }

// --- 10: the ranking (not reached)
RankingWork* ranking_work() { return static_cast<RankingWork*>(scene_work()); }
void ranking_enter(s32*, int) {
  clock_zero();
  code(SCENE_STRIP);
  reset_bump();
  ranking_init(ranking_work());
  SdRequest(SD_STOP_MUSIC);
  SdRequest(SD_RANKING_MUSIC);
}
int ranking_update(s32*) {
  if (u() == 2830) bgm_fade_start();
  if (u() < 2880) ranking_disp(ranking_work());
  else play_hud_stub();
  return u() >= 2910 ? ATTRACT_PICTURE19 : ATTRACT_RANKING;
}
void ranking_leave(s32*, int) {
  ranking_reset();
  SdRequest(SD_MUSIC_END);
}

void (*const k_enter[ATTRACT_STATES])(s32*, int) = {
    picture_enter,     picture42_enter,  title_pict_enter, title_enter,   pause_enter,   picture19_enter,
    strip_enter,       load_enter,       camera_play_enter, demo_enter,   ranking_enter, logos_enter,
    opening_enter,     reload_enter,     camera_movie_enter, title_movie_enter};
int (*const k_update[ATTRACT_STATES])(s32*) = {
    picture_update,    picture42_update, title_pict_update, title_update, pause_update,  picture19_update,
    strip_update,      load_update,      camera_play_update, demo_update, ranking_update, logos_update,
    opening_update,    reload_update,    camera_movie_update, title_movie_update};
void (*const k_leave[ATTRACT_STATES])(s32*, int) = {
    scene_leave_none,  scene_leave_none, scene_leave_none, title_leave,   scene_leave_none, picture19_leave,
    strip_leave,       scene_leave_none, camera_play_leave, demo_leave,   ranking_leave, logos_leave,
    opening_leave,     scene_leave_none, camera_movie_leave, scene_leave_none};
const SceneMachine k_attract = {"attract", k_enter, k_update, k_leave, ATTRACT_STATES};

void begin(s32* ctx, int first) {
  g_ctx = ctx;
  bgm_fade_reset();
  usr_work_reset();
  scene_begin(k_attract, ctx, first);
}

} // namespace

void game_flow_power_on() { g_alt_flag = 0; }

void attract_flow_init(s32* ctx) {
  G_GAME_W_& g = g_game_w;
  reset_bump();
  draw_cancel();
  sprset_rank_load();
  g.mip = minfo_get(0);
  ctx[1] = 0;
  int first = ATTRACT_PICTURE;
  if ((g.state == 31 || g.state == 30) && g.caution_flg) {
    first = ATTRACT_OPENING;
    g.caution_flg = 0;
    if (sysDemoGetPlaymode() == 0) {
      sysDemoStartCountUpInactive();
      sysDemoStartCountUpGameplay();
    }
  }
  begin(ctx, first);
}

void attract_flow_begin_at(s32* ctx, int state, int loop) {
  ctx[1] = loop;
  begin(ctx, state);
}

void attract_flow_step(s32* ctx) {
  g_ctx = ctx;
  scene_step(k_attract, ctx);
  bgm_fade_step();
}

void attract_flow_term(s32* ctx) {
  scene_end(k_attract, ctx);
  draw_cancel();
  g_ctx = nullptr;
}

int attract_loop_get() {
  int s = g_game_w.state;
  return s >= 31 && s <= 46 ? scene_ctx()[4] : 0;
}

int attract_alt_flag_get() { return g_alt_flag; }
void attract_alt_flag_set(int flag) { g_alt_flag = flag != 0; }

int attract_read_start(u32 file, u32 dst, u32 room) {
  const DiscFileEntry* e = disc_file(file);
  if (!e || disc_entry_length(*e) * DISC_SECTOR_SIZE > room) return -1;
  return file_read(e, dst) ? 1 : 0;
}

// --- the loaders

void attract_demo_load_reset() { g_demo_load_step = 0; }
s32 attract_demo_load_step_get() { return g_demo_load_step; }

int attract_demo_load() {
  s32& s = g_demo_load_step;
  switch (s) {
  case 0:
    SdStreamInit(1);
    s = 1;
    break;
  case 1:
    if (SdSongLoad(attract_dance() - 1, 1, 0) != SdLoad::Busy) s = 2;
    break;
  case 2:
    if (!file_read_busy()) s = 3;
    break;
  case 3:
  case 5: {
    bool first = s == 3;
    int r = attract_read_start(first ? ANIME_FILE_DEMO_1P : ANIME_FILE_DEMO_2P, first ? ANIME_AREA_1P : ANIME_AREA_2P,
                       ANIME_FILE_BYTES);
    if (r != 0) s = r > 0 ? s + 1 : s + 2; // a file that does not fit is left out
    break;
  }
  case 4:
  case 6:
    if (file_read_wait()) s++;
    break;
  case 7:
    g_song_bk_ok = 0;
    if (sysSetMusicBk(SONG_BK_ADDR, attract_dance() - 1) == 1) s = 8;
    break;
  case 8:
    if (int r = sysWaitMusicBk(); r != 0) {
      g_song_bk_ok = r == 1;
      s = 9;
    }
    break;
  default:
    return 1;
  }
  return 0;
}

void attract_eyetoy_load_reset() { g_eye_load_step = 0; }
s32 attract_eyetoy_load_step_get() { return g_eye_load_step; }

int attract_eyetoy_load() {
  s32& s = g_eye_load_step;
  switch (s) {
  case 0:
    g_eye_load_frames = 0;
    s = 1;
    break;
  case 1:
    // Step 1 goes on to step 3: there is no step 2.
    if (++g_eye_load_frames >= 240) s = 3;
    break;
  case 3:
    g_song_bk_ok = 0;
    if (sysSetMusicBk(SONG_BK_ADDR, attract_dance() - 1) == 1) s = 4;
    break;
  case 4:
    if (int r = sysWaitMusicBk(); r != 0) {
      g_song_bk_ok = r == 1;
      s = 5;
    }
    break;
  case 5:
    eyetoy_demo_vag_init();
    s = 6;
    break;
  case 6:
    if (eyetoy_demo_vag_main() == 1) s = 7;
    break;
  case 7:
    // The movie's buffers reach into the camera's picture area.
    if (EyeRegGetSystemStatus() >= 2) {
      EyeSystemRequest(EYE_CODE_END);
      break;
    }
    eyetoy_demo_1st_data_init();
    s = 8;
    break;
  case 8:
    if (eyetoy_demo_1st_data_main() == 1) s = 10;
    break;
  default:
    return 1;
  }
  return 0;
}

// --- the music fade

void bgm_fade_reset() {
  g_fade_counter = 0;
  g_fade_music = -1;
  bgm_stop_hook();
  bgm_volume_hook(254);
}

void bgm_fade_start() {
  if (g_fade_counter != 0) return;
  s32 id = bgm_current();
  if (id == -1) return;
  g_fade_music = id;
  g_fade_counter = 1;
}

s32 bgm_fade_counter() { return g_fade_counter; }

int bgm_fade_volume(int c) {
  int a = c < 0 ? -c : c;
  int v = c > 0 ? 254 - a * 254 / 30 : a * 254 / 30;
  return v < 0 ? 0 : v > 254 ? 254 : v;
}

void bgm_fade_step() {
  if (g_fade_counter != 0) {
    int c = g_fade_counter;
    int a = c < 0 ? -c : c;
    int v = bgm_fade_volume(c);
    if (a >= 37 && v == 0) bgm_stop_hook();
    if (a >= 43) {
      g_fade_counter = 0;
    } else {
      bgm_volume_hook(v);
      bool tick = g_draw_w.cur_resolution == 0 || (g_sys_w.s_counter & 1);
      if (tick) g_fade_counter += c > 0 ? 1 : -1;
    }
  }
  s32 now = bgm_current();
  if (g_fade_music != -1 && now != -1 && now != g_fade_music) {
    g_fade_music = -1;
    g_fade_counter = 0;
    bgm_volume_hook(254);
  }
}
