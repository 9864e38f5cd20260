// The mode modules on the built disc, run as the program runs them: each
// shows its screen and returns on decide or back, the lesson module keeps
// the lessons stepped to their end, the endless and camera modules answer
// their entry points while resident, the mini-games play and keep their
// bests, and a damaged data file leaves a screen without texts.
#include "tests/src/modules/module_run.h"

#include "core/lz/lz.h"        // lza_decode: the frost pictures
#include "core/ovl_entry.h"    // the entry points
#include "data/minfo.h"        // music_info
#include "data/savedata.h"     // SaveData, RequestAutoSave
#include "platform/pad/pad.h"  // a pad source of the test's own
#include "render/spr.h"        // spr_get, spr_load: the hand sheet on the registry
#include "render/tcb/tcb.h"    // tcb_read: the frost pictures
#include "src/modules/common/mod_data.h" // the camera games' data file
#include "src/AM/q840/play/game_w.h"
#include "src/modules/lesson/lesson.h" // lesson_steps
#include "tests/support/run_game.h"
#include "tests/support/test_pad.h" // the controller the test holds

#include <gtest/gtest.h>

#include <algorithm> // min, max, equal
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int MAX_FRAMES = 4000;

// The controller on port 0: the buttons the test holds now.
u16& g_buttons = g_test_pad_buttons;
const HostPadSource& k_pad = k_test_pad;

class Modules : public testing::Test {
 protected:
  void SetUp() override {
    g_buttons = 0;
    host_pad_set_source(0, &k_pad);
    g_module_run_draw = false;
  }
  void TearDown() override {
    host_pad_set_source(0, nullptr);
    g_module_run_draw = true;
  }

  // Powers on, then runs `body` (failures inside are kept in what the run
  // printed, so they show in out_ too).
  void run_system(const std::function<void()>& body) {
    run_game([&] {
      testing::internal::CaptureStdout();
      bool up = module_run_power_on();
      if (up) body();
      out_ = testing::internal::GetCapturedStdout();
      ASSERT_TRUE(up) << out_;
    });
    // What failed inside the run went to the captured output: show it.
    size_t at = out_.find(": Failure");
    if (HasFailure() && at != std::string::npos) std::fputs(out_.substr(out_.rfind('\n', at) + 1).c_str(), stderr);
  }

  // Enters the module of `row` with fresh save data and runs it until its
  // main runs.
  static void enter(int row) {
    savedata_set_default();
    RequestAutoSave = 0;
    module_run_enter(row);
    for (int f = 0; olwork.module[0].step < 10; f++) {
      ASSERT_LT(f, MAX_FRAMES);
      ASSERT_EQ(module_run_frame(), 0);
    }
  }

  void run(int row, const std::function<void()>& body) {
    run_system([&] {
      enter(row);
      body();
    });
  }

  // Quadwords drawn this frame into channel 0 and the sorted layers.
  static u32 shapes_drawn() {
    u32 n = gs_pkt_chan_get(0)->offset + gs_pkt_chan_get(0)->pending;
    for (u32 l = 0; l < GS_LAYERS; l++) n += gs_layer_get(static_cast<int>(l))->count;
    return n;
  }

  // Holds `buttons` for two frames and lets go for two; 1 when the module
  // ended meanwhile.
  static bool press(u16 buttons) {
    bool done = false;
    g_buttons = buttons;
    for (int i = 0; i < 2; i++) done = module_run_frame() == 1 || done;
    g_buttons = 0;
    for (int i = 0; i < 2; i++) done = module_run_frame() == 1 || done;
    return done;
  }
  static int frames_until_done(int max) {
    for (int f = 0; f < max; f++)
      if (module_run_frame() == 1) return f;
    return -1;
  }

  std::string out_;
};

