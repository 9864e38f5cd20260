// The card-save scene that runs after a mode: it decides whether anything
// is to be saved, prepares its fonts, icons and window, then runs the
// workout-data save mode and the system-data save mode, which write only
// when auto-save is on and the data changed.
//
// Needs the save data with its auto-save request, the system-data jobs,
// the workout card jobs, the message window, the texture slots, the fader
// and the blinker, and the busy word.
#include "src/music_all/mcsave_scene.h"

#include "core/busy.h"      // BUSY_DATA
#include "core/util.h"      // fader, blink
#include "data/autosave.h"  // RequestAutoSave, DietSaveMode
#include "data/cmes.h"      // the message window
#include "data/diet_mc.h"   // the workout save
#include "data/mc_mem.h"    // MC_KANJI_WORK_ADDR
#include "data/mc_sysdata.h" // pSSave, the icon pack
#include "data/savedata.h"  // SaveData, SaveDataShadow
#include "render/render.h"  // font banks, tex_clear_all, tex_register
#include "render/spr.h"     // font_tex_load
#include "src/AM/q840/play/game_w.h" // g_game_w.last_data_addr
#include "platform/ee/ee.h" // ee_ptr


namespace {

// Runs a small state machine, one step per call of mcsave_scene_step, after mcsave_scene_init has
// cleared it and until the step returns 1. prepare decides what to save and loads what the modes
// need, then switch_in, the mode's own functions and leave take turns for each mode. The workout
// mode comes first and passes on to the system mode, and either one skips its work when its
// decision flag is 0. Modes move the scene along through mcsave_scene_set_mode, and the shared
// block g carries the flags and the message between them.
constexpr u32 SCENE_MESSAGE_Z = 0xF030;
constexpr f32 SCENE_MESSAGE_Y = 60;
// These values index mcsave_mode_table. MODE_FINISH is caught in leave, so its empty row is not
// switched to.
constexpr int MODE_FINISH = 1, MODE_SYSTEM = 2, MODE_WORKOUT = 3;

struct SceneWork {
  s32 state;        // 0 prepare, 1 switch in, 2 run, 3 leave, 4 done
  s32 sub;
  s32 mode;
  s32 next_mode;
  s32 visible;
  s32 active;
  // Progress of the current load; next_sub clears it so that the next load starts from 0.
  s32 load_step;
  s32 show_message;
  s32 message;
  s32 save_system;
  s32 save_workout;
  const _tag_cModeData* table;
  const _tag_cModeData* row;
} g;

struct SystemModeWork {
  s32 state; // 0 decide, 1 save, 2 leave
  s32 sub;
  s32 cleared;
} g_sys;

void busy_on(u32 bit) { busy_set(busy_get() | bit); }
void busy_off(u32 bit) { busy_set(busy_get() & ~bit); }

void next_sub() {
  g.sub++;
  g.load_step = 0;
}

void prepare() {
  switch (g.sub) {
    case 0:
      // Both decisions are taken once and kept in g for the modes to read later. A DietSaveMode of
      // -1 rules out the workout save without looking for changes.
      g.save_system = SaveData.Option.AutoSave == 1 && RequestAutoSave == 1;
      g.save_workout = DietSaveMode != -1 && diet_data_check_changed() ? 1 : 0;
      if (!g.save_system && !g.save_workout) {
        // With nothing to save, the loads are skipped and leave fades out and ends the scene.
        mcsave_scene_set_mode(3, MODE_FINISH);
        return;
      }
      next_sub();
      return;
    case 1:
      busy_on(BUSY_DATA);
      next_sub();
      return;
    case 2:
      tex_clear_all();
      next_sub();
      return;
    case 3:
      if (cmes_font_load_step(&g.load_step)) next_sub();
      return;
    case 4:
      // load_step serves as a started flag here, so the init runs once and the load is then
      // stepped on each call.
      if (g.load_step == 0) {
        mc_icon_load_init();
        g.load_step = 1;
      }
      if (mc_icon_load_step()) next_sub();
      return;
    case 5:
      if (g.load_step == 0) {
        cmes_window_load_reset();
        g.load_step = 1;
      }
      if (!cmes_window_load()) return;
      tex_register(CMES_WINDOW_ADDR, 0);
      cmes_set_window_slot(0);
      next_sub();
      return;
    case 6:
      if (g.save_workout && !diet_mc_prepare_step(&g.load_step)) return;
      next_sub();
      return;
    case 7:
      g_game_w.last_data_addr = ee_ptr(MC_SCENE_DATA_ADDR, 1);
      font_tex_load();
      busy_off(BUSY_DATA);
      blink_reset();
      mcsave_scene_set_mode(1, MODE_WORKOUT);
      return;
  }
}

void switch_in() {
  switch (g.sub) {
    case 0:
      g.sub = 1;
      return;
    case 1:
      g.mode = g.next_mode;
      g.row = &g.table[g.mode];
      g.sub = 2;
      return;
    case 2:
      if (!g.row->Init || g.row->Init() >= 1) g.sub = 3;
      return;
    case 3:
      g.active = 1;
      g.visible = 1;
      // The system mode follows the workout mode, which leaves without a fade-out, so no fade-in
      // is started between the two.
      if (g.mode != MODE_SYSTEM) {
        fader_reset();
        fader_in_start(8);
      }
      g.state = 2;
      g.sub = 0;
      return;
  }
}

void leave() {
  switch (g.sub) {
    case 0:
      if (g.mode == MODE_WORKOUT) {
        g.sub = 2;
        return;
      }
      fader_out_start(8);
      g.sub = 1;
      return;
    case 1:
      if (fader_out_done()) g.sub = 2;
      return;
    case 2:
      g.active = 0;
      if (g.next_mode == MODE_FINISH) {
        g.visible = 0;
        g.state = 4;
      } else {
        g.state = 1;
      }
      g.sub = 0;
      return;
  }
}

s32 sysdata_save_mode_init() {
  g.message = -1;
  g_sys = SystemModeWork{};
  return 1;
}

void sysdata_save_mode_step() {
  if (g_sys.sub == 0) {
    ssave_build_type(&SaveData, SAVE_DATA_SIZE, SYSMC_SAVE);
    ssave_reset();
    cmes_set_window_size(0, 0);
    g_sys.cleared = 0;
    g_sys.sub = 1;
    return;
  }
  g.show_message = 1;
  if (ssave_step() == 1) g_sys.state = 2;
  // The request is cleared only once the save reports success, so a save that fails leaves it set.
  // The cleared flag keeps this to one time per run.
  if (ssave_is_done_ok() == 1 && !g_sys.cleared) {
    RequestAutoSave = 0;
    g_sys.cleared = 1;
  }
  g.message = ssave_message_id();
}

s32 sysdata_save_mode_control() {
  switch (g_sys.state) {
    case 0:
      g_sys.state = g.save_system ? 1 : 2;
      break;
    case 1:
      sysdata_save_mode_step();
      break;
    case 2:
      g.show_message = 0;
      mcsave_scene_set_mode(3, MODE_FINISH);
      break;
  }
  return 1;
}

struct WorkoutModeWork {
  s32 state;
  s32 counter;
} g_mode;

// The workout-data save mode (row 3): every flagged player, asking first
// when DietSaveMode says so, then on to the system-data save.
s32 diet_mc_save_mode_init() {
  g_mode = WorkoutModeWork{};
  return 1;
}

s32 diet_mc_save_mode_control() {
  int before = g_mode.state;
  switch (g_mode.state) {
    case 0:
      if (mcsave_scene_save_workout() != 1) {
        g_mode.state = 3;
        break;
      }
      diet_mc_save_init(DietSaveMode);
      diet_mc_set_params(0xF030, 0, 0, 0);
      g_mode.state = 1;
      break;
    case 1:
      if (diet_mc_save_step() == 1) g_mode.state = 2;
      break;
    case 2:
      diet_mc_hook();
      g_mode.state = 3;
      [[fallthrough]];
    case 3:
      // A show value other than 1 draws no message. When a system save follows, 1 keeps cmes_disp
      // being called through the switch of modes, since leave keeps the scene visible.
      mcsave_scene_set_message(-1, mcsave_scene_save_system() ? 1 : -1);
      // Here 3 is the scene's leave state and 2 the system mode's row.
      mcsave_scene_set_mode(3, 2);
      break;
  }
  if (g_mode.state != before) g_mode.counter = 0;
  return 1;
}

void diet_mc_save_mode_view() {}
s32 diet_mc_save_mode_update() { return 1; }

void view_none() {}
s32 update_none() { return 1; }

} // namespace

