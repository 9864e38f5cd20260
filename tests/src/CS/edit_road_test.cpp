// The road of a player's own chart, on the disc the build made: a chart
// made with edchart is stored by edlib into folder 0 of the edit library
// of a host card folder, beside system data whose options load the library
// at power-on. The game then boots on that card: the opening loads the
// system data and folder 0 (its library-load view kept as a picture), the
// music select's edit data lists the chart under its song (kept as a
// picture), and the chart plays, stepped by the perfect auto-player; once
// it is all judged the player leaves the song (event play, where leaving
// still shows the result) for the result screen, which names the chart
// and counts its rows (kept as a picture). Pictures are
// drawn only around the shots; a run with VORLANTE_REBASELINE=1 writes
// them afresh, a failing one writes NAME.got.png beside the kept one.
#include "src/CS/attract.h"
#include "src/CS/game_flow.h"
#include "src/CS/opening.h"
#include "src/CS/scene.h"

#include "core/sys_w.h"                 // g_sys_w
#include "data/mc_mem.h"                // MC_ICON_PACK_ADDR
#include "data/mc_sysdata.h"            // SYSDATA_DIR, sysdata_icon_parts
#include "data/minfo.h"                 // music_info
#include "data/savedata.h"              // SaveData
#include "edit/edit_card.h"             // edit_play_count_u16
#include "platform/ee/ee.h"             // ee_ptr
#include "platform/hostio/host_file.h"  // host_file_read
#include "platform/mc/mc_card.h"        // the host card folder
#include "select/msel_edit.h"           // msel_edit_names
#include "src/AM/q840/play/game_w.h"    // g_game_w
#include "tests/src/CS/flow_run.h"      // the test's controller
#include "tests/src/modules/module_run.h" // power-on on the built disc
#include "tests/support/kept_picture.h" // test_kept_picture
#include "tests/support/run_game.h"
#include "tests/support/test_dir.h"
#include "tests/support/test_run.h"     // test_run_apart
#include "tools/playsim/play_harness.h" // the perfect auto-player

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* k_name = "ROAD    ";
// The game's scene codes: the music select, play, the stage result.
constexpr int SCENE_MUSIC_SELECT = 12, SCENE_PLAY = 4, SCENE_RESULT = 6;

class EditRoad : public FlowRunTest {
 protected:
  s32* ctx() { return scene_ctx() + 3; }

  // One frame of the whole game with `buttons` held.
  void game_frame(u16 buttons = 0) {
    top_frame(buttons);
    frames_++;
  }
  // Frames until `done`, at most `max`, tapping `tap` every 40 frames;
  // whether `done` came.
  bool run_until(const std::function<bool()>& done, int max, u16 tap = 0) {
    for (int f = 0; f < max; f++) {
      if (done()) return true;
      game_frame(tap != 0 && f % 40 == 20 ? tap : 0);
    }
    return done();
  }
  // A few drawn frames, then the picture on screen against the kept one.
  void shot(const std::string& name, int lead = 3) {
    g_module_run_draw = true;
    for (int i = 0; i < lead; i++) game_frame();
    test_kept_picture(EDIT_ROAD_SCENES, name, test_display_picture(), GS_PICTURE_W, GS_PICTURE_H);
    g_module_run_draw = false;
  }

  int frames_ = 0;
};

std::string write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

bool card_put(const std::string& card, const std::string& file, const u8* data, size_t n) {
  return mc_card_write(card, {SYSDATA_DIR, file}, std::vector<u8>(data, data + n));
}

// The system folder as the game saves it: its icons (from the disc's icon
// pack) and the system data with the library's load at power-on.
void put_system_data(const std::string& card) {
  std::vector<u8> pack;
  ASSERT_TRUE(host_file_read(SYSTEM_ICON_PACK, &pack));
  ASSERT_LE(pack.size(), MC_ICON_PACK_BYTES);
  std::memcpy(ee_ptr(MC_ICON_PACK_ADDR, static_cast<u32>(pack.size())), pack.data(), pack.size());
  SysIconParts parts;
  ASSERT_TRUE(sysdata_icon_parts(MC_ICON_PACK_ADDR, static_cast<u32>(pack.size()), &parts));
  savedata_set_default();
  SaveData.Option.FolderLoad = 1;
  // Event play, where a player who holds START to leave a song still sees
  // the result screen: the road need not play the song to its end.
  SaveData.Option.EventMode = 1;
  ASSERT_TRUE(mc_card_mkdir(card, {SYSDATA_DIR}));
  ASSERT_TRUE(card_put(card, "icon.sys", parts.icon_sys, static_cast<size_t>(parts.icon_sys_size)));
  ASSERT_TRUE(card_put(card, parts.icon_name, parts.icon, static_cast<size_t>(parts.icon_size)));
  ASSERT_TRUE(card_put(card, SYSDATA_DIR, reinterpret_cast<const u8*>(&SaveData), SAVE_DATA_SIZE));
  savedata_set_default();
}

