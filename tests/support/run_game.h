// Runs a test body as the game's main thread, in virtual time, and returns
// when it is done. Every call is a fresh kernel run: threads, semaphores,
// handlers and the timeline start empty.
#pragma once

#include "platform/kernel/host_kernel.h" // host_kernel_run

#include <functional> // the body

// The main thread's priority once the system has started (the disc's
// threads take theirs from it).
constexpr int TEST_MAIN_PRIORITY = 16;

inline void run_game(const std::function<void()>& body) {
  HostKernelConfig config;
  config.main_priority = TEST_MAIN_PRIORITY;
  auto entry = [](void* p) {
    (*static_cast<const std::function<void()>*>(p))();
    host_kernel_request_exit(0);
  };
  host_kernel_run(config, entry, const_cast<std::function<void()>*>(&body));
}
