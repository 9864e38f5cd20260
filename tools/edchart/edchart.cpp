// edchart: the step-chart editor's chart operations on a song of the built
// disc, headless.
//
//   edchart [options] [SCRIPT]   runs the script's operations on the chart
//                                and prints each used row's step and freeze
//                                bytes and the counters
//   edchart test [options]       prints the test chart's blocks
//   edchart play [options]       plays the test chart through the play core
//                                with the perfect auto-player
//   edchart tempo [options] --time T --beat B   converts times and beats
//   edchart sweep                imports every chart of every song, single
//                                and double, and checks each against the
//                                editor's rules
//
// The chart starts as the import of one of the song's own charts (--base)
// or as new data (--new: the song's tempo map and length, no arrows). The
// game starts as it always does, without a memory card; its first frame
// then runs the command in place of the scenes.
#include "host/cli.h"                   // the command line
#include "tools/edchart/edchart_script.h"
#include "tools/playsim/play_harness.h" // the boot, the frames and the auto-player

#include "core/file.h"                  // file_read_wait
#include "core/song.h"                  // SdSongLoad, SdSongStart
#include "core/sound.h"                 // bgm_stop
#include "core/sys_w.h"                 // g_sys_w.u_counter
#include "data/minfo.h"                 // minfo_get
#include "edit/edit.h"
#include "platform/hostio/host_file.h"  // host_file_read
#include "src/AM/q840/play/play.h"

#include <cstdio>     // printf
#include <filesystem> // the disc folder check
#include <string>
#include <vector>

