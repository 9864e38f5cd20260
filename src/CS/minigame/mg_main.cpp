// The mini-game dispatcher. MinigameInit/Main/End hand the mode to the
// select screen; mgm_func holds, for each of its ten rows, the init, main
// and end the select screen runs for the chosen game. The init functions
// set the main work (who plays) and the camera games' choice bits before
// the module's loader entry; the camera games also decide whether the
// workout data is saved afterwards.
//
// Needs the mode-module loader, the load-request slot, the save data and
// the camera option screen.
#include "src/CS/minigame/mg_main.h"

#include "core/file.h"               // load_req_clear
#include "data/autosave.h"           // DietSaveMode
#include "data/savedata.h"           // SaveData.wk_save
#include "src/AM/q840/play/game_w.h" // g_game_w.eyetoy_flag
#include "src/CS/minigame/mg_select.h"
#include "src/eyetoy/eye_opt.h"      // EyeOptionInit, EyeOptionMain, EyeOptionEnd
#include "src/eyetoy/eye_system.h"   // EYETOYW, EYE_DI_HIDE
#include "src/olmain/overlay.h"      // the modules' loader entries

namespace {

_tag_cMgMainWork g_mg_main;

// The workout data is saved after a camera game when either player keeps
// a calorie check.
void camera_game_save_mode() {
  DietSaveMode = (SaveData.wk_save[0].calorie_check || SaveData.wk_save[1].calorie_check) ? 0 : -1;
}

void camera_game_flags(u32 set, u32 clear) {
  g_game_w.eyetoy_flag = static_cast<u8>((g_game_w.eyetoy_flag | set) & ~clear);
}

s32 mg_block_init(s32) {
  load_req_clear();
  Init_MgBlock_ol();
  return 1;
}
s32 mg_block_main(s32) { return Step_MgBlock_ol(); }
s32 mg_block_end(s32) {
  Term_MgBlock_ol();
  return 1;
}

s32 mg_frost_init(s32) {
  camera_game_flags(EYETOY_FLAG_FROST, EYETOY_FLAG_SOLO);
  Init_MgBd_ol();
  camera_game_save_mode();
  return 1;
}
s32 mg_behind_init(s32) {
  camera_game_flags(0, EYETOY_FLAG_FROST | EYETOY_FLAG_SOLO);
  Init_MgBd_ol();
  camera_game_save_mode();
  return 1;
}
s32 mg_solo_init(s32) {
  camera_game_flags(EYETOY_FLAG_SOLO, EYETOY_FLAG_FROST);
  Init_MgBd_ol();
  camera_game_save_mode();
  return 1;
}
s32 mg_bd_main(s32) { return Step_MgBd_ol(); }
s32 mg_bd_end(s32) {
  Term_MgBd_ol();
  return 1;
}

s32 mg_coco_init(s32) {
  load_req_clear();
  Init_MgCoco_ol();
  return 1;
}
s32 mg_coco_main(s32) { return Main_MgCoco_ol(); }
s32 mg_coco_end(s32) {
  Term_MgCoco_ol();
  return 1;
}

s32 mg_run1_init(s32) {
  int p = pMgMainWork->start_pid == 1 ? 1 : 0;
  pMgMainWork->player[p].select = 1;
  pMgMainWork->player[1 - p].select = 0;
  load_req_clear();
  Init_MgRun_ol();
  return 1;
}
s32 mg_run2_init(s32) {
  pMgMainWork->player[0].select = pMgMainWork->player[1].select = 1;
  load_req_clear();
  Init_MgRun_ol();
  return 1;
}
s32 mg_run_main(s32) { return Main_MgRun_ol(); }
s32 mg_run_end(s32) {
  Term_MgRun_ol();
  return 1;
}

s32 mg_eat_init(s32) {
  load_req_clear();
  Init_MgEat_ol();
  return 1;
}
s32 mg_eat2_init(s32) {
  pMgMainWork->start_pid = 2;
  load_req_clear();
  Init_MgEat_ol();
  return 1;
}
s32 mg_eat_main(s32) { return Step_MgEat_ol(); }
s32 mg_eat_end(s32) {
  Term_MgEat_ol();
  return 1;
}

// The select screen hid the picture; the option screen shows it.
s32 eye_option_init(s32) {
  EyeOptionInit();
  if (EYETOYW) EYETOYW->di_flg &= ~static_cast<u32>(EYE_DI_HIDE);
  return 1;
}
s32 eye_option_main(s32) { return EyeOptionMain(); }
s32 eye_option_end(s32) {
  EyeOptionEnd();
  return 1;
}

} // namespace

_tag_cMgMainWork* pMgMainWork = &g_mg_main;

const MgmFunc mgm_func[MGM_ROWS] = {
    {mg_block_init, mg_block_main, mg_block_end},       // block game
    {mg_frost_init, mg_bd_main, mg_bd_end},             // frost camera game
    {mg_behind_init, mg_bd_main, mg_bd_end},            // behind camera game
    {mg_coco_init, mg_coco_main, mg_coco_end},          // coconut game
    {mg_solo_init, mg_bd_main, mg_bd_end},              // solo camera game
    {mg_run1_init, mg_run_main, mg_run_end},            // run, one player
    {mg_run2_init, mg_run_main, mg_run_end},            // run, two players
    {mg_eat_init, mg_eat_main, mg_eat_end},             // eat
    {mg_eat2_init, mg_eat_main, mg_eat_end},            // eat, two players
    {eye_option_init, eye_option_main, eye_option_end}, // the camera option screen
};

void MinigameInit() { MgSelectInit(); }
int MinigameMain() { return MgSelectMain(); }
void MinigameEnd() { MgSelectEnd(); }