const _tag_cModeData mcsave_mode_table[4] = {
    {nullptr, nullptr, nullptr, nullptr, 0},
    {nullptr, nullptr, nullptr, nullptr, 0},
    {sysdata_save_mode_init, sysdata_save_mode_control, view_none, update_none, 0},
    {diet_mc_save_mode_init, diet_mc_save_mode_control, diet_mc_save_mode_view, diet_mc_save_mode_update, 0},
};

void mcsave_scene_init() {
  g = SceneWork{};
  g.message = -1;
  g.table = mcsave_mode_table;
  g.mode = 0;
  g.row = &g.table[0];
  busy_on(BUSY_DATA);
  cmes_clear_yesno();
  cmes_clear_ok();
}

int mcsave_scene_step() {
  switch (g.state) {
    case 0: prepare(); break;
    case 1: switch_in(); break;
    case 2:
      // A Control that asks to leave changes g.state, but active and row stay as they are, so its
      // View and Update still run in this call.
      if (g.active && g.row->Control) g.row->Control();
      break;
    case 3: leave(); break;
  }
  if (g.visible) {
    if (g.active && g.row->View) g.row->View();
    if (g.show_message == 1) cmes_disp(0, SCENE_MESSAGE_Y, g.message, fader_level(), SCENE_MESSAGE_Z);
  }
  if (g.active && g.row->Update) g.row->Update();
  blink_step();
  // Moves the fades that leave waits on, so it has to run in every state.
  fader_step();
  return g.state == 4 ? 1 : 0;
}

void mcsave_scene_end() {
  font_bank_release(0);
  // prepare clears the bit itself before the modes run; this covers the early finish, where the
  // bit set by init is still on.
  busy_off(BUSY_DATA);
}

void mcsave_scene_set_mode(int state, int next_mode) {
  g.state = state;
  if (next_mode != 0) g.next_mode = next_mode;
  // Each state counts its sub-steps from 0.
  g.sub = 0;
}

int mcsave_scene_save_system() { return g.save_system; }
int mcsave_scene_save_workout() { return g.save_workout; }

void mcsave_scene_set_message(int id, int show) {
  g.message = id;
  g.show_message = show;
}
