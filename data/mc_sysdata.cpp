// The system-data card jobs: the folder's three files built from the icon
// pack and the data, the icon pack's load, and the save and load job
// machines with their questions and notices.
//
// Needs the card access layer, the message window and the disc reader.
// The icon pack comes from the disc: its offsets and sizes are checked
// against the pack, and the icon file's name against a file name's room;
// a pack that fails is reported and the folder is saved without icons.
#include "data/mc_sysdata.h"

#include "core/file.h"   // file_read, file_read_wait, disc_file
#include "data/cmes.h"   // the message window
#include "data/mc_mem.h" // MC_ICON_PACK_ADDR
#include "platform/ee/ee.h" // ee_ptr, ee_range_ok

#include <cstdio>  // printf
#include <cstring> // memcpy

// Saves or loads one block of system data, each as a job stepped once a frame. For a save, the
// icon pack is read first (mc_icon_load_init, then mc_icon_load_step until it returns 1); then the
// job is reset, its parameters are built and it is stepped until it returns 1. Both jobs run
// through job_step and differ in their status lists. The icon load keeps its step in g_save, so it
// must end before ssave_reset prepares the save job.
int SysIconLoaded;

namespace {

_tag_cSSave g_save = {};
_tag_cSLoad g_load = {};

// Little-endian: the bytes 10 01 00 00 (hex) give 0x110. The top byte is cast first so that 0x80
// or more is not shifted into the sign bit of an int.
u32 get_u32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

// The bytes of the icon pack as read: the file's sectors, within its buffer.
u32 pack_bytes() {
  const DiscFileEntry* e = disc_file(SYSDATA_ICON_PACK_FILE);
  u32 n = e ? disc_entry_length(*e) * DISC_SECTOR_SIZE : 0;
  return n < MC_ICON_PACK_BYTES ? n : MC_ICON_PACK_BYTES;
}

// Sorts the statuses that need the player. The no and yes lists both hold questions and differ
// only in the argument given to cmes_ask_yesno; the notice list waits for an acknowledgement. A
// status in none of them only sets the message.
struct JobLists {
  const s32* no;
  int n_no;
  const s32* yes;
  int n_yes;
  const s32* notice;
  int n_notice;
  s32 done_status; // the notice that reports success
};

const s32 k_save_no[] = {1, 8, 9, 10, 11, 12, 13, 16, 17, 22};
const s32 k_save_yes[] = {7, 15, 25};
const s32 k_save_notice[] = {3, 4, 5, 6, 26, 24};
const s32 k_load_no[] = {0, 8, 9, 10, 11, 12};
const s32 k_load_yes[] = {7, 20};
const s32 k_load_notice[] = {3, 4, 5, 6, 21, 19};
// The counts are written by hand and must follow the arrays: too large reads past the end, too
// small leaves the last statuses without a prompt.
const JobLists k_save_lists = {k_save_no, 10, k_save_yes, 3, k_save_notice, 6, SYSMC_ST_SAVED};
const JobLists k_load_lists = {k_load_no, 6, k_load_yes, 2, k_load_notice, 6, SYSMC_ST_LOADED};

bool in(const s32* list, int n, s32 v) {
  for (int i = 0; i < n; i++)
    if (list[i] == v) return true;
  return false;
}

// Leaves param, address and file_entry alone, so the parameters may be built before or after a
// reset, as long as they are there when step 1 starts the access.
void job_reset(_tag_cSSave* j, int process) {
  j->message_id = -1;
  j->is_done_ok = 0;
  cmes_set_msg_mode(0);
  cmes_set_msg_process(process);
  cmes_set_msg_no_space(process);
  cmes_set_window_size(0, 0);
  cmes_set_support_message(0);
  cmes_clear_yesno();
  cmes_clear_ok();
  j->step = 0;
  j->step2 = 0;
}

// Returns 1 when the job is over, whether it worked or not; is_done_ok tells success. Each call
// also advances the card driver once.
int job_step(_tag_cSSave* j, const JobLists& lists, bool save) {
  sysMcdUpdate();
  switch (j->step) {
    case 0:
      j->status = j->old_status = j->trg_status = -1;
      j->step = 1;
      return 0;
    case 1:
      j->handle = sysMCStartAccess(&j->param);
      if (!j->handle) {
        std::printf(save ? "save start error!\n" : "load start error!\n");
        // There is no handle to end, so step 3 is passed over and is_done_ok stays 0.
        j->step = 4;
        return 0;
      }
      if (save) sysdata_set_req_kb(j->handle);
      j->step = 2;
      return 0;
    case 2: {
      if (sysMCExecAccess(j->handle)) {
        j->message_id = -1;
        j->step = 3;
        return 0;
      }
      j->old_status = j->status;
      j->status = sysMCGetStatus(j->handle);
      bool changed = j->status != j->old_status;
      if (changed) {
        j->trg_status = j->status;
        j->message_id = cmes_message_for_status(j->status);
      }
      s32 t = j->trg_status;
      bool no = in(lists.no, lists.n_no, t), yes = in(lists.yes, lists.n_yes, t);
      if (no || yes) {
        // A prompt is set up only on the frame its status appears and is merely stepped
        // afterwards. In a save, status 7 is in the yes list, so cmes_ask_yesno(1) runs once and
        // cmes_yesno_step on each frame the status lasts.
        if (changed) cmes_ask_yesno(yes ? 1 : 0);
        int r = cmes_yesno_step();
        if (r != CMES_UNDECIDED) {
          sysMCSetAnswer(j->handle, r == CMES_YES ? 1 : 0);
          sysMCProceed(j->handle);
        }
        cmes_yesno_tick();
      } else if (in(lists.notice, lists.n_notice, t)) {
        if (t == lists.done_status) j->is_done_ok = 1;
        if (changed) cmes_ok_set(10, 180, 0);
        if (cmes_ok_step()) sysMCProceed(j->handle);
        cmes_ok_tick();
      }
      return 0;
    }
    case 3:
      sysMCEndAccess(j->handle);
      j->step = 4;
      return 0;
    case 4:
      return 1;
  }
  return 0;
}

} // namespace