TEST_F(Modules, EachShowsItsScreenAndReturnsOnDecideOrBack) {
  struct Case {
    int row;
    const char* name;
    bool decide_returns; // games start on decide instead
    bool songs = false;  // decide starts a song flow, left by holding back
  };
  static const Case k_cases[] = {
      {OVL_ROW_INFO, "information", true},  {OVL_ROW_MG_RUN, "run", false},     {OVL_ROW_MG_COCO, "coconut", false},
      {OVL_ROW_LESSON, "lesson", true},     {OVL_ROW_WORKOUT, "workout", true}, {OVL_ROW_RECORDS, "records", true},
      {OVL_ROW_OPTIONS, "options", true},   {OVL_ROW_ENDLESS, "endless", true}, {OVL_ROW_MG_CAMERA, "camera", false, true},
      {OVL_ROW_MG_BLOCK, "block", false},   {OVL_ROW_MG_EAT, "eat", false},
  };
  // One power-on; each module in turn replaces the one before.
  run_system([&] {
    for (const Case& c : k_cases)
      for (u16 button : {u16(PAD_CIRCLE), u16(PAD_CROSS)}) {
        SCOPED_TRACE(std::string(c.name) + (button == PAD_CIRCLE ? " decide" : " back"));
        enter(c.row);
        module_run_frame_begin();
        Main_Overlay(0);
        EXPECT_GT(gs_pkt_chan_get(2)->offset + gs_pkt_chan_get(2)->pending, 100u) << "its texts";
        EXPECT_GT(shapes_drawn(), 100u) << "its pictures and shapes";
        module_run_frame_end();
        bool lesson = c.row == OVL_ROW_LESSON && button == PAD_CIRCLE; // decide opens a lesson
        bool ends = button == PAD_CROSS || (c.decide_returns && !lesson);
        EXPECT_EQ(press(button), ends);
        if (lesson) {
          EXPECT_FALSE(press(PAD_CROSS)) << "back from a lesson to the lessons";
        }
        if (!ends && c.songs) {
          g_buttons = PAD_CROSS;
          EXPECT_GE(frames_until_done(MAX_FRAMES), 0) << "holding back leaves the songs";
          g_buttons = 0;
        } else if (!ends) {
          EXPECT_TRUE(press(PAD_CROSS)) << "back leaves";
        }
        EXPECT_EQ(Main_Overlay(0), 1);
      }
  });
  EXPECT_EQ(out_.find("missing or damaged"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("ovl:"), std::string::npos) << out_;
}

TEST_F(Modules, ALessonIsClearedOnlyBySteppingItToItsEnd) {
  run(OVL_ROW_LESSON, [&] {
    ASSERT_FALSE(press(PAD_DOWN)); // group 1 (jumps), lesson 2
    ASSERT_FALSE(press(PAD_RIGHT));
    ASSERT_FALSE(press(PAD_CIRCLE));
    u32 step[LESSON_MAX_STEPS];
    int n = lesson_steps(1, 1, step);
    // A wrong first step: tried, not cleared, back to the first arrow.
    u16 wrong = step[0] & PAD_LEFT ? PAD_RIGHT : PAD_LEFT;
    if (step[0] & wrong) wrong = PAD_UP;
    press(wrong);
    EXPECT_EQ(GetLessonState(1, 1), 1);
    for (int i = 0; i < n; i++) {
      SCOPED_TRACE(i);
      EXPECT_NE(GetLessonState(1, 1), 2) << "not before the last step";
      press(static_cast<u16>(step[i]));
    }
    EXPECT_EQ(GetLessonState(1, 1), 2);
    EXPECT_EQ(RequestAutoSave, 1);
    int cleared = 0;
    for (int g = 0; g < 3; g++)
      for (int i = 0; i < 8; i++) cleared += GetLessonState(g, i) == 2;
    EXPECT_EQ(cleared, 1) << "one lesson stepped, one cleared";
    EXPECT_EQ(GetLessonState(3, 0), 0);
    EXPECT_EQ(GetLessonState(0, 8), 0);
    for (int i = 0; i < 24; i++) SaveData.LessonWork[i] = 2;
    EXPECT_EQ(GetLessonState(2, 7), 2) << "the saved lessons";
  });
}

TEST_F(Modules, EntryPointsAnswerOnlyWhileTheirModuleIsResident) {
  run(OVL_ROW_LESSON, [&] {
    g_game_w.player[0].real_score = 7;
    EdsSupScoreCreate(0, 0);
    EXPECT_EQ(g_game_w.player[0].real_score, 7u) << "the endless module is not resident";
    EXPECT_EQ(MgSoloIsInputHand(0), 0);
  });
  EXPECT_NE(out_.find("ovl: EdsSupScoreCreate called while its module is not resident\n"), std::string::npos) << out_;
}

TEST_F(Modules, EndlessKeepsTheScoreChoosesSongsAndFilesEachStage) {
  run(OVL_ROW_ENDLESS, [&] {
    g_game_w.player[0].mode.style = 1;
    EdsSupBeforeStageDataSet();
    ASSERT_NE(g_game_w.mip, nullptr);
    s16 first = g_game_w.music;
    EXPECT_EQ(g_game_w.mip->dance_num, first);
    for (int level : {0, 0, 1, 5}) EdsSupScoreCreate(0, level);
    EXPECT_EQ(g_game_w.player[0].real_score, 40u);
    EdsSupNextStageCreate();
    const _EDSS_DATA_W* best = SaveData.EdsRecords.reg[0].p_single;
    EXPECT_EQ(best[0].stage, 1);
    EXPECT_EQ(best[0].score[0], 40u);
    EXPECT_EQ(best[0].combo, 3);
    EdsSupBeforeStageDataSet();
    EXPECT_NE(g_game_w.music, first) << "never the same song twice in a row";
    EdsSupScoreCreate(0, 0);
    EXPECT_EQ(g_game_w.player[0].real_score, 70u) << "points grow with the stage";
    EdsSupNextStageCreate();
    EXPECT_EQ(best[0].stage, 2);
    EXPECT_EQ(best[0].score[0], 70u);
    EXPECT_EQ(best[1].stage, 0) << "the same play keeps one row";
    EXPECT_EQ(SaveData.EdsRecords.reg[0].p_double[0].stage, 0);
  });
}

TEST_F(Modules, CameraGameBuildsTheSoloChart) {
  run(OVL_ROW_MG_CAMERA, [&] {
    g_game_w.mip = nullptr;
    MgSoloSetupSequence();
    for (int p = 0; p < 2; p++) {
      SCOPED_TRACE(p);
      const g_each_w& pl = g_game_w.player[p];
      const sequence* s = pl.sequence_buff;
      ASSERT_EQ(s[0].kind, SEQ_KIND_LEADING);
      int end = s[0].next_change;
      ASSERT_GT(end, 0);
      EXPECT_EQ(s[end].kind, SEQ_KIND_END);
      EXPECT_EQ(s[end].next_change, 0);
      int hands = 0, arrows = 0;
      for (int i = 1; i < end; i++) {
        EXPECT_GE(s[i].beat_count, s[i - 1].beat_count);
        EXPECT_GE(s[i].music_count, s[i - 1].music_count);
        EXPECT_EQ(s[i].judge_count, SEQ_NOT_JUDGED);
        EXPECT_EQ(s[i].next_change, -1);
        EXPECT_EQ(s[i].hold_stat[0], 255);
        if (s[i].kind >= 0) {
          arrows++;
          hands += s[i].kind == 4 || s[i].kind == 6;
          EXPECT_LT(s[i].kind, 8);
        }
      }
      EXPECT_EQ(arrows, pl.total_notes);
      EXPECT_EQ(hands, arrows / 2) << "every other beat is a hand";
      EXPECT_EQ(pl.total_jump, 0);
    }
    for (int row = 0; row < 8; row++) {
      const note_status& ns = g_game_w.note_status_table[row];
      for (int i = 0; i < 8; i++) EXPECT_EQ(ns.state[i], i == row ? 1 : 0);
    }
    EXPECT_EQ(g_game_w.note_status_table[8].state[3], 5);
    EXPECT_EQ(MgSoloIsInputHand(0), 0) << "no camera sees a hand";
    EXPECT_EQ(MgSoloIsInputHand(1), 0);
    MgSoloSetJudgeMessage(0, 1, 36);
    MgSoloSetHoldState(1, 2);
    for (int i = 0; i < 40; i++) MgSoloDecJudgeMessageCt();
    MgSoloSetupTexture();
    EXPECT_FALSE(press(0));
  });
}

TEST_F(Modules, CameraGamesKeepTheirSettingsWithinTheirValues) {
  run(OVL_ROW_MG_CAMERA, [&] {
    struct Case {
      const char* what;
      void (*set)(int);
      int (*get)();
      int value, want;
    };
    static const Case k_cases[] = {
        {"frost: random", MgFrostSetBackType, MgFrostGetBackType, 6, 6},
        {"frost: past random", MgFrostSetBackType, MgFrostGetBackType, 7, 6},
        {"frost: below 0", MgFrostSetBackType, MgFrostGetBackType, -1, 6},
        {"frost: a picture", MgFrostSetBackType, MgFrostGetBackType, 3, 3},
        {"behind: on", MgBehindSetEffType, MgBehindGetEffType, 1, 1},
        {"behind: past on", MgBehindSetEffType, MgBehindGetEffType, 2, 1},
        {"behind: off", MgBehindSetEffType, MgBehindGetEffType, 0, 0},
    };
    EXPECT_EQ(MgFrostGetBackType(), 0);
    EXPECT_EQ(MgBehindGetEffType(), 0);
    for (const Case& c : k_cases) {
      SCOPED_TRACE(c.what);
      c.set(c.value);
      EXPECT_EQ(c.get(), c.want);
    }
  });
  EXPECT_EQ(out_.find("ovl:"), std::string::npos) << out_;
}

TEST_F(Modules, CameraGamesRunTheCameraUntilTheSongFlowIsLeft) {
  run(OVL_ROW_MG_CAMERA, [&] {
    g_game_w.eyetoy_flag = 0x02; // the frost game
    EXPECT_FALSE(press(PAD_CIRCLE));
    EXPECT_TRUE(g_game_w.eyetoy_flag & 0x01) << "the camera picture is on for the play";
    EXPECT_EQ(g_game_w.player[0].select != 0 || g_game_w.player[1].select != 0, true) << "a player plays";
    g_buttons = PAD_CROSS;
    EXPECT_GE(frames_until_done(MAX_FRAMES), 0) << "holding back leaves the song flow";
    g_buttons = 0;
    EXPECT_FALSE(g_game_w.eyetoy_flag & 0x01) << "and the camera";
    EXPECT_TRUE(g_game_w.eyetoy_flag & 0x02) << "the game's bit stays the select's";
  });
}

// The camera games' data file holds the frost game's six back pictures,
// each a 320 x 240 32-bit picture file packed to unpack into exactly its
// room (a byte less is refused), with the pane's alphas; and it lies where
// the song flow's screens leave it whole.
TEST_F(Modules, CameraGamesDataHoldsTheFrostPicturesAndOutlastsTheSongFlow) {
  run(OVL_ROW_MG_CAMERA, [&] {
    g_game_w.eyetoy_flag = 0x02;
    const _tag_cOlData& row = tblOlData[OVL_ROW_MG_CAMERA];
    ModData md;
    ASSERT_TRUE(mod_data_open(row.data_addr, ovl_data_room(&row), &md));
    const std::vector<u8> file(ee_ptr(md.addr, md.size), ee_ptr(md.addr, md.size) + md.size);
    const u32 room = tcb_file_bytes(TCB_CT32, 320, 240, 0);
    constexpr int FROST_FIRST = 2, FROST_PICTURES = 6;
    for (int n = FROST_FIRST; n < FROST_FIRST + FROST_PICTURES; n++) {
      SCOPED_TRACE(n);
      u32 addr, size;
      ASSERT_TRUE(mod_data_pict(&md, n, &addr, &size));
      std::vector<u8> pict(room);
      LzDecoded d = lza_decode(ee_ptr(addr, size), size, pict.data(), room);
      ASSERT_EQ(d.status, LZ_OK);
      EXPECT_EQ(d.written, room);
      TcbInfo info;
      ASSERT_EQ(tcb_read(pict.data(), room, &info), TCB_OK);
      EXPECT_EQ(info.type, TCB_CT32);
      EXPECT_EQ(info.w * 1000 + info.h, 320240u);
      u32 lo = 255, hi = 0;
      for (u32 i = 0; i < 320 * 240; i++) {
        u32 a = pict[TCB_HEADER_BYTES + TCB_TAG_BYTES + 4 * i + 3];
        lo = std::min(lo, a), hi = std::max(hi, a);
      }
      EXPECT_EQ(lo, 40u);
      EXPECT_EQ(hi, 128u);
      EXPECT_EQ(lza_decode(ee_ptr(addr, size), size, pict.data(), room - 1).status, LZ_ERR_SPACE);
    }
    EXPECT_FALSE(press(PAD_CIRCLE)); // into the song flow's screens
    for (int f = 0; f < 240; f++) ASSERT_EQ(module_run_frame(), 0);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), ee_ptr(md.addr, md.size))) << "the file is whole";
  });
}

