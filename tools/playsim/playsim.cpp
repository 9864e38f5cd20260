// playsim: plays one chart of the built disc through the play core, headless
// on the virtual clock, and prints what the core makes of it.
//
//   playsim [--disc DIR] [--song N] [--difficulty NAME] [--style NAME]
//           [--auto perfect|cpu] [--pad1 SCRIPT] [--pad2 SCRIPT] [--frames N]
//           [--colours ramp|vivid|note] [--shots-every N:DIR | --no-pictures]
//           [--result]
//
// The game starts as it always does (IOP modules, sound driver, disc,
// resident files), without a memory card; then, in place of the scenes (the
// opening, the front end and the play machine), a small driver loads the
// stage (chart, song audio), starts the song and runs the count-in, the play
// and the song end with the play core's frame step, as the play machine
// does. The players step by pad scripts, by a perfect
// auto-player that presses every row on its time and holds every freeze, or
// as the computer player of the play core. The play screen draws every
// frame of the stage, and --shots-every writes the picture every N fields as
// DIR/NNNNNN.png.
//
// Prints a line per frame of the stage (scene code, the frame step's result,
// and each player's music counter, beat counter, gauge and combo), then each
// player's counters, score, bonus, grade and dance points and whether the
// stage was cleared. With --result the stage result screen follows the
// song, as the play machine's result state runs it, until it is done (a
// decision on the pads or its time-out); a line tells on which frame.
#include "host/cli.h"                 // the command line
#include "tools/playsim/play_harness.h" // the boot, the frames and the auto-player

#include "core/file.h"                   // file_read_wait
#include "core/mem_map.h"                // LOAD_AREA_ADDR
#include "core/resident.h"               // tex_bank_load
#include "core/song.h"                   // SdSongLoad, SdSongStart
#include "core/sound.h"                  // bgm_stop
#include "core/sys_w.h"                  // g_sys_w.u_counter
#include "data/minfo.h"                  // minfo_get_by_dance, sprset_result_load
#include "data/savedata.h"               // Option.GameOver
#include "platform/ee/ee.h"              // ee_ptr
#include "render/spr.h"                  // spr_reset_load_set
#include "src/AM/q840/play/play.h"
#include "src/AM/q840/play/play_seam.h"  // the play screen, the result screen

#include <cstdio>     // printf
#include <filesystem> // the disc folder check
#include <string>

