// The disc reader: one polled request at a time for a whole file or a part
// of one, read through the disc-stream reader; and the load-request slot.
//
// Positions come from the data pack's entry table, which the content
// compiler writes with the pack. The disc is outside input all the same:
// before a read is issued, its sectors are checked against the pack found
// on the disc and its bytes against main memory, and a read that would
// reach outside either is finished without touching the disc. A part of
// less than one whole sector is finished the same way.
//
// Needs the file server (drive start, pack position), the stream reader,
// the sound driver's status (the song stream may hold the drive) and the
// frame rate.
#include "core/file.h"

#include "core/fs.h"          // fs_start, fs_set_pack, fs_pack_sector
#include "core/sound.h"       // SdGetStatus: is the song stream busy?
#include "core/vsync.h"       // vsync_get_rate
#include "platform/ee/ee.h"   // ee_range_ok
#include "src/sys/sys_demo.h" // sysDemoSearchDataFile, the located pack
#include "zvps2/cd/sdstr3.h"  // SdStrCdRead, SdStrCdSync, SdStrSetDiv

#include <algorithm> // lower_bound
#include <cstdio>    // printf

namespace {

enum {
  READ_START = 0,
  READ_CHECK = 10,
  READ_ISSUE = 11,
  READ_POLL = 12,
  READ_DONE = 100,
};

constexpr s32 STREAM_DIV = 500;
constexpr s32 STREAM_DIV_REST = 200;
// The largest whole-sector size a request records.
constexpr s64 MAX_REQUEST_BYTES = 0x7FFFF800;

DiscReaderWork* g_dr;
u32 g_refusals;
sceCdRMode g_read_mode = {0, SCECdSpinNom, SCECdSecS2048, 0};
LoadReqSlot g_slot;

// The disc library straight, for a reader mode other than the stream reader.
int cd_read(u32 sector, u32 count, u32 dst, sceCdRMode* mode) {
  return sceCdRead(sector, count, ee_ptr(dst, count * DISC_SECTOR_SIZE), mode);
}

// False (with a line) when the read of `count` sectors from `first` into
// dst would reach outside the pack or main memory.
bool read_fits(const DiscFileEntry* e, u32 count) {
  if (disc_entry_number(*e) != 0) {
    u64 pack_sectors = sysDemoGetDataFileSize() / DISC_SECTOR_SIZE;
    u64 end = static_cast<u64>(disc_entry_sector(*e)) + disc_entry_length(*e);
    if (end > pack_sectors) {
      std::printf("read: file %u (sectors %u+%u) lies outside the pack (%llu sectors)\n", disc_entry_number(*e),
                  disc_entry_sector(*e), disc_entry_length(*e), static_cast<unsigned long long>(pack_sectors));
      return false;
    }
  }
  u64 bytes = static_cast<u64>(count) * DISC_SECTOR_SIZE;
  if (bytes > EE_RAM_SIZE || !ee_range_ok(g_dr->dst, static_cast<u32>(bytes))) {
    std::printf("read: %u sectors to %08x lie outside main memory\n", count, g_dr->dst);
    return false;
  }
  return true;
}

void read_issue() {
  const DiscFileEntry* e = g_dr->entry;
  g_read_mode = {0, SCECdSpinNom, SCECdSecS2048, 0};
  u32 first = static_cast<u32>(g_dr->offset) / DISC_SECTOR_SIZE + disc_entry_sector(*e);
  if (disc_entry_number(*e) != 0) first += fs_pack_sector();
  u32 count = static_cast<u32>(g_dr->size) / DISC_SECTOR_SIZE;
  if (count == 0) {
    std::printf("read: %d bytes make no whole sector; nothing read\n", g_dr->size);
    g_dr->state = READ_DONE;
    return;
  }
  if (!read_fits(e, count)) {
    g_dr->state = READ_DONE;
    return;
  }
  std::printf("READ:\n");
  std::printf("  lsn :%d\n", static_cast<int>(first));
  std::printf("  sect:%d\n", static_cast<int>(count));
  std::printf("  addr:%08x\n", g_dr->dst);
  if (g_dr->read_fn(first, count, g_dr->dst, &g_read_mode) == 1) g_dr->state = READ_POLL;
}

int file_read_step() {
  g_refusals = 0;
  if (g_dr->busy == 0) return 1;
  switch (g_dr->state) {
    case READ_START:
      g_dr->state = READ_CHECK;
      break;
    case READ_CHECK:
      g_dr->state = g_dr->size < 1 ? READ_DONE : READ_ISSUE;
      break;
    case READ_ISSUE:
      read_issue();
      break;
    case READ_POLL:
      if (g_dr->sync_fn(1) == 0) {
        int error = sceCdGetError();
        if (error == SCECdErNO) {
          g_dr->state = READ_DONE;
        } else {
          std::printf("read:%x\n", error);
          g_dr->state = READ_CHECK;
        }
      }
      break;
    case READ_DONE:
      g_dr->busy = 0;
      return 1;
  }
  return 0;
}

} // namespace

