// The kernel runner of the tests (run_game.h).
#include "tests/support/run_game.h"

#include "platform/kernel/host_kernel.h" // host_kernel_run

// Hands the kernel a pointer to the caller's body, not a copy, and requests exit with status 0
// once that body returns.
int run_game(const std::function<void()>& body, int main_priority) {
  HostKernelConfig config;
  config.clock = HOST_CLOCK_VIRTUAL;
  config.main_priority = main_priority;
  auto entry = [](void* p) {
    (*static_cast<const std::function<void()>*>(p))();
    host_kernel_request_exit(0);
  };
  return host_kernel_run(config, entry, const_cast<std::function<void()>*>(&body));
}
