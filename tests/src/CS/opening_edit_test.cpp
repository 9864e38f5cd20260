// The opening's edit-library row on a host card: with the option to load
// the library at boot, a card holding a library fills the playable-edit
// table from its folder 0 and sets lib_loaded; a card without one shows
// the missing-library message for its two seconds; no card, a data file
// of a size that is no library's, or the option off leave the table empty.
// Every case ends the row and hands over to the workout row.
#include "src/CS/opening.h"

#include "core/busy.h"               // busy_init
#include "core/pad.h"                // pad_init
#include "data/savedata.h"           // SaveData.Option.FolderLoad
#include "edit/edit_card.h"          // EDIT_LIB_FOLDER
#include "edit/edit_lib.h"           // EditLibImage, edit_play_count
#include "src/AM/q840/play/game_w.h" // g_game_w.lib_loaded
#include "src/CS/game_flow.h"        // pOpening
#include "tests/data/card_fixture.h" // CardTest

#include <cstring>
#include <memory>
#include <vector>

namespace {

enum class Card { none, formatted, library, odd_size };

class OpeningEditRow : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    busy_init(&busy_);
    pad_init(&pads_);
    edit_card_job_abort();
    edit_work_clear();
    edit_play_clear();
    g_game_w.lib_loaded = 0;
    g_game_w.state = 0;
    saved_ = SaveData.Option.FolderLoad;
  }
  void TearDown() override {
    SaveData.Option.FolderLoad = saved_;
    CardTest::TearDown();
  }

  // A library of one folder whose entry 0 is a chart of song 7, single.
  void put_library(u32 file_bytes) {
    insert_formatted();
    auto image = std::make_unique<EditLibImage>();
    std::memset(image.get(), 0, sizeof *image);
    image->bank_count = 1;
    image->banks[0].used[0] = 1;
    EditLibEntry& e = image->banks[0].entries[0];
    std::memcpy(e.name, "BOOTED  ", 8);
    e.header = EditSeqHeader{16 + 32, 0, {3, 1, 0}, 7, 0, EDIT_SEQ_FREEZE, {}};
    e.data[0] = 0x02;
    const u8* raw = reinterpret_cast<const u8*>(image.get());
    std::vector<u8> file(raw, raw + edit_lib_file_size(1));
    file.resize(file_bytes, 0);
    ASSERT_TRUE(mc_card_mkdir(card_, {EDIT_LIB_FOLDER}));
    ASSERT_TRUE(mc_card_write(card_, {EDIT_LIB_FOLDER, "icon.sys"}, std::vector<u8>(EDIT_ICON_SYS_BYTES, 0)));
    ASSERT_TRUE(mc_card_write(card_, {EDIT_LIB_FOLDER, "output.ico"}, std::vector<u8>(EDIT_ICON_BYTES, 0)));
    ASSERT_TRUE(mc_card_write(card_, {EDIT_LIB_FOLDER, EDIT_LIB_FOLDER}, file));
  }

  // Runs the row until it hands over; whether the missing-library message
  // was shown.
  bool run_row() {
    bool missing = false;
    opening_edit_init();
    int f = 0;
    for (; f < 1200 && pOpening->Step2 != 255; f++) {
      opening_edit_update();
      opening_edit_control();
      missing = missing || pOpening->is_edit_folder_load_disp == 2;
      frame();
    }
    EXPECT_EQ(pOpening->Step2, 255) << "the row did not end";
    EXPECT_EQ(pOpening->is_edit_folder_load_disp, 0) << "the view is down when the row ends";
    return missing;
  }

  BusyWork busy_;
  PadWork pads_;
  u8 saved_ = 0;
};

TEST_F(OpeningEditRow, LoadsFolderZeroOnlyWhenTheCardHoldsALibrary) {
  struct Case {
    const char* what;
    Card card;
    u8 folder_load;
    bool loaded, missing;
  };
  static const Case k_cases[] = {
      {"a library, the option on", Card::library, 1, true, false},
      {"a library, the option off", Card::library, 0, false, false},
      {"a card without a library", Card::formatted, 1, false, true},
      {"a data file of no library's size", Card::odd_size, 1, false, false},
      {"no card", Card::none, 1, false, false},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.what);
    mc_card_erase(card_);
    host_mc_set_folder(0, "");
    host_mc_reset();
    edit_play_clear();
    g_game_w.lib_loaded = 0;
    if (c.card == Card::formatted) insert_formatted();
    if (c.card == Card::library) put_library(edit_lib_file_size(1));
    if (c.card == Card::odd_size) put_library(edit_lib_file_size(1) + 4);
    SaveData.Option.FolderLoad = c.folder_load;
    EXPECT_EQ(run_row(), c.missing);
    EXPECT_EQ(g_game_w.lib_loaded, c.loaded ? 1 : 0);
    EXPECT_EQ(edit_play_count(7, 0), c.loaded ? 1 : 0) << "the chart is playable";
  }
}

} // namespace
