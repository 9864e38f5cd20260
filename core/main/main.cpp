// The spine: the program entry, the one-time initialisation, the outer run
// loop, the frame loop in its fixed order, and the exit path back to the
// launcher.
#include "core/main.h"

#include "core/boot.h"     // sys_counters_boot
#include "core/busy.h"     // busy_init, demo_run_check
#include "core/sys_w.h"    // g_sys_w
#include "core/file.h"     // file_read_init, load_req_clear
#include "core/iop_boot.h" // sysBootModules
#include "core/lzq.h"      // lzq_init, lzq_stop
#include "core/pad.h"      // pad service
#include "core/sound.h"    // SdRequest, SdWaitAck, SdFlush, SdSongClock
#include "core/task.h"     // task_bind_top, task_run
#include "core/thread.h"   // ThreadSetPriority
#include "core/vsync.h"    // vsync_init, vsync_wait, frame counter, waves
#include "data/cmes.h"       // cmes_clear_yesno, cmes_clear_ok
#include "data/diet_mc.h"    // diet_data_sync_shadow, DietIconLoaded
#include "data/mc_sysdata.h" // SysIconLoaded
#include "data/savedata.h"   // save data defaults, RequestAutoSave
#include "data/sysmc.h"      // sysMCInit
#include "render/render.h" // GS, packets, textures, fonts
#include "src/AM/q840/play/game_w.h"
#include "src/CS/game_flow.h" // camera system, usr_work
#include "src/sys/sys_demo.h" // launcher glue, console settings

#include "platform/graph/graph.h" // sceGsSyncPath
#include "platform/ipu/ipu.h"     // sceIpuInit, IPU reset
#include "platform/mc/mc.h"       // sceMcEnd
#include "platform/dma/dma.h"     // sceDmaReset
#include "platform/cdvd/cdvd.h"   // sceCdInit
#include "platform/sif/sif.h"     // sceSifExitCmd

#include <cstdio>  // printf
#include <cstdlib> // malloc, free
#include <cstring> // memset

namespace {

_tag_SYS_DEMO_WORK g_demo;
_tag_SYS_SCF_WORK g_scf;
BusyWork g_busy_work;
DiscReaderWork g_disc_reader;
FrameSyncWork g_frame_sync;
PadWork g_pad_work;

// The heap is grown once to this size before anything else takes from it.
constexpr size_t HEAP_PRIME_BYTES = 25423600;

// SdWaitAck waits a vertical blank itself.
void wait_ack() {
  while (SdWaitAck() != 1) {
  }
}

[[noreturn]] void exit_path() {
  // The launcher gets the reason the run recorded; 5 when none was.
  if (sysDemoGetWhy() == DEMO_WHY_NONE) sysDemoSetWhy(DEMO_PLAYABLE_QUIT);
  std::printf("KMB VORLANTE:end\n");
  std::printf("  reason:%d\n", sysDemoGetWhy());
  sceDmaReset(0);
  sceIpuReset();
  sceMcEnd();
  pad_close();
  sceCdInit(SCECdEXIT);
  sceSifExitCmd();
  demo_end(sysDemoGetWhy());
}

} // namespace

int sys_main(int argc, char** argv) {
  demo_keep_args(argc, argv);
  g_demo.why = DEMO_WHY_NONE;
  demo_start(argc, argv, &g_demo.language, &g_demo.aspect, &g_demo.playmode, &g_demo.to_inactive,
             &g_demo.to_gameplay, &g_demo.mediatype, &g_demo.masterVolScale);
  g_demo.mode = 1;
  sysDemoSet(&g_demo);
  std::printf("KMB VORLANTE:start\n");
  std::printf("  lang:%d\n", sysDemoGetLanguage());
  std::printf("  aspe:%d\n", sysDemoGetAspect());
  std::printf("  play:%d\n", sysDemoGetPlaymode());
  std::printf("  to_i:%d\n", sysDemoGetToInactive());
  std::printf("  to_g:%d\n", sysDemoGetToGameplay());
  sys_init();
  for (;;) {
    run_reset();
    vsync_wait();
    for (;;) {
      if (sysDemoGetMainLoopBreakRequest() == 1) exit_path();
      frame_head();
      if (demo_run_check() == 1) break;
      task_run();
      frame_tail();
    }
    sceGsSyncPath(0, 0);
    vsync_wait();
    run_stop();
  }
  return 0;
}

void sys_init() {
  // The host heap lies outside main memory's arena, so priming it only
  // keeps the console's order of events.
  std::free(std::malloc(HEAP_PRIME_BYTES));
  std::printf("%s\n", sysIopImagePath);
  sysBootModules(&sysBootList);
  gs_init();
  EyeSystemCreate();
  ThreadSetPriority(MAIN_THREAD_PRIORITY);
  SdRequest(SD_CODE_START);
  do {
    sceGsSyncV(0); // frame sync is not bound yet
  } while (SdWaitAck() != 1);
  file_read_init(&g_disc_reader);
  busy_init(&g_busy_work);
  vsync_init(&g_frame_sync);
  sysInitScf(&g_scf);
  pad_init(&g_pad_work);
  sysMCInit(1);
  sceIpuInit();
  RequestAutoSave = 0;
  DietSaveMode = -1;
  SysIconLoaded = 0;
  DietIconLoaded = 0;
  game_flow_power_on();
  sys_counters_boot();
  savedata_set_default();
  sys_set_language(0);
  load_req_clear();
  const u32 startup_requests[3] = {SD_CODE_LEVEL_EFFECT + 29, SD_CODE_LEVEL_VOICE + 28, SD_CODE_LEVEL_MUSIC + 30};
  for (u32 code : startup_requests) {
    SdRequest(code);
    wait_ack();
    std::printf("STAT/%d\n", static_cast<int>(SdGetStatus(SD_STAT_ACK)));
  }
}

void run_reset() {
  lzq_init(lzq_static_work());
  std::memset(usr_work, 0, sizeof usr_work);
  task_bind_top();
  frame_count_clear();
  gs_pkt_bind();
  tex_clear_all();
  gs_state_defaults();
  tex_sys_init();
  font_init();
  SdRequest(SD_CODE_STOP_MUSIC);
  load_req_clear();
  cmes_clear_yesno();
  cmes_clear_ok();
  g_game_w.eyetoy_flag = 0;
  EyeSystemReset();
  diet_data_sync_shadow();
}

void run_stop() {
  lzq_stop();
  vsync_set_vblank_hook(nullptr);
  vsync_set_wait_hook(nullptr);
}

void frame_begin() {
  gs_flip();
  wave_update();
  gs_pkt_reset();
  vram_reset();
  tex_frame_reset();
  tex_sys_resend();
  font_kanji_frame_reset();
  if (frame_count_get() == 0) gs_pmode_circuit2_off();
}

void frame_head() {
  pad_update();
  frame_begin();
  pad_map_update();
}

void frame_tail() {
  EyeSystemFunc();
  gs_fade_disp();
  gs_pkt_flush();
  SdFlush();
  SdSongClock();
  frame_end();
}

void frame_end() {
  frame_count_advance();
  gs_frame_end();
}
