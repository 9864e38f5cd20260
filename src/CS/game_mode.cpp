// The top scene machine and the game-mode machine: the eighteen modes of
// the system with their enter, update and leave, the save-data snapshot at
// each mode's entry and the compare at its leave, the quit wipe, the card
// save and the texture-bank reload every path out of a mode runs through,
// and the map of the mode menu's results to the modes.
#include "src/CS/game_flow.h"

#include "core/mem_map.h"             // LOAD_AREA_ADDR
#include "core/pad.h"                 // pad_trigger
#include "core/resident.h"            // tex_bank_load, game_work_reset
#include "core/sound.h"               // SdRequest
#include "core/sys_w.h"               // the frame counters
#include "core/util.h"                // rand_next
#include "core/file.h"                // file_read_set_mode
#include "core/hooks.h"               // the top machine's empty hooks
#include "data/autosave.h"            // autosave_snapshot, autosave_check
#include "data/minfo.h"               // minfo_init
#include "data/savedata.h"            // SaveData
#include "platform/ee/ee.h"           // ee_ptr
#include "render/draw_buf.h"          // g_draw_w.clear_flag
#include "render/prim.h"              // the 2D pools, the text overlay
#include "render/spr.h"               // spr_table_init, spr_reset_load_set, lang_path_fix
#include "render/tex.h"               // tex_clear_all
#include "src/AM/q840/play/game_w.h"
#include "src/AM/q840/play/play_flow.h" // the play machine
#include "select/msel.h"             // msel_boot_init
#include "src/CS/modes.h"
#include "src/CS/scene.h"
#include "src/music_all/mcsave_scene.h" // the card-save scene
#include "src/olmain/overlay.h"       // the mode modules' loader
#include "src/sys/sys_demo.h"         // sysDemoSetEndScreenRequest, sysDemoGetPlaymode

#include <cstdio>  // printf
#include <cstring> // memset