namespace {

enum Command { CMD_SCRIPT, CMD_TEST, CMD_PLAY, CMD_TEMPO, CMD_SWEEP };

struct Options {
  std::string disc;
  int song = 1;
  int style = 0;
  int base = 1;
  bool fresh = false;
  std::string script;
  std::string out;
  std::vector<int> times, beats;
  Command command = CMD_SCRIPT;
} g_opt;

std::vector<EdOp> g_ops;

enum Stage { ST_EDIT, ST_LOAD, ST_COUNT_IN, ST_PLAY, ST_SONG_END, ST_DONE };

struct Driver {
  Stage stage = ST_EDIT;
  int end_frames = 0;
  long long frame = 0;
  int status = 0;
} g_drv;

int slot_of_dance(int dance) {
  for (int s = 0; s < EDIT_SONG_SLOTS; s++) {
    const music_info* m = minfo_get(s);
    if (m != nullptr && m->dance_num == dance) return s;
  }
  return -1;
}

void print_rows() {
  const EditWork& w = *edit_get_work();
  for (int r = 0; r < edit_used_rows(); r++)
    if (edit_step_seq[r] != 0 || edit_freeze_seq[r] != 0)
      std::printf("row %4d %02x %02x\n", r, edit_step_seq[r], edit_freeze_seq[r]);
  std::printf("steps %d %d freezes %d %d measures %d begin %d size %d undo %d\n", w.step_count[0], w.step_count[1],
              w.freeze_count[0], w.freeze_count[1], w.measures, w.begin_ofs, w.data_size, w.undo_depth);
}

void print_test() {
  edit_test_seq_build();
  edit_test_freeze_build();
  std::printf("header");
  for (int i = 0; i < EDIT_SEQ_HEADER; i++) std::printf(" %02x", edit_test_seq[i]);
  std::printf("\n");
  int n = static_cast<int>(edi_freeze_size);
  for (int r = 0; r < n; r++) {
    u8 st = edit_test_seq[EDIT_SEQ_HEADER + r], fr = edit_test_freeze[r];
    if (st != 0 || fr != 0) std::printf("play row %4d %02x %02x\n", r, st, fr);
  }
}

void print_tempo() {
  for (int i = 0; i < edit_tempo_count; i++)
    std::printf("tempo %2d beat %8d time %6d\n", i, edit_tempo_table[i].beat, edit_tempo_table[i].time);
  for (int t : g_opt.times) std::printf("time %d -> beat %d\n", t, edit_time_to_beat(t));
  for (int b : g_opt.beats) std::printf("beat %d -> time %d\n", b, edit_tempo_beat_to_time(edit_tempo_table, b));
}

bool write_out() {
  std::vector<u8> bytes(EDIT_SEQ_HEADER + 2 * EDIT_ROWS);
  const music_info* m = edit_song_record(edit_get_work()->song_slot);
  u32 n = edit_stored_form(bytes.data(), static_cast<u32>(bytes.size()), m ? m->verm_num : 0xFFFF);
  std::FILE* f = std::fopen(g_opt.out.c_str(), "wb");
  bool ok = f != nullptr && std::fwrite(bytes.data(), 1, n, f) == n;
  if (f != nullptr && std::fclose(f) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "edchart: cannot write %s\n", g_opt.out.c_str());
  return ok;
}

// The chart to work on: the song's import, emptied for new data.
bool chart_start() {
  edit_work_clear();
  EditWork& w = *edit_get_work();
  w.song_slot = static_cast<s16>(slot_of_dance(g_opt.song));
  if (w.song_slot < 0) {
    std::printf("edchart: no song of dance number %d\n", g_opt.song);
    return false;
  }
  w.width = 1;
  w.first_step = edit_song_verm(w.song_slot) == 428 ? 24 : 16;
  w.twelfth_sub = 1;
  w.style = static_cast<u8>(g_opt.style);
  w.base_difficulty = static_cast<u8>(g_opt.base);
  edit_base_chart_import();
  if (g_opt.fresh) {
    for (int r = 0; r < EDIT_ROWS; r++) edit_step_seq[r] = edit_freeze_seq[r] = 0;
    edit_count_steps();
    edit_count_freezes();
  }
  w.cursor = w.first_step;
  return true;
}

void players_setup() {
  bool dbl = g_opt.style == 2, vs = g_opt.style == 1;
  for (int p = 0; p < 2; p++) {
    bool plays = p == 0 || vs;
    int style = dbl ? (p == 0 ? 2 : 7) : vs ? 5 : plays ? 1 : 0;
    play_harness_player_setup(p, style, !plays ? 0 : vs ? 3 : 2, 1, 0, false);
  }
}

// The editor plays its test chart inside edit mode: its scene code holds
// from the count-in to the song's end, and the play core judges every
// frame of it, the rows at the go marker too.
constexpr s16 SCENE_EDIT = 49;

void enter(Stage s) {
  g_drv.stage = s;
  g_game_w.state = SCENE_EDIT;
  g_sys_w.u_counter = 0;
}

void print_play() {
  for (int p = 0; p < 2; p++) {
    const g_each_w& pl = g_game_w.player[p];
    if (pl.mode.style == 0 || pl.mode.style == 7) continue;
    const eval_w& e = pl.stage_evaluation;
    std::printf("player %d: rows %d freezes %d\n", p + 1, pl.total_notes, pl.total_freez);
    std::printf("player %d: levels %d %d %d %d %d missed %d; freezes held %d let go %d missed %d; max combo %d\n",
                p + 1, e.value_ct[0], e.value_ct[1], e.value_ct[2], e.value_ct[3], e.value_ct[4], e.value_ct[5],
                e.freez_value_ct[0], e.freez_value_ct[1], e.freez_value_ct[2], e.max_combo_ct);
    bool best = e.value_ct[0] == pl.total_notes && e.freez_value_ct[0] == pl.total_freez;
    std::printf("player %d: %s\n", p + 1, best ? "every arrow at the best level" : "not every arrow at the best level");
  }
}

// Every chart of every song, single and double, imported in turn: its
// counters, and whether the editor's rules change it (an import keeps to
// them, so a change is a fault of the import).
void sweep() {
  static const char* const k_styles[3] = {"single", "versus", "double"};
  static const char* const k_bases[5] = {"beginner", "basic", "difficult", "expert", "challenge"};
  int charts = 0, changed = 0;
  for (int slot = 0; slot < EDIT_SONG_SLOTS; slot++) {
    const music_info* m = minfo_get(slot);
    if (m == nullptr) continue;
    for (int style : {0, 2})
      for (int base = 0; base < 5; base++) {
        g_opt.song = m->dance_num, g_opt.style = style, g_opt.base = base;
        if (!chart_start()) continue;
        const EditWork& w = *edit_get_work();
        int steps = w.step_count[0] + w.step_count[1], freezes = w.freeze_count[0] + w.freeze_count[1];
        if (steps == 0 && freezes == 0) continue;
        edit_steps_validate();
        edit_count_steps();
        edit_count_freezes();
        bool same = steps == w.step_count[0] + w.step_count[1] && freezes == w.freeze_count[0] + w.freeze_count[1];
        std::printf("song %2d %s %s: steps %d freezes %d%s\n", m->dance_num, k_styles[style], k_bases[base], steps,
                    freezes, same ? "" : ", changed by the editor's rules");
        charts++;
        changed += same ? 0 : 1;
      }
  }
  std::printf("sweep: %d charts, %d changed\n", charts, changed);
  if (changed != 0) g_drv.status = 1;
}

void edit_frame() {
  if (g_opt.command == CMD_SWEEP) {
    sweep();
    g_drv.stage = ST_DONE;
    return;
  }
  if (!chart_start()) {
    g_drv.status = 1;
    g_drv.stage = ST_DONE;
    return;
  }
  for (const EdOp& op : g_ops) ed_script_run(op);
  if (!g_opt.out.empty() && !write_out()) g_drv.status = 1;
  switch (g_opt.command) {
    case CMD_SCRIPT: print_rows(); break;
    case CMD_TEST: print_test(); break;
    case CMD_TEMPO: print_tempo(); break;
    case CMD_SWEEP: break; // ran whole above
    case CMD_PLAY: {
      g_game_w.mip = edit_song_record(edit_get_work()->song_slot);
      g_game_w.music = static_cast<s16>(g_opt.song);
      g_game_w.stage = 0;
      g_game_w.oni_nonstop_mode = 0;
      players_setup();
      edit_test_seq_build();
      edit_test_freeze_build();
      enter(ST_LOAD);
      SdStreamInit(1);
      stage_start_init();
      // The editor's judged run over the stage's start: the test chart
      // built and set up again, the players' marks taken from its records,
      // the lanes started (the freezes are followed from the lanes'
      // lowest shown record).
      edit_play_setup();
      SdSetSongInfo(SD_SONG_HEAD_ADDR);
      return;
    }
  }
  g_drv.stage = ST_DONE;
}

void driver_step() {
  switch (g_drv.stage) {
    case ST_EDIT: edit_frame(); return;
    case ST_LOAD: {
      if (file_read_wait() != 1) return;
      SdLoad l = SdSongLoad(g_opt.song - 1, 1, 0);
      if (l == SdLoad::Busy) return;
      SdSongStart(0, 0, 0, 1.0f);
      enter(ST_COUNT_IN);
      return;
    }
    case ST_COUNT_IN:
      edit_play_lane_disp();
      if (play_step_main() != -1) enter(ST_PLAY);
      else if (g_sys_w.u_counter >= 1801) enter(ST_SONG_END);
      return;
    case ST_PLAY: {
      edit_play_lane_disp();
      int r = play_step_main();
      if (r == 1 || r == 2 || r == -2) enter(ST_SONG_END);
      return;
    }
    case ST_SONG_END:
      edit_play_lane_disp();
      play_step_main();
      if (++g_drv.end_frames < 240) return;
      edit_play_end();
      play_finish();
      bgm_stop();
      print_play();
      g_drv.stage = ST_DONE;
      return;
    case ST_DONE: return;
  }
}

bool harness_step(long long frame) {
  g_drv.frame = frame;
  driver_step();
  return g_drv.stage != ST_DONE;
}

void common_options(CLI::App& app) {
  app.add_option("--disc", g_opt.disc, "the disc folder (default: the disc the build made)")->type_name("DIR");
  cli_number(app, "--song", g_opt.song, "dance number of the song (default 1)", 1, 127);
  cli_choice<int>(app, "--style", g_opt.style, "the editor's player type (default single)",
                  {{"single", 0}, {"versus", 1}, {"double", 2}});
  cli_choice<int>(app, "--base", g_opt.base, "the song's chart to import (default basic)",
                  {{"beginner", 0}, {"basic", 1}, {"difficult", 2}, {"expert", 3}, {"challenge", 4}});
  app.add_flag("--new", g_opt.fresh, "new data: the song's tempo map and length, no arrows");
  app.add_option("--script", g_opt.script, "a script of editor operations run before the command")
      ->type_name("FILE");
  app.add_option("--out", g_opt.out, "write the chart in its stored form (header, steps, freeze bytes)")
      ->type_name("FILE");
}

} // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  CLI::App app{"Runs the step-chart editor's operations on a chart of a song of the built disc and prints each "
               "used row's step and freeze bytes and the counters; test prints the test chart, play plays it "
               "with the perfect auto-player, tempo converts times and beats, sweep imports every chart of every "
               "song.",
               "edchart"};
  cli_setup(app);
  common_options(app);
  app.add_option("script", g_opt.script, "a script of editor operations")->type_name("SCRIPT");
  CLI::App* test = app.add_subcommand("test", "print the test chart's header and rows in play bit order");
  CLI::App* play = app.add_subcommand("play", "play the test chart with the perfect auto-player");
  CLI::App* tempo = app.add_subcommand("tempo", "convert times (1/150 s) to beats and beats to times");
  CLI::App* sweep = app.add_subcommand("sweep", "import every chart of every song, single and double, and check "
                                                "each against the editor's rules");
  cli_setup(*sweep);
  sweep->add_option("--disc", g_opt.disc, "the disc folder (default: the disc the build made)")->type_name("DIR");
  for (CLI::App* sub : {test, play, tempo}) {
    cli_setup(*sub);
    common_options(*sub);
    sub->add_option("script", g_opt.script, "a script of editor operations")->type_name("SCRIPT");
  }
  tempo->add_option("--time", g_opt.times, "a time to convert (repeatable)")->type_name("T")
      ->check(cli_range(-32768, 32767));
  tempo->add_option("--beat", g_opt.beats, "a beat position to convert (repeatable)")->type_name("B")
      ->check(cli_range(-2147483647, 2147483647));
  app.require_subcommand(0, 1);
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  if (test->parsed()) g_opt.command = CMD_TEST;
  if (play->parsed()) g_opt.command = CMD_PLAY;
  if (tempo->parsed()) g_opt.command = CMD_TEMPO;
  if (sweep->parsed()) g_opt.command = CMD_SWEEP;

  if (!g_opt.script.empty()) {
    std::string text;
    if (!host_file_read(g_opt.script, &text)) {
      std::fprintf(stderr, "edchart: cannot read %s\n", g_opt.script.c_str());
      return 1;
    }
    std::string error;
    if (!ed_script_read(text, &g_ops, &error)) return cli_refuse(app, error);
  }
  PlayHarness h;
  h.disc = g_opt.disc.empty() ? VL_DEFAULT_DISC_DIR : g_opt.disc;
  std::error_code ec;
  if (!std::filesystem::is_directory(h.disc, ec)) return cli_refuse(app, "no disc folder at " + h.disc);
  h.auto_perfect = g_opt.command == CMD_PLAY;
  h.both_ports = g_opt.style != 0;
  h.step = harness_step;
  h.pictures = false; // edchart prints; nobody sees its pictures
  int r = play_harness_run(h);
  return r != 0 ? r : g_drv.status;
}
