// Parsing of the host options.
#include "host/options.h"

#include "platform/cdvd/cdvd.h" // host_cdvd_clock_parse

#include <cstdio>  // printf
#include <cstdlib> // strtoll
#include <cstring> // strcmp, strchr

namespace {

bool parse_count(const char* text, long long* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (*end != '\0' || v < 0) return false;
  *out = v;
  return true;
}

// "N:TEXT" with N a whole number from 1.
bool parse_field_pair(const char* text, unsigned long long* n, std::string* rest) {
  const char* colon = std::strchr(text, ':');
  if (!colon || colon == text || !colon[1]) return false;
  long long v = 0;
  if (!parse_count(std::string(text, colon).c_str(), &v) || v < 1) return false;
  *n = static_cast<unsigned long long>(v);
  *rest = colon + 1;
  return true;
}

} // namespace

bool host_parse_options(int argc, char** argv, HostOptions* out, std::string* error) {
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        *error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (!std::strcmp(a, "--")) {
      for (int j = i + 1; j < argc; j++) out->launcher_values.emplace_back(argv[j]);
      break;
    } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      out->help = true;
    } else if (!std::strcmp(a, "--headless")) {
      out->headless = true;
    } else if (!std::strcmp(a, "--fullscreen")) {
      out->fullscreen = true;
    } else if (!std::strcmp(a, "--shot") || !std::strcmp(a, "--shots-every")) {
      const char* v = value(a);
      if (!v) return false;
      unsigned long long n = 0;
      std::string rest;
      bool one = !std::strcmp(a, "--shot");
      if (!parse_field_pair(v, &n, &rest)) {
        *error = std::string(a) + (one ? " takes FIELD:FILE" : " takes N:FOLDER") +
                 " with a whole number from 1, not \"" + v + "\"";
        return false;
      }
      if (one) {
        out->shots.push_back({n, rest});
      } else {
        out->shots_every = n;
        out->shots_dir = rest;
      }
    } else if (!std::strcmp(a, "--frames") || !std::strcmp(a, "--end-run-at") || !std::strcmp(a, "--seed")) {
      const char* v = value(a);
      long long n = 0;
      if (!v) return false;
      if (!parse_count(v, &n)) {
        *error = std::string(a) + " takes a whole number, not \"" + v + "\"";
        return false;
      }
      if (!std::strcmp(a, "--frames"))
        out->frames = n;
      else if (!std::strcmp(a, "--end-run-at"))
        out->end_run_at = n;
      else
        out->seed = static_cast<unsigned>(n);
    } else if (!std::strcmp(a, "--gs-threads")) {
      const char* v = value(a);
      long long n = 0;
      if (!v) return false;
      if (!parse_count(v, &n) || n < 1 || n > 64) {
        *error = std::string("--gs-threads takes a whole number from 1 to 64, not \"") + v + "\"";
        return false;
      }
      out->gs_threads = static_cast<int>(n);
    } else if (!std::strcmp(a, "--date")) {
      const char* v = value(a);
      if (!v) return false;
      if (!host_cdvd_clock_parse(v, &out->date)) {
        *error = std::string("--date takes YYYY-MM-DDTHH:MM:SS from 2000 to 2099, not \"") + v + "\"";
        return false;
      }
      out->date_given = true;
    } else if (!std::strcmp(a, "--disc")) {
      const char* v = value(a);
      if (!v) return false;
      if (!*v) {
        *error = "--disc needs a folder";
        return false;
      }
      out->disc = v;
    } else if (!std::strcmp(a, "--card0") || !std::strcmp(a, "--card1")) {
      const char* v = value(a);
      if (!v) return false;
      if (!*v) {
        *error = std::string(a) + " needs a folder or none";
        return false;
      }
      int port = a[6] - '0';
      out->cards[port] = std::strcmp(v, "none") ? v : "";
      out->card_given[port] = true;
    } else if (!std::strcmp(a, "--clock")) {
      const char* v = value(a);
      if (!v) return false;
      if (!std::strcmp(v, "virtual"))
        out->clock = HOST_CLOCK_VIRTUAL;
      else if (!std::strcmp(v, "real"))
        out->clock = HOST_CLOCK_REAL;
      else {
        *error = std::string("--clock is virtual or real, not \"") + v + "\"";
        return false;
      }
      out->clock_given = true;
    } else if (!std::strcmp(a, "--pad1") || !std::strcmp(a, "--pad2")) {
      const char* v = value(a);
      if (!v) return false;
      std::string why;
      if (!host_pad_parse_source(v, &out->pads[a[5] - '1'], &why)) {
        *error = std::string(a) + ": " + why;
        return false;
      }
    } else if (!std::strcmp(a, "--key")) {
      const char* v = value(a);
      if (!v) return false;
      HostPadKeyBind bind;
      if (!host_pad_key_parse(v, &bind, error)) return false;
      out->keys.push_back(bind);
    } else if (!std::strcmp(a, "--joy-buttons")) {
      const char* v = value(a);
      if (!v) return false;
      out->joy_buttons = v;
    } else if (!std::strcmp(a, "--audio")) {
      const char* v = value(a);
      if (!v) return false;
      if (!std::strcmp(v, "none")) {
        out->audio = HOST_AUDIO_NONE;
      } else if (!std::strcmp(v, "sdl")) {
        out->audio = HOST_AUDIO_SDL;
      } else if (!std::strncmp(v, "wav:", 4) && v[4]) {
        out->audio = HOST_AUDIO_WAV;
        out->audio_file = v + 4;
      } else {
        *error = std::string("--audio is none, sdl or wav:FILE, not \"") + v + "\"";
        return false;
      }
    } else {
      *error = std::string("unknown option \"") + a + "\" (see --help)";
      return false;
    }
  }
  return true;
}