// The lanes hand the solo game's hand lanes to the module: it draws their
// targets and arrows only while its songs run, keeps its hand sheet on the
// sprite registry's stack, and gives the lanes each hand's judgement word
// as the play logic set it.
TEST_F(Modules, SoloHandLanesAreDrawnByTheModuleAndGiveTheirWords) {
  run(OVL_ROW_MG_CAMERA, [&] {
    g_game_w.eyetoy_flag = 0x08;
    u32 before = shapes_drawn();
    MgSoloStepZoneDisp(0, -250, -178, 0);
    EXPECT_EQ(shapes_drawn(), before) << "nothing before the songs start";
    EXPECT_FALSE(press(PAD_CIRCLE));
    struct Case {
      const char* what;
      void (*draw)();
      bool draws;
    };
    static const Case k_cases[] = {
        {"a target", [] { MgSoloStepZoneDisp(0, -250, -178, 2); }, true},
        {"an arrow with its glow", [] { MgSoloArrowDisp(1, 186, 40, 1, 128, 90, 128); }, true},
        {"an arrow faded past the zone", [] { MgSoloArrowDisp(1, 186, -200, 0, 128, 0, 40); }, true},
        {"an arrow with no level", [] { MgSoloArrowDisp(0, -250, 40, 0, 0, 0, 128); }, false},
        {"a hand out of range", [] { MgSoloStepZoneDisp(2, 0, 0, 0); }, false},
    };
    for (const Case& c : k_cases) {
      SCOPED_TRACE(c.what);
      u32 n = shapes_drawn();
      c.draw();
      EXPECT_EQ(shapes_drawn() > n, c.draws);
    }
    // At a stage's start the hand sheet goes onto the sprite registry after
    // the play's sheets, so a picture the play loads later takes the next
    // slot, not the sheet's.
    constexpr int HAND_SHEET = 300; // the module's sprite number for it
    MgSoloSetupTexture();
    const tex_bind* sheet = spr_get(HAND_SHEET);
    ASSERT_EQ(sheet->state, 1);
    EXPECT_EQ(sheet->id, spr_get_count() - 1);
    spr_load(SPR_BLACK);
    EXPECT_NE(spr_get(SPR_BLACK)->id, sheet->id);
    EXPECT_EQ(sheet->id, spr_get_count() - 2);
    MgSoloSetJudgeMessage(1, 2, 36);
    EXPECT_EQ(MgSoloGetJudgeMessage(1), 2);
    EXPECT_EQ(MgSoloGetJudgeMessageCt(1), 36);
    EXPECT_EQ(MgSoloGetJudgeMessage(0), 0) << "the other hand has none";
    MgSoloDecJudgeMessageCt();
    EXPECT_EQ(MgSoloGetJudgeMessageCt(1), 35);
    EXPECT_EQ(MgSoloGetJudgeMessage(3), 0);
  });
  EXPECT_EQ(out_.find("ovl:"), std::string::npos) << out_;
}

