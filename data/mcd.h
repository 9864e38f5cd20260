// The memory-card driver: the card slots with what is known of the card in
// each, one card operation at a time (save, space check, read, listing,
// folder delete, format, card info) run as a table of small steps once a
// frame, and the card monitor that keeps asking about the card while no
// operation runs. Every libmc call is started in one step and polled
// without blocking in a later one; its result goes through the step's own
// map to the driver's result codes.
//
// Main thread only. Callers run sysMcdUpdate once every frame while they
// use the card. mcd.cpp: the interpreter, the slots, the card info and the
// monitor; mcd_save.cpp: save and space check; mcd_ops.cpp: delete,
// listing, format and read.
#pragma once

#include "platform/mc/mc.h" // sceMcTblGetDir
#include "platform/types.h"

// Driver result codes.
enum {
  MCD_OK = 1,
  MCD_ERR_ACCESS = -118,      // the card refused the access to a file or folder
  MCD_ERR_NOT_FOUND = -119,   // folder or file not found
  MCD_ERR_BROKEN = -120,      // a folder lacks its data or an icon file; or a file would not read whole
  MCD_ERR_EXISTS = -121,      // the folder exists and may not be overwritten
  MCD_ERR_FAILED = -122,      // any other failure
  MCD_ERR_NO_SPACE = -123,
  MCD_ERR_UNFORMATTED = -124,
  MCD_ERR_CHANGED = -125,     // the card was changed
  MCD_ERR_POCKET = -126,      // a card of the pocket device
  MCD_ERR_NO_CARD = -127,     // no card, or a card of the older console
};

// Step codes of a step function.
enum {
  MCD_STEP_STAY = 0,     // run this step again next frame
  MCD_STEP_NEXT = -126,  // go on with the next step now
  MCD_STEP_YIELD = -127, // the next step, next frame
  MCD_STEP_DONE = -128,  // the operation is finished
};

// Slot states.
enum {
  MCD_STATE_NONE = -1,        // no card
  MCD_STATE_FORMATTED = 1,    // a formatted card was inserted or changed
  MCD_STATE_UNFORMATTED = 2,  // an unformatted card was inserted
};

// Change bits of a slot.
enum : u32 {
  MCD_CHANGE_REMOVED = 0x1,
  MCD_CHANGE_INSERTED = 0x2,
};

// What an operation reports; the caller owns it.
struct McResult {
  s32 status;   // 0 while running, 1 success, else a driver code
  s32 value;    // entries, needed KB, records
  void* buffer; // a listing, the slot table or one slot record
  u32 flags;    // bit 0: the driver allocated buffer (sysMcdFreeResultBuffer)
};
constexpr u32 MCD_RESULT_OWNED = 0x1;

struct McSlotInfo {
  s16 port;  // -1 unassigned
  s16 slot;
  s16 type;  // card type as libmc last reported it
  s16 state; // MCD_STATE_*
  u32 free;  // KB
  u32 change;
};

// A card pair as one word: port in the low 16 bits, slot in the high.
constexpr u32 mcd_pair(int port, int slot) {
  return static_cast<u32>(static_cast<u16>(port)) | static_cast<u32>(static_cast<u16>(slot)) << 16;
}
constexpr u32 MCD_PAIR_ALL = 0xFFFFFFFFu; // (-1, -1): every slot
u32 sysMcdDefaultSlot();

// One file of a save folder, and the folder.
constexpr int MCD_FILE_NAME = 24; // 23 characters and the terminator
struct sysMCFileEntry {
  char name[MCD_FILE_NAME];
  void* data; // null: the file is skipped
  s32 size;
};
struct McFolderEntry {
  char name[MCD_FILE_NAME]; // also the name of the folder's data file
  s32 count;
  sysMCFileEntry* files;
};
// Bounded copies and compares of card names: at most src_cap bytes of src
// into dst (cap bytes, always terminated); a 32-byte card name that may
// lack its terminator against a terminated name.
void mcd_copy_name(char* dst, int cap, const char* src, int src_cap);
bool mcd_name_eq(const char* card_name, const char* name);
void sysMcdSetFileEntry(sysMCFileEntry* e, const char* name, void* data, s32 size);
void sysMcdSetFolderEntry(McFolderEntry* e, const char* name, sysMCFileEntry* files, s32 count);

struct McOpContext;
typedef s32 (*McStepFn)(McOpContext* c);

// Paths hold "/" + a 31-character name + "/" + a 31-character name.
constexpr int MCD_PATH = 72;
constexpr int MCD_PATH2 = 176;
constexpr int MCD_LIST_ENTRIES = 24;
// The most entries one listing reports.
constexpr int MCD_LIST_MAX = 1024;

