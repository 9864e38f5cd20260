// The character select from pad scripts on the disc the build made: the
// dancers load from the doll pack and change with the cursor, while the
// test follows the step machine, the cursors, the join, the timings and the
// dancer_id the leave writes.
#include "src/AM/q840/play/chara/chara.h"

#include "core/busy.h"                // busy_init
#include "core/mem_map.h"             // LOAD_AREA_ADDR
#include "core/vsync.h"               // vsync_wait
#include "platform/cdvd/cdvd.h"       // the host disc
#include "platform/iop/stream_module.h" // sdstr3_module_start
#include "src/AM/q840/doll/doll_int.h" // doll_ctrl: the characters set up
#include "src/gs/gs3d.h"              // gsInit3d
#include "tests/support/disc_start.h" // test_disc_start
#include "tests/support/run_game.h"   // run_game
#include "core/pad.h"                 // PadWork, pad_init, the button bits
#include "core/sys_w.h"               // frame counters
#include "data/savedata.h"            // HideDoll, HideNewDoll
#include "platform/ee/ee.h"           // ee_ptr, host_ee_reset
#include "render/gs_pkt.h"            // gs_pkt_bind, gs_pkt_reset
#include "render/spr.h"               // spr_table_init
#include "src/AM/q840/play/game_w.h"  // g_game_w
#include "tests/support/game_reset.h" // test_game_reset

#include <gtest/gtest.h>

#include <cstdio>  // sscanf
#include <cstring> // memset
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

PadWork g_pads;

// Dancers offered from the start: the first costume of every line.
constexpr u32 FIRST_COSTUMES = 1u << 0 | 1u << 3 | 1u << 6 | 1u << 9 | 1u << 12 | 1u << 16 | 1u << 20 | 1u << 23;

struct Outcome {
  int selecting_at = -1; // frame of the first selection step
  int ended_at = -1;     // frame the selection ended
  int finished_at = -1;  // frame the body returned 4
  int shown[3] = {-1, -1, -1}; // the character set up in each slot at the end
};

class CharaSel : public ::testing::Test {
 protected:
  void SetUp() override {
    test_game_reset(0);
    host_cdvd_set_root(VL_DISC_DIR);
    host_cdvd_reset();
    host_ee_reset();
    sdstr3_module_start();
    gs_pkt_bind();
    gsInit3d();
    spr_table_init();
    std::memset(&g_pads, 0, sizeof g_pads);
    pad_init(&g_pads);
    g_game_w.last_data_addr = static_cast<u8*>(ee_ptr(LOAD_AREA_ADDR, 16));
    SaveData.HideDoll[0] = FIRST_COSTUMES;
    SaveData.HideNewDoll[0] = 0;
  }
  void TearDown() override { pad_close(); }

  // 1 player 1 alone, 2 player 2 alone, 5 versus, 6 player 1 in double.
  void players(int who) {
    G_GAME_W_& g = g_game_w;
    for (g_each_w& p : g.player) p.mode.style = 0, p.select = 0;
    g.style = static_cast<s8>(who == 5 ? 5 : who == 6 ? 2 : 1);
    if (who == 1 || who == 5 || who == 6) g.player[0].mode.style = static_cast<u8>(who == 5 ? 5 : who == 6 ? 2 : 1), g.player[0].select = 2;
    if (who == 2 || who == 5) g.player[1].mode.style = static_cast<u8>(who == 5 ? 5 : 1), g.player[1].select = 2;
    if (who == 6) g.player[1].mode.style = 7;
  }

