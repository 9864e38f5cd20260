// Whole-program boots with a memory card: one folder per case under card/
// with its pad script and what it must show and leave. case.txt says
//
//   card none|blank|from CASE   the card in slot 1 (from: the card CASE left)
//   frames N                    fields to run
//   shot FIELD NAME             the picture at FIELD must match NAME.png
//   file PATH BYTES             the card holds PATH with that many bytes
//                               (in double quotes when it holds blanks)
//   data autosave               the system data file is the power-on system
//                               data with auto-save switched on, byte for byte
//   listed NAME                 `mcard list` of the card shows the entry NAME
//   playable                    the launcher's play mode is playable (else
//                               attract only)
//   lead N                      draw only the N fields before each shot
//   scene MACHINE STEP code C   the next change of MACHINE (mode, edit, ...)
//                               the run prints, in order, among the changes
//                               of the machines the case names
//   chart F E TEXT              `edlib dump` of the card's library chart in
//                               folder F, entry E prints a line beginning
//                               with TEXT; its "row" lines, when the case
//                               names any, are exactly the ones named
//
// Pictures are compared with a tolerance; run the test with --rebaseline
// (or VORLANTE_REBASELINE=1) to write the pictures a run makes as the new
// baselines, for review.
#include "data/savedata.h" // the system data the game starts with
#include "tests/support/test_dir.h" // the test's own folder
#include "tests/support/test_png.h" // test_png_read
#include "tests/support/test_run.h" // test_run

#include <gtest/gtest.h>

#include <sys/wait.h> // WEXITSTATUS

#include <cstdio>
#include <cstdlib> // system
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iomanip> // quoted
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Shot {
  int field;
  std::string name;
};
struct FileWant {
  std::string path;
  long bytes;
};
struct ChartWant {
  int folder, entry;
  std::string text;
};
struct Case {
  std::string name;
  std::string card; // none, blank or from:CASE
  int frames = 0;
  std::vector<Shot> shots;
  std::vector<FileWant> files;
  bool data_autosave = false;
  std::vector<std::string> listed;
  bool playable = false;
  int lead = 0;
  std::vector<std::string> scenes; // "SCENE edit 3>6 code 49"
  std::vector<ChartWant> charts;
};

// The run's changes of the machines `want` names, in order, without their
// fields.
std::vector<std::string> machine_changes(const std::string& out, const std::vector<std::string>& want) {
  std::vector<std::string> machines;
  for (const std::string& w : want) machines.push_back(w.substr(0, w.find(' ', 6) + 1));
  std::vector<std::string> got;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    for (const std::string& m : machines) {
      if (line.rfind(m, 0) != 0) continue;
      got.push_back(line.substr(0, line.find(" at ")));
      break;
    }
  }
  return got;
}

Case load_case(const std::string& dir, const std::string& name) {
  Case c;
  c.name = name;
  std::ifstream in(dir + "/" + name + "/case.txt");
  EXPECT_TRUE(in.good()) << name;
  std::string line;
  while (std::getline(in, line)) {
    if (size_t h = line.find('#'); h != std::string::npos) line.resize(h);
    std::istringstream w(line);
    std::string key;
    if (!(w >> key)) continue;
    if (key == "card") {
      std::string kind, from;
      w >> kind >> from;
      c.card = kind == "from" ? "from:" + from : kind;
    } else if (key == "frames") {
      w >> c.frames;
    } else if (key == "shot") {
      Shot s;
      w >> s.field >> s.name;
      c.shots.push_back(s);
    } else if (key == "file") {
      FileWant f;
      w >> std::quoted(f.path) >> f.bytes;
      c.files.push_back(f);
    } else if (key == "data") {
      c.data_autosave = true;
    } else if (key == "listed") {
      std::string n;
      w >> n;
      c.listed.push_back(n);
    } else if (key == "playable") {
      c.playable = true;
    } else if (key == "lead") {
      w >> c.lead;
    } else if (key == "scene") {
      std::string rest;
      std::getline(w, rest);
      c.scenes.push_back("SCENE" + rest);
    } else if (key == "chart") {
      ChartWant ch;
      w >> ch.folder >> ch.entry;
      w.get();
      std::getline(w, ch.text);
      c.charts.push_back(ch);
    } else {
      ADD_FAILURE() << name << ": unknown line " << line;
    }
  }
  return c;
}

class CardBoot : public testing::Test {
 protected:
  void SetUp() override {
    work_ = test_dir();
  }

  // Runs the case; the card folder it used ("" for none).
  std::string run_case(const Case& c) {
    std::string card;
    if (c.card == "blank") {
      card = (work_ / (c.name + "_card")).string();
    } else if (c.card.rfind("from:", 0) == 0) {
      card = (work_ / (c.name + "_card")).string();
      fs::copy(cards_.at(c.card.substr(5)), card, fs::copy_options::recursive);
    }
    std::string cmd = std::string(VORLANTE_BIN) + " --headless --frames " + std::to_string(c.frames) +
                      (c.lead > 0 ? " --gs-threads 4 --shot-lead " + std::to_string(c.lead) : "") +
                      " --card0 " + (card.empty() ? "none" : card) + " --card1 none --pad1 script:" + cases_ + "/" +
                      c.name + "/script.pad";
    for (const Shot& s : c.shots)
      cmd += " --shot " + std::to_string(s.field) + ":" + (work_ / (c.name + "_" + s.name + ".png")).string();
    std::string out = (work_ / (c.name + ".out")).string();
    cmd += std::string(c.playable ? " -- 0 0 0 0 240 >" : " -- 0 0 1 0 240 >") + out + " 2>&1";
    int st = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << cmd;
    if (!c.scenes.empty()) {
      std::ifstream in(out);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(machine_changes(text, c.scenes), c.scenes);
    }
    cards_[c.name] = card;
    return card;
  }

