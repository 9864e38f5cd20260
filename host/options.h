// The host program's command line: the options of vorlante, which the
// smoke programs share.
#pragma once

#include "host/pad_host.h"               // HostPadPortSpec, HostPadKeyBind
#include "platform/kernel/host_kernel.h" // HostClockMode

#include <ctime> // struct tm
#include <string>
#include <vector>

namespace CLI {
class App; // host/cli.h
}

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
  long long frames = -1;      // stop after this many fields (0: none runs); -1 = run on
  long long end_run_at = -1;  // ask for the end of the run from this field on
  unsigned seed = 1;
  int gs_threads = 0;         // --gs-threads; 0 = 1 headless, the cores with a window
  bool date_given = false;
  struct tm date = {};        // --date: the console's clock, local time
  std::string disc;           // the disc folder; empty = the disc the build made
  std::string cards[2];       // --card0, --card1: card folders ("" = no card)
  bool card_given[2] = {false, false}; // else the user's data folder
  HostPadPortSpec pads[2];            // --pad1, --pad2
  std::vector<HostPadKeyBind> keys;   // --key, in order
  std::string joy_buttons;            // --joy-buttons ("" = the default list)
  HostAudioMode audio = HOST_AUDIO_DEFAULT;
  std::string audio_file;   // --audio wav:FILE
  std::string camera;        // --camera: "" (webcam with a window, none headless), webcam[:DEV], clip:FILE, synth[:SCRIPT], none
  std::string camera_record; // --camera-record FILE
  std::vector<HostShot> shots;
  long long shot_lead = -1;           // --shot-lead: draw only the N fields before each --shot; -1 = always
  unsigned long long shots_every = 0; // every N fields into shots_dir; 0 = none
  std::string shots_dir;
  std::vector<std::string> launcher_values; // words after --
};

// Adds the host options to `app`; parsing fills `out`. With `launcher`, the
// words after -- are the launcher's arguments, each checked against the
// values the program reads.
void host_options_add(CLI::App& app, HostOptions* out, bool launcher = true);
// Parses argv as vorlante reads it; on a wrong option or value writes the
// complaint to `error` and returns false.
bool host_parse_options(int argc, char** argv, HostOptions* out, std::string* error);
