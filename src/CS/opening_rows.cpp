// The opening's own rows: the two logos (row 6), the edit library's boot
// load (row 4) and the players' workout data (row 5). The logo row hands
// over to the system-data row, which goes on to row 4; row 4 goes to row 5
// and row 5 ends the opening, so the system data is loaded at every
// power-on before anything can save over it.
#include "src/CS/opening.h"

#include "core/vsync.h"          // sec_to_frames
#include "data/diet_mc.h"        // the workout data's load
#include "data/savedata.h"       // SaveData.Option.FolderLoad, wk_save
#include "edit/edit_card.h"      // edit_lib_size_check, edit_play_load_folder, the job reset and tick
#include "edit/edit_lib.h"       // edit_libload_*
#include "data/cmes.h"           // cmes_window
#include "platform/mc/mc.h"      // sceMcGetInfo, sceMcSync, sceMcGetDir
#include "src/CS/attract.h"      // attract_slot_quad
#include "src/CS/game_flow.h"    // pOpening, opening_set_next_mode, usr_work

namespace {

_tag_cOpeninglogo g_logo;
const s32 k_logo_tex_num[2] = {0, 1};
constexpr u32 LOGO_Z = 61440;

_tag_cOpening& op() { return *pOpening; }

constexpr u32 EDIT_WINDOW_Z = 0xF030;
constexpr const char* EDIT_LIBRARY_FOLDER = "BISLPM-70418library";
sceMcTblGetDir g_edit_dir;
// The folder the boot load reads library folder 0 into; its messages are
// the copy built into the game.
u8 g_edit_bank[EDIT_BANK_BYTES];

void edit_step_to(int step) { op().Step2 = step; }

// The answer of a finished card call: 1 finished, 0 running.
int mc_poll() {
  int r = sceMcSync(1, &op().mc_cmd, &op().mc_result);
  return r == MC_SYNC_RUN ? 0 : 1;
}

} // namespace

_tag_cOpeninglogo* const pOpeninglogo = &g_logo;

s32 Init_Openinglogo() {
  op().cWait = 0;
  g_logo = _tag_cOpeninglogo{};
  g_logo.logo_num = 0;
  g_logo.fi_count = g_logo.fo_count = sec_to_frames(1);
  g_logo.disp_count = sec_to_frames(2);
  g_logo.cancel_count = sec_to_frames(5);
  return 1;
}

s32 Update_Openinglogo() {
  op().cWait++;
  g_logo.cancel_counter++;
  return 1;
}

s32 Control_Openinglogo() {
  int t = op().cWait, fi = g_logo.fi_count, d = g_logo.disp_count, fo = g_logo.fo_count;
  if (t < fi) {
    g_logo.bright = t * 128 / fi;
  } else if (t < fi + d) {
    g_logo.bright = 128;
  } else if (t < fi + d + fo) {
    g_logo.bright = 128 - (t - fi - d) * 128 / fo;
  } else {
    g_logo.bright = 0;
    g_logo.logo_num++;
    op().cWait = -1;
    if (g_logo.logo_num >= 2) {
      g_logo.logo_num = 0;
      // On to the system data's row, which loads the card's data.
      opening_set_next_mode(3, OPENING_ROW_SYSDATA);
    }
  }
  return 1;
}

void View_Openinglogo() { attract_slot_quad(k_logo_tex_num[g_logo.logo_num & 1], g_logo.bright, LOGO_Z); }

// --- row 4: the edit library

s32 opening_edit_init() {
  op().Step2 = 0;
  op().is_edit_folder_load_disp = 0;
  return 1;
}

s32 opening_edit_update() {
  op().mc_counter++;
  op().cWait++;
  return 1;
}

void opening_edit_view() {
  if (op().is_edit_folder_load_disp == 0) return;
  cmes_window(0, 86, 600, 244, 128, EDIT_WINDOW_Z, cmes_window_slot());
  edit_libload_draw_caption();
  if (op().is_edit_folder_load_disp == 2) edit_libload_draw_missing();
}

