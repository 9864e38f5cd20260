// The SIF layer: calls to the IOP modules' servers and DMA to IOP memory.
//
// A blocking call runs the server at once and returns with its answer. A
// non-blocking call copies what it sends, and its answer arrives one SIF
// round trip later on the timeline, where the end function runs in
// interrupt context. DMA copies at once; a transfer outside either memory is
// refused (id 0) with a line on the console, and a test may make the queue
// refuse transfers as a full one does.
#include "platform/sif/sif.h"

#include "platform/ee/ee.h"              // ee_range_ok, ee_ptr
#include "platform/iop/iop_mem.h"        // iop_range_ok, iop_ptr
#include "platform/kernel/host_kernel.h" // timeline

#include <cstdio>  // fprintf
#include <cstring> // memcpy
#include <vector>  // servers, copied send data

struct sceSifServeData {
  u32 id;
  HostSifServerFn fn;
  void* ctx;
};

namespace {

// One SIF round trip for a non-blocking call.
constexpr s64 SIF_RPC_LATENCY_NS = 40000;
constexpr int SIF_EVENT_PRIORITY = 10;

std::vector<sceSifServeData*> g_servers;
u32 g_dma_id;
int g_dma_refusals; // calls still to refuse as though the queue were full

struct PendingCall {
  sceSifClientData* cd;
  u32 fno;
  std::vector<u8> send;
  void* recv;
  int rsize;
  sceSifEndFunc end;
  void* end_param;
};

void run_server(sceSifServeData* s, u32 fno, const void* send, int ssize, void* recv, int rsize) {
  s->fn(s->ctx, fno, send, ssize, recv, rsize);
}

void call_arrives(void* p) {
  PendingCall* c = static_cast<PendingCall*>(p);
  run_server(c->cd->server, c->fno, c->send.data(), static_cast<int>(c->send.size()), c->recv, c->rsize);
  c->cd->rpcd.busy = 0;
  if (c->end) c->end(c->end_param);
  delete c;
}

} // namespace

void sceSifInitRpc(unsigned int) {}
void sceSifExitCmd() {}

int sceSifBindRpc(sceSifClientData* cd, u32 id, u32) {
  cd->server = nullptr;
  cd->rpcd.busy = 0;
  for (sceSifServeData* s : g_servers)
    if (s->id == id) cd->server = s;
  return 0;
}

int sceSifCallRpc(sceSifClientData* cd, u32 fno, u32 mode, void* send, int ssize, void* recv, int rsize,
                  sceSifEndFunc end_func, void* end_param) {
  if (!cd->server) {
    std::fprintf(stderr, "sif: call of function %u on an unbound client\n", fno);
    return -1;
  }
  if (ssize < 0 || rsize < 0) return -1;
  if (!(mode & SIF_RPCM_NOWAIT)) {
    run_server(cd->server, fno, send, ssize, recv, rsize);
    if (end_func) end_func(end_param);
    return 0;
  }
  PendingCall* c = new PendingCall{cd, fno, {}, recv, rsize, end_func, end_param};
  if (send && ssize > 0) c->send.assign(static_cast<u8*>(send), static_cast<u8*>(send) + ssize);
  cd->rpcd.busy = 1;
  host_event_schedule(host_time_now() + SIF_RPC_LATENCY_NS, SIF_EVENT_PRIORITY, "sif-rpc", call_arrives, c);
  return 0;
}

int sceSifCheckStatRpc(sceSifRpcData* cd) { return cd->busy ? 1 : 0; }

u32 sceSifSetDma(sceSifDmaData* sdd, int count) {
  if (g_dma_refusals > 0) {
    g_dma_refusals--;
    return 0;
  }
  for (int i = 0; i < count; i++) {
    const sceSifDmaData& d = sdd[i];
    if (!ee_range_ok(d.data, d.size) || !iop_range_ok(d.addr, d.size)) {
      std::fprintf(stderr, "sif: DMA of %u bytes from 0x%08X to IOP 0x%08X refused (outside memory)\n", d.size,
                   d.data, d.addr);
      return 0;
    }
  }
  for (int i = 0; i < count; i++) {
    const sceSifDmaData& d = sdd[i];
    if (d.size) std::memcpy(iop_ptr(d.addr, d.size), ee_ptr(d.data, d.size), d.size);
  }
  return ++g_dma_id ? g_dma_id : ++g_dma_id;
}

int sceSifDmaStat(u32) { return -1; }

void host_sif_register_server(u32 id, HostSifServerFn fn, void* ctx) {
  for (sceSifServeData* s : g_servers)
    if (s->id == id) {
      s->fn = fn;
      s->ctx = ctx;
      return;
    }
  g_servers.push_back(new sceSifServeData{id, fn, ctx});
}

void host_sif_unregister_all() {
  for (sceSifServeData* s : g_servers) delete s;
  g_servers.clear();
}

void host_sif_dma_refuse(int count) { g_dma_refusals = count; }