_tag_cSSave* const pSSave = &g_save;
_tag_cSLoad* const pSLoad = &g_load;

bool sysdata_icon_parts(u32 pack_addr, u32 bytes, SysIconParts* out) {
  *out = SysIconParts{};
  if (bytes < 16 || !ee_range_ok(pack_addr, bytes)) return false;
  const u8* p = ee_ptr(pack_addr, bytes);
  u32 sys_ofs = get_u32(p), sys_size = get_u32(p + 4), ico_ofs = get_u32(p + 8), ico_size = get_u32(p + 12);
  // Testing ofs against bytes first keeps bytes - ofs from wrapping, and ofs + size, which could
  // overflow, is never formed. With bytes 0x1000, an ofs of 0xF00 and a size of 0x200 fail, as
  // only 0x100 bytes remain.
  auto fits = [&](u32 ofs, u32 size) { return ofs >= 16 && ofs <= bytes && size <= bytes - ofs; };
  if (!fits(sys_ofs, sys_size) || !fits(ico_ofs, ico_size) || sys_size < ICON_SYS_BYTES || ico_size == 0 ||
      ico_size > 0x7FFFFFFF)
    return false;
  // The size check above keeps this field inside the pack; the name's terminator is checked before
  // the name is copied.
  const char* name = reinterpret_cast<const char*>(p + sys_ofs + ICON_SYS_LIST_ICON);
  if (!mcd_icon_name_ok(name)) return false;
  out->icon_sys = p + sys_ofs;
  out->icon_sys_size = static_cast<s32>(ICON_SYS_BYTES);
  out->icon = p + ico_ofs;
  out->icon_size = static_cast<s32>(ico_size);
  mcd_copy_name(out->icon_name, sizeof out->icon_name, name, MCD_FILE_NAME);
  return true;
}