// The single operation context.
struct McOpContext {
  s32 (*run)();            // the operation's run function; null = the driver is free
  s32 step;
  s32 ticks;               // interpreter calls since the last libmc start
  s16 port, slot;
  const void* arg;         // folder entry, path, pattern or read request
  s32 dir_mode;            // 0 from the start, 1 continue
  s32 dir_max;
  s32 count;
  s32 result_code;
  s32 info_type, info_free, info_format;
  sceMcTblGetDir* found;
  u32 flags;
  char path[MCD_PATH];
  char file[32];
  void* buffer;
  s32 offset;
  s32 bytes;
  s32 descriptor;
  const McStepFn* table;
  s32 table_len;
  McStepFn current;
  McResult* result;
  s32 scratch[8];
  s32 reissued;            // the call was issued again after a re-check found the card
};

// mcd.cpp: init, update, queries.
int sysMcdInitEx(McSlotInfo* table, int count, int monitor);
int sysMcdInit(int count, int monitor);
int sysMcdListSlots(McSlotInfo* table, int count);
void sysMcdUpdate();
int sysMcdStartCardInfo(u32 pair, McResult* result);
u32 sysMcdTakeChanged(u32 pair);
int sysMcdGetType(u32 pair);
int sysMcdGetState(u32 pair);
s32 sysMcdResultStatus(const McResult* r);
s32 sysMcdResultValue(const McResult* r);
void sysMcdFreeResultBuffer(McResult* r);
void sysMcdSetMonitor(int enable);
void sysMcdSetMonitorSlot(u32 pair);
int sysMcdIsBusy();
// 1 while an operation runs.
int sysMcdOpRunning();
void sysMcdApplyResult(McSlotInfo* rec, int result);
s32 sysMcdCardCheck(const McSlotInfo* rec, int allow_unformatted);
McSlotInfo* sysMcdFindSlot(int port, int slot);
McOpContext* sysMcdContext();

// mcd_save.cpp: save and space check.
constexpr u32 MCD_SAVE_OVERWRITE = 0x02;  // the folder may exist: its files are rewritten
constexpr u32 MCD_SAVE_REPAIR = 0x10;     // a folder missing a file is written as new
constexpr u32 MCD_SAVE_SPACE_ONLY = 0x32; // stop after the space check
int sysMcdStartSave(McFolderEntry* folder, u32 pair, McResult* result, u32 flags);
int sysMcdStartSpaceCheck(McFolderEntry* folder, u32 pair, McResult* result);
// KB that the folder's files with data need on a card of `type` whose root
// folder has `entry_space` free entries.
s32 sysMcdCalcNeed(const McFolderEntry* folder, int type, s32 entry_space);
// k 0: the folder's name; 1: "icon.sys"; 2-4: the three icon names inside
// the folder's icon.sys (null without one); null otherwise. The names
// inside icon.sys are the disc's: callers bound them (mcd_icon_name_ok).
const char* sysMcdIconName(const McFolderEntry* folder, int k);
// An icon name of icon.sys usable as a file name: terminated within 24 bytes.
bool mcd_icon_name_ok(const char* name);
constexpr u32 ICON_SYS_BYTES = 964;
constexpr u32 ICON_SYS_TITLE_LINE2 = 6; // u16: byte of the title's second line
constexpr u32 ICON_SYS_TITLE = 192;     // 68 bytes, Shift-JIS
constexpr u32 ICON_SYS_TITLE_BYTES = 68;
constexpr u32 ICON_SYS_LIST_ICON = 260; // 64 bytes each: list, copy and delete icon
constexpr u32 ICON_SYS_COPY_ICON = 324;
constexpr u32 ICON_SYS_DELETE_ICON = 388;
constexpr u32 ICON_SYS_NAME_BYTES = 64;

// mcd_ops.cpp: delete, listing, format, read.
int sysMcdStartDelete(const char* path, u32 pair, McResult* result, u32 flags);
int sysMcdStartList(const char* pattern, u32 pair, McResult* result);
int sysMcdStartFormat(const void* arg, u32 pair, McResult* result, u32 flags);
struct McReadRequest {
  const char* folder;
  const char* file;
  s32 multi;      // 0: one file per request
  s16 port, slot;
  McResult* result;
  s32 files;      // 1
  void* buffer;
  s32 offset;     // 0 = from the start, no seek
  s32 bytes;
  u32 flags;
};
int sysMcdStartRead(const McReadRequest* req);
int sysMcdReadFile(const McFolderEntry* folder, u32 pair, McResult* result, int index, void* buffer, s32 offset,
                   s32 size);
int sysMcdReadEntry(const McFolderEntry* folder, u32 pair, McResult* result, int index);

// For the operations' step tables (mcd_int).
s32 sysMcdRunSteps(McOpContext* c);
void sysMcdSetupOp(s32 (*run)(), const McStepFn* table, int len, u32 pair, McResult* result, const void* arg,
                   u32 flags);
