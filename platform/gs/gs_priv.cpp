// The privileged registers: stored as written; the CSR's FIELD bit comes
// from the vertical-blank clock.
//
// Needs: the kernel's field clock (host_field_odd).
// Leaves out: what a write sets off on the chip (a CSR reset, event flags,
// interrupts): every register is only stored.
#include "platform/gs/gs_int.h"

#include "platform/kernel/host_kernel.h" // host_field_odd

namespace {

u64 g_priv[0x110]; // one slot per 16-byte register offset

u32 slot(GsPrivReg reg) { return (static_cast<u32>(reg) >> 4) % 0x110; }

} // namespace

void gs_priv_write(GsPrivReg reg, u64 value) { g_priv[slot(reg)] = value; }

u64 gs_priv_read(GsPrivReg reg) {
  if (reg == GS_CSR) return (g_priv[slot(reg)] & ~GS_CSR_FIELD) | gs_csr_read();
  return g_priv[slot(reg)];
}

u64 gs_csr_read() { return host_field_odd() ? GS_CSR_FIELD : 0; }

void gs_priv_reset() {
  for (u64& r : g_priv) r = 0;
}
