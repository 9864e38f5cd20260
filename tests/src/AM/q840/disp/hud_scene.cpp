// hud_scene: one scene of the play HUD or of a result screen, drawn frame
// after frame through the sprite registry, the texture slots and the
// frame's packets as the game draws them, over a dark stage backdrop, and
// shown like the game: in the window, or headless with --shot. Its words:
// the resident sprite pack's file, texture bank 3's file, and the scene.
// hud_scene_test compares its pictures with the ones kept beside it.
#include "tests/support/smoke_host.h" // the host side

#include "core/main.h"               // frame_begin, frame_end
#include "core/pad.h"                // pad_init
#include "core/resident.h"           // resident areas
#include "core/sys_w.h"              // frame counters
#include "core/util.h"               // LOAD_AREA_ADDR
#include "core/vsync.h"              // vsync_init
#include "data/minfo.h"              // the song of the banner plate
#include "data/savedata.h"           // SaveData, OptionDefault
#include "render/gs_pkt.h"           // channels
#include "render/gs_prim.h"          // submitters
#include "render/gs_state.h"         // GS start-up
#include "render/prim.h"             // primitive objects
#include "render/spr.h"              // the registry
#include "render/tex.h"              // slots, VRAM
#include "src/AM/q840/disp/hud.h"
#include "src/AM/q840/disp/result.h"
#include "src/AM/q840/play/game_w.h" // the records the scenes set

#include "platform/ee/ee.h"            // ee_ptr
#include "platform/hostio/host_file.h" // host_file_read_at

#include <cstring> // memset
#include <map>
#include <string>
#include <vector>

namespace {

std::string g_pack, g_bank, g_scene;
FrameSyncWork g_frame_sync;
PadWork g_pads;
result_work g_result;

bool read_into(const std::string& path, u32 addr, u32 cap) {
  return host_file_read_at(path, 0, ee_ptr(addr, cap), cap) > 0;
}

gs_xy at(f32 v) {
  gs_xy x;
  x.fd = v;
  return x;
}

// The stage behind the HUD: a dark floor with the four lanes' tracks.
void backdrop() {
  for (int i = 0; i < 14; i++) {
    u8 g = static_cast<u8>(18 + i * 3);
    gs_rect_rec r = {at(-320), at(-224.0f + 32 * i), 1, 640, 32, static_cast<u8>(g / 2), g, static_cast<u8>(g + 30),
                     128, 0};
    gs_rect(&r);
  }
  for (int k = 0; k < 4; k++) {
    gs_rect_rec r = {at(-252.0f + 64 * k), at(-224), 2, 56, 448, 30, 34, 60, 128, 0};
    gs_rect(&r);
  }
}

void players(int n) {
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g_game_w.player[p];
    bool plays = p < n;
    pl.mode = play_mode{};
    pl.mode.style = plays ? (n == 2 ? 5 : 1) : 0;
    pl.mode.seq_kind = p == 0 ? 2 : 3;
    pl.mode.seq_transfer = p == 0 ? 3 : 1;
    pl.mode.speed = p == 0 ? 4 : 2;
    pl.mode.vivid = 1;
    pl.select = plays ? 2 : 0;
    pl.play_time = 100;
    pl.gauge_disp_flag = plays;
    pl.cur_point = static_cast<s16>(p == 0 ? 720 : 240);
    pl.play_work.meter_cur = pl.cur_point;
    pl.score = p == 0 ? 4567890 : 1234560;
    pl.cal = 23456;
    for (play_his& h : pl.his) h.music = -1;
    pl.his[0].music = 1;
    pl.his[1].music = 2;
    pl.play_stage = 2;
    eval_w& e = pl.stage_evaluation;
    const s32 counts[6] = {210, 96, 12, 3, 0, p == 0 ? 0 : 7};
    for (int k = 0; k < 6; k++) e.value_ct[k] = counts[k];
    e.freez_value_ct[0] = 14;
    e.score = static_cast<s32>(pl.score);
    e.bonus = 312000;
    e.max_combo_ct = p == 0 ? 321 : 140;
    e.dance_level = static_cast<s16>(p == 0 ? 2 : 4);
    pl.total_evaluation = e;
    pl.total_evaluation.dance_level = static_cast<s16>(p == 0 ? 3 : 9);
    pl.play_work.max_great_combo_total = e.max_combo_ct;
    pl.game_time = 150 * 97 + 42;
    pl.game_time_total = 9000 * 5 + 150 * 12;
  }
}

