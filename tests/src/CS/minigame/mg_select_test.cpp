// The mini-game mode on the work: the dispatcher's settings before a game,
// the run of a row, the carousel's turns and wrap, the start player, the
// object engine's phases, the mode select's refusals and leave, and the
// text block's check of damaged offsets.
#include "src/CS/minigame/mg_main.h"
#include "src/CS/minigame/mg_sel_file.h"
#include "src/CS/minigame/mg_sel_obj.h"
#include "src/CS/minigame/mg_sel_str.h"
#include "src/CS/minigame/mg_select.h"
#include "tools/mkmgsel/mgsel_text.h"

#include "core/pad.h"                // PadWork, pad_init, PAD_*
#include "data/autosave.h"           // DietSaveMode
#include "data/savedata.h"           // SaveData
#include "platform/le.h"             // le_put32
#include "render/gs_pkt.h"           // gs_pkt_bind
#include "src/AM/q840/play/game_w.h" // g_game_w

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The work handed to pad_init. Writing its trig and held words is how the tests press buttons,
// with no controller behind them.
PadWork g_pads;
// The camera status that fake_eye reports. At 6 the camera carousel runs on; at 1 it goes to its
// warning and the mode select refuses the camera list. A test changes it between frames to lose
// the camera.
s32 g_eye = 6;
s32 fake_eye() { return g_eye; }

// Drives the mode one MgSelectMain call at a time. Each test starts from a fresh MgSelectInit with
// the camera present, then either calls frame() with buttons or sets the work's step fields by
// hand and calls a single function.
class MgSel : public testing::Test {
 protected:
  void SetUp() override {
    gs_pkt_bind();
    pad_init(&g_pads);
    // The status is read through this function pointer, so the fake has to be in place before any
    // frame runs.
    mg_sel_eye_status = fake_eye;
    g_eye = 6;
    MgSelectInit();
    w = mg_sel_wp;
  }
  void TearDown() override { pad_close(); }

  // One frame with these buttons newly pressed and held on each port.
  void frame(u32 trig0, u32 held0, u32 trig1 = 0, u32 held1 = 0) {
    // A newly pressed button is put into the held word too, as on a real pad, so callers give a
    // press once. The held argument is for buttons that stay down without a new press.
    g_pads.trig[0] = static_cast<s32>(trig0), g_pads.held[0] = static_cast<s32>(held0 | trig0);
    g_pads.trig[1] = static_cast<s32>(trig1), g_pads.held[1] = static_cast<s32>(held1 | trig1);
    // Keeps the mode's result: 0 while it goes on, 1 once it has ended.
    last = MgSelectMain();
  }

  // The game select standing, its icons landed.
  void at_carousel(u8 mode, u8 front) {
    // Each list remembers its own front game, so the front goes to the field that belongs to the
    // mode. Both are written before MgSel_GameSelectSet builds the carousel.
    w->mode = mode;
    (mode ? w->with : w->without) = front;
    MgSel_GameSelectSet();
    // Skips the icons' flight in: with the object shown, its flag set and step_s at 1, the next
    // frame already takes left and right.
    mg_sel_obj_set(MSOBJ_GICON, MSOBJ_SHOWN);
    w->gicon.flag = 1;
    w->step = MGSEL_GAME;
    w->step_s = 1;
  }

  _MG_SELECT_W* w = nullptr;
  s32 last = 0;
};

