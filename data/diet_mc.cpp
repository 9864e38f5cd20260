// The workout records on the card: the icon pack and its two unpacked
// items, each player's folder and files, the load and save jobs with their
// questions, notices and messages, the change check and the shadow sync,
// and the opening's row 3. (The card-save scene's workout mode is the
// scene's: src/music_all.)
//
// Needs the card access layer, the message window, the disc reader and
// the decompression queue. The icon pack is the disc's: its items are
// checked against the pack and their room before they are used, and a pack
// that fails leaves the folders without icons.
#include "data/diet_mc.h"

#include "core/file.h"       // file_read, file_read_wait, disc_file
#include "core/lzq.h"        // lzq_push_pack_item, pack_item_size
#include "data/cmes.h"       // the message window
#include "data/mc_mem.h"     // the icon buffers
#include "data/mcd.h"        // ICON_SYS_*
#include "data/savedata.h"   // SaveData.wk_save
#include "platform/ee/ee.h"  // ee_ptr
#include "src/CS/game_flow.h" // pOpening

#include <cstdio>  // printf, snprintf
#include <cstring> // memcmp, memcpy, memset

// Carries each player's workout record between the memory card and diet_data, with
// diet_data_shadow holding the copy that changes are measured against. The order is fixed: the
// icon pack is read, the file entries are built, and only then can a load or save start, since
// start_job takes its folder and files from those entries. While a job lives, run_job polls it
// each frame, turns its status into a message and feeds back the player's yes or no. The one step
// in g serves the build, the load and the save, so they must not overlap.
int DietIconLoaded;

