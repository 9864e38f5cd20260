// The IOP's memory arena.
#include "platform/iop/iop_mem.h"

#include <cstdio>  // fprintf
#include <cstdlib> // abort
#include <cstring> // memset
#include <memory>  // unique_ptr

namespace {

// Holds IOP memory as one zeroed host block, made on first use, and gives out pointers into it
// only after a range check.
u8* arena() {
  static std::unique_ptr<u8[]> mem(new u8[IOP_RAM_SIZE]());
  return mem.get();
}

} // namespace

// Subtracting instead of adding addr + size avoids a wrap; an empty range at the very end passes.
bool iop_range_ok(u32 addr, u32 size) { return addr <= IOP_RAM_SIZE && size <= IOP_RAM_SIZE - addr; }

u8* iop_ptr(u32 addr, u32 size) {
  if (!iop_range_ok(addr, size)) {
    std::fprintf(stderr, "iop: access of %u bytes at 0x%08X lies outside IOP memory\n", size, addr);
    std::abort();
  }
  return arena() + addr;
}

void host_iop_mem_reset() { std::memset(arena(), 0, IOP_RAM_SIZE); }
