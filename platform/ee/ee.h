// Main memory of the Emotion Engine: one 32 MiB arena addressed by u32.
//
// Every fixed address of the game (resident areas, texture banks, the shared
// load area, the song ring, DMA sources) is an offset into this arena.
// `ee_ptr` checks that the whole range lies inside it; a range outside is a
// program fault and stops the process with a clear line. Code that handles
// outside input checks its own lengths first with `ee_range_ok`.
#pragma once

#include "platform/types.h"

constexpr u32 EE_RAM_SIZE = 32u * 1024u * 1024u;

// Address of `size` bytes at `addr`; stops the program when out of range.
u8* ee_ptr(u32 addr, u32 size);
// True when [addr, addr + size) lies inside main memory.
bool ee_range_ok(u32 addr, u32 size);
// Arena address of a native pointer into the arena (stops when outside).
u32 ee_addr(const void* p);

// Cache maintenance has nothing to do on the host: memory is coherent.
void FlushCache(int mode);
void iFlushCache(int mode);
void SyncDCache(void* start, void* end);
void InvalidDCache(void* start, void* end);

// Host only: clear the arena (tests and power-on).
void host_ee_reset();