namespace {

constexpr int NOTICE_FRAMES = 60;
constexpr int ENTRIES_PER_PLAYER = 5;
// Byte offset in the title where its second line begins: the first twelve characters of both
// titles take two bytes each, 12 * 2 = 24. A title whose first line has another length needs
// another value.
constexpr u16 TITLE_LINE2 = 24;

// "ＫＭＢ　ＶＯＲＬＡＮＴＥダイエットデータ（１Ｐ）" and "（２Ｐ）" in Shift-JIS.
const char* const k_title[2] = {
    "\x82\x6A\x82\x6C\x82\x61\x81\x40\x82\x75\x82\x6E\x82\x71\x82\x6B\x82\x60\x82\x6D\x82\x73\x82\x64"
    "\x83\x5F\x83\x43\x83\x47\x83\x62\x83\x67\x83\x66\x81\x5B\x83\x5E\x81\x69\x82\x50\x82\x6F\x81\x6A",
    "\x82\x6A\x82\x6C\x82\x61\x81\x40\x82\x75\x82\x6E\x82\x71\x82\x6B\x82\x60\x82\x6D\x82\x73\x82\x64"
    "\x83\x5F\x83\x43\x83\x47\x83\x62\x83\x67\x83\x66\x81\x5B\x83\x5E\x81\x69\x82\x51\x82\x6F\x81\x6A",
};

struct DietMcWork {
  s32 step;
  s32 frames;
  s32 player;
  s32 ask;
  s32 shown;       // a prompt is on screen
  s32 last_status;
  s32 last_message;
  u32 pack;
  u32 buffer;
  u32 icon_sys;
  u32 icon;
  s32 params[4];   // depth, a spare word, window width, window height
  char folder[2][32];
  sysMCAccessParam param;
  sysMCJob* job;
  s32 damaged[2];
  // The icon pack's items once unpacked (0: no icons).
  s32 ids[2];
  s32 icon_size;
  s32 icons_ok;
  s32 icon_state;  // diet_mc_load_icon's state
} g;

sysMCFileEntry g_entries[2][ENTRIES_PER_PLAYER];

// Rounds up to a multiple of 16: 0x101 gives 0x110, while 0x100 stays as it is.
u32 align16(u32 v) { return (v + 15) & ~15u; }

// The pack as read: the file's sectors, within its buffer.
u32 pack_bytes() {
  const DiscFileEntry* e = disc_file(DIET_ICON_PACK_FILE);
  u32 n = e ? disc_entry_length(*e) * DISC_SECTOR_SIZE : 0;
  // Capped at the area's size because diet_mc_load_icon reads no more than that; a file with no
  // disc entry counts as 0 bytes.
  return n < DIET_ICON_PACK_BYTES ? n : DIET_ICON_PACK_BYTES;
}

// Status kinds: 0 progress, 1 notice, 2 question with no preselected, 3
// with yes preselected.
const u8 k_kind[27] = {3, 3, 0, 1, 1, 1, 1, 3, 2, 2, 2, 2, 2, 2, 0, 2, 2, 2, 0, 1, 3, 1, 3, 0, 1, 3, 1};

// A status outside the table counts as progress, so run_job shows it without reading input or
// moving the job on.
int kind_of(int status) { return status >= 0 && status < 27 ? k_kind[status] : 0; }

void build_entries() {
  for (int p = 0; p < 2; p++) {
    std::snprintf(g.folder[p], sizeof g.folder[p], "BISLPM-70593DIET00%d", p);
    sysMCFileEntry* e = g_entries[p];
    // Without icons the two icon entries stay in the list with a null buffer and size 0. The
    // record therefore remains entry 2 and the counts in start_job hold either way.
    void* sys = g.icons_ok ? ee_ptr(g.icon_sys, ICON_SYS_BYTES) : nullptr;
    void* ico = g.icons_ok ? ee_ptr(g.icon, static_cast<u32>(g.icon_size)) : nullptr;
    sysMcdSetFileEntry(&e[0], "icon.sys", sys, sys ? static_cast<s32>(ICON_SYS_BYTES) : 0);
    sysMcdSetFileEntry(&e[1], DIET_ICON_FILE, ico, ico ? g.icon_size : 0);
    sysMcdSetFileEntry(&e[2], g.folder[p], &diet_data[p], static_cast<s32>(DIET_DATA_SIZE));
  }
}

// Both players share one unpacked icon.sys, so the title is rewritten before each job; otherwise
// the second folder would carry the first player's title. Clearing the whole field first removes
// what the previous title left.
void write_title(int player) {
  if (!g.icons_ok) return;
  u8* sys = ee_ptr(g.icon_sys, ICON_SYS_BYTES);
  std::memset(sys + ICON_SYS_TITLE, 0, ICON_SYS_TITLE_BYTES);
  std::memcpy(sys + ICON_SYS_TITLE, k_title[player], std::strlen(k_title[player]));
  // The offset is stored as two bytes, low byte first; the high byte is 0 because 24 fits in one.
  sys[ICON_SYS_TITLE_LINE2] = static_cast<u8>(TITLE_LINE2);
  sys[ICON_SYS_TITLE_LINE2 + 1] = 0;
}

void start_job(int player, int access_type) {
  sysMCAccessParam& p = g.param;
  p = sysMCAccessParam{};
  p.access_type = access_type;
  p.data_type = 0;
  p.port = 0;
  p.slot = 0;
  p.dir_name = g.folder[player];
  p.file_entry = g_entries[player];
  p.file_num = 3;
  p.icon_file_num = 1;
  // The sum covers the first DIET_DATA_SUM_BYTES of the record and is kept in the record's own
  // check_sum_val. diet_data_check_changed compares the same span.
  p.check_sum_buf = reinterpret_cast<u32*>(&diet_data[player]);
  p.check_sum_size = static_cast<s32>(DIET_DATA_SUM_BYTES);
  p.check_sum_val_p = reinterpret_cast<u32*>(&diet_data[player].check_sum_val);
  write_title(player);
  g.job = sysMCStartAccess(&p);
  // No status is -1 in the tables here, so the job's first status counts as new in run_job and
  // gets its question or notice set up.
  g.last_status = -1;
  g.shown = 0;
  g.frames = 0;
  cmes_clear_yesno();
  cmes_clear_ok();
}

void message_window(int player, int id) {
  cmes_set_msg_mode(player + 1);
  cmes_set_window_size(g.params[2], g.params[3]);
  cmes_set_support_message(0);
  cmes_disp(0, 60, id, 128, static_cast<u32>(g.params[0]));
}

// One frame of the job; 1 when it has finished (or there is none).
int run_job() {
  if (!g.job) return 1;
  int done = sysMCExecAccess(g.job);
  int status = sysMCGetStatus(g.job);
  bool first = status != g.last_status;
  int kind = kind_of(status);
  if (kind >= 2) {
    // A question is put once, on the frame its status appears. Later frames only step the choice
    // until it is decided, then the answer is set before the job is told to proceed.
    if (first || !g.shown) {
      if (first) cmes_ask_yesno(kind == 3 ? 1 : 0);
      g.shown = 1;
    }
    int r = cmes_yesno_step();
    if (r != CMES_UNDECIDED) {
      sysMCSetAnswer(g.job, r == CMES_YES ? 1 : 0);
      sysMCProceed(g.job);
      g.shown = 0;
    }
    cmes_yesno_tick();
  } else if (kind == 1) {
    if (first) {
      g.frames = 0;
      // last_message still holds the previous frame's text here. A load that stops right after the
      // damaged-data question marks the player, which makes diet_data_check_changed ask for a save
      // even though no record was loaded.
      if (status == SYSMC_ST_LOAD_STOPPED &&
          (g.last_message == ERR_DATA_STOP_YN_DIET1P_LOAD || g.last_message == ERR_DATA_STOP_YN_DIET2P_LOAD))
        g.damaged[g.player] = 1;
    }
    // The count is raised on the notice's first frame too, so the notice is shown for 60 frames
    // and the job proceeds on the 60th.
    if (++g.frames >= NOTICE_FRAMES) {
      if (status == SYSMC_ST_LOADED || status == SYSMC_ST_SAVED) {
        diet_work.player[g.player].diet_data_load_flag = 1;
        if (status == SYSMC_ST_LOADED)
          for (_tag_cDietData& d : diet_data)
            if (d.course >= 2) d.course = 0;
        // After a load or a save the record and the card agree, so the shadow takes the record as
        // it now is. The course reset above comes first: a loaded course of 3 becomes 0 in both
        // copies and does not count as a change.
        std::memcpy(&diet_data_shadow[g.player], &diet_data[g.player], DIET_DATA_SIZE);
      }
      g.frames = 0;
      sysMCProceed(g.job);
    }
  }
  pCmes->req_kb = sysMCCalcNeedKB(g.job);
  int id = diet_mc_status_message(status);
  message_window(g.player, id);
  // Updated last, so that the tests above compare this frame with the one before.
  g.last_status = status;
  g.last_message = id;
  return done;
}

// The workout question: 0 waiting, 1 no or cancel, 2 yes.
int ask(int player, int kind) {
  int id = kind == 2 ? DIET_CONFIRM_SAVE_CLEARED_DATA_DIET1P + player : -1;
  // The first call only opens the question, with no preselected, and returns before reading any
  // input. Clearing shown once it is decided lets the same code open the next player's question.
  if (!g.shown) {
    cmes_ask_yesno(0);
    g.shown = 1;
    message_window(player, id);
    return 0;
  }
  int r = cmes_yesno_step();
  cmes_yesno_tick();
  message_window(player, id);
  if (r == CMES_UNDECIDED) return 0;
  g.shown = 0;
  return r == CMES_YES ? 2 : 1;
}

// The next player to save after the current one; -1 when none.
int next_saver() {
  // Saves run from player 0 to player 1, so nothing follows player 1.
  if (g.player == 0 && diet_work.player[1].diet_data_save_flag) return 1;
  return -1;
}

} // namespace

