// The host program's command line.
#pragma once

#include "platform/kernel/host_kernel.h" // HostClockMode

#include <string>
#include <vector>

enum HostAudioMode {
  HOST_AUDIO_DEFAULT, // none when headless, the device in a window
  HOST_AUDIO_NONE,
  HOST_AUDIO_SDL,
  HOST_AUDIO_WAV,
};

struct HostOptions {
  bool headless = false;
  bool clock_given = false;
  HostClockMode clock = HOST_CLOCK_VIRTUAL;
  long long frames = -1;      // stop after this many fields; -1 = run on
  long long end_run_at = -1;  // ask for the end of the run at this field
  unsigned seed = 1;
  bool help = false;
  HostAudioMode audio = HOST_AUDIO_DEFAULT;
  std::string audio_file;   // --audio wav:FILE
  std::string disc;         // --disc DIR; empty: the built disc
  std::vector<std::string> launcher_values; // words after --
};

// Parses argv; on a bad option writes a message to `error` and returns false.
bool host_parse_options(int argc, char** argv, HostOptions* out, std::string* error);
void host_print_help(const char* program);