namespace {

struct Options {
  int gs_threads = 1;
  bool pictures = true;
  std::string disc;
  int song = 1;
  int seq_kind = 1;
  int style = 1;
  int autoplay = 0; // 0 pads, 1 perfect, 2 cpu
  int colours = 0;  // 0 the beat's ramp, 1 by place in the beat, 2 by note length
  long long frames = -1;
  HostPadPortSpec pads[2];
  unsigned long long shots_every = 0;
  std::string shots_dir;
  bool result = false;
};

enum { AUTO_NONE, AUTO_PERFECT, AUTO_CPU };

Options g_opt;

enum Stage { ST_BOOT, ST_TEXTURES, ST_LOAD, ST_COUNT_IN, ST_PLAY, ST_SONG_END, ST_RESULT_LOAD, ST_RESULT, ST_DONE };

struct Driver {
  Stage stage = ST_BOOT;
  int load_step = 0;
  int end_frames = 0;
  bool failed = false;
  long long frame = 0;
  long long result_start = 0;
  alignas(8) u8 result_work[256]; // the result state's scene work
} g_drv;

// --- the stage driver: what the play machine's load, count-in, play and
// song end do for one stage.
void players_setup() {
  for (int p = 0; p < 2; p++) {
    bool plays = p == 0 || g_opt.style == 5;
    int style = g_opt.style == 2 ? (p == 0 ? 2 : 7) : plays ? g_opt.style : 0;
    int select = !plays ? 0 : g_opt.autoplay == AUTO_CPU ? 0 : g_opt.style == 5 ? 3 : 2;
    play_harness_player_setup(p, style, select, g_opt.seq_kind, -1, g_opt.colours != 0);
  }
}

void enter(Stage s, int code) {
  g_drv.stage = s;
  g_game_w.state = static_cast<s16>(code);
  g_sys_w.u_counter = 0;
}

void print_frame(int r) {
  std::printf("%7lld %3d %3d", g_drv.frame, g_game_w.state, r);
  for (int p = 0; p < 2; p++) {
    const g_each_w& pl = g_game_w.player[p];
    if (pl.mode.style == 0 || pl.mode.style == 7) continue;
    const play_w& w = pl.play_work;
    std::printf(" | %6d %8d %5d %4d", w.music_counter, w.beat_counter, pl.cur_point, w.cur_great_combo);
  }
  std::printf("\n");
}

void print_results() {
  for (int p = 0; p < 2; p++) {
    const g_each_w& pl = g_game_w.player[p];
    if (pl.mode.style == 0 || pl.mode.style == 7) continue;
    const eval_w& e = pl.stage_evaluation;
    int n = pl.total_notes + pl.total_freez;
    int score = play_calc_score(&e, n);
    int bonus = play_calc_bonus(&e, n, 1, p);
    int grade = play_get_dance_level(&e, n, p, score + bonus);
    std::printf("player %d: rows %d, freezes %d\n", p + 1, pl.total_notes, pl.total_freez);
    std::printf("player %d: levels %d %d %d %d %d, missed %d; freezes held %d, let go %d, missed %d; max combo %d\n",
                p + 1, e.value_ct[0], e.value_ct[1], e.value_ct[2], e.value_ct[3], e.value_ct[4], e.value_ct[5],
                e.freez_value_ct[0], e.freez_value_ct[1], e.freez_value_ct[2], e.max_combo_ct);
    std::printf("player %d: score %d, bonus %d, grade %d, dance points %d, gauge %d, %s\n", p + 1, score, bonus,
                grade, play_calc_dance_points(&e, pl.total_notes, pl.total_freez), pl.cur_point,
                pl.play_work.dead ? "failed" : "cleared");
  }
}

// The stage's figures as the play machine keeps them for the result
// screen: score, bonus and grade in the stage evaluation, the game's
// totals the same after one stage.
void stage_results() {
  g_game_w.failed = g_drv.failed;
  g_game_w.final_fix = 1;
  for (int p = 0; p < 2; p++) {
    g_each_w& pl = g_game_w.player[p];
    if (pl.mode.style == 0 || pl.mode.style == 7) continue;
    eval_w& e = pl.stage_evaluation;
    int n = pl.total_notes + pl.total_freez;
    int score = play_calc_score(&e, n);
    e.bonus = play_calc_bonus(&e, n, 1, p);
    e.score = score + e.bonus;
    e.dance_level = static_cast<s16>(play_get_dance_level(&e, n, p, e.score));
    pl.total_evaluation = e;
    pl.play_stage = 1;
    pl.play_time = 100; // entered long ago: the result's pads are open
  }
}

// One frame of the driver, after the game's own step.
void driver_step() {
  switch (g_drv.stage) {
    case ST_BOOT:
      g_game_w.mip = minfo_get_by_dance(g_opt.song);
      if (g_game_w.mip == nullptr) {
        std::printf("playsim: no song of dance number %d\n", g_opt.song);
        g_drv.stage = ST_DONE;
        return;
      }
      g_game_w.music = static_cast<s16>(g_opt.song);
      g_game_w.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
      g_game_w.stage = 0;
      g_game_w.oni_nonstop_mode = 0;
      players_setup();
      SaveData.Option.StepMarkColor = g_opt.colours == 2 ? 1 : 0;
      enter(ST_TEXTURES, 1);
      return;
    case ST_TEXTURES:
      // The play pictures: texture bank 3 and the play set of sprites.
      if (tex_bank_load(3) != 1) return;
      spr_reset_load_set(0x40);
      enter(ST_LOAD, 1);
      SdStreamInit(1);
      stage_start_init();
      SdSetSongInfo(SD_SONG_HEAD_ADDR);
      g_drv.load_step = 0;
      return;
    case ST_LOAD: {
      if (g_drv.load_step == 0) {
        if (file_read_wait() != 1) return;
        g_drv.load_step = 1;
      }
      SdLoad l = SdSongLoad(g_opt.song - 1, 1, 0);
      if (l == SdLoad::Busy) return;
      if (l == SdLoad::Failed) std::printf("playsim: song %d has no audio; the chart plays on a silent clock\n", g_opt.song);
      SdSongStart(0, 0, 0, 1.0f);
      std::printf("# frame scene result | counter beat gauge combo (per player)\n");
      enter(ST_COUNT_IN, 2);
      play_seam().play_screen_init();
      return;
    }
    case ST_COUNT_IN: {
      int r = play_step_main();
      play_seam().play_screen_disp();
      print_frame(r);
      if (r != -1) enter(ST_PLAY, 4);
      else if (g_sys_w.u_counter >= 1801) enter(ST_SONG_END, 5);
      return;
    }
    case ST_PLAY: {
      int r = play_step_main();
      play_seam().play_screen_disp();
      print_frame(r);
      if (r == -2 && !g_drv.failed) {
        g_drv.failed = true;
        if (SaveData.Option.GameOver == 0) {
          bgm_stop();
          enter(ST_SONG_END, 5);
          return;
        }
      }
      if (r == 1 || r == 2) enter(ST_SONG_END, 5);
      return;
    }
    case ST_SONG_END: {
      int r = play_step_main();
      play_seam().play_screen_disp();
      print_frame(r);
      if (++g_drv.end_frames < 240) return;
      play_seam().play_screen_finish();
      play_finish();
      print_results();
      g_drv.stage = ST_DONE;
      if (g_opt.result) {
        stage_results();
        enter(ST_RESULT_LOAD, 6);
        g_drv.result_start = g_drv.frame;
      }
      return;
    }
    case ST_RESULT_LOAD:
      // The result pictures are in texture bank 3; the result state's entry
      // reloads the result screens' sprite set.
      if (tex_bank_load(3) != 1) return;
      sprset_result_load();
      play_seam().result_init(g_drv.result_work);
      enter(ST_RESULT, 6);
      return;
    case ST_RESULT:
      if (play_seam().result_disp(g_drv.result_work) != 4) return;
      std::printf("result screen done after %lld frames\n", g_drv.frame - g_drv.result_start);
      play_seam().result_reset_combo();
      g_drv.stage = ST_DONE;
      return;
    case ST_DONE: return;
  }
}

// One frame of the harness.
bool harness_step(long long frame) {
  g_drv.frame = frame;
  driver_step();
  return g_drv.stage != ST_DONE;
}

} // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  CLI::App app{"Plays one chart of the built disc through the play core, headless on the virtual clock, and "
               "prints each frame's result, counters, gauge and combo, then each player's counts, score, bonus, "
               "grade and dance points.",
               "playsim"};
  cli_setup(app);
  app.add_option("--disc", g_opt.disc, "the disc folder (default: the disc the build made)")->type_name("DIR");
  cli_number(app, "--song", g_opt.song, "dance number of the song (default 1)", 1, 127);
  cli_choice<int>(app, "--difficulty", g_opt.seq_kind, "the chart (default basic)", k_play_chart_words);
  cli_choice<int>(app, "--style", g_opt.style, "how many play and on which pads (default single)",
                  k_play_style_words);
  cli_choice<int>(app, "--auto", g_opt.autoplay,
                  "perfect: every row on its time and every freeze held; cpu: the play core's computer player",
                  {{"perfect", AUTO_PERFECT}, {"cpu", AUTO_CPU}});
  app.add_option("--pad1", g_opt.pads[0].script, "the pad script of port 1 (fields count from the game's start)")
      ->type_name("SCRIPT");
  app.add_option("--pad2", g_opt.pads[1].script, "the pad script of port 2")->type_name("SCRIPT");
  cli_number(app, "--frames", g_opt.frames, "stop after N fields", 0);
  cli_choice<int>(app, "--colours", g_opt.colours,
                  "the arrows' colours: the beat's ramp (default), by place in the beat, or by note length",
                  {{"ramp", 0}, {"vivid", 1}, {"note", 2}});
  play_harness_add_shots_option(app, &g_opt.shots_every, &g_opt.shots_dir);
  play_harness_add_gs_threads_option(app, &g_opt.gs_threads);
  play_harness_add_no_pictures_option(app, &g_opt.pictures);
  app.add_flag("--result", g_opt.result, "run the stage result screen after the song until it is done");
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  PlayHarness h;
  h.disc = g_opt.disc.empty() ? VL_DEFAULT_DISC_DIR : g_opt.disc;
  std::error_code ec;
  if (!std::filesystem::is_directory(h.disc, ec)) return cli_refuse(app, "no disc folder at " + h.disc);
  h.pads[0] = g_opt.pads[0];
  h.pads[1] = g_opt.pads[1];
  h.auto_perfect = g_opt.autoplay == AUTO_PERFECT;
  h.both_ports = g_opt.style != 1;
  h.frames = g_opt.frames;
  h.shots_every = g_opt.shots_every;
  h.gs_threads = g_opt.gs_threads;
  h.pictures = g_opt.pictures;
  h.shots_dir = g_opt.shots_dir;
  h.step = harness_step;
  return play_harness_run(h);
}