// Call this before diet_mc_load_icon, which reads to g.pack. DietIconLoaded is left alone, so a
// pack already loaded is not read again.
void diet_mc_icon_reset() {
  g.icon_state = 0;
  g.pack = DIET_ICON_PACK_ADDR;
}

int diet_mc_load_icon() {
  if (DietIconLoaded) return 1;
  if (g.icon_state == 0) {
    // A read the reader refuses leaves the state at 0, and the next call asks again.
    if (file_read_ex(disc_file(DIET_ICON_PACK_FILE), g.pack, DIET_ICON_PACK_BYTES, 0)) g.icon_state = 1;
    return 0;
  }
  if (!file_read_wait()) return 0;
  DietIconLoaded = 1;
  return 1;
}

void diet_mc_icon_init(int, u32 buffer) {
  g.step = 0;
  g.buffer = buffer;
  g.pack = DIET_ICON_PACK_ADDR;
}

int diet_mc_build_save() {
  if (g.step == 0) {
    const u8* pack = ee_ptr(g.pack, DIET_ICON_PACK_BYTES);
    u32 len = pack_bytes();
    g.icon_sys = align16(g.buffer);
    u32 end = g.buffer + DIET_ICON_BUF_BYTES;
    s32 sys_size = pack_item_size(pack, len, 0);
    s32 ico_size = pack_item_size(pack, len, 1);
    // A size of 0 or less is taken as 0 here, so a negative one is not turned into a huge unsigned
    // offset; the test below then rejects it.
    g.icon = g.icon_sys + align16(sys_size > 0 ? static_cast<u32>(sys_size) : 0);
    // g.icon < end must be tested before the subtraction: past the end, end - g.icon would wrap to
    // a large number and let an oversized icon through.
    bool fits = sys_size == static_cast<s32>(ICON_SYS_BYTES) && ico_size > 0 && g.icon < end &&
                static_cast<u32>(ico_size) <= end - g.icon;
    if (!fits) {
      std::printf("workout icon pack %d is damaged: saving without icons\n", DIET_ICON_PACK_FILE);
      g.icons_ok = 0;
      // Step 2 passes over the unpacking check, so the next call builds the entries without icons.
      g.step = 2;
      return 0;
    }
    g.icon_size = ico_size;
    g.ids[0] = lzq_push_pack_item(pack, len, 0, ee_ptr(g.icon_sys, ICON_SYS_BYTES), ICON_SYS_BYTES);
    g.ids[1] = lzq_push_pack_item(pack, len, 1, ee_ptr(g.icon, static_cast<u32>(ico_size)), static_cast<u32>(ico_size));
    // If either item is refused, step stays 0 and both are pushed again on the next call.
    if (g.ids[0] <= 0 || g.ids[1] <= 0) {
      lzq_abort();
      return 0;
    }
    g.step = 1;
    return 0;
  }
  if (g.step == 1) {
    if (!lzq_done(0)) return 0;
    // Each item must unpack to exactly the size the pack gave for it, and the icon name inside
    // icon.sys must pass its check as well. One failure drops both icons.
    g.icons_ok = lzq_result(g.ids[0]) == static_cast<s32>(ICON_SYS_BYTES) && lzq_result(g.ids[1]) == g.icon_size;
    if (g.icons_ok && !mcd_icon_name_ok(reinterpret_cast<const char*>(ee_ptr(g.icon_sys, ICON_SYS_BYTES)) +
                                        ICON_SYS_LIST_ICON))
      g.icons_ok = 0;
    if (!g.icons_ok) std::printf("workout icon pack %d is damaged: saving without icons\n", DIET_ICON_PACK_FILE);
  }
  build_entries();
  g.step = 3;
  return 1;
}

