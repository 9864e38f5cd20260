// The card access layer: how the rest of the system uses the memory card.
// A caller describes one access in a parameter block, starts it, steps it
// once a frame, shows a message for each status the job reports, answers
// its yes/no questions and ends it. Each access type is a small machine
// over the driver's operations (data/mcd.h); the job asks before it
// formats, overwrites, retries or gives up, and notices a card pulled out.
//
// Calling order: fill the parameters; sysMCStartAccess (null: try again
// next frame or give up); every frame sysMCExecAccess, then sysMcdUpdate,
// then the status, its message, and for questions sysMCSetAnswer and
// sysMCProceed (notices: sysMCProceed); when exec returns 1,
// sysMCEndAccess. Main thread only.
#pragma once

#include "data/mcd.h" // McResult, McFolderEntry, sysMCFileEntry
#include "platform/types.h"

enum SysMcAccessType {
  SYSMC_LOAD_ASK = 0,     // load, asking first
  SYSMC_LOAD = 1,         // load without the question; a missing folder is "no data"
  SYSMC_LOAD_OR_SPACE = 2, // load without the question; with no data, check the space for a new save
  SYSMC_SAVE_ASK = 3,     // save, asking first (and before overwriting a complete copy)
  SYSMC_SAVE = 4,         // save without the first question
  SYSMC_LIST_FOLDER = 5,  // the entries of the folder, into the result area
  SYSMC_LIST_ROOT = 6,    // the entries of the root folder, into the result area
  SYSMC_SPACE = 7,        // whether a new save fits and its KB, into the result area
  SYSMC_DELETE = 8,
};

// The job's statuses. Q: a question (answer, then proceed); A: a notice
// (proceed); P: progress.
enum SysMcStatus {
  SYSMC_ST_LOAD_YN = 0,           // Q load this data?
  SYSMC_ST_SAVE_YN = 1,           // Q save this data?
  SYSMC_ST_CHECKING = 2,          // P
  SYSMC_ST_NO_DATA = 3,           // A
  SYSMC_ST_NO_CARD = 4,           // A (space check, listings)
  SYSMC_ST_UNFORMATTED = 5,       // A
  SYSMC_ST_CHECK_FAILED = 6,      // A card check failed or not enough space
  SYSMC_ST_CHECK_RETRY_YN = 7,    // Q
  SYSMC_ST_NO_CARD_STOP_YN = 8,   // Q
  SYSMC_ST_UNFORMAT_STOP_YN = 9,  // Q
  SYSMC_ST_NO_SPACE_STOP_YN = 10, // Q
  SYSMC_ST_DAMAGED_STOP_YN = 11,  // Q
  SYSMC_ST_CHECK_STOP_YN = 12,    // Q the check was stopped; stop?
  SYSMC_ST_FORMAT_YN = 13,        // Q
  SYSMC_ST_FORMATTING = 14,       // P
  SYSMC_ST_FORMAT_RETRY_YN = 15,  // Q
  SYSMC_ST_FORMAT_STOP_YN = 16,   // Q
  SYSMC_ST_FORMAT_OUT_STOP_YN = 17, // Q the card was changed while formatting
  SYSMC_ST_LOADING = 18,          // P
  SYSMC_ST_LOADED = 19,           // A
  SYSMC_ST_LOAD_RETRY_YN = 20,    // Q
  SYSMC_ST_LOAD_STOPPED = 21,     // A
  SYSMC_ST_OVERWRITE_YN = 22,     // Q
  SYSMC_ST_SAVING = 23,           // P
  SYSMC_ST_SAVED = 24,            // A
  SYSMC_ST_SAVE_RETRY_YN = 25,    // Q
  SYSMC_ST_SAVE_STOPPED = 26,     // A
  SYSMC_ST_DELETE_YN = 27,        // Q
  SYSMC_ST_DELETING = 28,         // P
  SYSMC_ST_DELETED = 29,          // A
  SYSMC_ST_DELETE_FAILED = 30,    // A
  SYSMC_ST_DELETE_STOPPED = 31,   // A
  SYSMC_STATUSES = 32,
};

// One card access, filled by the caller.
struct sysMCAccessParam {
  s32 access_type;
  s32 data_type;            // load: 0 = the file by file_id, other = file 0; save: other = set attributes
  s32 port;                 // 0 or 1: also the job's index
  s32 slot;                 // not used: always 0
  const char* dir_name;     // save folder, also the name of its data file (at most 23 characters)
  sysMCFileEntry* file_entry; // icon.sys, the icon files, the data files
  s32 file_num;
  s32 icon_file_num;
  u32* check_sum_buf;       // saves: the area the integrity value covers
  s32 check_sum_size;
  u32* check_sum_val_p;     // where the value goes
  void* result_p;           // SysMcSpaceResult (space check) or SysMcDirResult (listings)
  s32 file_id;              // load with data_type 0: the data file after the icon files
  s32 ex_load;              // load: 0 whole file into its entry's buffer, else a byte range
  s32 offset;
  s32 size;
  void* load_addr;          // destination of the range
};

// The result areas.
struct SysMcSpaceResult {
  s32 fits;    // 1 when a new save fits
  s32 need_kb; // KB it needs (0 when the check failed)
};
constexpr int SYSMC_DIR_MAX = 1024;
struct SysMcDirResult {
  s32 count;                // entries listed (at most SYSMC_DIR_MAX)
  sceMcTblGetDir* entries;  // = table
  sceMcTblGetDir table[SYSMC_DIR_MAX];
};

struct sysMCJob {
  McResult result;       // the driver operation in progress
  s32 step;
  s32 status;
  s32 op_started;        // 1 (or the sub-step) while an operation or libmc call runs
  s32 op_result;
  s32 proceed;
  s32 answer;
  s32 files_ok;          // the card holds every file of the job with its exact size
  s32 files_ok_copy;
  s32 format_ok;
  s32 overwrite_ok;
  s32 card_changed;
  s32 access_type, data_type;
  s16 port, slot;
  s32 file_num, icon_file_num;
  const char* dir_name;
  McFolderEntry folder;
  sysMCFileEntry* file_entry;
  u32* check_sum_buf;
  s32 check_sum_size;
  u32* check_sum_val_p;
  void* result_p;
  s32 file_id, ex_load, offset, size;
  void* load_addr;
  s32 path_ready;
  char path[MCD_PATH];
  s32 frames;            // frames in the current state (the format's pause)
  u8* scratch;           // a load's read lands here first
  s32 scratch_bytes;
};

void sysMCInit(int ports);
sysMCJob* sysMCStartAccess(const sysMCAccessParam* param);
int sysMCExecAccess(sysMCJob* job);
s32 sysMCGetStatus(const sysMCJob* job);
void sysMCSetAnswer(sysMCJob* job, int answer);
void sysMCProceed(sysMCJob* job);
s32 sysMCIsCardChanged(const sysMCJob* job);
void sysMCEndAccess(sysMCJob* job);
s32 sysMCGetDriverResult(int port);
// KB a new folder of the job's files takes.
s32 sysMCCalcNeedKB(const sysMCJob* job);
// The integrity value of `words` 32-bit words.
u32 sysMCCheckSum(const u32* data, s32 bytes);
