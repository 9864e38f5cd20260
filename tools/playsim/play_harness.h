// What the headless play harnesses (playsim, gamesim) share: the perfect
// auto-player, a controller source per port that presses every row of the
// play records on its time and holds every freeze, and the run that boots
// the game headless on the virtual clock and then hands each frame to the
// harness in place of the scene machines.
#pragma once

#include "host/cli.h"      // CLI::App
#include "host/pad_host.h" // HostPadPortSpec

#include <string>
#include <utility> // pair
#include <vector>

namespace CLI {
class App;
}

// The words of the chart and style options both tools take: chart kinds
// (beginner 7, basic 1, difficult 2, expert 3, challenge 6) and styles
// (single 1, double 2, versus 5).
extern const std::vector<std::pair<std::string, int>> k_play_chart_words;
extern const std::vector<std::pair<std::string, int>> k_play_style_words;

// The auto-player as the source of port 1, and of port 2 too when
// `both_ports`. It presses only in the scenes that judge a stage (count-in,
// play, song end) and only while it is on.
void play_auto_install(bool both_ports);
void play_auto_set_on(bool on);
// Outside the scenes that judge a stage (or while the auto-player is off),
// port `port` is fed by `outside` (a pad script through the menus) in
// place of nothing; nullptr feeds nothing again. Set before the install.
void play_auto_set_outside(int port, const HostPadSource* outside);
// The auto-player also decides on the result screens: START on port 1
// every 90 frames of the result state, whether or not it steps.
void play_auto_decide_results(bool on);
// The auto-player also decides the challenge mode's ready screen: circle
// on port 1 every 30 frames of the mode's scene.
void play_auto_decide_ready(bool on);

// Player p's play settings as a stage driver gives them before the stage
// loads: the chart kind, style and entry, no turn, freeze arrows on, speed
// x1, the scores and calories cleared. Style 0 leaves the player out
// (nothing shown, nobody judged).
void play_harness_player_setup(int p, int style, int select, int seq_kind, int edseq_id, bool vivid);

// One frame of the harness after the game's own start (resident files
// loaded): false when the harness is done.
using PlayHarnessStep = bool (*)(long long frame);

struct PlayHarness {
  std::string disc;          // the disc folder (the caller checks it is one)
  HostPadPortSpec pads[2];   // pad scripts (empty: none)
  bool auto_perfect = false; // the auto-player on port 1 (and 2 with both_ports)
  bool both_ports = false;
  long long frames = -1;     // stop after this many fields (-1 none)
  unsigned long long shots_every = 0; // the picture every N fields as shots_dir/NNNNNN.png (0 none)
  std::string shots_dir;
  int gs_threads = 1; // threads that draw large primitives (the pictures do not depend on it)
  bool pictures = true; // false: the GS writes no pixel (runs that look only at the trace)
  PlayHarnessStep step = nullptr;
};

// Sets the pads up (one line on stderr and 2 when a script is wrong), then
// boots the game with no memory card and runs the
// harness's frames, each closed as the game step closes its frame (the draw
// buffers change over); 0 when the harness finished, 1 when the frame limit
// came first, 74 when a shot could not be written.
int play_harness_run(PlayHarness& h);

// The --shots-every N:DIR and --gs-threads N options both tools take.
void play_harness_add_shots_option(CLI::App& app, unsigned long long* every, std::string* dir);
void play_harness_add_gs_threads_option(CLI::App& app, int* threads);
// --no-pictures: the game runs the same but draws no pixel, for runs that
// look only at what it prints. Added after --shots-every, which it excludes.
void play_harness_add_no_pictures_option(CLI::App& app, bool* pictures);
