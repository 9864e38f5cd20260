// Parsing of the host options.
#include "host/options.h"

#include <cstdio>  // printf
#include <cstdlib> // strtoll
#include <cstring> // strcmp

namespace {

bool parse_count(const char* text, long long* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (*end != '\0' || v < 0) return false;
  *out = v;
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
    } else if (!std::strcmp(a, "--disc")) {
      const char* v = value(a);
      if (!v) return false;
      out->disc = v;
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
      "  --headless          run without a window\n"
      "  --frames N          stop after N video fields (exit status 0)\n"
      "  --clock MODE        virtual (as fast as possible, repeatable) or real (wall clock);\n"
      "                      virtual when headless, real in a window\n"
      "  --seed N            seed of the platform's random numbers (default 1)\n"
      "  --end-run-at N      at field N ask the game to end its run, as the mode menu's\n"
      "                      return entry does\n"
      "  --audio OUT         none (the default when headless), sdl (the sound device;\n"
      "                      with --clock real) or wav:FILE (the mix as a WAV file)\n"
      "  --disc DIR          the folder that stands for the disc (default: the built disc)\n"
      "  --help              this text\n"
      "\n"
      "launcher arguments (decimal): language aspect playmode inactivity-timeout\n"
      "  gameplay-timeout [mediatype volume-scale directory-sector]\n"
      "  playmode 0 is playable, anything else attract only; an inactivity time-out of 0\n"
      "  reads as 60 seconds. The process exits with the game's exit reason:\n"
      "  1 attract complete, 4 playable complete, 5 quit.\n",
      program);
}
