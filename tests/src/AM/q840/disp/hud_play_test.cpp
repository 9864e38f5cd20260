// The HUD frame's slide, the ready and go windows, the dancing tag's tempo,
// the play-time and calorie read-outs, and the dispatcher's lose marker
// and course lives.
#include "src/AM/q840/disp/hud.h"
#include "tests/src/AM/q840/disp/hud_fixture.h"

#include "core/sys_w.h" // u_counter

#include <vector>

namespace {

TEST(HudSlide, BrightnessAndOffsetFollowTheFrameClock) {
  struct Case {
    const char* name;
    int u, start, d, dir, hold;
    bool shown;
    int b, o;
  };
  // With t = u - start, sliding in gives brightness 128 * t / d and offset 64 * (d - t) / d, so 16
  // of 32 frames reads 64 and 32. Sliding out runs the other way: 16 of 64 frames reads 96 and 16.
  // The picture survives one frame beyond d with its values clamped, and hold overrides the clock.
  static const Case k_cases[] = {
      {"before the start", 4, 5, 32, 0, 0, false, 0, 0},
      {"in, first frame", 0, 0, 32, 0, 0, true, 0, 64},
      {"in, half way", 16, 0, 32, 0, 0, true, 64, 32},
      {"in, done", 32, 0, 32, 0, 0, true, 128, 0},
      {"in, one past: clamped", 33, 0, 32, 0, 0, true, 128, 0},
      {"two past: gone", 34, 0, 32, 0, 0, false, 0, 0},
      {"out, quarter", 16, 0, 64, 1, 0, true, 96, 16},
      {"out, done", 64, 0, 64, 1, 0, true, 0, 64},
      {"hold whatever the time", 10, 0, 24, 1, 1, true, 128, 0},
      {"no duration", 0, 0, 0, 0, 0, false, 0, 0},
      {"static: start 0, duration u", 250, 0, 250, 0, 0, true, 128, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    HudSlide s = hud_slide(c.u, c.start, c.d, c.dir, c.hold);
    EXPECT_EQ(s.shown, c.shown);
    // Brightness and offset are left unchecked for a hidden picture, so the zeros in those rows
    // are only fillers.
    if (!c.shown) continue;
    EXPECT_EQ(s.bright, c.b);
    EXPECT_EQ(s.offset, c.o);
  }
}

TEST(HudReadyGo, PicturesByBeatsFromTheGoMark) {
  struct Case {
    const char* name;
    int c, nonstop, stage, want;
  };
  // A beat is 1,024 units, so go covers 0 to 3071. Ready opens at -4094, two units after the exact
  // four-beat point of -4096. In nonstop play the first stage shows go already during the ready
  // window.
  static const Case k_cases[] = {
      {"just before four beats ahead", -4095, 0, 0, 0},
      {"ready starts", -4094, 0, 0, 1},
      {"ready, last unit", -1, 0, 0, 1},
      {"go at the mark", 0, 0, 0, 2},
      {"go, last unit", 3071, 0, 0, 2},
      {"go ends three beats after", 3072, 0, 0, 0},
      {"nonstop first stage: go, no ready", -4000, 1, 0, 2},
      {"nonstop later stage: nothing", 0, 1, 1, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hud_ready_go(c.c, c.nonstop, c.stage), c.want);
  }
}

TEST(HudTag, TempoIsLimitedTo20To300) {
  // The expected values fit 960 / tempo, rounded down after the limits: 0 is raised to 20 and
  // gives 48, while 400 is lowered to 300 and gives 3.
  EXPECT_EQ(hud_tag_period(0), 48);
  EXPECT_EQ(hud_tag_period(20), 48);
  EXPECT_EQ(hud_tag_period(120), 8);
  EXPECT_EQ(hud_tag_period(400), 3);
}

TEST(HudFormats, PlayTimeAndCalories) {
  struct Case {
    const char* name;
    u32 t;
    int min, sec, cs;
  };
  // Time counts 150 units a second, so 9,000 make a minute. 149 units are 99.3 hundredths and read
  // 99, and the mixed case's last 75 units read 50. From 540,000 on the read-out stays at 59:59.99
  // instead of wrapping.
  static const Case k_cases[] = {
      {"zero", 0, 0, 0, 0},         {"one minute", 9000, 1, 0, 0},      {"hundredths", 149, 0, 0, 99},
      {"mixed", 9000 + 150 * 7 + 75, 1, 7, 50}, {"just under an hour", 539999, 59, 59, 99},
      {"an hour", 540000, 59, 59, 99}, {"past an hour", 700000, 59, 59, 99},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    HudTime t = hud_time_split(c.t);
    EXPECT_EQ(t.min, c.min);
    EXPECT_EQ(t.sec, c.sec);
    EXPECT_EQ(t.cs, c.cs);
  }
  // 12,345 thousandths of a kcal read 0012.345; a score of 1,234,567 over
  // nine places has two leading zeros; a longer value keeps its lowest.
  int d[9];
  // Digits come lowest first, so 12 over four places is 2, 1, 0, 0. The buffer is shared by the
  // calls, and each check reads just the places it asked for.
  hud_digits(12345 / 1000, 4, d);
  EXPECT_EQ((std::vector<int>(d, d + 4)), (std::vector<int>{2, 1, 0, 0}));
  hud_digits(12345 % 1000, 3, d);
  EXPECT_EQ((std::vector<int>(d, d + 3)), (std::vector<int>{5, 4, 3}));
  hud_digits(1234567, 9, d);
  EXPECT_EQ((std::vector<int>(d, d + 9)), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0, 0}));
  hud_digits(123456, 4, d);
  EXPECT_EQ((std::vector<int>(d, d + 4)), (std::vector<int>{6, 5, 4, 3}));
}