void host_print_help(const char* program) {
  std::printf(
      "usage: %s [options] [-- launcher arguments]\n"
      "\n"
      "options:\n"
      "  --headless          run without a window (also when no display can be opened)\n"
      "  --fullscreen        start the window full screen (F11 or Alt+Enter switch)\n"
      "  --shot FIELD:FILE   write the picture on screen at the start of field FIELD\n"
      "                      as a PNG file (repeatable)\n"
      "  --shots-every N:DIR write the picture every N fields as DIR/NNNNNN.png\n"
      "  --frames N          stop after N video fields (exit status 0)\n"
      "  --clock MODE        virtual (as fast as possible, repeatable) or real (wall clock);\n"
      "                      virtual when headless, real in a window\n"
      "  --seed N            seed of the platform's random numbers (default 1)\n"
      "  --gs-threads N      threads that draw large primitives, 1 to 64 (default 1\n"
      "                      headless, the processor's cores with a window)\n"
      "  --date YYYY-MM-DDTHH:MM:SS\n"
      "                      the console's clock reads this local date and time all run\n"
      "                      (default: the host's)\n"
      "  --disc DIR          the folder that stands for the disc (default: the disc the\n"
      "                      build made)\n"
      "  --card0 DIR         the folder that stands for the memory card in slot 1 (none:\n"
      "                      no card; default: vorlante/card0 in the user's data folder)\n"
      "  --card1 DIR         the same for slot 2 (default vorlante/card1)\n"
      "  --end-run-at N      at field N ask the game to end its run, as the mode menu's\n"
      "                      return entry does\n"
      "  --pad1 SOURCE       what feeds controller port 1: keyboard, gamepad[:N] (N from 1),\n"
      "                      script:FILE, none, or several joined by '+'; default\n"
      "                      keyboard+gamepad:1 with a window, none headless\n"
      "  --pad2 SOURCE       the same for port 2 (default keyboard+gamepad:2 with a window)\n"
      "  --key P1.BUTTON=KEY[,KEY...]\n"
      "                      puts a button of player 1 or 2 on other keys (SDL key names,\n"
      "                      '_' for a blank; none takes the keys away), e.g. --key P1.UP=W\n"
      "  --joy-buttons LIST  the buttons of a joystick that is no known gamepad (a dance mat),\n"
      "                      by button number (default\n"
      "                      LEFT,DOWN,UP,RIGHT,TRIANGLE,SQUARE,CROSS,CIRCLE,SELECT,START,L1,R1)\n"
      "  --audio OUT         none (the default when headless), sdl (the sound device;\n"
      "                      with --clock real) or wav:FILE (the mix as a WAV file)\n"
      "  --help              this text\n"
      "\n"
      "launcher arguments (decimal): language aspect playmode inactivity-timeout\n"
      "  gameplay-timeout [mediatype volume-scale directory-sector]\n"
      "  aspect 1 shows the picture at 16:9, anything else at 4:3.\n"
      "  playmode 0 is playable, anything else attract only; an inactivity time-out of 0\n"
      "  reads as 60 seconds. The process exits with the game's exit reason:\n"
      "  1 attract complete, 4 playable complete, 5 quit.\n"
      "\n"
      "keyboard (button: player 1 keys, player 2 keys):\n"
      "%s"
      "\n"
      "pad script: lines of FIELD COMMAND [ARGUMENTS], # starts a comment; FIELD counts\n"
      "  video fields from 0. Commands: press B..., release B... (or all), tap B... [N],\n"
      "  stick LX|LY|RX|RY 0..255, plug [digital|analog|analog-digital|other], unplug.\n"
      "  Buttons: UP DOWN LEFT RIGHT START SELECT CIRCLE CROSS SQUARE TRIANGLE L1 R1 L2 R2\n"
      "  L3 R3. A digital controller is plugged in until the script says otherwise.\n",
      program, host_pad_keys_describe().c_str());
}
