// The decompression queue on the host kernel in virtual time: the main
// thread runs frames on the vertical-blank clock while the queue's thread
// decodes in its frame waits.
#include "core/lzq.h"

#include "core/busy.h"          // the busy word
#include "core/thread.h"        // MAIN_THREAD_PRIORITY
#include "core/vsync.h"         // frame wait and hooks
#include "tools/lz/lz_encode.h" // streams to decode
#include "tools/lz/pack_write.h" // an offset-table pack
#include "tests/support/run_game.h" // the kernel run

#include "platform/kernel/host_kernel.h" // host_event_schedule
#include "platform/kernel/kernel.h"      // DIntr, ReferThreadStatus

#include <gtest/gtest.h>

#include <vector>

namespace {

typedef std::vector<u8> Bytes;

BusyWork g_busy;
FrameSyncWork g_frames;

// Runs `body` as the game's main thread, with the queue bound.
void run_queue(void (*body)()) {
  run_game(
      [body] {
        busy_init(&g_busy);
        vsync_init(&g_frames);
        lzq_init(lzq_static_work());
        body();
        lzq_stop();
      },
      MAIN_THREAD_PRIORITY);
}

bool hooks_empty() { return !vsync_work()->wait_hook && !vsync_work()->vblank_hook; }
bool busy_background() { return (busy_get() & BUSY_BACKGROUND) != 0; }

// Item i: 65 bytes of a short pattern, starting with a byte of its own and
// ending with one that differs from item i + 1's first.
constexpr int ITEMS = 300;
constexpr size_t STEP = 64;
Bytes item_bytes(int i) {
  Bytes b(STEP + 1);
  for (size_t j = 0; j < b.size(); j++) b[j] = static_cast<u8>("chart"[j % 5] + i);
  b[0] = static_cast<u8>(i);
  b[STEP] = static_cast<u8>(~(i + 1));
  return b;
}

std::vector<Bytes> g_streams;
Bytes g_out;

// Items overlap their neighbours by one byte, so the final contents show
// that each was decoded after the one before it.
void ring_body() {
  std::vector<s32> ids(ITEMS);
  int pushed = 0, done = 0;
  auto is_done = [&](int k) { return k + LZQ_RING < pushed || lzq_done(ids[static_cast<size_t>(k)]); };
  for (int frame = 0; frame < 100 && !(done == ITEMS && lzq_done(0)); frame++) {
    while (pushed < ITEMS) {
      const Bytes& s = g_streams[static_cast<size_t>(pushed)];
      s32 id = lzq_push(s.data(), static_cast<u32>(s.size()), g_out.data() + STEP * static_cast<size_t>(pushed),
                        STEP + 1);
      if (id == 0) break;
      EXPECT_EQ(id, pushed % LZQ_RING + 1);
      EXPECT_TRUE(busy_background());
      ids[static_cast<size_t>(pushed++)] = id;
    }
    while (done < pushed && is_done(done)) done++;
    // Never a later item before an earlier one.
    for (int k = done + 1; k < pushed; k++) EXPECT_FALSE(is_done(k)) << k;
    vsync_wait();
  }
  EXPECT_EQ(done, ITEMS);
  EXPECT_TRUE(hooks_empty());
  EXPECT_FALSE(busy_background());
  EXPECT_EQ(lzq_static_work()->running, 0);
  for (int k = ITEMS - LZQ_RING; k < ITEMS; k++) EXPECT_EQ(lzq_result(ids[static_cast<size_t>(k)]), 65);
}

TEST(Lzq, ThreeHundredItemsThroughTheRingInOrder) {
  g_streams.clear();
  for (int i = 0; i < ITEMS; i++) g_streams.push_back(lza_encode(item_bytes(i)));
  g_out.assign(STEP * ITEMS + 1, 0);
  run_queue(ring_body);
  for (int i = 0; i < ITEMS; i++) {
    SCOPED_TRACE(i);
    Bytes want = item_bytes(i);
    if (i + 1 < ITEMS) want.pop_back(); // overwritten by item i + 1
    ASSERT_TRUE(std::equal(want.begin(), want.end(), g_out.begin() + static_cast<long>(STEP) * i));
  }
}

Bytes g_small = lza_encode(Bytes{'d', 'a', 'n', 'c', 'e', 'd', 'a', 'n', 'c', 'e'});
u8 g_dst[64];

s32 push_small() { return lzq_push(g_small.data(), static_cast<u32>(g_small.size()), g_dst, sizeof g_dst); }

void full_ring_body() {
  for (int i = 0; i < LZQ_RING; i++) ASSERT_EQ(push_small(), i + 1);
  EXPECT_EQ(push_small(), 0);
  EXPECT_EQ(lzq_done(0), 0);
  vsync_wait();
  EXPECT_EQ(lzq_done(0), 1);
  EXPECT_EQ(push_small(), 1);
  vsync_wait();
  EXPECT_EQ(lzq_done(1), 1);
}

TEST(Lzq, FullRingRefusesTheNextPush) { run_queue(full_ring_body); }

void abort_body() {
  s32 a = push_small(), b = push_small();
  lzq_abort();
  EXPECT_EQ(push_small(), 0);
  vsync_wait(); // the thread drops the queue
  EXPECT_EQ(lzq_result(a), LZQ_DROPPED);
  EXPECT_EQ(lzq_result(b), LZQ_DROPPED);
  EXPECT_EQ(push_small(), 1);
  vsync_wait();
  EXPECT_EQ(lzq_result(1), 10);
  // An abort with the thread at rest is over at once.
  lzq_abort();
  EXPECT_EQ(push_small(), 1);
  vsync_wait();
  EXPECT_EQ(lzq_done(0), 1);
}

TEST(Lzq, AbortRefusesPushesUntilTheQueueIsDropped) { run_queue(abort_body); }

void done_early_body() {
  s32 first = push_small();
  vsync_wait();
  push_small();
  push_small();
  EXPECT_FALSE(hooks_empty());
  EXPECT_EQ(lzq_done(first), 1);
  EXPECT_TRUE(hooks_empty());
  EXPECT_EQ(lzq_done(0), 0);
  vsync_wait();
  EXPECT_EQ(lzq_done(0), 1);
}

TEST(Lzq, DoneOfADecodedIdWhileOthersWaitRemovesTheHooks) { run_queue(done_early_body); }

Bytes g_pack;

void results_body() {
  static const u8 corrupt[] = {0x03, 0x01, 0x00, 0x00}; // a copy before the start
  Bytes big = lza_encode(Bytes(100, 'x'));
  u8 out[3][128] = {};
  s32 bad = lzq_push(corrupt, sizeof corrupt, out[0], 128);
  s32 small = lzq_push(big.data(), static_cast<u32>(big.size()), out[1], 99);
  s32 item = lzq_push_pack_item(g_pack.data(), static_cast<u32>(g_pack.size()), 1, out[2], 128);
  EXPECT_EQ(lzq_push_pack_item(g_pack.data(), static_cast<u32>(g_pack.size()), 2, out[2], 128), -1);
  EXPECT_EQ(pack_item_size(g_pack.data(), static_cast<u32>(g_pack.size()), 1), 5);
  EXPECT_EQ(pack_item_size(g_pack.data(), static_cast<u32>(g_pack.size()), 2), -1);
  EXPECT_EQ(lzq_result(item), LZQ_PENDING);
  EXPECT_EQ(lzq_result(0), LZQ_NO_REQUEST);
  vsync_wait();
  EXPECT_EQ(lzq_result(bad), LZQ_CORRUPT);
  EXPECT_EQ(lzq_result(small), LZQ_CORRUPT);
  EXPECT_EQ(lzq_result(item), 5);
  EXPECT_EQ(Bytes(out[2], out[2] + 5), (Bytes{'s', 't', 'e', 'p', 's'}));
}

TEST(Lzq, CorruptStreamsAreReportedAndPackItemsDecode) {
  g_pack = ot_pack_write(PackItems{Bytes{'a', 'r', 'r', 'o', 'w'}, Bytes{'s', 't', 'e', 'p', 's'}});
  run_queue(results_body);
}

void wake_main(void*) { vsync_work()->vblank_hook(); }

// The thread ends its work after an abort drops the queue; the main thread
// is woken at that moment, between the thread clearing `running` and its
// end, and pushes again.
void restart_body() {
  push_small();
  lzq_abort();
  DIntr();
  host_event_schedule(host_time_now(), 0, "wake", wake_main, nullptr);
  vsync_work()->wait_hook();
  LzqWork* w = lzq_static_work();
  ASSERT_EQ(w->running, 0);
  ASSERT_NE(ReferThreadStatus(w->thread, nullptr), THS_DORMANT);
  s32 id = push_small();
  ASSERT_EQ(id, 1);
  for (int frame = 0; frame < 5 && !lzq_done(id); frame++) vsync_wait();
  EXPECT_EQ(lzq_result(id), 10);
  EXPECT_FALSE(busy_background());
}

TEST(Lzq, PushWhileTheThreadIsEndingStartsItAgain) { run_queue(restart_body); }

} // namespace
