// Runs a test body as the game's main thread on the virtual clock, and ends
// the kernel run when the body returns.
#pragma once

#include "platform/kernel/host_kernel.h"

#include <functional> // the body

inline int run_on_kernel(const std::function<void()>& body, int main_priority = 16) {
  struct Ctx {
    const std::function<void()>* body;
  } ctx{&body};
  HostKernelConfig config;
  config.clock = HOST_CLOCK_VIRTUAL;
  config.main_priority = main_priority;
  return host_kernel_run(
      config,
      [](void* p) {
        (*static_cast<Ctx*>(p)->body)();
        host_kernel_request_exit(0);
      },
      &ctx);
}
