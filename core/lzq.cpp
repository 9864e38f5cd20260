// The LZ-A decoder, the background decompression queue and the offset-table
// pack helpers.
//
// Two threads share the record: the main thread fills ring[write] and moves
// write, count (up), seq_counter and abort; the decompression thread decodes
// ring[read] and moves read, count (down) and running. The thread is below
// the main thread, so it runs only while the main thread waits and never
// interrupts a push; the main thread can wake in the middle of the thread's
// work, so the thread changes the shared words with interrupts off.
#include "core/lzq.h"

#include "core/busy.h"    // bit 0x08 for the queue
#include "core/lz/lz.h"   // lza_decode
#include "core/lz/pack.h" // offset-table pack
#include "core/thread.h"  // threads, semaphores
#include "core/vsync.h"   // frame hooks

#include "platform/kernel/kernel.h" // DIntr, EIntr, ReferThreadStatus

namespace {

LzqWork g_lzq_static;
LzqWork* g_lzq;

void wait_hook() {
  if (!g_lzq) return;
  // A blank that fell during the frame's work must not end this wait.
  SemaDrain(g_lzq->sema);
  SemaWait(g_lzq->sema);
}

void vblank_hook() {
  if (g_lzq) SemaSignalI(g_lzq->sema);
}

void drop_queue(LzqWork* w) {
  for (LzqEntry& e : w->ring) {
    if (e.seq != 0) e.result = LZQ_DROPPED;
    e.seq = 0;
  }
  w->read = w->write = w->count = w->seq_counter = 0;
  w->abort = 0;
}

// Every look at the shared words is made with interrupts off: the main
// thread may wake at any vertical blank. A look that finds the queue empty
// ends the work in the same breath, so a push either comes before it (and
// is decoded) or finds `running` clear (and starts the thread again).
void lzq_thread(void*) {
  LzqWork* w = g_lzq;
  LzqEntry* done = nullptr;
  s32 result = 0;
  for (;;) {
    DIntr();
    if (done) {
      done->result = result;
      done->seq = 0;
      w->read = (w->read + 1) % LZQ_RING;
      w->count -= 1;
    }
    if (w->abort) drop_queue(w);
    if (w->count == 0) {
      w->running = 0;
      busy_background_set(BUSY_OWNER_LZQ, false);
      EIntr();
      return; // the kernel makes the thread dormant
    }
    done = &w->ring[w->read];
    EIntr();
    u8* end = lz_decode_a(done->src, done->src_len, done->dst, done->dst_cap);
    result = end ? static_cast<s32>(end - done->dst) : LZQ_CORRUPT;
  }
}

// Starts the thread once it is dormant. It may have cleared `running` and
// been preempted before its end; the main thread then steps behind it
// until it has ended.
void thread_restart(LzqWork* w) {
  int status;
  while ((status = ReferThreadStatus(w->thread, nullptr)) >= 0 && status != THS_DORMANT) {
    int mine = ThreadSetPriority(LZQ_PRIORITY + 1);
    ThreadSetPriority(mine);
  }
  ThreadStart(w->thread, nullptr);
}

} // namespace

u8* lz_decode_a(const u8* src, u32 src_len, u8* dst, u32 dst_cap) {
  LzDecoded r = lza_decode(src, src_len, dst, dst_cap);
  return r.status == LZ_OK ? dst + r.written : nullptr;
}

LzqWork* lzq_static_work() { return &g_lzq_static; }

void lzq_init(LzqWork* work) {
  g_lzq = work;
  work->count = work->write = work->read = work->seq_counter = 0;
  work->abort = 0;
  work->running = 0;
  for (LzqEntry& e : work->ring) e = LzqEntry{nullptr, 0, nullptr, 0, 0, LZQ_PENDING};
  work->sema = SemaCreate(1, 0, 0);
  work->thread = ThreadCreate(lzq_thread, work->stack, LZQ_STACK, LZQ_PRIORITY);
}

void lzq_stop() {
  if (!g_lzq) return;
  FrameSyncWork* fs = vsync_work();
  if (fs && fs->vblank_hook == vblank_hook) vsync_set_vblank_hook(nullptr);
  if (fs && fs->wait_hook == wait_hook) vsync_set_wait_hook(nullptr);
  ThreadDelete(g_lzq->thread);
  SemaDelete(g_lzq->sema);
  g_lzq->running = 0;
  busy_background_set(BUSY_OWNER_LZQ, false);
  g_lzq = nullptr;
}

s32 lzq_push(const u8* src, u32 src_len, u8* dst, u32 dst_cap) {
  LzqWork* w = g_lzq;
  if (!w || w->abort || w->count >= LZQ_RING) return 0;
  s32 id = w->seq_counter + 1;
  w->ring[w->write] = LzqEntry{src, src_len, dst, dst_cap, id, LZQ_PENDING};
  w->write = (w->write + 1) % LZQ_RING;
  w->count += 1;
  w->seq_counter = (w->seq_counter + 1) % LZQ_RING;
  if (!w->running) {
    w->running = 1;
    vsync_set_wait_hook(wait_hook);
    vsync_set_vblank_hook(vblank_hook);
    busy_background_set(BUSY_OWNER_LZQ, true);
    thread_restart(w);
  }
  return id;
}

s32 lzq_push_pack_item(const u8* pack, u32 pack_len, u32 index, u8* dst, u32 dst_cap) {
  PackItem item;
  if (!ot_pack_item(pack, pack_len, index, &item)) return -1;
  return lzq_push(pack + item.offset, item.avail, dst, dst_cap);
}

s32 pack_item_size(const u8* pack, u32 pack_len, u32 index) {
  PackItem item;
  if (!ot_pack_item(pack, pack_len, index, &item) || item.size > 0x7FFFFFFFu) return -1;
  return static_cast<s32>(item.size);
}

s32 lzq_done(s32 id) {
  LzqWork* w = g_lzq;
  if (w) {
    if (id == 0) {
      if (w->count >= 1) return 0;
    } else {
      for (const LzqEntry& e : w->ring)
        if (e.seq == id) return 0;
    }
  }
  vsync_set_wait_hook(nullptr);
  vsync_set_vblank_hook(nullptr);
  return 1;
}

s32 lzq_result(s32 id) {
  // Ids and slots advance together from 0, so request id sits in slot id - 1.
  if (!g_lzq || id < 1 || id > LZQ_RING) return LZQ_NO_REQUEST;
  const LzqEntry& e = g_lzq->ring[id - 1];
  return e.seq != 0 ? LZQ_PENDING : e.result;
}

void lzq_abort() {
  LzqWork* w = g_lzq;
  if (!w) return;
  w->abort = 1;
  // With the thread at rest nothing would ever clear the flag.
  if (!w->running) drop_queue(w);
}
