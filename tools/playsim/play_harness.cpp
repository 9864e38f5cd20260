// The headless play harness: the perfect auto-player and the game's boot
// with the frames handed to the harness.
#include "tools/playsim/play_harness.h"

#include "host/cli.h"   // the --shots-every option
#include "host/video.h" // host_video_open, host_video_vblank: the shots

#include "core/main.h"                   // sys_init, run_reset, frame_head, frame_tail
#include "core/pad.h"                    // PAD_LEFT ...
#include "core/resident.h"               // resident_game_started
#include "core/song.h"                   // SdGetBeatClock
#include "core/sys_w.h"                  // g_sys_w frame counters
#include "core/task.h"                   // task_run
#include "core/vsync.h"                  // vsync_wait
#include "platform/cdvd/cdvd.h"          // host_cdvd_set_root
#include "platform/gs/gs.h"               // host_gs_set_threads, host_gs_set_pixels
#include "platform/iop/sound_driver.h"   // host_sd_install
#include "platform/kernel/host_kernel.h" // host_kernel_run, host_vblank_listen
#include "render/render.h"               // draw_buffer_swap, prim_z_reset
#include "src/AM/q840/play/game_w.h"     // the play records
#include "src/sys/sys_demo.h"            // sysDemoSet

#include <cstdint>    // intptr_t
#include <cstdio>     // fprintf

const std::vector<std::pair<std::string, int>> k_play_chart_words = {
    {"beginner", 7}, {"basic", 1}, {"difficult", 2}, {"expert", 3}, {"challenge", 6}};
const std::vector<std::pair<std::string, int>> k_play_style_words = {{"single", 1}, {"double", 2}, {"versus", 5}};

namespace {

constexpr int SCENE_EDIT = 49;
bool g_auto_on = true;
bool g_auto_decides = false;
bool g_auto_decides_ready = false;
u16 g_auto_last[2];
const HostPadSource* g_auto_outside[2];

// The music counter the coming frame will have (the frame step's rule,
// without the long catch-up).
s32 predicted_counter(s32 mc) {
  if (mc < 0) return mc + 5 > 0 ? 0 : mc + 5;
  s32 pos = SdGetBeatClock();
  if (pos > 0) pos--;
  if (mc < pos) return mc + 15 < pos ? mc + 7 : pos;
  return mc;
}

// The panels (0-7) player p presses in the coming frame: the rows whose
// time has come, and the freezes still to be held.
u32 auto_panels(int p, u32* hold) {
  const g_each_w& pl = g_game_w.player[p];
  const play_w& w = pl.play_work;
  s32 mc = predicted_counter(w.music_counter);
  u32 press = 0;
  *hold = 0;
  for (int i = 0; i < SEQUENCE_MAX; i++) {
    const sequence& r = pl.sequence_buff[i];
    if (r.kind == SEQ_KIND_END) break;
    if (r.kind < 0) continue;
    const note_status& row = g_game_w.note_status_table[r.kind];
    if (r.judge_count == SEQ_NOT_JUDGED) {
      if (i < w.cur_nct) continue;
      if (r.music_count - mc > 24) break;
      if (mc - r.music_count >= -1)
        for (int j = 0; j < 8; j++)
          if (row.state[j] == 1 || row.state[j] == 4) press |= 1u << j;
    } else if (r.judge_count != SEQ_MISSED && r.hold_stat[0] != SEQ_NO_HOLD) {
      // Held to its end (freeze lengths are 1/256 beat, beats 1,024 units),
      // even where no freeze processing reaches the row any more.
      for (int j = 0; j < 8; j++)
        if (row.state[j] == 1 && row.length[j] != 0 && r.hold_length[j] == 0 &&
            w.beat_counter < r.beat_count + static_cast<s64>(row.length[j]) * 4)
          *hold |= 1u << j;
    }
  }
  return press;
}

bool player_plays_auto(int p) {
  const g_each_w& pl = g_game_w.player[p];
  return pl.mode.style != 0 && pl.mode.style != 7 && pl.select != 0;
}

// The scenes in which a stage is judged: count-in, play, song end, and
// the editor's test play (its scene code throughout).
bool judging_scene() {
  int s = g_game_w.state;
  return s == 2 || s == 4 || s == 5 || s == SCENE_EDIT;
}

void auto_poll(void* ctx, u64 field, HostPadInput* in) {
  int port = static_cast<int>(reinterpret_cast<intptr_t>(ctx));
  in->present = true;
  in->kind = HOST_PAD_DIGITAL;
  in->buttons = 0;
  // The result state: a decision now and then, on port 1.
  if (g_auto_decides && g_game_w.state == 6) {
    if (port == 0 && g_sys_w.s_counter % 90 == 0) in->buttons = PAD_START;
    g_auto_last[port] = in->buttons;
    return;
  }
  // The challenge mode's ready screen: circle now and then, on port 1.
  if (g_auto_decides_ready && g_game_w.state == 56) {
    if (port == 0 && g_sys_w.s_counter % 30 == 0) in->buttons = PAD_CIRCLE;
    g_auto_last[port] = in->buttons;
    return;
  }
  if (!g_auto_on || !judging_scene()) {
    g_auto_last[port] = 0;
    if (const HostPadSource* o = g_auto_outside[port]) o->poll(o->ctx, field, in);
    return;
  }
  // A double player steps on both pads: port 2 takes panels 4-7.
  bool dbl = g_game_w.player[0].mode.style == 2;
  int p = dbl ? 0 : port, shift = dbl ? 4 * port : 0;
  if (!player_plays_auto(p)) return;
  u32 hold = 0;
  u32 tap = auto_panels(p, &hold);
  tap = tap >> shift & 0xF;
  hold = hold >> shift & 0xF;
  static const u16 k_buttons[4] = {PAD_LEFT, PAD_DOWN, PAD_UP, PAD_RIGHT};
  u16 held = 0, tapped = 0;
  for (int i = 0; i < 4; i++) {
    if (hold >> i & 1) held |= k_buttons[i];
    if (tap >> i & 1) tapped |= k_buttons[i];
  }
  // A new tap on a button still down waits a field for it to come up.
  in->buttons = static_cast<u16>(held | (tapped & ~g_auto_last[port]));
  g_auto_last[port] = in->buttons;
}

HostPadSource g_auto_sources[2] = {{auto_poll, nullptr, reinterpret_cast<void*>(0)},
                                   {auto_poll, nullptr, reinterpret_cast<void*>(1)}};

_tag_SYS_DEMO_WORK g_demo;
PlayHarness* g_harness;
bool g_finished;

void run(void*) {
  PlayHarness& h = *g_harness;
  g_demo = {};
  g_demo.why = DEMO_WHY_NONE;
  g_demo.mode = 1;
  sysDemoSet(&g_demo);
  sys_init();
  run_reset();
  vsync_wait();
  long long frame = 0;
  g_finished = false;
  while (!g_finished && (h.frames < 0 || frame < h.frames)) {
    frame_head();
    if (!resident_game_started()) {
      task_run();
    } else {
      // Where the game step would run the scene machines, the harness
      // runs, keeping the frame counters as the top machine does.
      g_sys_w.s_counter++;
      g_sys_w.u_counter++;
      g_sys_w.v_counter++;
      g_finished = !h.step(frame);
      draw_buffer_swap();
      prim_z_reset();
    }
    frame_tail();
    frame++;
  }
  std::fflush(stdout);
  host_kernel_request_exit(g_finished ? 0 : 1);
}

// The shots, from the vertical blank.
void on_vblank(u64 count, void*) { host_video_vblank(count, -1); }

} // namespace

