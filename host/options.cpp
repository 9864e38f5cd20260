// The host options, read by the shared command-line helpers (host/cli.h).
#include "host/options.h"

#include "host/cli.h" // CLI::App, cli_number, cli_whole

#include "platform/cdvd/cdvd.h" // host_cdvd_clock_parse

namespace {

// A value refused: the message is the whole line after the program's name.
[[noreturn]] void refuse(const std::string& message) { throw CLI::ValidationError(message); }

// "N:TEXT" with N a whole number from 1.
bool parse_field_pair(const std::string& text, unsigned long long* n, std::string* rest) {
  // The first colon splits the text, so the path may hold colons itself: "60:a:b.png" gives 60 and
  // "a:b.png". The outputs are written only on success; a refused text leaves both as they were.
  size_t colon = text.find(':');
  long long v = 0;
  // Refuses a text with no colon, nothing after it ("60:"), or a left part that is empty, signed,
  // zero or too large for a long long. As 0 never passes, a shots_every of 0 can go on meaning
  // none.
  if (colon == std::string::npos || colon + 1 == text.size() ||
      !cli_whole(text.substr(0, colon), 1, std::numeric_limits<long long>::max(), &v))
    return false;
  *n = static_cast<unsigned long long>(v);
  *rest = text.substr(colon + 1);
  return true;
}

// The launcher's arguments and the values the program reads from each.
struct LauncherValue {
  const char* name;
  // The largest value accepted, itself included; the smallest is 0 for every argument.
  long long max;
};
// The order is the rule here: row i describes word i after --, so a row moved or inserted shifts
// the check of those behind it. The footer repeats these ranges by hand and has to be changed
// along with them.
const LauncherValue k_launcher_values[] = {
    {"language", 5},           // 0 Japanese, 1 English, 2 French, 3 German, 4 Italian, 5 Spanish
    {"aspect", 1},             // 0 4:3, 1 16:9
    {"play mode", 1},          // 0 playable, 1 attract only
    {"inactivity time-out", 0xFFFF}, // seconds
    {"gameplay time-out", 0xFFFF},
    {"media type", 0xFFFF},
    {"volume scale", 0xFFFF},
    {"directory sector", 0xFFFF},
};
constexpr size_t LAUNCHER_VALUES = sizeof k_launcher_values / sizeof k_launcher_values[0];

void check_launcher(const std::vector<std::string>& words) {
  // This comes before the loop because the loop indexes the table by word number; a ninth word
  // would read past its end. Fewer words are accepted, and only those given are checked.
  if (words.size() > LAUNCHER_VALUES)
    refuse("the launcher takes at most " + std::to_string(LAUNCHER_VALUES) + " arguments, not " +
           std::to_string(words.size()));
  for (size_t i = 0; i < words.size(); i++) {
    const LauncherValue& v = k_launcher_values[i];
    long long n = 0;
    // The number read into n is dropped: the words travel on as text and only their validity
    // matters here. A first word of "6" is refused as launcher argument 1 (language), a whole
    // number from 0 to 5.
    if (!cli_whole(words[i], 0, v.max, &n))
      refuse("launcher argument " + std::to_string(i + 1) + " (" + v.name + ") is a whole number from 0 to " +
             std::to_string(v.max) + ", not \"" + words[i] + "\"");
  }
}

// WrapFormatter does not override the footer's layout, so the line breaks are set by hand. The key
// table is read from the pad code at the moment of the call, so it shows the layout then in force.
std::string footer() {
  return "launcher arguments (after --, decimal): language aspect playmode\n"
         "  inactivity-timeout gameplay-timeout [mediatype volume-scale dir-sector]\n"
         "  language 0-5 (0 Japanese, 1 English, 2 French, 3 German, 4 Italian,\n"
         "  5 Spanish); aspect 0 shows the picture at 4:3, 1 at 16:9; playmode 0 is\n"
         "  playable, 1 attract only; time-outs in seconds (0-65535), an inactivity\n"
         "  time-out of 0 reads as 60. The process exits with the game's exit reason:\n"
         "  1 attract complete, 4 playable complete, 5 quit.\n"
         "\n"
         "keyboard (button: player 1 keys, player 2 keys):\n" +
         host_pad_keys_describe() +
         "\n"
         "pad script: lines of FIELD COMMAND [ARGUMENTS], # starts a comment; FIELD\n"
         "  counts video fields from 0. Commands: press B..., release B... (or all),\n"
         "  tap B... [N], stick LX|LY|RX|RY 0..255,\n"
         "  plug [digital|analog|analog-digital|other], unplug. Buttons: UP DOWN LEFT\n"
         "  RIGHT START SELECT CIRCLE CROSS SQUARE TRIANGLE L1 R1 L2 R2 L3 R3. A digital\n"
         "  controller is plugged in until the script says otherwise.";
}

} // namespace

