// The 32 MiB arena of main memory and the cache no-ops.
#include "platform/ee/ee.h"

#include <cstdio>  // fprintf
#include <cstdlib> // abort
#include <cstring> // memset
#include <memory>  // unique_ptr

namespace {

// Allocated on first use so the host pays for it only when the game runs.
u8* arena() {
  static std::unique_ptr<u8[]> mem(new u8[EE_RAM_SIZE]());
  return mem.get();
}

} // namespace

bool ee_range_ok(u32 addr, u32 size) {
  return addr <= EE_RAM_SIZE && size <= EE_RAM_SIZE - addr;
}

u8* ee_ptr(u32 addr, u32 size) {
  if (!ee_range_ok(addr, size)) {
    std::fprintf(stderr, "ee: access of %u bytes at 0x%08X lies outside main memory\n", size, addr);
    std::abort();
  }
  return arena() + addr;
}

u32 ee_addr(const void* p) {
  const u8* b = static_cast<const u8*>(p);
  if (b < arena() || b >= arena() + EE_RAM_SIZE) {
    std::fprintf(stderr, "ee: pointer %p is not in main memory\n", p);
    std::abort();
  }
  return static_cast<u32>(b - arena());
}

void FlushCache(int) {}
void iFlushCache(int) {}
void SyncDCache(void*, void*) {}
void InvalidDCache(void*, void*) {}

void host_ee_reset() { std::memset(arena(), 0, EE_RAM_SIZE); }