TEST_F(MgSel, DispatcherSetsWhoPlaysAndTheCameraGameBeforeTheModule) {
  struct Case {
    const char* name;
    int row;
    s32 start_pid;
    u8 calorie0, calorie1;
    u8 flag_before;
    s32 sel0, sel1, start_after; // -1: not set by the row
    u8 flag_after;
    int diet;
  };
  // The run for one gives select 1 to the player who started and 0 to the other, while the run for
  // two gives 1 to both. The camera rows move the flag between 0x02 and 0x08 and keep bit 0: 0x0A
  // | 0x01 becomes 0x01 for MGM_BEHIND. A calorie check of either player is enough to set
  // DietSaveMode to 0.
  static const Case k_cases[] = {
      {"run for one, player 2 started", MGM_RUN1, 1, 0, 0, 0, 0, 1, 1, 0, -1},
      {"run for one, player 1 started", MGM_RUN1, 0, 0, 0, 0, 1, 0, 0, 0, -1},
      {"run for two", MGM_RUN2, 1, 0, 0, 0, 1, 1, 1, 0, -1},
      {"eat for two, whoever pressed", MGM_EAT2, 0, 0, 0, 0, -1, -1, 2, 0, -1},
      {"frost, player 2 keeps a calorie check", MGM_FROST, 0, 0, 1, 0x08, -1, -1, 0, 0x02, 0},
      {"behind, no calorie check", MGM_BEHIND, 0, 0, 0, 0x0A | 0x01, -1, -1, 0, 0x01, -1},
      {"solo, player 1 keeps a calorie check", MGM_SOLO, 0, 1, 0, 0x02, -1, -1, 0, 0x08, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    *pMgMainWork = {{{-1}, {-1}}, c.start_pid};
    SaveData.wk_save[0].calorie_check = c.calorie0;
    SaveData.wk_save[1].calorie_check = c.calorie1;
    g_game_w.eyetoy_flag = c.flag_before;
    // -1 is a mark no expected setting uses, so a row that leaves DietSaveMode alone can be told
    // from one that writes 0. The select fields start at -1 for the same reason.
    DietSaveMode = -1;
    EXPECT_EQ(mgm_func[c.row].init(c.row), 1);
    EXPECT_EQ(pMgMainWork->player[0].select, c.sel0);
    EXPECT_EQ(pMgMainWork->player[1].select, c.sel1);
    EXPECT_EQ(pMgMainWork->start_pid, c.start_after);
    EXPECT_EQ(g_game_w.eyetoy_flag, c.flag_after);
    EXPECT_EQ(DietSaveMode, c.diet);
  }
}

// A row that records its calls and finishes its main on the third frame.
std::string g_calls;
s32 rec_init(s32) { return g_calls += 'i', 1; }
// The log holds one i when main first runs, so its length reaches 4 on the third m, and that call
// reports the end.
s32 rec_main(s32) { return g_calls += 'm', g_calls.size() >= 4 ? 1 : 0; }
s32 rec_end(s32) { return g_calls += 'e', 1; }

TEST_F(MgSel, ChosenRowRunsInitThenMainUntilDoneThenEnd) {
  MgmFunc rows[MGM_ROWS];
  // All rows share the recorder, so this part shows the order of the calls, not which row was
  // picked.
  for (MgmFunc& r : rows) r = {rec_init, rec_main, rec_end};
  g_calls.clear();
  w->mode = 1, w->tmp_no = 3;
  int frames = 0;
  while (!mg_sel_minigame_rows(w, rows) && frames < 20) frames++;
  // The counter goes up only for calls that returned 0, so the run reports its end on the sixth
  // call.
  EXPECT_EQ(g_calls, "immme");
  EXPECT_EQ(frames, 5);
  // A list index with no game runs nothing.
  g_calls.clear();
  // The list without camera has indexes 0 to 3, so 4 is the first with no game. step_s goes back
  // to 0 because the finished run has moved it on.
  w->mode = 0, w->tmp_no = 4, w->step_s = 0;
  EXPECT_EQ(mg_sel_minigame_rows(w, rows), 1);
  EXPECT_EQ(g_calls, "");
  // The lists name rows 0 to 8 in their order; the option screen is apart.
  EXPECT_EQ(std::vector<s32>(with_mg_no, with_mg_no + 5), (std::vector<s32>{2, 4, 1, 3, 0}));
  EXPECT_EQ(std::vector<s32>(without_mg_no, without_mg_no + 4), (std::vector<s32>{5, 6, 7, 8}));
  // The flag wins over mode and tmp_no, which still hold the values from above.
  w->eye_flag = 1;
  EXPECT_EQ(mg_sel_row(w), MGM_EYE_OPTION);
}

TEST_F(MgSel, TurnSetsEachIconsStateAndEndsOnTheNeighbour) {
  struct Case {
    const char* name;
    u8 mode, front;
    int dir;
    u8 during[5]; // stat by icon while turning
    u8 after[5];
    u8 front_after;
  };
  // While turning, 4 is the icon coming to the front, 3 the one leaving it, 1 a neighbour coming
  // in and 2 a neighbour going out; at rest 5 is the front, 6 a neighbour and 0 unseen. From game
  // 0 to the next, icon 1 goes 4 to 5, icon 0 goes 3 to 6, icon 2 goes 1 to 6 and icon 4 goes 2 to
  // 0.
  static const Case k_cases[] = {
      {"camera games, next", 1, 0, 1, {3, 4, 1, 0, 2}, {6, 5, 6, 0, 0}, 1},
      {"camera games, next wraps", 1, 4, 1, {4, 1, 0, 2, 3}, {5, 6, 0, 0, 6}, 0},
      {"camera games, previous wraps", 1, 0, 0, {3, 2, 0, 1, 4}, {6, 0, 0, 6, 5}, 4},
      {"without camera, previous wraps", 0, 0, 0, {3, 2, 1, 4, 0}, {6, 0, 6, 5, 0}, 3},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    at_carousel(c.mode, c.front);
    gsel_icon_rot_set(c.dir);
    // The loop ends at the mode's own icon count, so the fifth column of the four-game row is only
    // filler.
    for (int i = 0; i < w->gicon.g_icon_suu; i++) EXPECT_EQ(w->gicon.one[i].stat, c.during[i]) << i;
    gsel_icon_rot_end();
    for (int i = 0; i < w->gicon.g_icon_suu; i++) EXPECT_EQ(w->gicon.one[i].stat, c.after[i]) << i;
    EXPECT_EQ(w->tmp_no, c.front_after);
    EXPECT_EQ(c.mode ? w->with : w->without, c.front_after);
  }
}

TEST_F(MgSel, IconViewShowsTheFrontAtOnePixelAUnitAndTurnsTowardPlusX) {
  // Points from the ring's centre, 420 behind the front; the camera stands
  // 360 in front of it with a screen distance of 360.
  struct Case {
    const char* name;
    f32 v[4], roty;
    f32 x, y;
  };
  // The camera is 420 + 360 = 780 from the ring's centre. A front point is 360 away and keeps its
  // size (360 / 360), so 100, -128 stays as it is. A quarter turn brings it level with the centre,
  // where x becomes 420 * 360 / 780, about 193.8.
  static const Case k_cases[] = {
      {"a corner of the front card", {100, -128, -420, 1}, 0, 100, -128},
      {"the front turned a quarter toward +x", {0, 0, -420, 1}, 1.5707963f, 420 * 360 / 780.0f, 0},
      {"the front turned a quarter toward -x", {0, 0, -420, 1}, -1.5707963f, -420 * 360 / 780.0f, 0},
      {"the ring's centre", {0, 36, 0, 1}, 0.7f, 0, 36 * 360 / 780.0f},
  };
  // Filled by row number and compared after the loop, so the rows of the table must keep their
  // order.
  f32 depth[4];
  for (int i = 0; i < 4; i++) {
    const Case& c = k_cases[i];
    SCOPED_TRACE(c.name);
    f32 out[3];
    MgSel_RotTransPersF(c.v, c.roty, out);
    EXPECT_NEAR(out[0], c.x, 0.01f);
    EXPECT_NEAR(out[1], c.y, 0.01f);
    depth[i] = out[2];
  }
  // The GS depth is larger for nearer points: the front, then the sides,
  // then the centre.
  EXPECT_GT(depth[0], depth[1]);
  EXPECT_NEAR(depth[1], depth[2], 0.01f);
  EXPECT_GT(depth[1], depth[3]);
}

TEST_F(MgSel, HoldingRightTurnsOneGameEvery16FramesAndReleaseEndsOnTheNext) {
  at_carousel(1, 0);
  // A turn starts on the first held frame and ends 16 frames later, where a button still held
  // starts the next. 49 is 3 * 16 + 1: three turns are done and the fourth has just begun. No new
  // press is given, so the held word alone drives it.
  for (int f = 0; f < 49; f++) frame(0, PAD_RIGHT);
  EXPECT_EQ(w->tmp_no, 3);
  EXPECT_EQ(w->step_s, 2); // the fourth turn is under way
  // Letting go does not stop a turn halfway: the 16 frames finish the fourth one, and no fifth
  // begins.
  for (int f = 0; f < 16; f++) frame(0, 0);
  EXPECT_EQ(w->tmp_no, 4);
  EXPECT_EQ(w->step_s, 1);
  EXPECT_EQ(w->with, 4);
  for (int f = 0; f < 17; f++) frame(0, PAD_RIGHT);
  EXPECT_EQ(w->tmp_no, 0); // after the last game comes the first
}

TEST_F(MgSel, StartPlayerIsPort1OnlyWhenPort0DidNotPress) {
  struct Case {
    const char* name;
    u32 trig0, trig1;
    s32 before, after;
  };
  // The first three rows start from the opposite value, so a missing write shows. In the last,
  // CROSS is outside the mask passed in, and the earlier start player stays.
  static const Case k_cases[] = {
      {"port 1 only", 0, PAD_CIRCLE, 0, 1},
      {"both ports", PAD_CIRCLE, PAD_CIRCLE, 1, 0},
      {"port 0 only", PAD_CIRCLE, 0, 1, 0},
      {"neither", PAD_CROSS, PAD_CROSS, 1, 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    pMgMainWork->start_pid = c.before;
    g_pads.trig[0] = static_cast<s32>(c.trig0), g_pads.trig[1] = static_cast<s32>(c.trig1);
    MgSel_SetStartPid(PAD_CIRCLE);
    EXPECT_EQ(pMgMainWork->start_pid, c.after);
  }
}

TEST_F(MgSel, ObjectPhasesRunOnInTheSameFrameWhenOneEnds) {
  struct Case {
    const char* name;
    int kind;
    u8 step;
    int frames;
    u8 step_after;
  };
  // The rows in pairs, 7 and 8 frames, pin the exact frame on which a fade ends. The one-frame
  // rows show that a phase with nothing to do passes on within the same call.
  static const Case k_cases[] = {
      {"message without appear is shown at once", MSOBJ_MES, MSOBJ_APPEAR, 1, MSOBJ_SHOWN},
      {"button guide without disappear goes off at once", MSOBJ_BUTTON, MSOBJ_DISAPPEAR, 1, MSOBJ_OFF},
      {"zoom buttons appear in one frame and stay", MSOBJ_ZOOMBUTTON, MSOBJ_APPEAR, 3, MSOBJ_SHOWN},
      {"rules fade in over 8 frames: 7", MSOBJ_RULE, MSOBJ_APPEAR, 7, MSOBJ_APPEAR},
      {"rules fade in over 8 frames: 8", MSOBJ_RULE, MSOBJ_APPEAR, 8, MSOBJ_SHOWN},
      {"warning fades out over 8 frames: 7", MSOBJ_WARN, MSOBJ_DISAPPEAR, 7, MSOBJ_DISAPPEAR},
      {"warning fades out over 8 frames: 8", MSOBJ_WARN, MSOBJ_DISAPPEAR, 8, MSOBJ_OFF},
      {"heading slides in over 16 frames", MSOBJ_LABEL, MSOBJ_APPEAR, 16, MSOBJ_SHOWN},
      {"mode icons fly in", MSOBJ_MICON, MSOBJ_APPEAR, 20, MSOBJ_SHOWN},
  };
  // The checks after the loop read the mode icons as the last row left them, so that row has to
  // stay last.
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    MgSelectInit();
    mg_sel_obj_all_off();
    mg_sel_obj_set(c.kind, c.step);
    // The warning needs a full alpha to fade from; its 8 frames take 128 down to 0.
    mg_sel_obj(MSOBJ_WARN)->alpha = 128;
    for (int f = 0; f < c.frames; f++) mg_sel_obj_exec();
    EXPECT_EQ(mg_sel_obj(c.kind)->step, c.step_after);
  }
  // The mode icons come to rest at their places, then pulse.
  EXPECT_FLOAT_EQ(w->micon.one[0].pos[0], -160);
  EXPECT_FLOAT_EQ(w->micon.one[1].pos[0], 160);
  EXPECT_TRUE(w->micon.flag & 1);
}

TEST_F(MgSel, MessageCrossFadesOnlyFromATextThatWasShown) {
  struct Case {
    const char* name;
    int mes_step;
    f32 otimer; // frames the old text still fades out
  };
  static const Case k_cases[] = {
      {"the window just switched on: no old text", MSOBJ_OFF, 0},
      {"the window shown: the old text fades out", MSOBJ_SHOWN, 16},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    w->mode = 1;
    w->mes_w.id = 0;
    mg_sel_obj_set(MSOBJ_MES, c.mes_step);
    // With 0 as the first argument the text follows the mode, here mode 1. The replaced id goes to
    // old_id in both rows, so only otimer says whether the old text is still drawn.
    MgSel_MesIdSet(0, 0);
    EXPECT_EQ(w->mes_w.id, mode_str_id[1]);
    EXPECT_EQ(w->mes_w.old_id, 0);
    EXPECT_EQ(w->mes_w.otimer, c.otimer);
  }
}

TEST_F(MgSel, ModeSelectRefusesTheCameraListWithoutCameraAndCrossLeavesAfterTheFade) {
  w->step = MGSEL_MODE, w->step_s = 1, w->mode = 1;
  g_eye = 1;
  // A refused choice leaves step, step_s and the icons' flag as they were, so the player can go on
  // choosing at once.
  frame(PAD_CIRCLE, 0);
  EXPECT_EQ(w->step, MGSEL_MODE);
  EXPECT_EQ(w->step_s, 1);
  EXPECT_FALSE(w->micon.flag & 2);
  // Without the camera the list without it opens.
  frame(PAD_LEFT, 0);
  EXPECT_EQ(w->mode, 0);
  frame(PAD_CIRCLE, 0);
  EXPECT_EQ(w->step_s, 2);
  // Back, and leave: the mode ends once the fade is opaque, not before.
  w->step_s = 1;
  // The press comes from port 1, which shows that the second controller can leave the screen too.
  frame(0, 0, PAD_CROSS, 0);
  EXPECT_EQ(w->step, MGSEL_LEAVE);
  EXPECT_TRUE(w->flag & MGSEL_F_LEAVING);
  // Starts at 1 because the frame with the CROSS press already counts. The limit of 100 keeps a
  // fade that never ends from hanging the test.
  int frames = 1;
  while (!last && frames < 100) frame(0, 0), frames++;
  EXPECT_EQ(last, 1);
  EXPECT_GE(frames, 32); // 128 / 4 a frame
}

TEST_F(MgSel, LostCameraAtTheCarouselWarnsUntilCircleThenModeSelect) {
  at_carousel(1, 2);
  w->flag |= MGSEL_F_MODE;
  MgSel_MesIdSet(1, 0); // the message window tells of the front game
  MgSel_MesIdSet(0, 1); // and takes turns with the mode's
  // No button is pressed on the next frame: the carousel looks at the camera status by itself.
  g_eye = 1;
  frame(0, 0);
  EXPECT_EQ(w->step, MGSEL_WARN);
  EXPECT_EQ(mg_sel_obj(MSOBJ_WARN)->step, MSOBJ_SHOWN);
  for (int f = 0; f < 30; f++) frame(0, 0);
  EXPECT_EQ(w->step, MGSEL_WARN); // the warning waits
  frame(0, 0, PAD_CIRCLE, 0);
  EXPECT_EQ(w->step, MGSEL_MODE);
  EXPECT_EQ(w->from, 0);
  // The game icons are switched off at once and the mode icons are shown without flying in, while
  // the warning is still fading out over them.
  EXPECT_EQ(mg_sel_obj(MSOBJ_GICON)->step, MSOBJ_OFF);
  EXPECT_EQ(mg_sel_obj(MSOBJ_MICON)->step, MSOBJ_SHOWN);
  EXPECT_EQ(mg_sel_obj(MSOBJ_WARN)->step, MSOBJ_DISAPPEAR);
  // Back at the mode select the message tells of the mode, and stays.
  for (int f = 0; f < 60; f++) frame(0, 0);
  EXPECT_EQ(w->mes_w.id, mode_str_id[1]);
  // SQUARE in the mode select leaves for the camera option screen's row.
  w->step_s = 1;
  frame(PAD_SQUARE, 0);
  EXPECT_EQ(w->step, MGSEL_LEAVE);
  EXPECT_EQ(mg_sel_row(w), MGM_EYE_OPTION);
  // The fade takes about 32 frames, and the loop stops as soon as the step changes, so the
  // hand-over is seen before a further frame can move on from it.
  for (int f = 0; f < 40 && w->step == MGSEL_LEAVE; f++) frame(0, 0);
  EXPECT_EQ(w->step, MGSEL_HAND_OVER);
  // Leaving with CROSS ends the mode with 1, but leaving for a row passes through the same fade
  // and then hands over with the result still 0.
  EXPECT_EQ(last, 0); // the mode goes on
}

// Text blocks.
std::vector<MgSelEntrySrc> small_entries() {
  // Each entry's picture number and message carry its own index, so a reader that lands on the
  // wrong entry gives a visibly wrong value.
  std::vector<MgSelEntrySrc> e(MGSEL_ENTRIES);
  for (int i = 0; i < MGSEL_ENTRIES; i++) {
    e[i].message.lines = {"Message " + std::to_string(i), "second line"};
    e[i].w = 300, e[i].h = 120;
    e[i].pics = {{static_cast<u8>(i), 10, 20}};
    MgSelTextSrc t;
    t.x = 8, t.y = 30, t.lines = {"rule"};
    e[i].texts = {t};
  }
  return e;
}

// Reads without a bounds check, so it is meant for offsets taken from a well-formed block.
u32 word_at(const std::vector<u8>& b, u32 at) { return le_get32(b.data() + at); }

TEST(MgSelStr, BlockWithAnyOffsetOrCountOutsideIsRefused) {
  const std::vector<u8> ok = mgsel_text_build(small_entries());
  ASSERT_EQ(mg_sel_str_check(ok.data(), static_cast<u32>(ok.size())), 1);
  MgSelText t;
  ASSERT_TRUE(mg_sel_str_message(ok.data(), 13, &t));
  EXPECT_EQ(t.lines, 2u);
  EXPECT_STREQ(t.line[0], "Message 13");
  EXPECT_EQ(mg_sel_str_picture(ok.data(), 5, 0).no, 5);
  EXPECT_FALSE(mg_sel_str_has(ok.data(), 14));

  // Entry offsets are words counted from the block's start, so + 12 is entry 3. The offsets inside
  // an entry count from the entry itself, which is why e3 is added again below.
  u32 e3 = word_at(ok, MGSEL_HDR_OFS + 12);
  u32 mes3 = e3 + word_at(ok, e3 + MGSEL_ENT_MES);
  u32 list3 = e3 + word_at(ok, e3 + MGSEL_ENT_TEXT);
  struct Case {
    const char* name;
    u32 at, value;
  };
  // Small values such as 15 lie just past a limit. The huge ones aim at 32-bit arithmetic:
  // 0x40000000 lines of four bytes each multiply to 0, and an offset like 0xFFFFFF00 can wrap back
  // into the block when added to its base.
  const Case k_cases[] = {
      {"ndata above 14", MGSEL_HDR_NDATA, 15},
      {"size past the end", MGSEL_HDR_SIZE, static_cast<u32>(ok.size()) + 1},
      {"an entry past the end", MGSEL_HDR_OFS + 12, static_cast<u32>(ok.size()) - 8},
      {"a message past the end", e3 + MGSEL_ENT_MES, 0xFFFFFF00u},
      {"a message's line count", mes3 + MGSEL_TXT_LINES, 0x40000000u},
      {"a line's string past the end", mes3 + MGSEL_TXT_LINE0, static_cast<u32>(ok.size())},
      {"a picture count", e3 + MGSEL_ENT_NPIC, 17},
      {"a picture list past the end", e3 + MGSEL_ENT_PIC, static_cast<u32>(ok.size())},
      {"a picture number", e3 + word_at(ok, e3 + MGSEL_ENT_PIC), 25},
      {"a text count", e3 + MGSEL_ENT_NTEXT, 0x10000001u},
      {"a text past the end", list3, 0x7FFFFFF0u},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each row, so the one changed word is the only ground for the refusal.
    std::vector<u8> bad = ok;
    le_put32(bad.data() + c.at, c.value);
    EXPECT_EQ(mg_sel_str_check(bad.data(), static_cast<u32>(bad.size())), 0);
  }
  // A string that runs to the end without its terminator.
  std::vector<u8> cut = ok;
  while (!cut.empty() && cut.back() == 0) cut.pop_back();
  // The header's size is lowered to match the cut block. Otherwise the size check would refuse it
  // first and the unterminated string would never be reached.
  le_put32(cut.data() + MGSEL_HDR_SIZE, static_cast<u32>(cut.size()));
  EXPECT_EQ(mg_sel_str_check(cut.data(), static_cast<u32>(cut.size())), 0);
}

TEST(MgSelStr, FileWordMustPointAtAWholeBlockInsideTheFile) {
  std::vector<std::vector<u8>> pics(MGSEL_PICTURES, std::vector<u8>(32, 1));
  std::vector<u8> file = mgsel_file_build(pics, mgsel_text_build(small_entries()));
  const u8* blk = nullptr;
  u32 len = 0;
  ASSERT_EQ(mg_sel_file_check(file.data(), static_cast<u32>(file.size()), &blk, &len), 1);
  // The check hands back a pointer into the caller's buffer, not a copy, so the file must outlive
  // the block.
  EXPECT_EQ(blk, file.data() + word_at(file, MGSEL_STR_WORD));
  std::vector<u8> wild = file;
  // An offset equal to the file's size is the first one outside it.
  le_put32(wild.data() + MGSEL_STR_WORD, static_cast<u32>(wild.size()));
  EXPECT_EQ(mg_sel_file_check(wild.data(), static_cast<u32>(wild.size()), &blk, &len), 0);
  // The file itself is good here; the length given ends one byte short of the four-byte word, so
  // the word may not even be read.
  EXPECT_EQ(mg_sel_file_check(file.data(), MGSEL_STR_WORD + 3, &blk, &len), 0);
}

} // namespace
