// The difficulty select from pad scripts for one and for two players: the
// moves, the course entries and their lock, the versus lock, beginner out
// of reach in double, the partner pad of a double player, the time-out,
// and the values the commit and the leave write.
#include "src/CS/diff_sel.h"

#include "core/pad.h"                // PadWork, pad_init, the button bits
#include "core/sys_w.h"              // frame counters
#include "data/savedata.h"           // DefaultDifficulty
#include "render/gs_pkt.h"           // gs_pkt_bind, gs_pkt_reset
#include "render/spr.h"              // spr_table_init
#include "src/AM/q840/play/game_w.h" // g_game_w
#include "tests/support/game_reset.h" // test_game_reset

#include <gtest/gtest.h>

#include <cstdio>  // sscanf
#include <cstring> // memset
#include <sstream>
#include <string>
#include <vector>

namespace {

PadWork g_pads;

class DiffSel : public ::testing::Test {
 protected:
  void SetUp() override {
    test_game_reset(0);
    gs_pkt_bind();
    spr_table_init();
    std::memset(&g_pads, 0, sizeof g_pads);
    pad_init(&g_pads);
  }
  void TearDown() override { pad_close(); }

  // style 1 single, 2 double (player 2 the partner pad), 5 versus.
  void players(int style) {
    G_GAME_W_& g = g_game_w;
    g.style = static_cast<s8>(style);
    g.player[0].mode.style = static_cast<u8>(style);
    g.player[0].select = static_cast<s8>(style == 5 ? 1 : 2);
    if (style != 1) {
      g.player[1].mode.style = static_cast<u8>(style == 2 ? 7 : 5);
      g.player[1].select = 1;
    }
    for (g_each_w& p : g.player) p.play_time = 100;
  }

  // Runs the script "FRAME:PORT:KEY ..." (KEY L, R or O for decide, U sets
  // the menu timer to PORT instead) until the body finishes; the frame of
  // its first 2, or -1.
  int run(const std::string& script) {
    std::istringstream in(script);
    struct Event {
      int frame, port;
      char key;
    };
    std::vector<Event> events;
    for (std::string w; in >> w;) {
      Event e{};
      if (std::sscanf(w.c_str(), "%d:%d:%c", &e.frame, &e.port, &e.key) != 3) {
        ADD_FAILURE() << "bad script word " << w;
        return -3;
      }
      events.push_back(e);
    }
    difficulty_select_init(&w_);
    int decided_at = -1;
    for (int f = 1; f < 4000; f++) {
      g_pads.trig[0] = g_pads.trig[1] = 0;
      for (const Event& e : events) {
        if (e.frame != f) continue;
        if (e.key == 'U') g_sys_w.u_counter = e.port - 1;
        else g_pads.trig[e.port] |= e.key == 'L' ? PAD_LEFT : e.key == 'R' ? PAD_RIGHT : PAD_CIRCLE;
      }
      g_sys_w.v_counter++, g_sys_w.s_counter++, g_sys_w.u_counter++;
      gs_pkt_reset();
      int r = difficulty_select_update(&w_);
      if (r == 2 && decided_at < 0) decided_at = f;
      if (r == 4) {
        difficulty_select_finish(&w_);
        return decided_at;
      }
    }
    return -2;
  }
  diff_sel_work w_{};
};

TEST_F(DiffSel, PadScripts) {
  struct Case {
    const char* name;
    int style, default_difficulty;
    const char* script;
    int cursor0, cursor1;  // after the commit
    int kind0, kind1;      // chart kinds after the leave
    int oni_mode, course;  // course settings
    int decided_at;        // the frame the body returns 2
  };
  static const Case k_cases[] = {
      {"single: basic to expert", 1, 1, "100:0:R 104:0:R 110:0:O", 3, 1, 3, 1, 0, 0, 110},
      {"single: a move left of beginner is ignored", 1, 0, "100:0:L 110:0:O", 0, 0, 7, 1, 0, 0, 110},
      {"single: into the courses, the course with lives", 1, 3, "100:0:R 140:0:R 150:0:O", 5, 3, 1, 1, 1, 1, 150},
      {"single: the nonstop course", 1, 3, "100:0:R 150:0:O", 4, 3, 1, 1, 2, 16, 150},
      {"single: into the courses and back to the saved cursor", 1, 2, "100:0:R 101:0:R 140:0:L 180:0:O", 3, 2, 3, 1,
       0, 0, 180},
      {"single: after 1500 frames the courses stay shut", 1, 3, "100:1500:U 110:0:R 120:0:O", 3, 3, 3, 1, 0, 0, 120},
      {"single: time-out decides on the spot", 1, 2, "100:1790:U", 2, 2, 2, 1, 0, 0, 110},
      {"double: beginner out of reach", 2, 1, "100:0:L 110:0:O", 1, 1, 1, 1, 0, 0, 110},
      {"double: the partner pad steers player 1", 2, 1, "100:1:R 110:1:O", 2, 1, 2, 1, 0, 0, 110},
      {"versus: each his own", 5, 1, "100:0:R 105:1:L 110:0:O 120:1:O", 2, 0, 2, 7, 0, 0, 120},
      {"versus: one decided locks the courses for both", 5, 3, "100:0:O 110:1:R 120:1:O", 3, 3, 3, 3, 0, 0, 120},
      {"versus: a course decision takes both players", 5, 3, "100:0:R 140:0:R 150:0:O", 5, 5, 1, 1, 1, 1, 150},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    players(c.style);
    SaveData.Option.DefaultDifficulty = static_cast<u8>(c.default_difficulty);
    // A later stage: the finish does not wait for the music select's bank.
    g_game_w.total_stage = 1;
    s8 select0 = g_game_w.player[0].select, select1 = g_game_w.player[1].select;
    EXPECT_EQ(run(c.script), c.decided_at);
    EXPECT_EQ(w_.cursor[0], c.cursor0);
    EXPECT_EQ(w_.cursor[1], c.cursor1);
    EXPECT_EQ(g_game_w.player[0].mode.seq_kind, c.kind0);
    EXPECT_EQ(g_game_w.player[1].mode.seq_kind, c.kind1);
    EXPECT_EQ(g_game_w.oni_nonstop_mode, c.oni_mode);
    EXPECT_EQ(g_game_w.oni_nonstop_course_id, c.course);
    EXPECT_EQ(g_game_w.temp_sqk[0], c.kind0);
    // The leave gives the players their pad gates back.
    EXPECT_EQ(g_game_w.player[0].select, select0);
    EXPECT_EQ(g_game_w.player[1].select, select1);
    TearDown();
  }
}

} // namespace
