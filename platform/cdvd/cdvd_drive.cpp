// The drive: start and shutdown, media mode, readiness and status, reads
// that complete on the timeline, the error code, and the callback thread.
//
// One command at a time. A read is accepted at once and ends after the
// drive's latency (a seek plus a time per sector); the data lands then, in
// interrupt context, and the callback thread is woken to run the end
// callback. Tests inject latency and failed reads and see every read the
// drive accepted.
#include "platform/cdvd/cdvd.h"
#include "platform/cdvd/cdvd_internal.h"

#include "platform/kernel/host_kernel.h" // timeline, host_kernel_wait_event
#include "platform/kernel/kernel.h"      // the callback thread

#include <cstring> // memset

namespace {

// About a 4x DVD drive: 2 ms to seek, 0.4 ms per sector (5 MB/s).
constexpr s64 DEFAULT_SEEK_NS = 2000000;
constexpr s64 DEFAULT_SECTOR_NS = 400000;
constexpr int DRIVE_EVENT_PRIORITY = 12;

struct Drive {
  bool busy = false;        // a read is under way
  int error = SCECdErNO;    // outcome of the last read
  int media = SCECdDVD;
  sceCdCBFunc callback = nullptr;
  int cb_thread = -1;       // -1 until sceCdInitEeCB
  int cb_pending = 0;       // ends not yet reported on the callback thread
  int event = -1;           // the completion of the read under way, -1 when none
  // The read under way.
  u32 lsn = 0, sectors = 0;
  u8* buf = nullptr;
  int fail_code = 0;        // 0, or the error this read ends with
  // Test controls.
  s64 seek_ns = DEFAULT_SEEK_NS, sector_ns = DEFAULT_SECTOR_NS;
  int fail_count = 0, fail_with = 0;
  std::vector<HostCdRead> log;
};

Drive g;

void read_ends(void*) {
  g.event = -1;
  g.error = g.fail_code ? g.fail_code : cdvd_read_sectors(g.lsn, g.sectors, g.buf);
  if (!g.log.empty()) g.log.back().error = g.error;
  g.busy = false;
  if (g.callback && g.cb_thread >= 0) {
    g.cb_pending++;
    iWakeupThread(g.cb_thread);
  }
}

void callback_thread(void*) {
  for (;;) {
    SleepThread();
    while (g.cb_pending > 0) {
      g.cb_pending--;
      if (sceCdCBFunc f = g.callback) f(SCECdFuncRead);
    }
  }
}

bool drive_ready() { return !g.busy && cdvd_disc_present(); }

void cancel_read() {
  if (g.event >= 0) host_event_cancel(g.event);
  g.event = -1;
  g.busy = false;
}

} // namespace

int sceCdInit(int mode) {
  cancel_read();
  g.cb_pending = 0;
  if (mode == SCECdEXIT) {
    g.error = SCECdErABRT;
    return 1;
  }
  g.error = SCECdErNO;
  g.callback = nullptr;
  g.cb_thread = -1;
  cdvd_layout_forget();
  return 1;
}

int sceCdMmode(int media) {
  if (media != SCECdCD && media != SCECdDVD) return 0;
  g.media = media;
  return 1;
}

int sceCdDiskReady(int mode) {
  if (mode == 0)
    while (!drive_ready()) host_kernel_wait_event();
  return drive_ready() ? SCECdComplete : SCECdNotReady;
}

int sceCdStatus() {
  if (!cdvd_disc_present()) return SCECdStatShellOpen;
  return g.busy ? SCECdStatRead : SCECdStatPause;
}

int sceCdPause() { return 1; }

int sceCdGetToc(u8* toc) {
  if (!cdvd_disc_present()) return 0;
  std::memset(toc, 0, CDVD_TOC_SIZE);
  return 1;
}

int sceCdRead(u32 lsn, u32 sectors, void* buf, sceCdRMode* mode) {
  if (!drive_ready() || !buf || (mode && mode->datapattern != SCECdSecS2048)) return 0;
  g.busy = true;
  g.lsn = lsn;
  g.sectors = sectors;
  g.buf = static_cast<u8*>(buf);
  g.fail_code = 0;
  if (g.fail_count > 0) {
    g.fail_count--;
    g.fail_code = g.fail_with;
  }
  g.log.push_back({lsn, sectors, SCECdErNO});
  s64 when = host_time_now() + g.seek_ns + g.sector_ns * static_cast<s64>(sectors);
  g.event = host_event_schedule(when, DRIVE_EVENT_PRIORITY, "cdvd-read", read_ends, nullptr);
  return 1;
}

int sceCdSync(int mode) {
  if (mode == 0) {
    while (g.busy) host_kernel_wait_event();
    return 0;
  }
  return g.busy ? 1 : 0;
}

int sceCdGetError() { return g.error; }

sceCdCBFunc sceCdCallback(sceCdCBFunc func) {
  sceCdCBFunc old = g.callback;
  g.callback = func;
  return old;
}

int sceCdInitEeCB(int priority, void* stack, int stack_size) {
  ThreadParam p = {};
  p.func = callback_thread;
  p.stack = stack;
  p.stackSize = stack_size;
  p.initPriority = priority;
  int id = CreateThread(&p);
  if (id < 0) return id;
  StartThread(id, nullptr);
  g.cb_thread = id;
  return id;
}

void host_cdvd_set_latency(s64 seek_ns, s64 sector_ns) {
  g.seek_ns = seek_ns;
  g.sector_ns = sector_ns;
}

void host_cdvd_fail_reads(int count, int code) {
  g.fail_count = count;
  g.fail_with = code;
}

const std::vector<HostCdRead>& host_cdvd_reads() { return g.log; }
void host_cdvd_clear_reads() { g.log.clear(); }

void host_cdvd_reset() {
  host_cdvd_set_latency(DEFAULT_SEEK_NS, DEFAULT_SECTOR_NS);
  host_cdvd_fail_reads(0, 0);
  host_cdvd_clear_reads();
  cdvd_part_bytes_clear();
  host_cdvd_clock_fail(0);
  host_cdvd_clock_host();
}
