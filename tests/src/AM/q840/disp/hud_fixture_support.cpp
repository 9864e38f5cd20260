// The HUD and result tests' fixture (hud_fixture.h).
#include "tests/src/AM/q840/disp/hud_fixture.h"

#include "core/pad.h"                   // PadWork, pad_init
#include "core/sys_w.h"                 // frame counters
#include "data/savedata.h"              // SaveData, OptionDefault
#include "render/gs_pkt.h"              // gs_pkt_bind, gs_pkt_reset
#include "render/spr.h"                 // spr_table_init
#include "src/AM/q840/disp/hud.h"       // hud_lose_player
#include "src/AM/q840/play/play_seam.h" // play_seam_reset

#include <cstring> // memset

namespace {
PadWork g_pads;
}

void HudTest::SetUp() {
  std::memset(&g_game_w, 0, sizeof g_game_w);
  std::memset(&SaveData, 0, sizeof SaveData);
  SaveData.Option = OptionDefault;
  g_sys_w.v_counter = g_sys_w.s_counter = 1000;
  g_sys_w.u_counter = 0;
  play_seam_reset();
  gs_pkt_bind();
  spr_table_init();
  std::memset(&g_pads, 0, sizeof g_pads);
  pad_init(&g_pads);
  for (int p = 0; p < 2; p++) {
    play_mode& m = g_game_w.player[p].mode;
    m.seq_kind = 1;
    m.seq_transfer = 1;
    m.vivid = 1;
    m.speed = 2;
    m.edseq_id = -1;
  }
  p1().mode.style = 1;
  p1().select = 2;
  p1().play_time = 100;
  p1().gauge_disp_flag = 1;
  g_game_w.state = 4;
  g_game_w.now_bpm = 120;
  g_game_w.next_stage = -1;
  hud_lose_player = -1;
  hud_lose_timer = 0;
}

void HudTest::TearDown() { pad_close(); }

void HudTest::frame() {
  g_sys_w.v_counter++;
  g_sys_w.s_counter++;
  g_sys_w.u_counter++;
  gs_pkt_reset();
}

void HudTest::press(int port, u32 trig) { g_pads.trig[port & 1] = static_cast<s32>(trig); }
