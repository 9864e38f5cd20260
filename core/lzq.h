// The LZ-A decoder and the background decompression queue: a ring of 128
// requests worked by a thread below the main thread, which runs while the
// main thread sleeps in its frame wait. Callers poll for completion by id.
// Also the offset-table pack of LZ-A items (layout in core/lz/pack.h).
#pragma once

#include "platform/types.h"

constexpr int LZQ_RING = 128;
constexpr int LZQ_PRIORITY = 18;
constexpr int LZQ_STACK = 4096;

// Results of a request (lzq_result) besides the bytes written.
enum {
  LZQ_CORRUPT = -1,    // the stream was refused (core/lz/lz.h)
  LZQ_DROPPED = -2,    // dropped by an abort before it was decoded
  LZQ_PENDING = -3,    // still queued
  LZQ_NO_REQUEST = -4, // an id outside 1..128
};

struct LzqEntry {
  const u8* src; // LZ-A stream
  u32 src_len;   // bytes the stream may use
  u8* dst;       // output
  u32 dst_cap;   // room at dst
  s32 seq;       // 1..128 while queued; 0 once decoded
  s32 result;    // bytes written, or one of the LZQ_ results
};

struct LzqWork {
  alignas(16) u8 stack[LZQ_STACK]; // the decompression thread's stack
  s32 thread;      // thread id
  s32 sema;        // frame-wait semaphore (maximum 1, initial 0)
  s32 running;     // 1 from the start of the thread's work to its end
  s32 abort;       // 1 = drop the queue
  s32 count;       // requests in the ring
  s32 write;       // next slot to fill
  s32 read;        // next slot to decode
  s32 seq_counter; // 0..127; the next id is seq_counter + 1
  LzqEntry ring[LZQ_RING];
};

// Decodes one LZ-A stream of at most `src_len` bytes into at most `dst_cap`
// bytes; the end of the output, or null when the stream is corrupt.
u8* lz_decode_a(const u8* src, u32 src_len, u8* dst, u32 dst_cap);

// Binds the record and creates the semaphore and the (dormant) thread.
void lzq_init(LzqWork* work);
// Deletes the thread and the semaphore and unbinds the record.
void lzq_stop();
LzqWork* lzq_static_work();

// Queues a request: its id (1..128), or 0 when the ring is full or an abort
// is pending (the caller tries again later).
s32 lzq_push(const u8* src, u32 src_len, u8* dst, u32 dst_cap);
// lzq_push of item `index` of an offset-table pack; -1 when the pack has no
// such item.
s32 lzq_push_pack_item(const u8* pack, u32 pack_len, u32 index, u8* dst, u32 dst_cap);
// The decoded size of item `index`, or -1 when the pack has no such item.
s32 pack_item_size(const u8* pack, u32 pack_len, u32 index);
// 1 when request `id` is finished (id 0: the whole queue), else 0. Returning
// 1 also removes the frame hooks.
s32 lzq_done(s32 id);
// What request `id` gave: the bytes written or an LZQ_ result. Valid until
// its slot is used again, 128 pushes later.
s32 lzq_result(s32 id);
// Asks the thread to drop the queue; pushes are refused until it has.
void lzq_abort();
