// The I/O processor's 2 MiB of memory, addressed by u32 like main memory.
// SIF DMA writes here; the IOP modules (sound driver, stream module) keep
// their buffers here.
#pragma once

#include "platform/types.h"

constexpr u32 IOP_RAM_SIZE = 2u * 1024u * 1024u;

u8* iop_ptr(u32 addr, u32 size); // stops the program when out of range
bool iop_range_ok(u32 addr, u32 size);
void host_iop_mem_reset();
