// The disc reader: the data pack's entry table, polled reads of whole files
// or parts of them into main memory, and the one load-request slot for a
// read in the background while a menu runs.
#pragma once

#include "core/disc_entry.h" // DiscFileEntry
#include "platform/cdvd/cdvd.h" // sceCdRMode
#include "platform/types.h"

// The data pack's entry table, in ascending file-number order; the content
// compiler writes it together with the pack, so the two always agree.
extern const DiscFileEntry disc_file_table[];
extern const u32 disc_file_count;
extern const u32 disc_pack_sectors; // the pack's size: the end of its last file

// The entry of pack file `number`; null when the pack has no such file.
const DiscFileEntry* disc_file(u32 number);

// The disc read function: 1 when the read of `count` sectors from `sector`
// into main memory at `dst` was accepted.
typedef int (*DiscReadFn)(u32 sector, u32 count, u32 dst, sceCdRMode* mode);
// The completion poll: 0 when the read is over (mode 1 = do not block).
typedef int (*DiscSyncFn)(int mode);

struct DiscReaderWork {
  u32 reserved[6];            // not used by the reader
  const DiscFileEntry* entry; // the request's file
  u32 busy;                   // 1 while a request is open
  u32 dst;                    // destination address
  u32 state;                  // reader step: 0, 10, 11, 12 or 100
  s32 size;                   // bytes to read
  s32 offset;                 // byte offset into the file
  DiscReadFn read_fn;
  DiscSyncFn sync_fn;
  u32 reader_mode;            // 1 = through the disc-stream reader
};

// Binds the reader, starts the file server and the drive, and locates the
// data pack (waiting until the disc has it).
void file_read_init(DiscReaderWork* work);
// The whole file; 1 when the request was taken, 0 when refused (repeat on a
// later frame).
int file_read(const DiscFileEntry* entry, u32 dst);
// Part of a file: `size` bytes from byte `offset`, both cut to the file.
int file_read_ex(const DiscFileEntry* entry, u32 dst, s32 size, s32 offset);
// One step of the reader; 1 when no request is open, 0 while reading.
int file_read_wait();
u32 file_read_busy();
void file_read_set_mode(u32 mode);
DiscReaderWork* file_read_work();

struct LoadReqSlot {
  const DiscFileEntry* entry;
  u32 dst;
  u32 step;  // 0 idle, 1 start, 2 reading, 3 finished
  u32 flags; // bit 0 the read was started, bit 1 it has finished
};

enum {
  LOAD_REQ_STARTED = 0x01,
  LOAD_REQ_DONE = 0x02,
};

void load_req_start(const DiscFileEntry* entry, u32 dst);
void load_req_step();
u32 load_req_flags();
// The file and destination of the slot's request (null and 0 when idle).
const DiscFileEntry* load_req_entry();
u32 load_req_dst();
void load_req_clear();