// The callbacks keep the pointer `out` and run while parsing, so the options must outlive `app`. A
// callback runs only for an option that was given; the others leave the defaults of HostOptions
// standing.
void host_options_add(CLI::App& app, HostOptions* out, bool launcher) {
  app.add_flag("--headless", out->headless, "run without a window (also when no display opens)");
  app.add_flag("--fullscreen", out->fullscreen, "start the window full screen (F11 or Alt+Enter switch at any time)");
  // A vector option would take every word that follows it; allow_extra_args(false) limits each
  // --shot to one value, so later words are not swallowed. The callback gets the values of all the
  // repeats together.
  CLI::Option* shot = app.add_option_function<std::vector<std::string>>(
         "--shot",
         [out](const std::vector<std::string>& words) {
           for (const std::string& w : words) {
             HostShot shot;
             if (!parse_field_pair(w, &shot.field, &shot.path))
               refuse("--shot takes FIELD:FILE with a whole number from 1, not \"" + w + "\"");
             out->shots.push_back(shot);
           }
         },
         "write the picture on screen at the start of field FIELD as a PNG file (repeatable)")
      ->type_name("FIELD:FILE")
      ->allow_extra_args(false);
  // Refused without --shot. The lower bound of 1 keeps the -1 that means always drawing out of the
  // user's reach.
  cli_number(app, "--shot-lead", out->shot_lead,
             "headless with --shot: draw pixels only in the N fields before each shot; the game runs the same, "
             "sooner",
             1)
      ->needs(shot);
  app.add_option_function<std::string>(
         "--shots-every",
         [out](const std::string& w) {
           if (!parse_field_pair(w, &out->shots_every, &out->shots_dir))
             refuse("--shots-every takes N:FOLDER with a whole number from 1, not \"" + w + "\"");
         },
         "write the picture every N fields as DIR/NNNNNN.png")
      ->type_name("N:DIR");
  // From 0, so -1 stays the mark for no limit; main handles 0 apart and never starts the kernel.
  cli_number(app, "--frames", out->frames, "stop after N video fields, exit status 0 (0: the game does not start)", 0);
  app.add_option_function<std::string>(
         "--clock",
         [out](const std::string& w) {
           if (w == "virtual")
             out->clock = HOST_CLOCK_VIRTUAL;
           else if (w == "real")
             out->clock = HOST_CLOCK_REAL;
           else
             refuse("--clock is virtual or real, not \"" + w + "\"");
           // The clock field is virtual from the start, so its value alone cannot tell a choice
           // from the default. main uses this flag to decide whether headless picks the clock.
           out->clock_given = true;
         },
         "virtual (as fast as possible, repeatable) or real (the wall clock); virtual when headless, real in a window")
      ->type_name("MODE");
  cli_number(app, "--seed", out->seed, "seed of the platform's random numbers (default 1)");
  // The range starts at 1, which leaves 0 to mean not given; main then chooses by headless.
  cli_number(app, "--gs-threads", out->gs_threads,
             "threads that draw large primitives (default 1 headless, the processor's cores with a window)", 1, 64);
  app.add_option_function<std::string>(
         "--date",
         [out](const std::string& w) {
           if (!host_cdvd_clock_parse(w.c_str(), &out->date))
             refuse("--date takes YYYY-MM-DDTHH:MM:SS from 2000 to 2099, not \"" + w + "\"");
           out->date_given = true;
         },
         "the console's clock reads this local date and time all run (default: the host's)")
      ->type_name("YYYY-MM-DDTHH:MM:SS");
  app.add_option_function<std::string>(
         "--disc",
         [out](const std::string& w) {
           // An empty disc means the built one to main, which also picks exit status 1 or 2 by it,
           // so an empty value must not get through.
           if (w.empty()) refuse("--disc needs a folder");
           out->disc = w;
         },
         "the folder that stands for the disc (default: the disc the build made)")
      ->type_name("DIR");
  // The lambda copies port and name because it runs during parsing, long after this loop has
  // ended. The option names count from 0 here, but from 1 for the pads below.
  for (int port = 0; port < 2; port++) {
    std::string name = "--card" + std::to_string(port);
    app.add_option_function<std::string>(
           name,
           [out, port, name](const std::string& w) {
             if (w.empty()) refuse(name + " needs a folder or none");
             // An empty folder with card_given set means no card; without card_given main takes
             // the default folder. Both fields are needed to tell the two apart.
             out->cards[port] = w == "none" ? "" : w;
             out->card_given[port] = true;
           },
           port == 0 ? "the folder that stands for the memory card in slot 1 (none: no card; default: "
                       "vorlante/card0 in the user's data folder)"
                     : "the same for slot 2 (default vorlante/card1)")
        ->type_name("DIR");
  }
  cli_number(app, "--end-run-at", out->end_run_at,
             "at field N ask the game to end its run, as the mode menu's return entry does", 0);
  for (int port = 0; port < 2; port++) {
    std::string name = "--pad" + std::to_string(port + 1);
    app.add_option_function<std::string>(
           name,
           [out, port, name](const std::string& w) {
             std::string why;
             if (!host_pad_parse_source(w, &out->pads[port], &why)) refuse(name + ": " + why);
           },
           port == 0 ? "what feeds controller port 1: keyboard, gamepad[:N] (N from 1), script:FILE, none, "
                       "or several joined by '+'; default keyboard+gamepad:1 with a window, none headless"
                     : "the same for port 2 (default keyboard+gamepad:2 with a window)")
        ->type_name("SOURCE");
  }
  app.add_option_function<std::vector<std::string>>(
         "--key",
         [out](const std::vector<std::string>& words) {
           for (const std::string& w : words) {
             HostPadKeyBind bind;
             std::string why;
             if (!host_pad_key_parse(w, &bind, &why)) refuse(why);
             // Only stored here; main applies the binds in this order once parsing has succeeded.
             out->keys.push_back(bind);
           }
         },
         "puts a button of player 1 or 2 on other keys (SDL key names, '_' for a blank; none takes the keys "
         "away), e.g. --key P1.UP=W (repeatable)")
      ->type_name("P1.BUTTON=KEY[,KEY...]")
      ->allow_extra_args(false);
  // Taken as plain text: main has host_pad_joy_buttons check the list after parsing and refuses a
  // bad one through cli_refuse.
  app.add_option("--joy-buttons", out->joy_buttons,
                 "the buttons of a joystick that is no known gamepad (a dance mat), by button number "
                 "(default LEFT,DOWN,UP,RIGHT,TRIANGLE,SQUARE,CROSS,CIRCLE,SELECT,START,L1,R1)")
      ->type_name("LIST");
  app.add_option_function<std::string>(
         "--audio",
         [out](const std::string& w) {
           if (w == "none") {
             out->audio = HOST_AUDIO_NONE;
           } else if (w == "sdl") {
             // Asked for by name, a device that does not open ends the run with status 1; under
             // the default mode main goes on without sound.
             out->audio = HOST_AUDIO_SDL;
           } else if (w.rfind("wav:", 0) == 0 && w.size() > 4) {
             // The size test above refuses a bare "wav:"; "wav:mix.wav" leaves "mix.wav" as the
             // file.
             out->audio = HOST_AUDIO_WAV;
             out->audio_file = w.substr(4);
           } else {
             refuse("--audio is none, sdl or wav:FILE, not \"" + w + "\"");
           }
         },
         "none (the default when headless), sdl (the sound device; with --clock real) or wav:FILE (the mix "
         "as a WAV file)")
      ->type_name("OUT");
  app.add_option_function<std::string>(
         "--camera",
         [out](const std::string& w) {
           // host_camera_setup treats any word it does not know as the synthetic player, so a
           // misspelt name has to be stopped here. The sizes are the prefix lengths: "clip:" alone
           // has 5 characters and is refused for want of a file.
           bool ok = w == "none" || w == "webcam" || w == "synth" || (w.rfind("webcam:", 0) == 0 && w.size() > 7) ||
                     (w.rfind("clip:", 0) == 0 && w.size() > 5) || (w.rfind("synth:", 0) == 0 && w.size() > 6);
           if (!ok) refuse("--camera is webcam[:DEVICE], clip:FILE, synth[:SCRIPT] or none, not \"" + w + "\"");
           out->camera = w;
         },
         "webcam[:DEVICE] (the default with a window), clip:FILE (a YUV4MPEG2 clip), synth[:SCRIPT] (a "
         "synthetic player, moved by a camera script) or none (the default when headless)")
      ->type_name("CAMERA");
  app.add_option("--camera-record", out->camera_record, "write the camera frames the game receives as a clip")
      ->type_name("FILE");
  // Without the launcher neither the positional nor the footer is added, which leaves the plain
  // words of the command line to the calling program.
  if (!launcher) return;
  app.add_option_function<std::vector<std::string>>(
         "launcher",
         [out](const std::vector<std::string>& words) {
           // Throws on a bad word, so launcher_values is only ever set to a list that passed.
           check_launcher(words);
           out->launcher_values = words;
         },
         "the launcher's arguments, after -- (see below)")
      ->type_name("VALUE");
  // Given as a function so that the text is built when help is printed; at this point in the setup
  // out->keys is still empty. Help ends the program before main applies the keys, so they are
  // applied here.
  app.footer([out] {
    // The layout the run would use: with its --key changes.
    for (const HostPadKeyBind& bind : out->keys) host_pad_key_apply(bind);
    return footer();
  });
}

// Unlike cli_parse this prints nothing and leaves the exit status to the caller. On failure `out`
// may already hold the options handled before the refusal.
bool host_parse_options(int argc, char** argv, HostOptions* out, std::string* error) {
  CLI::App app{"", "vorlante"};
  cli_setup(app);
  host_options_add(app, out);
  try {
    // --help and --version are thrown as kinds of ParseError too, so they also end in false with
    // their message in `error`.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    *error = e.what();
    return false;
  }
  return true;
}