using HudPlay = HudTest;

// In a course with lives the higher-numbered dead player's banner is
// marked once; in state 4 the standing frame is drawn without complaint.
TEST_F(HudPlay, CourseMarksTheLosingPlayerOnce) {
  g_game_w.oni_nonstop_mode = 1;
  p2().mode.style = 1;
  play_hud_disp();
  EXPECT_EQ(hud_lose_player, -1);
  // Both die before the same frame, which shows that index 1 wins over index 0.
  p1().play_work.dead = 1;
  p2().play_work.dead = 1;
  frame();
  play_hud_disp();
  EXPECT_EQ(hud_lose_player, 1);
  // Player 1 is still dead here, so a mark worked out afresh each frame would change to 0. It has
  // to stay at 1.
  p2().play_work.dead = 0;
  frame();
  play_hud_disp();
  EXPECT_EQ(hud_lose_player, 1);
}

TEST_F(HudPlay, ChallengeVersusMarksWhoLost) {
  struct Case {
    const char* name;
    bool d0, d1;
    int want;
  };
  // Here the mark can also be 2 for both players, unlike the course test above, where two dead
  // players give 1.
  static const Case k_cases[] = {{"nobody", false, false, -1}, {"player 1", true, false, 0},
                                 {"player 2", false, true, 1}, {"both", true, true, 2}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so the mark and timer are cleared by hand. Otherwise a
    // case would start with the previous loser, and the timer could not be expected to read
    // exactly 1 after one draw.
    hud_lose_player = -1;
    hud_lose_timer = 0;
    g_game_w.challenge_flag = 1;
    p1().mode.style = p2().mode.style = 5;
    p1().play_work.dead = c.d0;
    p2().play_work.dead = c.d1;
    play_hud_disp();
    EXPECT_EQ(hud_lose_player, c.want);
    // The banner's timer runs only once a player is marked.
    EXPECT_EQ(hud_lose_timer, c.want == -1 ? 0 : 1);
  }
}

} // namespace
