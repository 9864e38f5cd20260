// The IOP stream module ("SDSTR3.IRX") as the main processor sees it: SIF
// server 0x30, through which the disc-stream reader asks leave before each
// chunk it reads, so that the song stream keeps the drive when it needs it.
//
// Functions (each answers 64 bytes; word 0 = 1 means "read now"):
//   0  ask again whether a chunk may be read
//   1  a chunk is waiting to be read: ask leave
//   2  the chunk has been read: the drive is free again
#pragma once

#include "platform/types.h"

constexpr u32 SDSTR3_SERVER_ID = 0x30;
constexpr int SDSTR3_ANSWER_SIZE = 64;

// The module's start: registers its server. The IOP's module loading calls
// it for "SDSTR3.IRX".
int sdstr3_module_start();

// Test controls: refuse the next `count` asks (-1: every ask until the next
// call); the numbers of asks answered, of leaves given and of chunk ends.
void host_sdstr3_refuse(int count);
struct HostSdstr3Stats {
  u32 asks;
  u32 grants;
  u32 done;
};
HostSdstr3Stats host_sdstr3_stats();