void sysdata_build_entries(sysMCAccessParam* param, void* data, s32 size, u32 icon_pack, sysMCFileEntry* entries,
                           int access_type) {
  SysIconParts parts;
  // The names are copied into the entries, so parts may be local. The data pointers lead into the
  // pack buffer, which must stay as it is until the access ends.
  if (sysdata_icon_parts(icon_pack, pack_bytes(), &parts)) {
    sysMcdSetFileEntry(&entries[0], "icon.sys", const_cast<u8*>(parts.icon_sys), parts.icon_sys_size);
    sysMcdSetFileEntry(&entries[1], parts.icon_name, const_cast<u8*>(parts.icon), parts.icon_size);
  } else {
    std::printf("system-data icon pack %d is damaged: saving without icons\n", SYSDATA_ICON_PACK_FILE);
    // Null data makes the driver skip a file; the two entries still keep their places so that the
    // data file stays third.
    sysMcdSetFileEntry(&entries[0], "icon.sys", nullptr, 0);
    sysMcdSetFileEntry(&entries[1], "icon.ico", nullptr, 0);
  }
  sysMcdSetFileEntry(&entries[2], SYSDATA_DIR, data, size);
  param->access_type = access_type;
  param->data_type = 0;
  param->port = 0;
  param->slot = 0;
  param->dir_name = SYSDATA_DIR;
  param->file_entry = entries;
  param->file_num = 3;
  param->icon_file_num = 1;
  param->check_sum_buf = nullptr;
  param->check_sum_size = 0;
  param->check_sum_val_p = nullptr;
  param->result_p = nullptr;
}

void ssave_build_type(void* data, s32 size, int access_type) {
  sysdata_build_entries(&g_save.param, data, size, g_save.address, g_save.file_entry, access_type);
}
void sload_build_type(void* data, s32 size, int access_type) {
  sysdata_build_entries(&g_load.param, data, size, g_load.address, g_load.file_entry, access_type);
}
void ssave_build(void* data, s32 size) { ssave_build_type(data, size, SYSMC_SAVE_ASK); }
void sload_build(void* data, s32 size) { sload_build_type(data, size, SYSMC_LOAD_ASK); }

void mc_icon_load_init() {
  g_save.address = MC_ICON_PACK_ADDR;
  g_save.step = 0;
}

int mc_icon_load_step() {
  switch (g_save.step) {
    case 0:
      g_save.step = SysIconLoaded == 1 ? 100 : 1;
      return 0;
    case 1:
      // Never more than the buffer holds, whatever size the disc gives the file.
      if (!file_read_ex(disc_file(SYSDATA_ICON_PACK_FILE), g_save.address, MC_ICON_PACK_BYTES, 0)) return 0;
      // Set when the read is accepted, before file_read_wait reports its end, so the flag alone
      // does not say that the pack is in memory.
      SysIconLoaded = 1;
      g_save.step = 2;
      return 0;
    case 2:
      if (file_read_wait()) g_save.step = 100;
      return 0;
    case 100:
      return 1;
  }
  return 0;
}

// mc_icon_load_init fills in only the save job's address; the load job's must be set here before
// sload_build passes it on.
void sload_set_icon_buffer() { g_load.address = MC_ICON_PACK_ADDR; }
u32 mc_icon_buffer() { return MC_ICON_PACK_ADDR; }

void ssave_reset() { job_reset(&g_save, 0); }
void sload_reset() { job_reset(&g_load, 1); }
int ssave_step() { return job_step(&g_save, k_save_lists, true); }
int sload_step() { return job_step(&g_load, k_load_lists, false); }
s32 ssave_is_done_ok() { return g_save.is_done_ok; }
s32 sload_is_done_ok() { return g_load.is_done_ok; }
s32 ssave_message_id() { return g_save.message_id; }
s32 sload_message_id() { return g_load.message_id; }

void sysdata_set_req_kb(const sysMCJob* job) { pCmes->req_kb = sysMCCalcNeedKB(job); }