  // Runs "FRAME:PORT:KEY ..." (frames counted from the first selection
  // step; KEY U D L R O for circle, S for start) to the end, a field a frame.
  Outcome run(const std::string& script) {
    Outcome out;
    run_game([&] {
      test_disc_start(&start_);
      busy_init(&busy_);
      out = frames(script);
    });
    return out;
  }
  Outcome frames(const std::string& script) {
    std::istringstream in(script);
    struct Event {
      int frame, port;
      char key;
    };
    std::vector<Event> events;
    for (std::string word; in >> word;) {
      Event e{};
      if (std::sscanf(word.c_str(), "%d:%d:%c", &e.frame, &e.port, &e.key) != 3) ADD_FAILURE() << "bad word " << word;
      events.push_back(e);
    }
    Outcome out;
    chara_select_init(&w_);
    for (int f = 1; f < 2000; f++) {
      for (int p = 0; p < 2; p++) g_pads.trig[p] = g_pads.rep[p] = g_pads.held[p] = 0;
      int rel = out.selecting_at < 0 ? -1 : f - out.selecting_at;
      for (const Event& e : events) {
        if (e.frame != rel) continue;
        u32 bit = e.key == 'U' ? PAD_UP : e.key == 'D' ? PAD_DOWN : e.key == 'L' ? PAD_LEFT : e.key == 'R' ? PAD_RIGHT
                  : e.key == 'S' ? PAD_START : PAD_CIRCLE;
        g_pads.trig[e.port] |= static_cast<s32>(bit);
        g_pads.rep[e.port] |= static_cast<s32>(bit);
        g_pads.held[e.port] |= static_cast<s32>(bit);
      }
      g_sys_w.v_counter++, g_sys_w.s_counter++, g_sys_w.u_counter++;
      gs_pkt_reset();
      int before = w_.step;
      int r = chara_select_step(&w_);
      if (w_.step == 17 && out.selecting_at < 0) out.selecting_at = f;
      if (before == 17 && w_.step != 17) out.ended_at = f;
      if (r == 4) {
        out.finished_at = f;
        for (int s = 0; s < 3; s++) out.shown[s] = doll_ctrl()->nmd_loaded_id[s];
        chara_select_finish(&w_);
        return out;
      }
      vsync_wait();
    }
    ADD_FAILURE() << "the select never finished";
    return out;
  }
  chara_select_work w_{};
  TestDiscStart start_;
  BusyWork busy_;
};

TEST_F(CharaSel, PadScripts) {
  struct Case {
    const char* name;
    int who;
    u32 offered; // HideDoll word 0
    const char* script;
    int cursor0_at_end; // slot 0's cell after the selection
    u8 dancer[3];
    int style_after;    // g_game_w.style after the leave
    bool shown;         // the chosen dancers were shown for 120 frames
  };
  const u32 all = (1u << 26) - 1;
  static const Case k_cases[] = {
      {"player 1: the next line, then decide", 1, FIRST_COSTUMES, "1:0:R 3:0:O", 4, {3, 26, 26}, 1, true},
      {"player 1: a line of one costume refuses UP and DOWN", 1, FIRST_COSTUMES, "1:0:D 2:0:U 3:0:O", 0, {0, 26, 26}, 1,
       true},
      {"player 1: DOWN and UP wrap within the line", 1, all, "1:0:U 2:0:U 3:0:D 4:0:U 5:0:O", 1, {1, 26, 26}, 1, true},
      {"player 1: a line change keeps the costume position", 1, all, "1:0:D 2:0:D 3:0:R 4:0:O", 6, {5, 26, 26}, 1, true},
      {"player 1: lines without an offered first cell are skipped", 1, 1u << 0 | 1u << 12, "1:0:R 2:0:O", 16,
       {12, 26, 26}, 1, true},
      {"player 1: LEFT from the first line wraps to the no-dancer line", 1, FIRST_COSTUMES, "1:0:L 2:0:O", 32,
       {26, 26, 26}, 1, false},
      {"player 1: START empties the slot still steered", 1, FIRST_COSTUMES, "1:0:R 2:0:S", 32, {26, 26, 26}, 1, false},
      {"player 2 alone: slot 1 mirrors, then is emptied", 2, FIRST_COSTUMES, "1:1:R 2:1:O", 20, {16, 26, 26}, 1, true},
      {"player 2 alone: CIRCLE on a cell not offered decides nothing", 2, FIRST_COSTUMES & ~(1u << 12),
       "1:1:O 5:1:R 6:1:O", 20, {16, 26, 26}, 1, true},
      {"versus: each side decides its own slot", 5, FIRST_COSTUMES, "1:0:R 2:1:L 3:0:O 9:1:O", 4, {3, 9, 26}, 5,
       true},
      {"double: the partner pad steers", 6, FIRST_COSTUMES, "1:1:R 2:1:O", 4, {3, 26, 26}, 2, true},
      {"player 2 joins: versus, slot 1 on his side", 1, FIRST_COSTUMES, "1:1:S 40:1:R 41:0:O 45:1:O", 0, {0, 16, 26},
       5, true},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    players(c.who);
    SaveData.HideDoll[0] = c.offered;
    SaveData.HideNewDoll[0] = c.offered;
    Outcome o = run(c.script);
    ASSERT_GT(o.finished_at, 0);
    EXPECT_EQ(w_.cursor_id[0], c.cursor0_at_end);
    for (int s = 0; s < 3; s++) EXPECT_EQ(g_game_w.dancer_id[s], c.dancer[s]) << "slot " << s;
    EXPECT_EQ(g_game_w.style, c.style_after);
    // The chosen dancers stand for 120 frames, then the fade (36) and the
    // closing; with none chosen the screen fades out at once.
    int tail = o.finished_at - o.ended_at;
    if (c.shown) EXPECT_GE(tail, 120 + 36);
    else EXPECT_LT(tail, 120);
    // The dancers changed with the cursor: each chosen one stood set up.
    for (int s = 0; s < 3; s++)
      if (c.dancer[s] < 26) { EXPECT_EQ(o.shown[s], c.dancer[s]) << "slot " << s; }
    // The chosen dancers are no longer new.
    for (u8 d : c.dancer)
      if (d < 26) { EXPECT_EQ(SaveData.HideNewDoll[0] >> d & 1, 0u); }
    TearDown();
  }
}

