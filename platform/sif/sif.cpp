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
#include <list>    // calls under way
#include <memory>  // the servers are owned here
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

// Clients keep pointers to their servers; the list owns them, so a run that
// ends with servers registered frees them with the program.
std::vector<std::unique_ptr<sceSifServeData>> g_servers;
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

// Non-blocking calls whose answer is still on its way; owned here, so a
// call that never arrives (the run ended first) is freed with the program.
std::list<PendingCall> g_pending;

void call_arrives(void* p) {
  auto it = g_pending.begin();
  while (it != g_pending.end() && &*it != p) ++it;
  if (it == g_pending.end()) return;
  PendingCall c = std::move(*it);
  g_pending.erase(it);
  run_server(c.cd->server, c.fno, c.send.data(), static_cast<int>(c.send.size()), c.recv, c.rsize);
  c.cd->rpcd.busy = 0;
  if (c.end) c.end(c.end_param);
}

} // namespace

void sceSifInitRpc(unsigned int) {}
void sceSifExitCmd() {}

int sceSifBindRpc(sceSifClientData* cd, u32 id, u32) {
  cd->server = nullptr;
  cd->rpcd.busy = 0;
  for (const auto& s : g_servers)
    if (s->id == id) cd->server = s.get();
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
  PendingCall& c = g_pending.emplace_back(PendingCall{cd, fno, {}, recv, rsize, end_func, end_param});
  if (send && ssize > 0) c.send.assign(static_cast<u8*>(send), static_cast<u8*>(send) + ssize);
  cd->rpcd.busy = 1;
  host_event_schedule(host_time_now() + SIF_RPC_LATENCY_NS, SIF_EVENT_PRIORITY, "sif-rpc", call_arrives, &c);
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
  for (const auto& s : g_servers)
    if (s->id == id) {
      s->fn = fn;
      s->ctx = ctx;
      return;
    }
  g_servers.push_back(std::make_unique<sceSifServeData>(sceSifServeData{id, fn, ctx}));
}

void host_sif_unregister_all() { g_servers.clear(); }

void host_sif_dma_refuse(int count) { g_dma_refusals = count; }