namespace {

constexpr u32 S_COUNTER_WRAP = 0x40000000;
constexpr u32 SD_STOP_MUSIC = 0xF100;
constexpr u32 SD_CUE_MENU = 0xF105;
constexpr int TOP_GAME = 3;
constexpr s8 NO_DANCER = 14;
constexpr int HIDE_ENDLESS_NEW = 63, HIDE_CHALLENGE_NEW = 64;

s32* mode_ctx() { return scene_ctx() + 2; }
s32* game_ctx() { return scene_ctx() + 3; }

u8* load_area() { return ee_ptr(LOAD_AREA_ADDR, 1); }

void no_dancer_loaded() {
  for (g_each_w& p : g_game_w.player) p.loaded_model = p.loaded_texture = p.loaded_motion = NO_DANCER;
}

void hide_flag_clear(int n) { SaveData.HideFlag[n / 32] &= ~(1u << (n % 32)); }

void s_counter_wrap() {
  if (g_sys_w.s_counter >= S_COUNTER_WRAP) g_sys_w.s_counter = 0;
}

// The common entry of a mode: the clock, the codes, the snapshot.
void mode_entry(int code, void (*init)() = nullptr) {
  g_sys_w.u_counter = 0;
  g_game_w.state = static_cast<s16>(code);
  usr_work[1] = static_cast<u32>(code);
  if (init) init();
  autosave_snapshot();
  RequestAutoSave = 0;
  DietSaveMode = -1;
}

void mode_leave(void (*term)()) {
  if (term) term();
  autosave_check();
}

// State 0: the attract loop.
void attract_enter(s32*, int) {
  s_counter_wrap();
  attract_flow_init(game_ctx());
}
int attract_update(s32*) {
  rand_next();
  rand_next();
  attract_flow_step(game_ctx());
  if (sysDemoGetPlaymode() == 1) return 0;
  if (g_game_w.state == 41 || g_game_w.state == 42) return 0;
  u32 t = pad_trigger(0) | pad_trigger(1);
  if (t & (PAD_START | PAD_CIRCLE)) {
    EyeSystemRequest(4);
    SdRequest(SD_CUE_MENU);
    SdRequest(2);
    return 16;
  }
  return 0;
}
void attract_leave(s32*, int) { attract_flow_term(game_ctx()); }

// State 1: the mode menu.
void menu_enter(s32*, int) {
  g_sys_w.u_counter = 0;
  g_game_w.state = 30;
  g_game_w.last_data_addr = load_area();
  game_work_reset();
  g_game_w.party_mode_flag = 0;
  std::memset(scene_work(), 0, 16);
  mode_menu_init();
}

// State 2: the arcade game.
void game_enter(s32*, int) {
  fe_bar_show();
  s_counter_wrap();
  play_flow_init(game_ctx());
  usr_work[1] = 28;
  autosave_snapshot();
  RequestAutoSave = 0;
  DietSaveMode = SaveData.wk_save[0].calorie_check || SaveData.wk_save[1].calorie_check ? 0 : -1;
}
int game_update(s32*) {
  for (g_each_w& p : g_game_w.player)
    if (p.select != 0) p.play_time++;
  if (play_flow_step(game_ctx()) == 0) return 2;
  return g_game_w.mode_quit_flg ? 13 : 15;
}
void game_leave(s32*, int) {
  play_flow_finish(game_ctx());
  autosave_check();
}

// States 3-12: the modes that run a module or a mode of their own. A
// module's step is below 1 while it runs.
void workout_enter(s32*, int) { mode_entry(58, Init_Workout_ol); }
int workout_update(s32*) { return Step_Workout_ol() < 1 ? 3 : 15; }
void workout_leave(s32*, int) { mode_leave(Term_Workout_ol); }

void training_enter(s32*, int) {
  mode_entry(48);
  train_mode_init();
}
int training_update(s32*) { return train_mode_main() == 0 ? 4 : 15; }
void training_leave(s32*, int) { mode_leave(train_mode_term); }

void edit_enter(s32*, int) { mode_entry(49, edit_init); }
int edit_update(s32*) { return Control_Edit() == 0 ? 5 : 15; }
void edit_leave(s32*, int) { mode_leave(edit_term); }

void records_enter(s32*, int) { mode_entry(50, Init_Rec_ol); }
int records_update(s32*) { return Step_Rec_ol() < 1 ? 6 : 15; }
void records_leave(s32*, int) { mode_leave(Term_Rec_ol); }

void return_enter(s32*, int) { mode_entry(51); }
int return_update(s32*) {
  sysDemoSetEndScreenRequest(2);
  std::printf("SELECT:RETURN\n");
  return 1;
}
void return_leave(s32*, int) { mode_leave(nullptr); }

void info_enter(s32*, int) { mode_entry(52, Init_Info_ol); }
int info_update(s32*) { return Step_Info_ol() < 1 ? 8 : 15; }
void info_leave(s32*, int) { mode_leave(Term_Info_ol); }

void lesson_enter(s32*, int) { mode_entry(54, Init_Les_ol); }
int lesson_update(s32*) { return Step_Les_ol() < 1 ? 9 : 15; }
void lesson_leave(s32*, int) { mode_leave(Term_Les_ol); }

void endless_init() {
  autosave_snapshot();
  Init_Eds_ol();
}
void endless_enter(s32*, int) { mode_entry(55, endless_init); }
int endless_update(s32*) { return Step_Eds_ol() == 0 ? 10 : 15; }
void endless_leave(s32*, int) { mode_leave(Term_Eds_ol); }

void challenge_enter(s32*, int) {
  mode_entry(56, ChallengeInit);
  hide_flag_clear(HIDE_CHALLENGE_NEW);
}
int challenge_update(s32*) {
  if (ChallengeStep() < 1) return 11;
  return g_game_w.mode_quit_flg ? 13 : 15;
}
void challenge_leave(s32*, int) { mode_leave(ChallengeFinish); }

void minigame_init() {
  autosave_snapshot();
  MinigameInit();
}
void minigame_enter(s32*, int) { mode_entry(57, minigame_init); }
int minigame_update(s32*) { return MinigameMain() == 0 ? 12 : 15; }
// No compare: the mini-game select saves by itself.
void minigame_leave(s32*, int) {
  MinigameEnd();
  file_read_set_mode(1);
}

// State 13: the quit wipe.
void quit_enter(s32*, int) {
  g_sys_w.u_counter = 0;
  quit_wipe_init();
  SdRequest(SD_STOP_MUSIC);
  SdRequest(99);
}
int quit_update(s32*) {
  if (quit_wipe_step() == 0) return 13;
  fe_bar_show();
  return 15;
}

// State 14: the texture reload.
void reload_enter(s32*, int) {
  g_game_w.last_data_addr = load_area();
  tex_clear_all();
}
int reload_update(s32*) {
  if (tex_bank_load(1) != 1) return 14;
  u32 st = usr_work[1];
  if (g_game_w.diet_flg == 1 || (st >= 48 && st <= 57) || g_game_w.mode_quit_flg != 0) return 1;
  return 0;
}
void reload_leave(s32*, int) { spr_reset_load_set(2); }

// State 15: the card save.
void save_enter(s32*, int) {
  g_sys_w.u_counter = 0;
  mcsave_scene_init();
}
int save_update(s32*) { return mcsave_scene_step() < 1 ? 15 : 14; }
void save_leave(s32*, int) { mcsave_scene_end(); }

// State 16: back to the menu.
void back_enter(s32*, int) { g_sys_w.u_counter = 0; }
int back_update(s32*) {
  if (tex_bank_load(1) != 1) return 16;
  return g_sys_w.u_counter < 17 ? 16 : 1;
}

// State 17: the staff roll.
void staff_enter(s32*, int) {
  g_sys_w.u_counter = 0;
  g_game_w.state = 53;
  usr_work[1] = 53;
  csStaffRollInit();
}
int staff_update(s32*) { return csStaffRollStep() != 0 ? 14 : 17; }
void staff_leave(s32*, int) { csStaffRollFinish(); }

void (*const k_mode_enter[18])(s32*, int) = {
    attract_enter,  menu_enter,     game_enter,     workout_enter, training_enter, edit_enter,
    records_enter,  return_enter,   info_enter,     lesson_enter,  endless_enter,  challenge_enter,
    minigame_enter, quit_enter,     reload_enter,   save_enter,    back_enter,     staff_enter};
int (*const k_mode_update[18])(s32*) = {
    attract_update,  mode_menu_update, game_update,  workout_update, training_update, edit_update,
    records_update,  return_update,    info_update,  lesson_update,  endless_update,  challenge_update,
    minigame_update, quit_update,      reload_update, save_update,   back_update,     staff_update};
void (*const k_mode_leave[18])(s32*, int) = {
    attract_leave,  scene_leave_none, game_leave,   workout_leave, training_leave, edit_leave,
    records_leave,  return_leave,     info_leave,   lesson_leave,  endless_leave,  challenge_leave,
    minigame_leave, scene_leave_none, reload_leave, save_leave,    scene_leave_none, staff_leave};

const SceneMachine k_mode = {"mode", k_mode_enter, k_mode_update, k_mode_leave, 18};

// The top machine: state 3 (game) is the only one entered; it runs the
// game-mode machine.
void top_game_enter(s32*, int) {
  g_draw_w.clear_flag = 0;
  no_dancer_loaded();
  lang_path_fix();
  spr_table_init();
  mode_flow_init(mode_ctx());
}
int top_game_update(s32*) {
  mode_flow_step(mode_ctx());
  return TOP_GAME;
}
// States 0-2 are in the tables but entered by nothing: a reset, a wait,
// and a loading wait.
void top_reset_enter(s32* ctx, int) {
  g_game_w.state = 47;
  g_draw_w.clear_flag = 1;
  no_dancer_loaded();
  lang_path_fix();
  draw_cancel();
  top_state0_init_nop(ctx);
}
int top_reset_update(s32* ctx) {
  top_state0_step_nop(ctx);
  return TOP_GAME;
}
void top_reset_leave(s32* ctx, int) { top_state0_term_nop(ctx); }
void top_wait_enter(s32*, int) { g_sys_w.u_counter = 0; }
int top_wait_update(s32*) {
  dbg_text_printf_nop(0, -152, -112, 1, 1, "%s", "ps2");
  return g_sys_w.u_counter >= 240 ? 2 : 1;
}
int top_loading_update(s32*) {
  bounded_wait(128, 420);
  int answer = load_scene_poll_zero();
  dbg_text_printf_nop(0, -80, -32, 1, 1, "NOW LOADING...(%d)", answer);
  dbg_text_printf_nop(0, -52, -16, 1, 1, "PLEASE WAIT");
  return answer == -1 ? TOP_GAME : 2;
}

void (*const k_top_enter[4])(s32*, int) = {top_reset_enter, top_wait_enter, scene_enter_none, top_game_enter};
int (*const k_top_update[4])(s32*) = {top_reset_update, top_wait_update, top_loading_update, top_game_update};
void (*const k_top_leave[4])(s32*, int) = {top_reset_leave, scene_leave_none, scene_leave_none, scene_leave_none};
const SceneMachine k_top = {"top", k_top_enter, k_top_update, k_top_leave, 4};

} // namespace

