// A memory card in a temporary folder for the card tests: the library's
// controls back to their defaults, the driver started for one slot, and
// frame stepping of the driver on the library's own frame clock.
#pragma once

#include "data/mcd.h"
#include "platform/mc/mc.h"
#include "platform/mc/mc_card.h"
#include "tests/support/test_dir.h" // the test's own folder

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class CardTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = test_dir();
    card_ = (root_ / "card").string();
    host_mc_set_folder(0, "");
    host_mc_set_folder(1, "");
    host_mc_reset();
    sysMcdInit(1, 0);
  }
  void TearDown() override {
    host_mc_set_folder(0, "");
    host_mc_reset();
  }

  // A formatted, empty card in port 0.
  void insert_formatted() {
    std::string error;
    ASSERT_TRUE(mc_card_format(card_, &error)) << error;
    host_mc_insert(0, card_);
  }
  void insert_blank() { host_mc_insert(0, card_); }

  // One frame of the driver.
  static void frame() {
    sysMcdUpdate();
    host_mc_advance_frame();
  }
  // Steps the driver until the result is in; its status.
  static s32 run(McResult* r, int max_frames = 400) {
    for (int i = 0; i < max_frames && r->status == 0; i++) frame();
    EXPECT_NE(r->status, 0) << "the operation did not finish";
    return r->status;
  }
  // The functions of the calls made since the last reset.
  static std::vector<int> calls() {
    std::vector<int> f;
    for (const HostMcCall& c : host_mc_calls()) f.push_back(c.func);
    return f;
  }
  static long count_calls(int func) {
    std::vector<int> f = calls();
    long n = 0;
    for (int c : f) n += c == func;
    return n;
  }
  bool on_card(const std::vector<std::string>& names, std::vector<u8>* data = nullptr) {
    std::vector<u8> d;
    bool ok = mc_card_read(card_, names, &d);
    if (data) *data = d;
    return ok;
  }

  std::filesystem::path root_;
  std::string card_;
};