  // Runs the cases in turn (a case may start from the card an earlier one
  // left) and checks their pictures and cards.
  void check_cases(std::initializer_list<const char*> names);

  fs::path work_;
  std::string cases_ = CARD_CASES; // the folder of the cases
  std::map<std::string, std::string> cards_;
};

// The charts the case names, as `edlib dump` prints them from the card.
void check_charts(const std::string& card, const std::vector<ChartWant>& charts) {
  std::map<std::pair<int, int>, std::vector<std::string>> by_slot;
  for (const ChartWant& ch : charts) by_slot[{ch.folder, ch.entry}].push_back(ch.text);
  for (const auto& [slot, wants] : by_slot) {
    SCOPED_TRACE("folder " + std::to_string(slot.first) + " entry " + std::to_string(slot.second));
    TestRun r = test_run(std::string(EDLIB_BIN) + " dump --card " + card + " --folder " + std::to_string(slot.first) +
                         " --entry " + std::to_string(slot.second));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines, rows, rows_wanted;
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) {
      lines.push_back(l);
      if (l.rfind("row ", 0) == 0) rows.push_back(l);
    }
    for (const std::string& want : wants) {
      if (want.rfind("row ", 0) == 0) rows_wanted.push_back(want);
      bool found = false;
      for (const std::string& l : lines) found = found || l.rfind(want, 0) == 0;
      EXPECT_TRUE(found) << "no line begins with \"" << want << "\" in\n" << r.out;
    }
    if (!rows_wanted.empty()) {
      EXPECT_EQ(rows, rows_wanted) << "the chart's rows";
    }
  }
}

void CardBoot::check_cases(std::initializer_list<const char*> names) {
  bool rebase = test_rebaseline();
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Case c = load_case(cases_, name);
    std::string card = run_case(c);
    for (const Shot& s : c.shots) {
      SCOPED_TRACE(s.name);
      std::string got = (work_ / (c.name + "_" + s.name + ".png")).string();
      std::string base = cases_ + "/" + c.name + "/" + s.name + ".png";
      if (rebase) {
        fs::copy_file(got, base, fs::copy_options::overwrite_existing);
        continue;
      }
      TestPicture a, b;
      ASSERT_TRUE(test_png_read(got, &a));
      ASSERT_TRUE(test_png_read(base, &b)) << "no baseline " << base << " (run with --rebaseline)";
      EXPECT_LE(test_png_differing(a, b), a.w * a.h / 200)
          << "the picture at field " << s.field << " differs from " << base;
    }
    if (card.empty()) continue;
    for (const FileWant& f : c.files) {
      SCOPED_TRACE(f.path);
      std::error_code ec;
      EXPECT_EQ(static_cast<long>(fs::file_size(fs::path(card) / f.path, ec)), f.bytes);
    }
    if (!c.listed.empty()) {
      TestRun r = test_run(std::string(MCARD_BIN) + " list " + card);
      EXPECT_EQ(r.status, 0);
      for (const std::string& n : c.listed) EXPECT_NE(r.out.find("\n" + n + " "), std::string::npos) << r.out;
    }
    check_charts(card, c.charts);
    if (c.data_autosave) {
      savedata_set_default();
      SaveData.Option.AutoSave = 1;
      std::ifstream in(fs::path(card) / "BISLPM-70418system" / "BISLPM-70418system", std::ios::binary);
      std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ASSERT_EQ(bytes.size(), SAVE_DATA_SIZE);
      EXPECT_EQ(std::memcmp(bytes.data(), &SaveData, SAVE_DATA_SIZE), 0) << "the system data, byte for byte";
    }
  }
}

TEST_F(CardBoot, EachCardShowsItsQuestionsAndLeavesItsFiles) {
  check_cases({"nocard", "blank", "withdata"});
  if (test_rebaseline()) GTEST_SKIP() << "baselines written";
}

// Edit mode from the mode menu: on an empty card it asks to create the
// library and saves it; a restart on that card reads it without asking;
// without a card it offers retry and quit. Each leaves through the
// card-save scene back to the mode menu.
TEST_F(CardBoot, EditModeCreatesItsLibraryThenReadsItAndAsksForAMissingCard) {
  check_cases({"edit", "edit_again", "edit_nocard"});
  if (test_rebaseline()) GTEST_SKIP() << "baselines written";
}

// A new player's chart from start to end, in three boots that share the
// card: made in the editor, named and saved from its icon menu; played
// from the music select's edit data after a restart; loaded back into the
// editor and quick-saved. The card's chart is checked after each save.
TEST_F(CardBoot, AChartIsMadeSavedPlayedLoadedBackAndQuickSaved) {
  check_cases({"road_make", "road_play", "road_load"});
  if (test_rebaseline()) GTEST_SKIP() << "baselines written";
}

// The sequence editor from the mode menu (cases under seqedit/): a new
// chart written, marked, copied, pasted, mirrored and quantized, with each
// menu window and pop-up; the 3/4 song's own chart with its 12-row
// measures.
TEST_F(CardBoot, SequenceEditorWritesAChartThroughItsMenusAndOnTheWaltz) {
  cases_ = SEQEDIT_CASES;
  check_cases({"new_chart", "waltz"});
  if (test_rebaseline()) GTEST_SKIP() << "baselines written";
}

} // namespace
