// The system data on the card: its save folder and three files, the icon
// pack that supplies the folder's icon files, and the two job machines
// pSSave and pSLoad that run one card access each and turn every status
// into a message and, for questions, into a yes/no prompt.
#pragma once

#include "data/sysmc.h" // sysMCAccessParam, sysMCJob
#include "platform/types.h"

// The folder, also the name of its data file.
constexpr const char* SYSDATA_DIR = "BISLPM-70418system";
constexpr int SYSDATA_ICON_PACK_FILE = 415;

struct _tag_cSSave {
  s32 step;       // 0 new, 1 start, 2 running, 3 end, 4 done; the icon load: 0, 1, 2, 100
  s32 step2;
  u32 address;    // the icon pack
  sysMCAccessParam param;
  sysMCJob* handle;
  s32 status;
  s32 message_id; // -1 none
  s32 is_done_ok;
  sysMCFileEntry file_entry[3];
  s32 old_status;
  s32 trg_status; // the status being handled
};
typedef _tag_cSSave _tag_cSLoad;
extern _tag_cSSave* const pSSave;
extern _tag_cSLoad* const pSLoad;

extern int SysIconLoaded;

// The icon pack's two parts, checked against the pack's bytes: false (and
// a line on the console) when the offsets, sizes or the icon file's name do
// not fit.
struct SysIconParts {
  const u8* icon_sys;
  s32 icon_sys_size;
  const u8* icon;
  s32 icon_size;
  char icon_name[24];
};
bool sysdata_icon_parts(u32 pack_addr, u32 pack_bytes, SysIconParts* out);

void sysdata_build_entries(sysMCAccessParam* param, void* data, s32 size, u32 icon_pack, sysMCFileEntry* entries,
                           int access_type);
void ssave_build(void* data, s32 size);
void sload_build(void* data, s32 size);
void ssave_build_type(void* data, s32 size, int access_type);
void sload_build_type(void* data, s32 size, int access_type);

void mc_icon_load_init();
int mc_icon_load_step();
void sload_set_icon_buffer();
u32 mc_icon_buffer();

void ssave_reset();
void sload_reset();
int ssave_step();
int sload_step();
s32 ssave_is_done_ok();
s32 sload_is_done_ok();
s32 ssave_message_id();
s32 sload_message_id();
void sysdata_set_req_kb(const sysMCJob* job);
