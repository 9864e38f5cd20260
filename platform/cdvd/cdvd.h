// libcdvd as the system calls it: drive start and media mode, readiness and
// drive status, the file search, asynchronous whole-sector reads with their
// completion poll, error code and end callback, and the console's clock.
//
// The disc is a host folder. Paths on the disc are written with
// backslashes from the root ("\DAZ70418\SD.BIN;1"); names match without
// regard to case and without the ";1" version suffix. Every file of the
// folder (and its sub-folders) gets a fixed place on the disc: sorted by
// path, each file starts on a fresh 2,048-byte sector, the first at sector
// CDVD_FIRST_FILE_SECTOR; the bytes after a file's end up to its next sector
// read as zeros.
//
// A read is started by sceCdRead and completes on the timeline after the
// drive's latency; its data lands at completion. Then the end callback (if
// one is set) runs on the library's callback thread. One command at a time:
// a read while another is under way is refused.
#pragma once

#include "platform/types.h"

#include <ctime>  // struct tm of the host's clock controls
#include <string> // host paths
#include <vector> // whole-file reads, the read log

constexpr u32 CDVD_SECTOR_SIZE = 2048;
constexpr u32 CDVD_FIRST_FILE_SECTOR = 32;
constexpr u32 CDVD_TOC_SIZE = 1024; // bytes sceCdGetToc writes

// The disc library's file record.
struct sceCdlFILE {
  u32 lsn;       // first sector
  u32 size;      // bytes
  char name[16]; // the file's name on the disc with its ";1", cut to 15 characters
  u8 date[8];
  u32 flag;
};
static_assert(sizeof(sceCdlFILE) == 36);

// How a read is made: retries, spindle speed and sector format.
struct sceCdRMode {
  u8 trycount;    // 0 = the drive's own retry count
  u8 spindlctrl;  // SCECdSpin*
  u8 datapattern; // SCECdSec*
  u8 pad;
};

enum {
  SCECdINIT = 0x00, // initialise the library and the drive
  SCECdINoD = 0x01, // initialise without checking the drive
  SCECdEXIT = 0x05, // shut the library down
};

// Media types for sceCdMmode.
enum {
  SCECdCD = 1,
  SCECdDVD = 2,
};

// Spindle control and data pattern of sceCdRMode.
enum {
  SCECdSpinMax = 0, // as fast as the drive goes
  SCECdSpinNom = 1, // normal speed
  SCECdSecS2048 = 0, // 2,048-byte data sectors (the only pattern the disc has)
};

// sceCdDiskReady.
enum {
  SCECdComplete = 0x02, // the drive takes commands
  SCECdNotReady = 0x06, // a command is under way, or there is no disc
};

// Drive status (sceCdStatus).
enum {
  SCECdStatStop = 0x00,
  SCECdStatShellOpen = 0x01,
  SCECdStatSpin = 0x02,
  SCECdStatRead = 0x06,
  SCECdStatPause = 0x0A,
  SCECdStatSeek = 0x12,
  SCECdStatEmg = 0x20,
};

// Error codes (sceCdGetError): the outcome of the last read.
enum {
  SCECdErNO = 0x00,     // no error
  SCECdErABRT = 0x01,   // aborted (the library was shut down)
  SCECdErNODISC = 0x12, // no disc in the drive
  SCECdErREAD = 0x30,   // the sectors could not be read
  SCECdErEOM = 0x32,    // the read reaches past the end of the disc
};

// The command an end callback reports.
enum {
  SCECdFuncRead = 1,
};

typedef void (*sceCdCBFunc)(int function);

