// The boot system-data mode of the opening: it loads the system data from
// the card (or offers to create it), starts the game without it when the
// players say so, and after a new save asks once whether to auto-save.
// Its last step applies the options and counts the boot.
//
// The mode runs in the opening's mode table: Init_SysDataMode, then
// Control_SysDataMode and Update_SysDataMode once a frame; its message and
// window flag are the opening's msg_id and draw_mcwnd, which the opening's
// View draws (sysdata_mode_view).
#include "data/sysdata_mode.h"

#include "data/cmes.h"       // the message window
#include "data/mc_sysdata.h" // pSSave, pSLoad
#include "data/savedata.h"   // SaveData, savedata_apply_options
#include "src/CS/game_flow.h" // pOpening, opening_set_next_mode

#include <cstdio>  // printf
#include <cstring> // memcpy

namespace {

constexpr u32 WINDOW_Z = 0xF030;

struct SysDataWork {
  s32 step;       // 0-13
  s32 step_sub;   // cleared with every step change
  s32 next_step;  // where the mode goes when the card job ends
  s32 format_flag;
  sysMCJob* handle;
  s32 status, old_status, trg_status;
  s32 prev_status; // the status before the one being handled
} g;

// The load lands here; it replaces SaveData once the load reports success.
u8 g_boot_load[SAVE_DATA_SIZE];

void show(int id) { pOpening->msg_id = id; }

// Reads this frame's status; true on the frame it changed.
bool update_status(bool boot_no_card_message) {
  g.old_status = g.status;
  g.status = sysMCGetStatus(g.handle);
  if (g.status == g.old_status) return false;
  g.prev_status = g.old_status;
  g.trg_status = g.status;
  int id = cmes_message_for_status(g.status);
  if (boot_no_card_message && id == NO_CARD_STOP_YN_LOAD) id = NO_CARD_STOPY_YN_LOAD_AT_BOOT;
  show(id);
  return true;
}

// A question to the job: the answer (CMES_YES, CMES_NO, CMES_CANCEL) once
// given and handed on, else 0.
int ask(bool changed, int yes_default) {
  if (changed) cmes_ask_yesno(yes_default);
  int r = cmes_yesno_step();
  if (r == CMES_UNDECIDED) return 0;
  sysMCSetAnswer(g.handle, r == CMES_YES ? 1 : 0);
  sysMCProceed(g.handle);
  return r;
}

void notice(bool changed) {
  if (changed) cmes_ok_set(10, 180, 0);
  if (cmes_ok_step()) sysMCProceed(g.handle);
}

// The message of the status before this one stays, and the job goes on.
void keep_previous_and_proceed() {
  show(cmes_message_for_status(g.prev_status));
  sysMCProceed(g.handle);
}

void end_job() {
  sysMCEndAccess(g.handle);
  g.handle = nullptr;
}

bool start_job(_tag_cSSave* job) {
  g.handle = sysMCStartAccess(&job->param);
  g.status = g.old_status = g.trg_status = -1;
  return g.handle != nullptr;
}

void loading() {
  if (sysMCExecAccess(g.handle)) {
    end_job();
    sysdata_mode_set_step(g.next_step);
    return;
  }
  bool changed = update_status(true);
  switch (g.trg_status) {
    case SYSMC_ST_LOADING:
    case SYSMC_ST_CHECKING:
      break;
    case SYSMC_ST_NO_CARD_STOP_YN:
    case SYSMC_ST_DAMAGED_STOP_YN:
    case SYSMC_ST_CHECK_STOP_YN: {
      int r = ask(changed, 0);
      if (r == CMES_YES) {
        g.format_flag = 0;
        if (g.trg_status == SYSMC_ST_NO_CARD_STOP_YN) {
          end_job();
          sysdata_mode_set_step(13);
        }
      }
      break;
    }
    case SYSMC_ST_NO_SPACE_STOP_YN: {
      int r = ask(changed, 0);
      if (r != 0) {
        end_job();
        sysdata_mode_set_step(r == CMES_YES ? 13 : 1);
      }
      break;
    }
    case SYSMC_ST_UNFORMAT_STOP_YN:
      g.format_flag = 1;
      g.next_step = 3;
      end_job();
      sysdata_mode_set_step(3);
      break;
    case SYSMC_ST_CHECK_RETRY_YN:
    case SYSMC_ST_FORMAT_RETRY_YN:
    case SYSMC_ST_LOAD_RETRY_YN: {
      int r = ask(changed, 1);
      if (r == CMES_NO || r == CMES_CANCEL) g.format_flag = 0;
      break;
    }
    case SYSMC_ST_LOAD_STOPPED:
      if (g.format_flag) {
        keep_previous_and_proceed();
      } else {
        g.next_step = 13;
        notice(changed);
      }
      break;
    case SYSMC_ST_LOADED:
      g.next_step = 13;
      notice(changed);
      std::memcpy(&SaveData, g_boot_load, SAVE_DATA_SIZE);
      break;
    case SYSMC_ST_NO_DATA:
      if (changed) {
        keep_previous_and_proceed();
        g.next_step = 3;
      }
      break;
    default:
      if (changed) std::printf("ld step err:%d\n", g.status);
      break;
  }
}

void saving(int saved_next) {
  if (sysMCExecAccess(g.handle)) {
    end_job();
    sysdata_mode_set_step(g.next_step);
    return;
  }
  bool changed = update_status(false);
  switch (g.trg_status) {
    case SYSMC_ST_SAVING:
    case SYSMC_ST_FORMATTING:
    case SYSMC_ST_CHECKING:
      break;
    case SYSMC_ST_SAVE_YN:
    case SYSMC_ST_NO_CARD_STOP_YN:
    case SYSMC_ST_UNFORMAT_STOP_YN:
    case SYSMC_ST_NO_SPACE_STOP_YN:
    case SYSMC_ST_CHECK_STOP_YN:
    case SYSMC_ST_FORMAT_YN:
    case SYSMC_ST_FORMAT_STOP_YN:
    case SYSMC_ST_FORMAT_OUT_STOP_YN:
    case SYSMC_ST_OVERWRITE_YN:
      ask(changed, 0);
      break;
    case SYSMC_ST_CHECK_RETRY_YN:
    case SYSMC_ST_FORMAT_RETRY_YN:
    case SYSMC_ST_SAVE_RETRY_YN:
      ask(changed, 1);
      break;
    case SYSMC_ST_SAVE_STOPPED:
      if (changed) {
        keep_previous_and_proceed();
        g.next_step = 7;
      }
      break;
    case SYSMC_ST_SAVED:
      if (changed) {
        keep_previous_and_proceed();
        g.next_step = saved_next;
      }
      break;
    default:
      if (changed) std::printf("sv step err:%d\n", g.status);
      break;
  }
}

// The answer to the mode's own prompt, 0 while waiting.
int prompt() { return cmes_yesno_step(); }

void run_step() {
  switch (g.step) {
    case 0:
      ssave_build_type(&SaveData, SAVE_DATA_SIZE, SYSMC_SAVE);
      sload_build_type(g_boot_load, SAVE_DATA_SIZE, SYSMC_LOAD_OR_SPACE);
      cmes_set_msg_mode(0);
      cmes_set_window_size(0, 0);
      pOpening->draw_mcwnd = 1;
      show(-1);
      g.old_status = g.trg_status = -1;
      sysdata_mode_set_step(1);
      run_step();
      return;
    case 1:
      if (!start_job(pSLoad)) {
        sysdata_mode_set_step(13);
        return;
      }
      sysdata_set_req_kb(g.handle);
      cmes_set_msg_process(1);
      cmes_set_msg_no_space(2);
      sysdata_mode_set_step(2);
      return;
    case 2:
      loading();
      return;
    case 3:
      sysdata_mode_set_step(4);
      run_step();
      return;
    case 4:
      if (int r = prompt()) sysdata_mode_set_step(r == CMES_YES ? 5 : 7);
      return;
    case 5:
    case 11:
      if (!start_job(pSSave)) {
        sysdata_mode_set_step(13);
        return;
      }
      if (g.step == 5) {
        cmes_set_msg_process(0);
        cmes_set_msg_no_space(0);
      }
      sysdata_mode_set_step(g.step + 1);
      return;
    case 6:
      saving(9);
      return;
    case 7:
      sysdata_mode_set_step(8);
      run_step();
      return;
    case 8:
      if (int r = prompt()) sysdata_mode_set_step(r == CMES_YES ? 13 : 1);
      return;
    case 9:
      sysdata_mode_set_step(10);
      run_step();
      return;
    case 10:
      if (int r = prompt()) {
        if (r == CMES_YES) {
          SaveData.Option.AutoSave = 1;
          sysdata_mode_set_step(11);
        } else {
          sysdata_mode_set_step(13);
        }
      }
      return;
    case 12:
      saving(13);
      return;
    case 13:
      savedata_apply_options();
      if (SaveData.nBoot != 0xFFFFFFFFu) SaveData.nBoot++;
      opening_set_next_mode(3, 4);
      pCmes->no_space_for_system = 0;
      return;
  }
}

} // namespace

