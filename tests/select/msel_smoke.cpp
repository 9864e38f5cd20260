// msel_smoke: the music select as the front end runs it. The system starts
// on the built disc, texture bank 3 and the song banners are put in place
// as the pre-select leaves them, and the music select then runs in place
// of the top-level task, ports 1 and 2 fed by pad scripts: enter, update every
// frame with the menu timer's idle rule, leave once it has decided.
//
//   msel_smoke [--script FILE] [--script2 FILE] [--mode 1-4] [--song N] [host options]
//
// Prints the frame the select is entered on ("enter frame N"), each
// preview it starts ("preview 0x..."), the entry under the cursor whenever
// it, the list or the sort order changes ("frame F: sort M, N entries,
// cursor on E") and, at the leave, "decided song N kind K".
#include "tests/src/modules/module_run.h" // power-on and the frame around the scene
#include "tests/support/smoke_host.h"     // the host side

#include "core/resident.h"               // tex_bank_load
#include "core/vsync.h"                  // frame_count_get
#include "data/savedata.h"               // SaveData
#include "platform/kernel/host_kernel.h" // host_kernel_request_exit
#include "data/minfo.h"                  // minfo_banner_register_msel
#include "select/msel.h"                 // the scene
#include "src/AM/q840/play/game_w.h"     // g_game_w

#include <cstdio>

namespace {

int g_mode = 1;
int g_song = 1;
msel_work g_work;

void enter_front_end() {
  while (true) {
    module_run_frame_begin();
    int r = tex_bank_load(3);
    module_run_frame_end();
    if (r == 1) break;
  }
  g_game_w.last_data_addr = static_cast<u8*>(ee_ptr(LOAD_AREA_ADDR, 16));
  minfo_banner_register_msel();
  // One player, single, on the standard charts, as the style select leaves it.
  g_game_w.style = 1;
  g_game_w.player[0].select = 2;
  g_game_w.player[0].mode.style = 1;
  g_game_w.player[0].mode.seq_kind = 2;
  g_game_w.player[0].mode.seq_transfer = 1;
  g_game_w.player[0].mode.speed = 2;
  g_game_w.player[0].mode.freeze = 1;
  g_game_w.player[0].mode.vivid = 1;
  g_game_w.player[0].play_time = 100;
  g_game_w.temp_sqk[0] = 2;
  g_game_w.start_chip = 3;
  g_game_w.music = static_cast<s16>(g_song);
  g_game_w.music_select_mode = static_cast<s8>(g_mode);
  g_game_w.state = 12;
}

void smoke_entry(void*) {
  if (!module_run_power_on()) host_kernel_request_exit(1);
  enter_front_end();
  msel_boot_init();
  g_sys_w.u_counter = 0;
  msel_init(&g_work);
  std::printf("enter frame %u\n", frame_count_get());
  s32 heard = -1;
  int shown_entry = -1, shown_count = -1, shown_mode = -1;
  bool done = false;
  for (;;) {
    module_run_frame_begin();
    g_sys_w.s_counter++;
    g_sys_w.u_counter++;
    if (!done) {
      int r = msel_update(&g_work);
      if (r == MSEL_BROWSE && (g_game_w.event_mode || !SaveData.Option.TimeLimit)) g_sys_w.u_counter--;
      if (bgm_current() != heard && bgm_current() > 0) std::printf("preview 0x%08x\n", bgm_current());
      heard = bgm_current();
      int entry = g_work.list_count ? g_work.list[g_work.cursor] : -1;
      if (entry != shown_entry || static_cast<int>(g_work.list_count) != shown_count ||
          g_game_w.music_select_mode != shown_mode) {
        std::printf("frame %u: sort %d, %u entries, cursor on %d\n", frame_count_get(), g_game_w.music_select_mode,
                    g_work.list_count, entry);
        shown_entry = entry, shown_count = static_cast<int>(g_work.list_count), shown_mode = g_game_w.music_select_mode;
      }
      if (r == MSEL_DECIDED) {
        msel_finish(&g_work);
        std::printf("decided song %d kind %d\n", g_game_w.music, g_game_w.player[0].mode.seq_kind);
        if (g_game_w.player[1].mode.style == 5)
          std::printf("second player joined, kind %d\n", g_game_w.player[1].mode.seq_kind);
        std::fflush(stdout);
        done = true;
      }
    }
    module_run_frame_end();
  }
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Runs the music select as the front end runs it, on the built disc.", "msel_smoke"};
  smoke_host_script_option(app, 0);
  smoke_host_script_option(app, 1);
  cli_number(app, "--mode", g_mode, "the sort order to start in", 1, 4);
  cli_number(app, "--song", g_song, "the dance number the cursor starts on (none: the first entry)", 0, 127);
  return smoke_host_main(app, argc, argv, smoke_entry, false);
}
