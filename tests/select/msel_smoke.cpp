// msel_smoke: the music select as the front end runs it. The system starts
// on the built disc, texture bank 3 and the song banners are put in place
// as the pre-select leaves them, and the music select then runs in place
// of the top-level task, ports 1 and 2 fed by pad scripts: enter, update every
// frame with the menu timer's idle rule, leave once it has decided.
//
//   msel_smoke [--script FILE] [--script2 FILE] [--mode 1-4] [--song N] [--course 1|2] [--edits]
//              [host options]
//
// --course 1 lists the courses with lives, 2 the nonstop courses: the
// course pictures are read as the front end reads them first. --edits
// puts an edit library in place: songs 9 and 30 have edits, the card's
// library holds three banks, and a bank loads in a few frames.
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
#include "select/msel_edit.h"            // the edit library's services
#include "src/AM/q840/play/game_w.h"     // g_game_w
#include "src/AM/q840/play/onimode.h"    // the course pictures

#include <cstdio>
#include <cstring>

namespace {

int g_mode = 1;
int g_song = 1;
int g_course = 0;
bool g_edits = false;
msel_work g_work;

// The edit library of --edits.
int g_job_frames = 0;
int edits_list(u16 verm, int style, u8 (*out)[MSEL_EDIT_NAME_BYTES], int capacity) {
  static const char* const k_names[2][3] = {{"MY STEPS", "HARD ONE", "FOR TWO"}, {"SLOW DANCE", nullptr, nullptr}};
  int song = verm == minfo_get_by_dance(9)->verm_num ? 0 : verm == minfo_get_by_dance(30)->verm_num ? 1 : -1;
  if (song < 0 || style == 2) return 0;
  int n = 0;
  for (const char* name : k_names[song])
    if (name && n < capacity) std::memcpy(out[n++], name, std::strlen(name) + 1);
  return n;
}
int edits_count(u16 verm, int style) {
  u8 out[MSEL_EDIT_NAMES][MSEL_EDIT_NAME_BYTES];
  return edits_list(verm, style, out, MSEL_EDIT_NAMES);
}
int edits_select(const u8*) { return 1; }
void edits_job_reset() { g_job_frames = 0; }
int edits_check() { return ++g_job_frames < 10 ? 0 : 4; }
int edits_load(int) { return ++g_job_frames < 10 ? 0 : 1; }
int edits_tick() { return 0; }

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
  if (g_edits) {
    msel_edit_lib_set({edits_list, edits_select, edits_count, edits_load, edits_check, edits_job_reset, edits_tick});
    g_game_w.lib_loaded = 1;
    g_game_w.lib_sel_num = 1;
  }
  if (g_course == 0) return;
  g_game_w.oni_nonstop_mode = static_cast<s8>(g_course);
  g_game_w.music = 0;
  onimode_load_tex_init();
  while (true) {
    module_run_frame_begin();
    int r = onimode_load_tex_step();
    module_run_frame_end();
    if (r == 1) break;
  }
  g_game_w.last_data_addr = static_cast<u8*>(ee_ptr(LOAD_AREA_ADDR, 16));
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
  cli_number(app, "--course", g_course, "list the courses: 1 with lives, 2 nonstop", 1, 2);
  app.add_flag("--edits", g_edits, "an edit library: songs 9 and 30 have edits, the card holds three banks");
  return smoke_host_main(app, argc, argv, smoke_entry, false);
}