TEST_F(EditRoad, AChartFromTheToolsIsLoadedAtPowerOnListedUnderItsSongAndPlayedToTheResult) {
  const std::string dir = test_dir();
  const std::string card = dir + "card";
  std::string error;
  ASSERT_TRUE(mc_card_format(card, &error)) << error;

  // A short chart on the first song: a step on every beat of two bars, a
  // jump, and a held freeze.
  std::string script = write_file(dir + "road.txt",
                                  "cursor 32\ntoggle left\ncursor 36\ntoggle down\ncursor 40\ntoggle up\n"
                                  "cursor 44\ntoggle right\ncursor 48\ntoggle left\ntoggle right\n"
                                  "cursor 52\ntoggle up\ncursor 56\ntoggle down\n"
                                  "cursor 60\ntoggle left\ndrag left 68\n");
  TestRun r = test_run_apart(std::string(EDCHART_PATH) + " --song 1 --new --out " + dir + "road.bin " + script);
  ASSERT_EQ(r.status, 0) << r.err;
  r = test_run_apart(std::string(EDLIB_PATH) + " store --card " + card + " --folder 0 --entry 0 --name ROAD " + dir +
                     "road.bin");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<u8> chart;
  ASSERT_TRUE(host_file_read(dir + "road.bin", &chart));
  ASSERT_GE(chart.size(), 16u);
  const u16 verm = static_cast<u16>(chart[8] | chart[9] << 8);

  run_game([&] {
    g_module_run_draw = false;
    put_system_data(card);
    host_mc_set_folder(0, card);
    host_mc_reset();
    ASSERT_TRUE(module_run_power_on());

    // The opening: the system data, then the library's folder 0.
    ASSERT_TRUE(run_until([&] { return pOpening->Mode == OPENING_ROW_EDIT && pOpening->is_edit_folder_load_disp == 1; },
                          3000));
    shot("library_load");
    ASSERT_TRUE(run_until([&] { return mode_flow_state() == 0 && ctx()[0] == ATTRACT_PICTURE; }, 3000));
    EXPECT_EQ(SaveData.Option.FolderLoad, 1) << "the card's system data is loaded";
    EXPECT_EQ(g_game_w.lib_loaded, 1);
    EXPECT_EQ(edit_play_count_u16(verm, 0), 1) << "folder 0's chart is playable";

    // START, GAME START, then CIRCLE through the style and dancer selects
    // to the music select.
    game_frame(PAD_START);
    ASSERT_TRUE(run_until([&] { return mode_flow_state() == 16; }, 300));
    ASSERT_TRUE(run_until([&] { return g_game_w.state == SCENE_MUSIC_SELECT; }, 1500, PAD_CIRCLE));
    for (int f = 0; f < 80; f++) game_frame();
    // LEFT from the first entry reaches the edit data; CIRCLE opens the
    // list of songs with edits, the chart's song under the cursor.
    game_frame(PAD_LEFT);
    for (int f = 0; f < 30; f++) game_frame();
    game_frame(PAD_CIRCLE);
    for (int f = 0; f < 40; f++) game_frame();
    ASSERT_NE(g_game_w.mip, nullptr);
    EXPECT_EQ(g_game_w.mip->verm_num, verm) << "the chart's song is under the cursor";
    EXPECT_EQ(std::memcmp(msel_edit_names[0], k_name, 8), 0) << "its name is listed";
    EXPECT_EQ(msel_edit_names[1][0], 0) << "and no other";
    shot("edit_list");

    // CIRCLE plays it: on through the options and the announcement.
    ASSERT_TRUE(run_until([&] { return g_game_w.state == SCENE_PLAY; }, 1500, PAD_CIRCLE));
    for (const g_each_w& pl : g_game_w.player) {
      EXPECT_EQ(pl.mode.mcard_seq, 1);
      EXPECT_EQ(pl.mode.edseq_id, g_game_w.music - 1);
    }
    EXPECT_EQ(std::memcmp(g_game_w.edit_name, k_name, 8), 0);
    // The auto-player steps the chart; once all of it is judged (its
    // eight rows and the freeze) the player holds START to leave the song.
    play_auto_install(false);
    play_auto_set_on(true);
    const eval_w& e = g_game_w.player[0].stage_evaluation;
    EXPECT_TRUE(run_until([&] { return e.value_ct[0] == 8 && e.freez_value_ct[0] == 1; }, 1500))
        << e.value_ct[0] << " rows and " << e.freez_value_ct[0] << " freezes perfect";
    host_pad_set_source(0, &k_test_pad);
    for (int f = 0; f < 200 && g_game_w.state == SCENE_PLAY; f++) game_frame(PAD_START);
    // The result screen loads its pictures as it starts: drawn from then on
    // until its figures and the chart's name are in.
    g_module_run_draw = true;
    ASSERT_TRUE(run_until([&] { return g_game_w.state == SCENE_RESULT; }, 600));
    for (int f = 0; f < 200; f++) game_frame();
    EXPECT_EQ(e.value_ct[0], 8) << "every row of the chart, and no other, was judged";
    EXPECT_EQ(e.value_ct[7], 8);
    shot("result");
    std::printf("the road took %d frames\n", frames_);
    g_module_run_draw = true;
  });
}

} // namespace
