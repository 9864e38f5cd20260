// The launcher stand-in: builds the argument list the program starts with
// and turns the program's restart of the launcher into the process's end.
#include "platform/launcher/launcher.h"

#include "platform/kernel/host_kernel.h" // host_kernel_request_exit

#include <cstdio>  // fprintf, fflush
#include <cstdlib> // strtol

namespace {

const char* const k_defaults[LAUNCHER_ARGC] = {
    "cdrom0:\\DAZ70418\\VORLANTE.ELF;1", "0", "0", "0", "60", "240", "0", "0", "0", "0",
};

} // namespace

std::vector<std::string> host_launcher_args(const std::vector<std::string>& values) {
  std::vector<std::string> args(k_defaults, k_defaults + LAUNCHER_ARGC);
  for (size_t i = 0; i < values.size(); i++) {
    if (i + 1 < args.size())
      args[i + 1] = values[i];
    else
      args.push_back(values[i]);
  }
  return args;
}

int host_launcher_exit_status(int argc, char** argv) {
  if (argc <= LAUNCHER_REASON_ARG || !argv[LAUNCHER_REASON_ARG]) return 0;
  char* end = nullptr;
  long v = std::strtol(argv[LAUNCHER_REASON_ARG], &end, 10);
  if (end == argv[LAUNCHER_REASON_ARG] || v < 0 || v > 255) return 0;
  return static_cast<int>(v);
}

void LoadExecPS2(const char* path, int argc, char** argv) {
  int status = host_launcher_exit_status(argc, argv);
  std::fflush(stdout);
  if (argc > LAUNCHER_REASON_ARG)
    std::fprintf(stderr, "launcher: %s started with exit reason %d\n", path, status);
  else
    std::fprintf(stderr, "launcher: %s started without an exit reason\n", path);
  host_kernel_request_exit(status);
  // Only reached outside a kernel run.
  std::fflush(stderr);
  std::_Exit(status);
}