TEST_F(CharaSel, JoinTurnsSingleIntoVersus) {
  players(2);
  chara_select_init(&w_);
  EXPECT_EQ(w_.new_entry_player, 0);
  EXPECT_EQ(w_.cursor_player, 1);
  w_.cursor_id[0] = 20;
  set_new_entry_in_csel(&w_);
  // Player 2's dancer moves to slot 1; player 1 starts on the first cell.
  EXPECT_EQ(w_.cursor_id[0], 0);
  EXPECT_EQ(w_.cursor_id[1], 20);
  EXPECT_EQ(w_.number, 2);
  EXPECT_EQ(w_.cursor_player, -1);
  EXPECT_EQ(w_.control_flag[0], CSLOT_P1);
  EXPECT_EQ(w_.control_flag[1], CSLOT_P2);
  EXPECT_EQ(g_game_w.style, 5);
  EXPECT_EQ(g_game_w.player[0].mode.style, 5);
  EXPECT_EQ(g_game_w.player[1].mode.style, 5);
  // The join layout: slot 1 where player 2's dancer stood, slot 0 far left.
  EXPECT_FLOAT_EQ(w_.doll_cx[0], -40.0f);
  EXPECT_FLOAT_EQ(w_.doll_cx[1], 9.8f);
  // Then the dancers ease toward the versus layout: a quarter a frame.
  CharaDollSetPosition(&w_, 0);
  EXPECT_FLOAT_EQ(w_.doll_cx[0], -40.0f + (40.0f - 9.8f) / 4);
}

TEST_F(CharaSel, CostumePictureCells) {
  struct Case {
    int id, line, column;
  };
  static const Case k_cases[] = {{0, 0, 0},  {8, 2, 2},  {9, 6, 0},  {11, 6, 2}, {12, 3, 0}, {15, 3, 3}, {16, 4, 0},
                                 {19, 4, 3}, {20, 5, 0}, {22, 5, 2}, {23, 7, 0}, {25, 7, 2}, {26, -1, -1}, {240, -1, -1}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(get_dancer_tex_line_num(c.id), c.line);
    EXPECT_EQ(get_clothes_texNo_from_top(c.id), c.column);
  }
}

} // namespace