// Starts (SCECdINIT, SCECdINoD) or shuts down (SCECdEXIT) the library. A
// start forgets any read under way and looks at the disc folder afresh.
// Returns 1.
int sceCdInit(int mode);
// Sets the media type; 1 when accepted (SCECdCD or SCECdDVD).
int sceCdMmode(int media);
// mode 0 waits until the drive takes commands; mode 1 only asks.
int sceCdDiskReady(int mode);
int sceCdStatus();
// Stops the head; 1.
int sceCdPause();
// Reads the table of contents (CDVD_TOC_SIZE bytes); 1, or 0 without a disc.
int sceCdGetToc(u8* toc);
// Looks a file up by its disc path; 1 and the record when found, else 0.
int sceCdSearchFile(sceCdlFILE* fp, const char* name);
// Starts reading `sectors` sectors from `lsn` into `buf`; 1 when accepted,
// 0 when a command is under way, there is no disc or the mode is unknown.
int sceCdRead(u32 lsn, u32 sectors, void* buf, sceCdRMode* mode);
// mode 0 waits for the command to end and returns 0; mode 1 returns 1 while
// it runs, 0 once it has ended.
int sceCdSync(int mode);
int sceCdGetError();
// Sets the function called on the callback thread when a read ends; returns
// the one it replaces.
sceCdCBFunc sceCdCallback(sceCdCBFunc func);
// Starts the library's callback thread; returns its id.
int sceCdInitEeCB(int priority, void* stack, int stack_size);

// The console's clock as sceCdReadClock reads it: each field in BCD.
struct sceCdCLOCK {
  u8 stat; // 0: the clock answered
  u8 second;
  u8 minute;
  u8 hour;
  u8 pad;
  u8 day;
  u8 month;
  u8 year; // from 2000
};
static_assert(sizeof(sceCdCLOCK) == 8);

enum {
  SCECdClockUnread = 0x80, // stat: the clock could not be read
};

// Reads the console's clock (local time, see cdvd_clock.cpp). 1 when the
// drive took the call, and then stat tells whether the clock answered;
// 0 when the call failed.
int sceCdReadClock(sceCdCLOCK* clock);

// Host: the folder that stands for the disc (empty or missing: no disc).
void host_cdvd_set_root(const std::string& folder);
const std::string& host_cdvd_root();
// Host: the host path of a disc path, or "" when no such file is on the disc.
std::string host_cdvd_find(const char* disc_path);
// Host: the size in bytes of a file of the disc, as the folder holds it now;
// false when no such file is on the disc.
bool host_cdvd_file_size(const char* disc_path, u64* size);
// Host: reads up to `count` bytes from `offset` of a file of the disc into
// `out` (fewer at the file's end); false when it is missing or unreadable.
// The IOP modules read their files this way: a header first, the rest
// only when the header allows it.
bool host_cdvd_read_part(const char* disc_path, u64 offset, size_t count, std::vector<u8>* out);
// Host: the disc's size in sectors (the end of its last file).
u32 host_cdvd_sectors();

// Test controls. A read takes seek_ns + sector_ns per sector.
void host_cdvd_set_latency(s64 seek_ns, s64 sector_ns);
// The next `count` reads end with error `code` and land no data.
void host_cdvd_fail_reads(int count, int code);
struct HostCdRead {
  u32 lsn;
  u32 sectors;
  int error;
};
// Every read the drive accepted since the last clear, in order.
const std::vector<HostCdRead>& host_cdvd_reads();
void host_cdvd_clear_reads();
// Bytes host_cdvd_read_part has read since the last reset.
u64 host_cdvd_part_bytes();
// Host and tests: the clock reads `local` from now on, standing still
// (false, nothing changed, for a time outside 2000-01-01 to 2099-12-31);
// host_cdvd_clock_host goes back to the host's local time, the default.
bool host_cdvd_clock_set(const struct tm& local);
void host_cdvd_clock_host();
// Host: reads "YYYY-MM-DDTHH:MM:SS" (local time); false for any other text
// or a time the clock cannot hold.
bool host_cdvd_clock_parse(const char* text, struct tm* out);
// Tests: the next `count` clock reads fail.
void host_cdvd_clock_fail(int count);
// Latency back to its default, no failures pending (reads and the clock), the
// read log and the byte count cleared, the clock on the host's time.
void host_cdvd_reset();