void sysdata_mode_set_step(int step) {
  g.step = step;
  g.step_sub = 0;
  switch (step) {
    case 3:
      show(SAVE_CREATE_YN_SYSTEM);
      cmes_ask_yesno(1);
      break;
    case 7:
      show(START_LIKE_THIS_YN);
      cmes_ask_yesno(0);
      break;
    case 9:
      show(AUTO_SAVE_USE_YN);
      cmes_ask_yesno(1);
      break;
    case 13:
      pOpening->draw_mcwnd = -1;
      show(-1);
      break;
  }
}

s32 Init_SysDataMode() {
  pOpening->cWait = 0;
  pOpening->cRepeat[0] = pOpening->cRepeat[1] = 0;
  g = SysDataWork{};
  pCmes->no_space_for_system = 1;
  cmes_set_support_message(0);
  cmes_clear_yesno();
  cmes_clear_ok();
  return 1;
}

s32 Control_SysDataMode() {
  sysMcdUpdate();
  run_step();
  return 1;
}

s32 Update_SysDataMode() {
  pOpening->cWait++;
  cmes_yesno_tick();
  cmes_ok_tick();
  return 1;
}

void sysdata_mode_view() {
  if (pOpening->draw_mcwnd != 1) return;
  if (pOpening->msg_id >= 0)
    cmes_disp(0, 0, pOpening->msg_id, 128, WINDOW_Z);
  else
    cmes_window(0, 0, pCmes->genwnd_w, pCmes->genwnd_h, 128, WINDOW_Z, cmes_window_slot());
}

s32 sysdata_mode_step() { return g.step; }