TEST_F(Modules, RunFinishesOnAlternateStepsAndKeepsTheBestTime) {
  run(OVL_ROW_MG_RUN, [&] {
    s32 old = SaveData.mg_run.record.time;
    ASSERT_FALSE(press(PAD_CIRCLE));
    int f = 0;
    for (; f < 1200 && SaveData.mg_run.record.time == old; f++) {
      g_buttons = f % 8 < 2 ? u16(PAD_LEFT) : (f % 8 >= 4 && f % 8 < 6 ? u16(PAD_RIGHT) : u16(0));
      if (f == 400) g_buttons |= PAD_CIRCLE; // decide while running changes nothing
      ASSERT_EQ(module_run_frame(), 0);
    }
    g_buttons = 0;
    EXPECT_LT(f, 1200) << "the runner reached the goal";
    EXPECT_LT(SaveData.mg_run.record.time, old);
    EXPECT_GT(SaveData.mg_run.record.time, 60 * 8) << "at most 12 m/s";
    EXPECT_EQ(RequestAutoSave, 1);
    EXPECT_TRUE(press(PAD_CIRCLE)) << "decide after the goal returns";
  });
}

TEST_F(Modules, GamesEndByThemselvesAndReturnOnDecideAfterwards) {
  struct Case {
    int row;
    const char* name;
    int min_frames, max_frames; // to the game's end
    u16 held;                   // the button held meanwhile
  };
  static const Case k_cases[] = {{OVL_ROW_MG_COCO, "coconut", 1790, 1900, 0},
                                 {OVL_ROW_MG_BLOCK, "block, dropping", 150, 2500, PAD_DOWN},
                                 {OVL_ROW_MG_EAT, "eat", 100, 600, 0}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    run(c.row, [&] {
      ASSERT_FALSE(press(PAD_CIRCLE));
      // Decide goes on being pressed: it changes nothing until the end.
      int f = 0;
      for (; f < c.max_frames; f += 4) {
        g_buttons = c.held;
        for (int i = 0; i < 40; i++, f++) ASSERT_EQ(module_run_frame(), 0);
        if (press(static_cast<u16>(PAD_CIRCLE | c.held))) break;
      }
      EXPECT_LT(f, c.max_frames) << "the game ended";
      EXPECT_GT(f, c.min_frames) << "and not at once";
    });
  }
}

