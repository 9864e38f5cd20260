// The file server: drive start-up for the disc's media, the stream reader's
// start, the vertical-blank-end handler, the data pack's position, and the
// loader thread.
//
// Needs the disc library (platform/cdvd), the kernel and the disc-stream
// reader. The loader thread only waits: nothing in the system hands it a
// request, and every read goes through the disc reader.
#include "core/fs.h"

#include "core/thread.h"        // ThreadGetPriority, SemaCreate, ThreadCreateStart
#include "platform/cdvd/cdvd.h" // drive start, status, callback thread
#include "platform/graph/graph.h" // sceGsSyncV: one vertical blank
#include "platform/kernel/kernel.h" // interrupt handler, semaphores
#include "zvps2/cd/sdstr3.h"    // SdStrCdInit, SdStrCdSync, SdStriVsync

#include <cstring> // memset, strlen, memcpy

namespace {

FsWork g_fs;
s32 g_fs_once_sema = -1; // prepared by the first server start

// Drive status: 0 = a usable state, ends the wait; 1 = keep waiting.
struct DriveStatusRow {
  int status;
  int keep_waiting;
};
const DriveStatusRow k_drive_status[] = {
    {SCECdStatStop, 0}, {SCECdStatShellOpen, 1}, {SCECdStatSpin, 0}, {SCECdStatRead, 1},
    {SCECdStatPause, 0}, {SCECdStatSeek, 1},     {SCECdStatEmg, 1},
};

struct MediaRow {
  int media;
  s32 setting;
};
const MediaRow k_media[] = {{SCECdCD, 6}, {SCECdDVD, 1}};
constexpr s32 MEDIA_OTHER_SETTING = 7;

constexpr int DRIVE_WAIT_BLANKS = 3600;
constexpr int FS_REQUEST_SLOTS = 4;
constexpr int CALLBACK_STACK_SIZE = 4096;
constexpr int LOADER_STACK_SIZE = 16 * 1024;

alignas(16) u8 g_callback_stack[CALLBACK_STACK_SIZE];
alignas(16) u8 g_loader_stack[LOADER_STACK_SIZE];
alignas(64) u8 g_toc[CDVD_TOC_SIZE];

s32 media_setting(int media) {
  for (const MediaRow& r : k_media)
    if (r.media == media) return r.setting;
  return MEDIA_OTHER_SETTING;
}

bool status_usable(int status) {
  for (const DriveStatusRow& r : k_drive_status)
    if (r.status == status) return r.keep_waiting == 0;
  return false;
}

// One pass of the drive start; false sends it back to the top.
bool drive_init_once(int mode, int media) {
  if (sceCdInit(mode) != 1) return false;
  while (sceCdMmode(media) != 1) sceGsSyncV(0);
  if (sceCdDiskReady(0) != SCECdComplete || sceCdPause() != 1) return false;
  SdStrCdSync(0);
  if (sceCdGetToc(g_toc) != 1) return false;
  SdStrCdSync(0);
  for (int blank = 0; blank < DRIVE_WAIT_BLANKS; blank++) {
    if (status_usable(sceCdStatus())) return true;
    sceGsSyncV(0);
  }
  return false;
}

void loader_thread(void*) {
  for (;;) WaitSema(g_fs.request_sema);
}

s32 set_option(int i, s32 value) {
  s32 old = g_fs.option[i];
  g_fs.option[i] = value;
  return old;
}

} // namespace

void fs_drive_init(int mode, int media) {
  while (!drive_init_once(mode, media)) {
  }
  SdStrCdInit();
}

int fs_drive_start(int mode, int media) {
  if (sceCdInit(mode) != 1) return 0;
  sceCdMmode(media);
  g_fs.media_setting = media_setting(media);
  return 1;
}

void fs_start(int mode, int media) {
  SemaParam probe = {};
  if (g_fs_once_sema < 0 || ReferSemaStatus(g_fs_once_sema, &probe) < 0) g_fs_once_sema = SemaCreate(1, 1, 0);
  FsConfig config = {media_setting(media), 0, 1};
  int p = ThreadGetPriority();
  fs_drive_init(mode, media);
  sceCdInitEeCB(p - 2, g_callback_stack, CALLBACK_STACK_SIZE);
  sceCdCallback(nullptr);
  fs_server_init(&config, p - 1);
}

void fs_server_init(const FsConfig* config, int priority) {
  std::memset(&g_fs, 0, sizeof g_fs);
  g_fs.media_setting = config->media_setting;
  g_fs.first = config->first;
  g_fs.second = config->second;
  g_fs.device = "";
  g_fs.folder = "";
  g_fs.pack_name = "";
  g_fs.loader_priority = priority;
  g_fs.request_sema = SemaCreate(FS_REQUEST_SLOTS, 0, 0);
  g_fs.lock_sema = SemaCreate(1, 1, 0);
  g_fs.handshake_sema[0] = SemaCreate(1, 0, 0);
  g_fs.handshake_sema[1] = SemaCreate(1, 0, 0);
  g_fs.intc_handler = AddIntcHandler(INTC_VBLANK_E, fs_vblank_end, 0);
  EnableIntc(INTC_VBLANK_E);
  g_fs.loader_thread = ThreadCreateStart(loader_thread, g_loader_stack, LOADER_STACK_SIZE, priority, 0, nullptr);
}

int fs_vblank_end(int) {
  if (iPollSema(g_fs.handshake_sema[0]) >= 0) iSignalSema(g_fs.handshake_sema[1]);
  if (g_fs.countdown) g_fs.countdown--;
  SdStriVsync();
  return 1;
}

void fs_set_pack(const char* name, u32 first_sector) {
  g_fs.pack_name = name;
  g_fs.pack_sector = first_sector;
}

u32 fs_pack_sector() { return g_fs.pack_sector; }

void fs_set_device(const char* prefix, const char* folder) {
  g_fs.device = prefix;
  g_fs.folder = folder;
}

s32 fs_set_option0(s32 value) { return set_option(0, value); }
s32 fs_set_option1(s32 value) { return set_option(1, value); }
s32 fs_set_option2(s32 value) { return set_option(2, value); }
void fs_set_host_mode(int flag) { g_fs.host_mode = flag == 1 ? 1 : 0; }
FsWork* fs_work() { return &g_fs; }

char* sysStrAppend(char* dst, size_t capacity, const char* src) {
  if (!dst || capacity == 0) return dst;
  size_t have = strnlen(dst, capacity);
  if (have == capacity) {
    dst[capacity - 1] = '\0'; // no terminator inside the buffer: keep what fits
    return dst;
  }
  size_t add = src ? std::strlen(src) : 0;
  if (add > capacity - 1 - have) add = capacity - 1 - have;
  if (add) std::memcpy(dst + have, src, add);
  dst[have + add] = '\0';
  return dst;
}