s32 opening_edit_control() {
  _tag_cOpening& o = op();
  switch (o.Step2) {
  case 0:
    o.mc_ret = sceMcGetInfo(0, 0, &o.mc_type, &o.mc_free, &o.mc_format);
    edit_step_to(o.mc_ret != 0 ? 32 : 17);
    break;
  case 17:
  case 19: {
    bool dir = o.Step2 == 19;
    if (!mc_poll()) {
      if (!dir && o.mc_counter >= 61) {
        o.mc_ret_init = sceMcInit();
        edit_step_to(32);
      }
      break;
    }
    if (dir) edit_step_to(32); // an entry found: the information hook is empty here
    else edit_step_to(o.mc_result == 0 || o.mc_result == -1 ? 18 : 32);
    break;
  }
  case 18:
    o.mc_ret = sceMcGetDir(0, 0, EDIT_LIBRARY_FOLDER, 0, 1, &g_edit_dir);
    edit_step_to(o.mc_ret != 0 ? 32 : 19);
    break;
  case 32:
    edit_step_to(SaveData.Option.FolderLoad == 1 ? 48 : 255);
    break;
  case 48:
    o.is_edit_folder_load_disp = 1;
    edit_libload_msg_tex_init();
    o.mc_counter = 0;
    edit_card_job_reset();
    edit_step_to(49);
    break;
  case 49: {
    edit_card_tick();
    int r = edit_lib_size_check(g_edit_bank, EDIT_CARD_LIST_ROOT, nullptr);
    if (r == 0) break;
    edit_card_job_reset();
    if (r == 2) {
      edit_step_to(50);
    } else if (r > 0) {
      o.is_edit_folder_load_disp = 2;
      o.mc_counter = 0;
      edit_step_to(53);
    } else {
      edit_step_to(52);
    }
    break;
  }
  case 50: {
    edit_card_tick();
    int r = edit_lib_size_check(g_edit_bank, EDIT_CARD_LIST_FOLDER, nullptr);
    if (r == 0) break;
    edit_card_job_reset();
    edit_step_to(r > 0 ? 51 : 52);
    break;
  }
  case 51:
    edit_card_tick();
    if (edit_play_load_folder(g_edit_bank, nullptr) != 0) edit_step_to(52);
    break;
  case 52:
    o.is_edit_folder_load_disp = 0;
    edit_step_to(255);
    break;
  case 53:
    if (o.mc_counter > 120) {
      o.is_edit_folder_load_disp = 0;
      edit_step_to(255);
    }
    break;
  case 255:
    opening_set_next_mode(3, OPENING_ROW_WORKOUT);
    break;
  default:
    edit_step_to(255);
    break;
  }
  return 1;
}

// --- row 5: the workout data

s32 opening_workout_init() {
  op().Step2 = 0;
  return 1;
}

s32 opening_workout_update() {
  op().mc_counter++;
  return 1;
}

s32 opening_workout_control() {
  _tag_cOpening& o = op();
  switch (o.Step2) {
  case 0:
    diet_mc_icon_reset();
    o.Step2 = 1;
    break;
  case 1:
    if (diet_mc_load_icon() == 1) o.Step2 = 2;
    break;
  case 2:
    diet_mc_icon_init(0, DIET_ICON_BUF_ADDR);
    o.Step2 = 3;
    break;
  case 3:
    if (diet_mc_build_save() != 0) o.Step2 = 4;
    break;
  case 4:
  case 6: {
    int p = o.Step2 == 4 ? 0 : 1;
    if (SaveData.wk_save[p].calorie_check) {
      diet_mc_load_init(p, 1);
      usr_work[0] = 0;
      diet_mc_set_params(4096, 2, 600, 0);
      o.Step2++;
    } else {
      o.Step2 = p == 0 ? 6 : 255;
    }
    break;
  }
  case 5:
  case 7:
    if (diet_mc_load_step(0) != 0) {
      diet_mc_hook();
      usr_work[0] = 1;
      o.Step2 = o.Step2 == 5 ? 6 : 255;
    }
    break;
  default:
    opening_set_next_mode(3, OPENING_ROW_END);
    break;
  }
  return 1;
}