// The step is the caller's and starts at 0. Finished steps fall through, so with the pack already
// loaded the first call goes straight on to the build.
int diet_mc_prepare_step(s32* step) {
  switch (*step) {
    case 0:
      diet_mc_icon_reset();
      *step = 1;
      [[fallthrough]];
    case 1:
      if (!diet_mc_load_icon()) return 0;
      diet_mc_icon_init(0, DIET_ICON_BUF_ADDR);
      *step = 2;
      [[fallthrough]];
    case 2:
      if (!diet_mc_build_save()) return 0;
      *step = 3;
      return 1;
  }
  return 1;
}

void diet_mc_set_params(int a, int b, int width, int height) {
  g.params[0] = a;
  g.params[1] = b;
  g.params[2] = width;
  g.params[3] = height;
}

// A player outside 0 and 1 is taken as player 0. Call this before each load, as it puts step back
// to 0.
void diet_mc_load_init(int player, int ask_first) {
  g.player = player < 0 || player > 1 ? 0 : player;
  g.ask = ask_first;
  g.frames = 0;
  g.step = 0;
}

int diet_mc_load_step(int) {
  if (g.step == 0) {
    start_job(g.player, SYSMC_LOAD);
    // The pair (1, 2) selects the load wording in diet_mc_status_message; saves use (0, 0). It is
    // set before the first run_job, which picks the first text.
    cmes_set_msg_process(1);
    cmes_set_msg_no_space(2);
    g.step = 1;
  } else if (run_job()) {
    sysMCEndAccess(g.job);
    g.job = nullptr;
    return 1;
  }
  sysMcdUpdate();
  return 0;
}

void diet_mc_hook() {}

void diet_mc_save_init(int ask_first) {
  g.ask = ask_first;
  g.frames = 0;
  // Without the question the save starts at step 1. The save flags must already be set by
  // diet_data_check_changed, which also has to run before the damaged marks are cleared here.
  g.step = ask_first ? 0 : 1;
  g.player = diet_work.player[0].diet_data_save_flag ? 0 : 1;
  g.damaged[0] = g.damaged[1] = 0;
  g.shown = 0;
}

int diet_mc_save_step() {
  if (!diet_work.player[0].diet_data_save_flag && !diet_work.player[1].diet_data_save_flag) return 1;
  switch (g.step) {
    case 0: {
      int r = ask(g.player, 2);
      if (r == 2) {
        g.step = 1;
      } else if (r == 1) {
        // Answering no puts the shadow back over the record, which drops the unsaved changes. Step
        // stays 0, so the next player, if any, is asked in turn.
        std::memcpy(&diet_data[g.player], &diet_data_shadow[g.player], DIET_DATA_SIZE);
        int next = next_saver();
        if (next < 0) return 1;
        g.player = next;
      }
      break;
    }
    case 1:
      start_job(g.player, SYSMC_SAVE);
      cmes_set_msg_process(0);
      cmes_set_msg_no_space(0);
      g.step = 2;
      break;
    case 2:
      if (run_job()) {
        sysMCEndAccess(g.job);
        g.job = nullptr;
        int next = next_saver();
        if (next < 0) return 1;
        g.player = next;
        g.step = g.ask ? 0 : 1;
      }
      break;
  }
  sysMcdUpdate();
  return 0;
}