void play_auto_install(bool both_ports) {
  host_pad_set_source(0, &g_auto_sources[0]);
  if (both_ports) host_pad_set_source(1, &g_auto_sources[1]);
}

void play_harness_player_setup(int p, int style, int select, int seq_kind, int edseq_id, bool vivid) {
  g_each_w& pl = g_game_w.player[p];
  bool plays = style != 0 && style != 7; // 7: the second half of a double chart
  pl.mode = play_mode{};
  pl.mode.seq_kind = static_cast<u8>(seq_kind);
  pl.mode.seq_transfer = 1;
  pl.mode.edseq_id = static_cast<s16>(edseq_id);
  pl.mode.freeze = 1;
  pl.mode.speed = 2; // x1, the option screens' default
  pl.mode.vivid = vivid;
  pl.mode.style = static_cast<u8>(style);
  pl.select = static_cast<s8>(select);
  pl.play_disp_flag = pl.gauge_disp_flag = plays;
  pl.score = pl.old_score = pl.real_score = 0;
  pl.cal = pl.old_cal = 0;
}

void play_auto_set_on(bool on) { g_auto_on = on; }
void play_auto_set_outside(int port, const HostPadSource* outside) {
  if (port == 0 || port == 1) g_auto_outside[port] = outside;
}
void play_auto_decide_results(bool on) { g_auto_decides = on; }
void play_auto_decide_ready(bool on) { g_auto_decides_ready = on; }

int play_harness_run(PlayHarness& h) {
  for (HostPadPortSpec& p : h.pads) p.given = !p.script.empty();
  std::string error;
  if (!host_pad_setup(h.pads, true, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    host_pad_shutdown();
    return 2;
  }
  if (h.auto_perfect) play_auto_install(h.both_ports);
  host_cdvd_set_root(h.disc);
  host_gs_set_threads(h.gs_threads);
  host_gs_set_pixels(h.pictures);
  HostOptions video;
  video.headless = true;
  video.shots_every = h.shots_every;
  video.shots_dir = h.shots_dir;
  std::string note;
  host_video_open(video, &note);
  if (h.shots_every) host_vblank_listen(on_vblank, nullptr);
  host_sd_install();
  HostKernelConfig config;
  config.clock = HOST_CLOCK_VIRTUAL;
  g_harness = &h;
  int status = host_kernel_run(config, run, nullptr);
  host_video_close();
  host_pad_shutdown();
  return status;
}

void play_harness_add_shots_option(CLI::App& app, unsigned long long* every, std::string* dir) {
  app.add_option_function<std::string>(
         "--shots-every",
         [every, dir](const std::string& w) {
           size_t colon = w.find(':');
           long long n = 0;
           if (colon == std::string::npos || colon + 1 == w.size() ||
               !cli_whole(w.substr(0, colon), 1, 1ll << 40, &n))
             throw CLI::ValidationError("--shots-every takes N:FOLDER with a whole number from 1, not \"" + w + "\"");
           *every = static_cast<unsigned long long>(n);
           *dir = w.substr(colon + 1);
         },
         "write the picture every N fields as DIR/NNNNNN.png")
      ->type_name("N:DIR");
}

void play_harness_add_gs_threads_option(CLI::App& app, int* threads) {
  cli_number(app, "--gs-threads", *threads, "threads that draw large primitives (default 1; the pictures are the same)", 1,
             64);
}

void play_harness_add_no_pictures_option(CLI::App& app, bool* pictures) {
  CLI::Option* off = app.add_flag_callback("--no-pictures", [pictures] { *pictures = false; },
                                           "draw no pixel: the same run and trace, sooner");
  if (CLI::Option* shots = app.get_option_no_throw("--shots-every")) off->excludes(shots);
}
