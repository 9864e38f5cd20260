// libmc as the system calls it: the memory card in each controller port,
// reached through asynchronous calls that are started, then polled with
// sceMcSync until they report their function number and result.
//
// A card is a host folder (platform/mc/mc_card.h has its layout). One call
// may be pending at a time: a start while another call is pending is
// refused. A call ends `latency` frames after its start (one by default)
// and takes effect when sceMcSync reports it; its outputs (the information
// words, the directory table, the bytes read) are written then.
//
// Cards behave as the console's 8 MB card: 1 KB clusters, a fresh card has
// 8,000 KB free, a folder takes one cluster per two entries ("." and ".."
// included), a file one cluster per started KB, and the root folder's
// first cluster is not counted. Files opened for writing are kept in
// memory and committed to the host folder when they are closed, all at
// once: a card pulled before the close leaves the file as it was.
//
// Leaves out: the older console's cards and the pocket device (a test may
// report their type), multitaps (slot 0 only), file times that the game
// sets (entries report the host files' times).
#pragma once

#include "platform/types.h"

#include <string> // host folders
#include <vector> // the call log

constexpr int MC_PORTS = 2;

// Card types of sceMcGetInfo.
enum {
  MC_TYPE_NONE = 0,
  MC_TYPE_OLD = 1,    // a card of the older console (8 KB blocks)
  MC_TYPE_CARD = 2,   // a card of this console (1 KB clusters)
  MC_TYPE_POCKET = 3, // the pocket device
};

// Function numbers that sceMcSync reports.
enum {
  MC_FUNC_GETINFO = 1,
  MC_FUNC_OPEN = 2,
  MC_FUNC_CLOSE = 3,
  MC_FUNC_SEEK = 4,
  MC_FUNC_READ = 5,
  MC_FUNC_WRITE = 6,
  MC_FUNC_MKDIR = 11,
  MC_FUNC_GETDIR = 13,
  MC_FUNC_SETFILEINFO = 14,
  MC_FUNC_DELETE = 15,
  MC_FUNC_FORMAT = 16,
  MC_FUNC_GETENTSPACE = 18,
};

// sceMcSync's return value.
enum {
  MC_SYNC_IDLE = -1,  // no call pending
  MC_SYNC_RUN = 0,    // the call is still under way
  MC_SYNC_FINISH = 1, // the call ended; its function and result are given
};

// Results of the calls (the count, descriptor or bytes when 0 or more).
enum {
  MC_OK = 0,
  MC_NEW_CARD = -1,       // GetInfo: a new formatted card; other calls: the card was changed
  MC_UNFORMATTED = -2,    // GetInfo: a new unformatted card; other calls: the card is not formatted
  MC_NO_SPACE = -3,
  MC_NOT_FOUND = -4,      // no such file or folder, or it exists already (mkdir), or a bad name
  MC_DENIED = -5,         // the entry may not be accessed that way
  MC_NOT_EMPTY = -6,      // a folder that still holds entries
  MC_TOO_MANY_OPEN = -7,
  MC_BAD_DESCRIPTOR = -8,
  MC_NO_CARD = -10,
};

// Refusals of a start (the call was not taken).
enum {
  MC_REFUSED_ARGS = -9,   // a port, slot or argument the library does not take
  MC_REFUSED_BUSY = -101, // another call is pending: try again later
};

// sceMcOpen modes.
enum {
  MC_RDONLY = 0x0001,
  MC_WRONLY = 0x0002,
  MC_RDWR = 0x0003,
  MC_CREAT = 0x0200,
};

// Entry attributes. The type bits (file, folder, exists) are the card's;
// SetFileInfo changes the others.
enum : u16 {
  MC_ATTR_READ = 0x0001,
  MC_ATTR_WRITE = 0x0002,
  MC_ATTR_EXEC = 0x0004,
  MC_ATTR_PROTECT = 0x0008,
  MC_ATTR_FILE = 0x0010,
  MC_ATTR_SUBDIR = 0x0020,
  MC_ATTR_EXISTS = 0x8000,
  MC_ATTR_TYPE = MC_ATTR_FILE | MC_ATTR_SUBDIR | MC_ATTR_EXISTS,
};

