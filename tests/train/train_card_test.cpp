// The training mode's edit-chart loader on a host card: a library of two
// folders read, its list walked (a versus chart taken as COUPLE, a chart of
// a song we lack, an empty entry and a foreign chart refused with their
// messages, the second folder reached), no library, and a card pulled
// while the library is read.
#include "train/train.h"

#include "core/busy.h"      // busy_init
#include "core/pad.h"       // PadWork, pad_init, PAD_*
#include "data/minfo.h"     // minfo_get
#include "edit/edit_card.h" // EDIT_LIB_FOLDER, edit_card_job_abort
#include "edit/edit_lib.h"  // the library image
#include "src/AM/q840/play/play.h" // edi_normal_seq
#include "tests/data/card_fixture.h"
#include "tests/support/game_reset.h"

#include <cstring>
#include <deque>
#include <vector>

namespace {

class TrainCardTest : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    busy_init(&busy_);
    pad_init(&pads_);
    edit_card_job_abort();
    edit_work_clear();
    edit_lib_reset();
    test_game_reset(0);
    g_game_w.state = 48;
    std::memset(train_get_work(), 0, sizeof(TrainWork));
    W().song = 0;
    W().loop_state = TRAIN_LOOP_MENU;
    edi_normal_seq = nullptr;
  }
  static TrainWork& W() { return *train_get_work(); }

  // A library of two folders: folder 0 holds a versus chart of song 0 (entry
  // 0), a chart of a song we lack (entry 1), nothing (entry 2) and a
  // foreign chart (entry 3); folder 1 a single chart (entry 0).
  void put_library(bool on_card = true) {
    edit_lib_reset();
    EditLibImage& im = *edit_lib_get_image();
    auto entry = [&](int bank, int e, u8 style, u16 verm) {
      im.banks[bank].used[e] = 1;
      EditLibEntry& ent = im.banks[bank].entries[e];
      std::memcpy(ent.name, "CHART  0", 8);
      ent.name[7] = static_cast<char>('0' + bank * 10 + e);
      ent.header = EditSeqHeader{16 + 64, style, {3, 1, 0}, verm, 0, EDIT_SEQ_FREEZE, {}};
      ent.data[0] = 0x11;
    };
    im.bank_count = 2;
    u16 verm = minfo_get(0)->verm_num;
    entry(0, 0, 1, verm);
    entry(0, 1, 0, 9999);
    entry(0, 3, 3, verm);
    entry(1, 0, 0, verm);
    insert_formatted();
    if (on_card) {
      // Saved by the library's own job (which answers its prompts here).
      edit_get_work()->card_kind = EDIT_CARD_SAVE;
      int r = 0;
      for (int f = 0; f < 2000 && r == 0; f++) {
        r = edit_card_whole(edit_lib_get_image(), nullptr);
        EditCardShown shown = edit_card_shown();
        pads_.trig[0] = shown.yesno ? static_cast<s32>(PAD_CIRCLE) : 0;
        frame();
      }
      ASSERT_EQ(r, 1);
      edit_card_job_reset();
    }
    edit_lib_reset();
    host_mc_swap(0, card_);
  }

  // Opens the card screen and runs the loop's frames until it has closed;
  // in the list, `presses` are given one at a time once no pop-up is up.
  // The phases and messages passed through, and pop-ups seen.
  struct Walk {
    std::vector<int> phases, messages, popups;
  };
  Walk walk(std::deque<u32> presses, int pull_in_phase = -1) {
    Walk out;
    // The insertion itself is a card change: let it pass before the screen
    // opens.
    sysMcdSetMonitor(1);
    for (int f = 0; f < 120; f++) {
      frame();
      sysMcdTakeChanged(mcd_pair(0, 0));
    }
    W().card_changed = 0;
    train_card_open();
    bool pulled = false;
    for (int f = 0; f < 3000; f++) {
      const TrainWork& w = W();
      pads_.trig[0] = pads_.rep[0] = pads_.held[0] = 0;
      if (w.card_open && w.card_phase == 4 && w.card_popup == 0 && !presses.empty() && f % 2 == 0) {
        pads_.trig[0] = pads_.rep[0] = pads_.held[0] = static_cast<s32>(presses.front());
        presses.pop_front();
      } else if (w.card_open && w.card_phase == 4 && w.card_popup == 1 && !presses.empty() && f % 2 == 0) {
        pads_.trig[0] = pads_.rep[0] = pads_.held[0] = static_cast<s32>(presses.front());
        presses.pop_front();
      }
      if (w.card_open && w.card_phase == pull_in_phase && !pulled) {
        host_mc_remove(0);
        pulled = true;
      }
      train_main();
      host_mc_advance_frame();
      if (out.phases.empty() || out.phases.back() != w.card_phase) out.phases.push_back(w.card_phase);
      if (w.card_phase == 6 && (out.messages.empty() || out.messages.back() != w.card_message))
        out.messages.push_back(w.card_message);
      if (w.card_popup && (out.popups.empty() || out.popups.back() != w.card_popup)) out.popups.push_back(w.card_popup);
      if (!w.card_open && f > 20) return out;
    }
    ADD_FAILURE() << "the card screen did not close";
    return out;
  }

  BusyWork busy_;
  PadWork pads_;
};

TEST_F(TrainCardTest, RefusalsThenAVersusChartTakenAsCouple) {
  put_library();
  // Entry 1 (a song we lack), entry 2 (empty), entry 3 (foreign), then up
  // to entry 0: confirm, yes.
  Walk w = walk({PAD_DOWN, PAD_CIRCLE, PAD_DOWN, PAD_CIRCLE, PAD_DOWN, PAD_CIRCLE, PAD_UP, PAD_UP, PAD_UP,
                 PAD_CIRCLE, PAD_RIGHT, PAD_CIRCLE});
  EXPECT_EQ(w.phases, (std::vector<int>{0, 2, 1, 3, 4, 5, 6, 0}));
  EXPECT_EQ(w.popups, (std::vector<int>{3, 2, 3, 1}));
  EXPECT_EQ(W().player, TRAIN_COUPLE);
  EXPECT_EQ(W().edit_chosen, 1);
  EXPECT_STREQ(W().edit_name, "CHART  0");
  EXPECT_EQ(edi_normal_seq, train_step_buf);
  EXPECT_EQ(W().range_choice, 0);
  EXPECT_EQ(W().bar_start, W().first_bar + 1);
}

TEST_F(TrainCardTest, TheSecondFolderAndLeavingWithoutAChart) {
  put_library();
  Walk w = walk({PAD_R1, PAD_CIRCLE, PAD_CROSS, PAD_CROSS});
  EXPECT_EQ(edit_lib_get_work()->bank, 1);
  EXPECT_EQ(w.popups, (std::vector<int>{1}));
  EXPECT_EQ(W().edit_chosen, 0);
  EXPECT_EQ(w.messages, (std::vector<int>{8}));
}

TEST_F(TrainCardTest, NoLibraryAndACardPulledDuringTheRead) {
  put_library(false);
  Walk none = walk({});
  EXPECT_EQ(none.messages, (std::vector<int>{5}));
  put_library();
  Walk pulled = walk({}, 3);
  EXPECT_EQ(pulled.messages, (std::vector<int>{4}));
  EXPECT_EQ(W().edit_chosen, 0);
}

} // namespace
