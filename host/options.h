// The host program's command line.
#pragma once

#include "host/pad_host.h"                // HostPadPortSpec, HostPadKeyBind
#include "platform/kernel/host_kernel.h" // HostClockMode

#include <ctime> // struct tm
#include <string>
#include <vector>

enum HostAudioMode {
  HOST_AUDIO_DEFAULT, // none when headless, the device in a window
  HOST_AUDIO_NONE,
  HOST_AUDIO_SDL,
  HOST_AUDIO_WAV,
};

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
  int gs_threads = 0;         // --gs-threads; 0 = 1 headless, the cores with a window
  bool date_given = false;
  struct tm date = {};        // --date: the console's clock, local time
  std::string disc;           // the disc folder; empty = the disc the build made
  std::string cards[2];       // --card0, --card1: card folders ("" = no card)
  bool card_given[2] = {false, false}; // else the user's data folder
  bool help = false;
  HostPadPortSpec pads[2];            // --pad1, --pad2
  std::vector<HostPadKeyBind> keys;   // --key, in order
  std::string joy_buttons;            // --joy-buttons ("" = the default list)
  HostAudioMode audio = HOST_AUDIO_DEFAULT;
  std::string audio_file;   // --audio wav:FILE
  std::vector<HostShot> shots;
  unsigned long long shots_every = 0; // every N fields into shots_dir; 0 = none
  std::string shots_dir;
  std::vector<std::string> launcher_values; // words after --
};

// Parses argv; on a bad option writes a message to `error` and returns false.
bool host_parse_options(int argc, char** argv, HostOptions* out, std::string* error);
void host_print_help(const char* program);