// SetFileInfo's change mask.
enum { MC_INFO_ATTR = 0x0004 };

// A date of an entry, as the card keeps it (local time of the console).
struct sceMcStDateTime {
  u8 resv;
  u8 sec, min, hour;
  u8 day, month;
  u16 year;
};
static_assert(sizeof(sceMcStDateTime) == 8);

// One directory entry of sceMcGetDir (64 bytes).
struct sceMcTblGetDir {
  sceMcStDateTime create;
  sceMcStDateTime modify;
  u32 size;     // bytes of a file; entries of a folder
  u16 attr;
  u16 reserved1;
  u32 reserved2[2];
  char name[32]; // terminated
};
static_assert(sizeof(sceMcTblGetDir) == 64);

// Longest name of one entry, and of a whole path.
constexpr int MC_NAME_MAX = 31;
constexpr int MC_PATH_MAX = 1023;
// A fresh card's free space.
constexpr u32 MC_CAPACITY_KB = 8000;

int sceMcInit();
int sceMcEnd();
// Each start returns 0 when the call was taken, or a refusal.
int sceMcGetInfo(int port, int slot, int* type, int* free, int* format);
int sceMcOpen(int port, int slot, const char* name, int mode);
int sceMcClose(int fd);
int sceMcSeek(int fd, int offset, int origin); // origin 0 start, 1 here, 2 end
int sceMcRead(int fd, void* buf, int size);
int sceMcWrite(int fd, const void* buf, int size);
int sceMcMkdir(int port, int slot, const char* name);
// Lists the entries that the last name of the path matches ('*' any run,
// '?' one character): mode 0 from the first, 1 on from where the last
// listing of the same pattern stopped; at most maxent entries.
int sceMcGetDir(int port, int slot, const char* name, unsigned mode, int maxent, sceMcTblGetDir* table);
int sceMcSetFileInfo(int port, int slot, const char* name, const sceMcTblGetDir* info, unsigned valid);
int sceMcDelete(int port, int slot, const char* name);
int sceMcFormat(int port, int slot);
// Free entries left in the clusters a folder has.
int sceMcGetEntSpace(int port, int slot, const char* path);
// mode 1 never blocks; mode 0 waits for the pending call to end.
int sceMcSync(int mode, int* cmd, int* result);

// Host: the folder of the card in a port ("" = no card), inserted as a
// new card.
void host_mc_set_folder(int port, const std::string& folder);
const std::string& host_mc_folder(int port);
// Host: the default card folder of a port: $XDG_DATA_HOME/vorlante/cardN
// (or ~/.local/share/vorlante/cardN).
std::string host_mc_default_folder(int port);

// Test controls.
void host_mc_insert(int port, const std::string& folder); // a new card
void host_mc_remove(int port);
void host_mc_swap(int port, const std::string& folder);   // removed and another put in
void host_mc_unformat(int port);                          // erased to a blank card
void host_mc_set_capacity(int port, u32 kb);
void host_mc_set_type(int port, int type);
void host_mc_set_latency(int frames);
// The next `count` starts are refused with `code`.
void host_mc_refuse(int count, int code);
// A call of function `func` (0: any), after `skip` such calls, ends with
// `result` and does nothing else. Injections queue up in order.
void host_mc_inject(int func, int result, int skip = 0);
// The next `count` reads and writes move half the bytes asked for.
void host_mc_short_io(int count);
// The card of `port` is pulled out as the n-th call on it from now (0 the
// next) is started: that call ends with no card.
void host_mc_pull_at_call(int port, int n);
// Advances the frame clock that latencies count in (tools without a
// vertical-blank clock).
void host_mc_advance_frame();
struct HostMcCall {
  int port;
  int func;
  int result;
};
// Every call that ended since the last reset, in order.
const std::vector<HostMcCall>& host_mc_calls();
// Controls back to their defaults, no call pending, the log cleared (the
// folders stay, each as a new card).
void host_mc_reset();