int mode_menu_update(s32*) {
  if (g_sys_w.u_counter == 32) SdRequest(SD_STOP_MUSIC);
  return mode_menu_next(mode_menu_step());
}

int mode_menu_next(int result) {
  G_GAME_W_& g = g_game_w;
  switch (result) {
  case 1:
    g.diet_flg = 0, g.workout_step_flg = 1, usr_work[0] = 1;
    g.event_mode = static_cast<s8>(SaveData.Option.EventMode);
    return 2;
  case 2:
    g.diet_flg = 1, usr_work[0] = 1;
    return 3;
  case 3: g.workout_step_flg = 0; return 9;
  case 4: g.diet_flg = 0, g.workout_step_flg = 0; return 4;
  case 5: g.diet_flg = 0, g.workout_step_flg = 0; return 5;
  case 6: return 7;
  case 7: return 6;
  case 8: return 8;
  case 9:
    g.workout_step_flg = 0;
    hide_flag_clear(HIDE_ENDLESS_NEW);
    return 10;
  case 10: return 17;
  case 11: g.workout_step_flg = 0; return 11;
  case 12: g.party_mode_flag = 1, g.workout_step_flg = 1; return 12;
  case 13: return 0;
  default: return 1;
  }
}

void mode_flow_init(s32* ctx) {
  G_GAME_W_& g = g_game_w;
  std::memset(g.music_table, 0, sizeof g.music_table);
  g.event_mode = 0, g.level = 0, g.game_kind = 0, g.stage = -1, g.music = -1;
  g.start_chip = g.extra_chip = g.use_chip = g.lost_chip = 0;
  for (g_each_w& p : g.player) {
    p.select = 0, p.character = 15, p.costume = 0, p.motiontype = 15;
    p.play_disp_flag = p.model_disp_flag = p.gauge_disp_flag = 0;
    play_mode& m = p.mode;
    m.seq_kind = 1, m.seq_transfer = 1, m.style = 0, m.pccard_seq = 0, m.mcard_seq = 0, m.edseq_id = -1;
    m.hidden = 0, m.thinout = 0, m.free = 0, m.speed = 2, m.boost = 0, m.scroll = 0, m.freeze = 1;
  }
  g.state = 31;
  scene_begin(k_mode, ctx, 0);
}

void mode_flow_step(s32* ctx) { scene_step(k_mode, ctx); }

int mode_flow_state() { return *mode_ctx(); }

void game_flow_init() {
  g_game_w.state = 0;
  no_dancer_loaded();
  minfo_init();
  spr_table_init();
  pobj_init_all();
  prim_layer_init_all();
  debug_print_clear();
  msel_boot_init();
  scene_begin(k_top, scene_ctx(), TOP_GAME);
}

void game_flow_step() {
  g_sys_w.v_counter++;
  g_sys_w.s_counter++;
  g_sys_w.u_counter++;
  scene_step(k_top, scene_ctx());
  debug_print_flush();
}
