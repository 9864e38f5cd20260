// The SIF command and remote-procedure-call layer as the system calls it:
// binding to and calling the IOP modules' servers, and DMA from main memory
// to IOP memory.
//
// Calls complete on the timeline: a blocking call waits for its answer; a
// non-blocking call (SIF_RPCM_NOWAIT) returns at once, and its end function
// runs in interrupt context when the answer has arrived.
#pragma once

#include "platform/types.h"

enum {
  SIF_RPCM_NOWAIT = 0x01, // return at once; poll with sceSifCheckStatRpc
};

typedef void (*sceSifEndFunc)(void* param);

struct sceSifServeData;

struct sceSifRpcData {
  u32 busy; // 1 while a call is under way
};

struct sceSifClientData {
  sceSifRpcData rpcd;
  u32 command;
  void* buff;
  void* cbuff;
  sceSifEndFunc end_function;
  void* end_param;
  sceSifServeData* server; // null until the bind has found the server
};

struct sceSifDmaData {
  u32 data; // source: main-memory address
  u32 addr; // destination: IOP-memory address
  u32 size; // bytes
  u32 mode;
};

void sceSifInitRpc(unsigned int mode);
void sceSifExitCmd();
// Binds `cd` to server `id`; 0 on success (server null when not running).
int sceSifBindRpc(sceSifClientData* cd, u32 id, u32 mode);
// Calls function `fno` with `send` and receives the answer into `recv`.
int sceSifCallRpc(sceSifClientData* cd, u32 fno, u32 mode, void* send, int ssize, void* recv, int rsize,
                  sceSifEndFunc end_func, void* end_param);
// 1 while the client's last call is under way, else 0.
int sceSifCheckStatRpc(sceSifRpcData* cd);
// Queues DMA transfers to the IOP; returns an id, 0 when not queued.
u32 sceSifSetDma(sceSifDmaData* sdd, int count);
// >= 0 while the transfer is under way, < 0 once it is done.
int sceSifDmaStat(u32 id);

// Host side: an IOP module's server. `fn` runs in the IOP's place when a
// call arrives and fills the answer; it returns the answer's length.
typedef int (*HostSifServerFn)(void* ctx, u32 fno, const void* send, int ssize, void* recv, int rsize);
void host_sif_register_server(u32 id, HostSifServerFn fn, void* ctx);
void host_sif_unregister_all();
// Test control: the next `count` calls of sceSifSetDma find the DMA queue
// full and queue nothing (id 0).
void host_sif_dma_refuse(int count);
