// The HUD and result tests' fixture (hud_fixture.h).
#include "tests/src/AM/q840/disp/hud_fixture.h"

#include "core/pad.h"                   // PadWork, pad_init
#include "core/sys_w.h"                 // frame counters
#include "render/gs_pkt.h"              // gs_pkt_bind, gs_pkt_reset
#include "render/spr.h"                 // spr_table_init
#include "src/AM/q840/disp/hud.h"       // hud_lose_player
#include "tests/support/game_reset.h"   // test_game_reset

#include <cstring> // memset

namespace {
// Lives outside the fixture because pad_init gets its address and press writes to it later,
// between frames.
PadWork g_pads;
}

// Table tests call this again for each case with no TearDown in between, so it has to stay
// repeatable within one test.
void HudTest::SetUp() {
  test_game_reset(0);
  gs_pkt_bind();
  spr_table_init();
  std::memset(&g_pads, 0, sizeof g_pads);
  pad_init(&g_pads);
  for (int p = 0; p < 2; p++) {
    play_mode& m = g_game_w.player[p].mode;
    m.vivid = 1;
    m.speed = 2;
  }
  p1().play_time = 100;
  p1().gauge_disp_flag = 1;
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

// The word stays set until the next press on that port or the next SetUp; frame does not clear it.
// The port is masked to 0 or 1.
void HudTest::press(int port, u32 trig) { g_pads.trig[port & 1] = static_cast<s32>(trig); }
