// The host program's command line.
#pragma once

#include "platform/kernel/host_kernel.h" // HostClockMode

#include <string>
#include <vector>

// A picture to write: the one on screen at the vertical blank that starts
// field `field` (counted from 1, as --frames counts).
struct HostShot {
  unsigned long long field;
  std::string path;
};

struct HostOptions {
  bool headless = false;
  bool fullscreen = false;
  bool clock_given = false;
  HostClockMode clock = HOST_CLOCK_VIRTUAL;
  long long frames = -1;      // stop after this many fields; -1 = run on
  long long end_run_at = -1;  // ask for the end of the run at this field
  unsigned seed = 1;
  bool help = false;
  std::vector<HostShot> shots;
  unsigned long long shots_every = 0; // every N fields into shots_dir; 0 = none
  std::string shots_dir;
  std::vector<std::string> launcher_values; // words after --
};

// Parses argv; on a bad option writes a message to `error` and returns false.
bool host_parse_options(int argc, char** argv, HostOptions* out, std::string* error);
void host_print_help(const char* program);