TEST_F(Modules, OptionsPushAChangeIntoTheSystemOnTheWayOut) {
  run(OVL_ROW_OPTIONS, [&] {
    u8 level = SaveData.Option.Level;
    press(PAD_RIGHT);
    EXPECT_EQ(SaveData.Option.Level, (level + 1) % 8);
    press(PAD_DOWN);
    press(PAD_LEFT);
    EXPECT_EQ(SaveData.Option.MaxStage[1], 0) << "two stages less one";
    EXPECT_EQ(RequestAutoSave, 0) << "not before the way out";
    EXPECT_TRUE(press(PAD_CROSS));
    EXPECT_EQ(Main_Overlay(0), 1);
    EXPECT_EQ(RequestAutoSave, 1);
  });
}

TEST_F(Modules, ADamagedDataFileLeavesAScreenWithoutTexts) {
  run_game([&] {
    testing::internal::CaptureStdout();
    ASSERT_TRUE(module_run_power_on());
    module_run_enter(OVL_ROW_INFO);
    // The data file is in; its header is damaged before the module starts.
    for (int f = 0; olwork.module[0].step < 9; f++) {
      ASSERT_LT(f, MAX_FRAMES);
      module_run_frame();
    }
    u32 words[3] = {0x46444D56, 0xFFFFFFF0, 6};
    std::memcpy(ee_ptr(tblOlData[OVL_ROW_INFO].data_addr, sizeof words), words, sizeof words);
    module_run_frame();
    module_run_frame();
    EXPECT_TRUE(press(PAD_CROSS));
    out_ = testing::internal::GetCapturedStdout();
  });
  EXPECT_NE(out_.find("info: its data file is missing or damaged"), std::string::npos) << out_;
}

} // namespace
