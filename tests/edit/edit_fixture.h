// The editor's test fixtures: a cleared work record with a 20-measure song,
// and helpers that set and read rows of both arrays (EditTest); the mode's
// screens on a host card (EditModeCardTest).
#pragma once

#include "core/busy.h"               // BusyWork, busy_init
#include "core/pad.h"                // PadWork, pad_init
#include "edit/edit.h"
#include "edit/edit_card.h"          // edit_card_job_abort
#include "edit/edit_mode.h"          // edit_init
#include "src/AM/q840/play/game_w.h" // g_game_w.state
#include "tests/data/card_fixture.h" // CardTest

#include <gtest/gtest.h>

#include <cstring> // memset
#include <initializer_list>
#include <string>
#include <utility> // pair

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    edit_work_clear();
    W().measures = 20;
    W().width = 1;
    W().first_step = 16;
    W().twelfth_sub = 1;
    W().data_size = 16 + 20 * 16;
  }
  static EditWork& W() { return *edit_get_work(); }
  // Rows as {row, step byte, freeze byte}.
  struct Cell {
    int row;
    u8 step, freeze;
  };
  static void put(std::initializer_list<Cell> cells) {
    for (const Cell& c : cells) edit_step_seq[c.row] = c.step, edit_freeze_seq[c.row] = c.freeze;
  }
  // A freeze of `bit` from head to tail, as the normalization leaves it.
  static void freeze(int bit, int head, int tail) {
    u8 m = static_cast<u8>(1u << bit);
    edit_step_seq[head] |= m;
    for (int r = head; r <= tail; r++) edit_freeze_seq[r] |= m;
  }
  // Every non-empty row as "row:step/freeze" in order.
  static std::string rows() {
    std::string s;
    char buf[32];
    for (int r = 0; r < EDIT_ROWS; r++)
      if (edit_step_seq[r] || edit_freeze_seq[r]) {
        std::snprintf(buf, sizeof buf, "%s%d:%02x/%02x", s.empty() ? "" : " ", r, edit_step_seq[r], edit_freeze_seq[r]);
        s += buf;
      }
    return s;
  }
};

// Edit mode on a host card: the card fixture, the frame's busy and pad
// records, no card job left from before, the mode's work cleared and the
// game in the edit scene (code 49).
class EditModeCardTest : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    busy_init(&busy_);
    pad_init(&pads_);
    edit_card_job_abort();
    edit_init();
    g_game_w.state = 49;
  }
  void TearDown() override {
    edit_card_job_abort();
    g_game_w.state = 0;
    CardTest::TearDown();
  }
  static EditWork& W() { return *edit_get_work(); }

  BusyWork busy_;
  PadWork pads_;
};