const DiscFileEntry* disc_file(u32 number) {
  const DiscFileEntry* end = disc_file_table + disc_file_count;
  const DiscFileEntry* it = std::lower_bound(disc_file_table, end, number, [](const DiscFileEntry& e, u32 n) {
    return disc_entry_number(e) < n;
  });
  return it != end && disc_entry_number(*it) == number ? it : nullptr;
}

void file_read_init(DiscReaderWork* work) {
  g_dr = work;
  g_refusals = 0;
  g_dr->busy = 0;
  fs_start(0, SCECdDVD);
  sysDemoSearchDataFile("\\DAZ70418\\filedata.bin");
  fs_set_device("", "\\DAZ70418");
  fs_set_option0(1);
  fs_set_option1(1);
  fs_set_pack("filedata.bin", sysDemoGetDataFileSect());
  g_dr->reader_mode = 1;
}

int file_read(const DiscFileEntry* entry, u32 dst) { return file_read_ex(entry, dst, 0, 0); }

int file_read_ex(const DiscFileEntry* entry, u32 dst, s32 size, s32 offset) {
  g_refusals++;
  u32 patience = 2 * (vsync_get_rate() == 1 ? 60 : 30);
  // The song stream is using the drive.
  if ((SdGetStatus(SD_STAT_STATE) & SD_STATE_STREAMING) && g_refusals < patience) return 0;
  if (g_dr->busy == 1) return 0;
  if (!entry) std::printf("read: no such file; nothing read\n");
  g_dr->entry = entry;
  g_dr->dst = dst;
  s64 file_size = entry ? static_cast<s64>(disc_entry_length(*entry)) * DISC_SECTOR_SIZE : 0;
  s64 off = offset < 0 ? 0 : offset > file_size ? file_size : offset;
  s64 want = size < 1 ? file_size - off : size;
  if (off + want > file_size) want = file_size - off;
  if (want > MAX_REQUEST_BYTES) want = MAX_REQUEST_BYTES; // still far more than main memory holds
  g_dr->size = static_cast<s32>(want);
  g_dr->offset = static_cast<s32>(off);
  g_refusals = 0;
  g_dr->busy = 1;
  g_dr->state = READ_START;
  return 1;
}

int file_read_wait() {
  if (g_dr->reader_mode == 1) {
    g_dr->read_fn = SdStrCdRead;
    g_dr->sync_fn = SdStrCdSync;
  } else {
    g_dr->read_fn = cd_read;
    g_dr->sync_fn = sceCdSync;
  }
  SdStrSetDiv(STREAM_DIV, STREAM_DIV_REST);
  return file_read_step();
}

u32 file_read_busy() { return g_dr->busy; }
void file_read_set_mode(u32 mode) { g_dr->reader_mode = mode; }
DiscReaderWork* file_read_work() { return g_dr; }

void load_req_start(const DiscFileEntry* entry, u32 dst) {
  g_slot = {};
  g_slot.entry = entry;
  g_slot.dst = dst;
  g_slot.step = 1;
}

void load_req_step() {
  switch (g_slot.step) {
    case 1:
      if (file_read(g_slot.entry, g_slot.dst)) {
        g_slot.flags |= LOAD_REQ_STARTED;
        g_slot.step = 2;
      }
      break;
    case 2:
      if (file_read_wait() == 1) {
        g_slot.flags |= LOAD_REQ_DONE;
        g_slot.step = 3;
      }
      break;
  }
}

u32 load_req_flags() { return g_slot.flags; }
const DiscFileEntry* load_req_entry() { return g_slot.entry; }
u32 load_req_dst() { return g_slot.dst; }
void load_req_clear() { g_slot = {}; }