// Sets both save flags afresh. A record that was never loaded or saved is not compared, so it asks
// for a save only when it is marked damaged.
int diet_data_check_changed() {
  int any = 0;
  for (int p = 0; p < 2; p++) {
    DietPlayerWork& w = diet_work.player[p];
    w.diet_data_save_flag = 0;
    if (g.damaged[p] ||
        (w.diet_data_load_flag && std::memcmp(&diet_data[p], &diet_data_shadow[p], DIET_DATA_SUM_BYTES) != 0))
      w.diet_data_save_flag = 1;
    any |= w.diet_data_save_flag;
  }
  return any;
}

// Where calorie_check is set, the shadow takes over a changed record, so a later
// diet_data_check_changed finds no difference for that player. A damaged mark still asks for the
// save.
void diet_data_sync_shadow() {
  for (int p = 0; p < 2; p++)
    if (SaveData.wk_save[p].calorie_check && diet_work.player[p].diet_data_load_flag == 1 &&
        std::memcmp(&diet_data[p], &diet_data_shadow[p], DIET_DATA_SUM_BYTES) != 0)
      std::memcpy(&diet_data_shadow[p], &diet_data[p], DIET_DATA_SIZE);
}

// Adding p picks the player's own text. The result depends on g.player and on the process and
// no-space settings of the running job, not on the status alone.
int diet_mc_status_message(int status) {
  int p = g.player;
  int process = cmes_get_msg_process(), space = cmes_get_msg_no_space();
  switch (status) {
    case 0: return LOAD_YN_DIET1P + p;
    case 1: return SAVE_YN_DIET1P + p;
    case 2: return CHECKING;
    case 3: return NO_DATA_DIET1P + p;
    case 4: case 5: case 6: case 7: return status;
    case 8: return process == 0 ? NO_CARD_STOP_YN_SAVE : process == 1 ? NO_CARD_STOP_YN_LOAD : 0;
    case 9: return process == 0 ? UNFORMAT_STOP_YN_SAVE : process == 1 ? UNFORMAT_STOP_YN_LOAD : 0;
    case 10:
      if (space < 0 || space > 2) return 0;
      // Each no-space setting is 3 messages apart: a load (space 2) for player 1 gives 3 * 2 + 1 =
      // 7 past the first.
      return NO_SPACE_STOP_YN_DIET1P_SAVE + 3 * space + p;
    case 11:
      if (process != 0 && process != 1) return 0;
      // The texts alternate save and load for each player, so player 1 loading gives 2 * 1 + 1 = 3
      // past the first. run_job recognises damaged data by the two load texts.
      return ERR_DATA_STOP_YN_DIET1P_SAVE + 2 * p + process;
    case 12: return process == 0 ? CHECK_STOPPED_STOP_YN_SAVE : process == 1 ? CHECK_STOPPED_STOP_YN_LOAD : 0;
    // Statuses 13 to 17 map to messages 29 to 33.
    case 13: case 14: case 15: case 16: case 17: return status + 16;
    case 18: return LOADING;
    case 19: return LOAD_OK_DIET1P + p;
    case 20: return LOAD_ERR_RETRY_YN_DIET1P + p;
    case 21:
      return sysMCGetDriverResult(0) == MCD_ERR_NO_SPACE ? SAVE_STOPPED_DIET1P + p : LOAD_STOPPED_DIET1P + p;
    case 22: return SAVE_OVERWRITE_YN;
    case 23: return SAVING;
    case 24: return SAVE_OK_DIET1P + p;
    case 25: return SAVE_ERR_RETRY_YN_DIET1P + p;
    case 26: return SAVE_STOPPED_DIET1P + p;
  }
  return 0;
}

const char* diet_mc_folder(int player) { return g.folder[player == 1 ? 1 : 0]; }
s32 diet_mc_damaged(int player) { return g.damaged[player == 1 ? 1 : 0]; }

// Clears the opening's wait and repeat counters; the control and update steps below report 1 on
// their first call.
s32 opening_mode_reset_init() {
  pOpening->cWait = 0;
  pOpening->cRepeat[0] = pOpening->cRepeat[1] = 0;
  return 1;
}
s32 opening_mode_reset_control() { return 1; }
void opening_mode_reset_view() {}
s32 opening_mode_reset_update() { return 1; }