// The scenes: the play state they show and the frame they start at.
struct Scene {
  int state;
  int frame;
  int players;
  void (*set)();
};

const std::map<std::string, Scene>& scenes() {
  static const std::map<std::string, Scene> s = {
      {"count_in", {2, 20, 1, [] { g_game_w.player[0].play_work.cur_p_counter = -3000; }}},
      {"play", {4, 200, 2, [] {}}},
      {"cleared", {5, 40, 1, [] {}}},
      {"failed", {5, 40, 1, [] { g_game_w.failed = 1; }}},
      {"extra_failed", {5, 60, 1, [] {
         g_game_w.failed = 1;
         g_game_w.extra_fix = 1;
       }}},
      {"course", {4, 200, 1, [] {
         g_game_w.oni_nonstop_mode = 1;
         g_game_w.use_oni_gauge = 1;
         g_game_w.player[0].cur_life = 2;
         hud_set_course_life(0, 3);
       }}},
      {"result", {6, 0, 2, [] {}}},
      {"course_result", {6, 0, 1, [] {
         g_game_w.oni_nonstop_mode = 1;
         g_game_w.oni_nonstop_course_id = 1;
       }}},
  };
  return s;
}

void scene_entry(void*) {
  gs_init();
  vsync_init(&g_frame_sync);
  gs_pkt_bind();
  gs_state_defaults();
  tex_clear_all();
  tex_sys_init();
  pobj_init_all();
  prim_layer_init_all();
  read_into(g_pack, RES_SPRITE_PACK_ADDR, RES_SPRITE_PACK_SECTORS * RES_SECTOR);
  read_into(g_bank, RES_TEX_BANK_ADDR, RES_TEX_BANK_SECTORS[2] * RES_SECTOR);
  std::memset(&g_game_w, 0, sizeof g_game_w);
  SaveData.Option = OptionDefault;
  minfo_init();
  g_game_w.mip = minfo_get_by_dance(1);
  g_game_w.rloadtex_num = 3;
  g_game_w.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
  g_game_w.now_bpm = 150;
  g_game_w.start_chip = 3;
  g_game_w.use_chip = 1;
  g_game_w.next_stage = -1;
  g_game_w.stage = 1;
  spr_table_init();
  spr_reset();
  for (int n : {16, 18, 19, 25, 26, 27, 28, 29, 42, 43, 46, 47, 48, 49, 51}) spr_load(n);
  pad_init(&g_pads);
  const Scene& sc = scenes().at(g_scene);
  players(sc.players);
  sc.set();
  g_game_w.state = static_cast<s16>(sc.state);
  g_sys_w.u_counter = sc.frame;
  g_sys_w.s_counter = g_sys_w.v_counter = 5000;
  hud_lose_player = -1;
  hud_gauge_init();
  for (g_each_w& pl : g_game_w.player) pl.play_work.meter_cur = pl.cur_point;
  if (sc.state == 6) result_init(&g_result);
  for (;;) {
    frame_begin();
    g_sys_w.s_counter++;
    g_sys_w.u_counter++;
    g_sys_w.v_counter++;
    if (sc.state == 6) {
      if (g_game_w.oni_nonstop_mode == 1) course_result_disp(&g_result);
      else result_disp(&g_result);
    } else {
      backdrop();
      g_game_w.player[0].play_work.cur_p_counter += 40;
      play_hud_disp();
    }
    debug_print_flush();
    gs_pkt_flush();
    frame_end();
  }
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws one scene of the play HUD or of a result screen, as the game draws it.", "hud_scene"};
  app.add_option("SPRITE_PACK", g_pack, "the resident sprite pack's file")->required();
  app.add_option("BANK_FILE", g_bank, "texture bank 3's file")->required();
  app.add_option("SCENE", g_scene, "the scene")->required()->check(CLI::IsMember(
      [] {
        std::vector<std::string> v;
        for (const auto& [name, s] : scenes()) v.push_back(name);
        return v;
      }()));
  return smoke_host_main(app, argc, argv, scene_entry, false);
}
