// The edit library's card jobs on a host card: the whole library saved,
// checked and read back after a restart; the card faults a player meets
// (no card, unformatted, damaged data, a full card, a failed read, a card
// pulled) with their messages and results; a busy card layer; the folder
// read for play; the sibling saves written, listed page by page, looked up,
// read and deleted; and the size classes and names as tables.
#include "edit/edit_card.h"

#include "core/busy.h"          // busy_init
#include "core/pad.h"           // PadWork, pad_init, PAD_*
#include "data/sysmc.h"         // sysMCStartAccess (a busy layer)
#include "edit/edit_msg.h"      // edit_msg_lines, edit_msg_builtin
#include "src/AM/q840/play/game_w.h"
#include "tests/data/card_fixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class EditCardTest : public CardTest {
 public:
  using CardTest::card_;
  using CardTest::insert_blank;
  using CardTest::insert_formatted;
  void SetUp() override {
    CardTest::SetUp();
    busy_init(&busy_);
    pad_init(&pads_);
    edit_card_job_abort(); // a job another test left running
    edit_work_clear();
    edit_lib_reset();
    g_game_w.state = 0;
    g_game_w.lib_loaded = 0;
  }
  // Runs `job` every frame until it gives a result; `press` (given what
  // the job shows) chooses the buttons of the next frame, once a message
  // has been up for a frame, as a player reacts. The messages shown, in
  // order.
  int run(const std::function<int()>& job, std::vector<int>* msgs = nullptr,
          const std::function<u32(const EditCardShown&)>& press = nullptr, int max_frames = 2000) {
    int prev = -1;
    for (int f = 0; f < max_frames; f++) {
      int r = job();
      EditCardShown s = edit_card_shown();
      if (msgs && s.msg >= 0 && (msgs->empty() || msgs->back() != s.msg)) msgs->push_back(s.msg);
      pads_.trig[0] = press && s.msg == prev ? static_cast<s32>(press(s)) : 0;
      prev = s.msg;
      frame();
      if (r != 0) return r;
    }
    ADD_FAILURE() << "the job did not end";
    return 0;
  }
  // Circle on every notice and prompt (the cursor stays on no unless
  // moved), nothing while the card is at work.
  static bool progress(int msg) { return msg == 3 || msg == 4 || msg == 5 || msg == 10 || msg == 32 || msg == 43; }
  static u32 circle(const EditCardShown& s) { return s.msg >= 0 && !progress(s.msg) ? u32{PAD_CIRCLE} : 0u; }

  int whole(u32 kind, std::vector<int>* msgs = nullptr, std::function<u32(const EditCardShown&)> press = circle) {
    edit_get_work()->card_kind = kind;
    int r = run([] { return edit_card_whole(edit_lib_get_image(), nullptr); }, msgs, press);
    edit_card_job_reset();
    return r;
  }
  int size_check(int type, std::vector<int>* msgs = nullptr) {
    int r = run([&] { return edit_lib_size_check(bank_.data(), type, nullptr); }, msgs, circle);
    edit_card_job_reset();
    return r;
  }
  // A library of `banks` folders with a chart name in each folder's entry 0.
  static void make_library(int banks) {
    EditLibImage& im = *edit_lib_get_image();
    im.bank_count = static_cast<u8>(banks);
    for (int b = 0; b < banks; b++) {
      im.banks[b].used[0] = 1;
      EditLibEntry& e = im.banks[b].entries[0];
      std::memcpy(e.name, "CHART   ", 8);
      e.name[5] = static_cast<char>('0' + b);
      e.header = EditSeqHeader{16 + 32, 0, {3, 1, 0}, 7, 0, EDIT_SEQ_FREEZE, {}};
      e.data[0] = 0x02;
      e.data[33] = 0x04;
    }
  }
  void save_library(int banks) {
    make_library(banks);
    insert_formatted();
    ASSERT_EQ(whole(EDIT_CARD_SAVE), 1);
  }
  void put_sibling(const std::string& name, u8 fill = 0x11) {
    mc_card_mkdir(card_, {"BISLPM-70739" + name});
    mc_card_write(card_, {"BISLPM-70739" + name, "BISLPM-70739" + name}, std::vector<u8>(8192, fill));
  }

  BusyWork busy_;
  PadWork pads_;
  std::vector<u8> bank_ = std::vector<u8>(EDIT_BANK_BYTES);
};

TEST_F(EditCardTest, SavedLibrarySurvivesARestart) {
  save_library(2);
  std::vector<u8> file;
  ASSERT_TRUE(on_card({EDIT_LIB_FOLDER, EDIT_LIB_FOLDER}, &file));
  ASSERT_EQ(file.size(), edit_lib_file_size(2));
  EXPECT_EQ(std::memcmp(file.data(), edit_lib_get_image(), file.size()), 0) << "the data file is the image's head";
  std::vector<u8> before(file);
  EXPECT_TRUE(on_card({EDIT_LIB_FOLDER, "icon.sys"}));
  EXPECT_TRUE(on_card({EDIT_LIB_FOLDER, "output.ico"}));

  // A restart: the library gone from memory, then checked and read.
  edit_work_clear();
  edit_lib_reset();
  host_mc_swap(0, card_);
  EXPECT_EQ(size_check(EDIT_CARD_LIST_ROOT), 2);
  EXPECT_EQ(size_check(EDIT_CARD_LIST_FOLDER), 3) << "two folders";
  EXPECT_EQ(edit_get_work()->lib_file_size, edit_lib_file_size(2));
  edit_get_work()->lib_modified = 1;
  std::vector<int> msgs;
  EXPECT_EQ(whole(EDIT_CARD_LOAD, &msgs), 1);
  EXPECT_EQ(std::memcmp(before.data(), edit_lib_get_image(), before.size()), 0);
  EXPECT_EQ(edit_get_work()->lib_modified, 0);
  EXPECT_EQ(edit_get_work()->folders_read, 2);
  EXPECT_EQ(msgs.back(), 12) << "loaded";
}

TEST_F(EditCardTest, CardWithoutTheLibrary) {
  insert_formatted();
  EXPECT_EQ(size_check(EDIT_CARD_LIST_ROOT), 1);
  EXPECT_EQ(run(edit_lib_size_check_msel), 1) << "the music select's check: no usable file";
}

// A data file of a size that is no library's fails the check at once (it
// is not taken for a check still running and listed again for ever).
TEST_F(EditCardTest, LibraryFileOfNoLibrarySizeFailsTheCheck) {
  save_library(1);
  mc_card_write(card_, {EDIT_LIB_FOLDER, EDIT_LIB_FOLDER}, std::vector<u8>(edit_lib_file_size(1) + 4, 0));
  EXPECT_EQ(size_check(EDIT_CARD_LIST_ROOT), 2);
  EXPECT_EQ(size_check(EDIT_CARD_LIST_FOLDER), -1);
  EXPECT_EQ(run(edit_lib_size_check_msel), -1);
}

TEST_F(EditCardTest, FaultsShowTheirMessagesAndFail) {
  struct Case {
    const char* what;
    std::function<void(EditCardTest&)> card;
    u32 kind;
    std::vector<int> msgs; // messages shown, in order
  };
  auto formatted = [](EditCardTest& t) { t.insert_formatted(); };
  const Case k_cases[] = {
        {"no card, read", [](EditCardTest&) {}, EDIT_CARD_LOAD, {10, 37, 21}},
      {"unformatted, read", [](EditCardTest& t) { t.insert_blank(); }, EDIT_CARD_LOAD, {10, 33, 21}},
      {"no library, read", formatted, EDIT_CARD_LOAD, {10, 7}},
      {"damaged library, read",
       [](EditCardTest& t) {
         t.save_library(1);
         mc_card_write(t.card_, {EDIT_LIB_FOLDER, "output.ico"}, std::vector<u8>(10, 0));
       },
       EDIT_CARD_LOAD, {10, 36, 21}},
      {"full card, save of three folders",
       [](EditCardTest& t) {
         t.insert_formatted();
         host_mc_set_capacity(0, 200);
         make_library(3);
       },
       EDIT_CARD_SAVE, {10, 41, 22}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.what);
    host_mc_set_folder(0, "");
    host_mc_reset();
    std::filesystem::remove_all(card_);
    edit_lib_reset();
    edit_get_work()->lib_file_size = edit_lib_file_size(1);
    c.card(*this);
    std::vector<u8> image_before(reinterpret_cast<u8*>(edit_lib_get_image()),
                                 reinterpret_cast<u8*>(edit_lib_get_image()) + sizeof(EditLibImage));
    std::vector<int> msgs;
    // Yes to every question (the cursor moved from no first), circle on
    // every notice.
    int r = whole(c.kind, &msgs, [](const EditCardShown& s) -> u32 {
      if (s.yesno) return edit_lib_get_work()->yesno ? u32{PAD_CIRCLE} : u32{PAD_LEFT};
      return circle(s);
    });
    EXPECT_EQ(r, -1);
    ASSERT_GE(msgs.size(), c.msgs.size());
    EXPECT_EQ(std::vector<int>(msgs.begin(), msgs.begin() + static_cast<long>(c.msgs.size())), c.msgs);
    if (c.kind == EDIT_CARD_SAVE) {
      EXPECT_EQ(std::memcmp(image_before.data(), edit_lib_get_image(), sizeof(EditLibImage)), 0)
          << "a failed save leaves the image";
    }
  }
}

TEST_F(EditCardTest, ReadDataThatIsNoLibraryIsDamaged) {
  insert_formatted();
  struct Case {
    u8 bank_count;
    u32 file_size;
    int result;
  };
  static const Case k_cases[] = {
      {1, edit_lib_file_size(1), 1}, {0, edit_lib_file_size(1), -1}, {6, edit_lib_file_size(5), -1},
      {3, edit_lib_file_size(2), -1}, {2, edit_lib_file_size(3), 1},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(int{c.bank_count});
    std::vector<u8> file(c.file_size, 0);
    file[0] = c.bank_count;
    file[c.file_size - 1] = 0x55; // beyond the folders the file says it has
    mc_card_mkdir(card_, {EDIT_LIB_FOLDER});
    mc_card_write(card_, {EDIT_LIB_FOLDER, "icon.sys"}, std::vector<u8>(EDIT_ICON_SYS_BYTES));
    mc_card_write(card_, {EDIT_LIB_FOLDER, "output.ico"}, std::vector<u8>(EDIT_ICON_BYTES));
    mc_card_write(card_, {EDIT_LIB_FOLDER, EDIT_LIB_FOLDER}, file);
    edit_get_work()->lib_file_size = c.file_size;
    EXPECT_EQ(whole(EDIT_CARD_LOAD), c.result);
    const EditLibImage& im = *edit_lib_get_image();
    EXPECT_EQ(im.bank_count, c.result == 1 ? c.bank_count : 1);
    const u8* raw = reinterpret_cast<const u8*>(&im);
    if (c.result < 0 || c.file_size > edit_lib_file_size(c.bank_count)) {
      EXPECT_EQ(raw[c.file_size - 1], 0) << "folders past bank_count stay zero";
    }
  }
  // A size that is none of the library's is never read.
  edit_get_work()->lib_file_size = sizeof(EditLibImage) + 4096;
  EXPECT_EQ(whole(EDIT_CARD_LOAD), -1);
}

TEST_F(EditCardTest, FolderCheckWithoutACard) {
  // Edit mode's check: quit/retry; retry chosen ends the check as failed.
  g_game_w.state = 49;
  edit_get_work()->edit_state = 3;
  std::vector<int> msgs;
  int frames = 0;
  int r = run([&] { return edit_lib_size_check(bank_.data(), EDIT_CARD_LIST_ROOT, nullptr); }, &msgs,
              [&](const EditCardShown& s) -> u32 { return s.msg == 38 ? (frames++ == 0 ? u32{PAD_LEFT} : u32{PAD_CIRCLE}) : 0u; });
  EXPECT_EQ(r, -1);
  EXPECT_EQ(msgs, (std::vector<int>{5, 38}));
  EXPECT_EQ(edit_get_work()->retry_chosen, 1);
  edit_card_job_reset();

  // The music select's check: nothing shown, -3 without a card, -2 on an
  // unformatted one.
  g_game_w.state = 0;
  msgs.clear();
  EXPECT_EQ(run(edit_lib_size_check_msel, &msgs), -3);
  edit_card_job_reset();
  insert_blank();
  EXPECT_EQ(run(edit_lib_size_check_msel, &msgs), -2);
  EXPECT_EQ(msgs, std::vector<int>{}) << "the music select's check shows nothing";
}

TEST_F(EditCardTest, BusyLayerIsTriedAgainNotTakenAsDone) {
  save_library(1);
  edit_get_work()->lib_file_size = edit_lib_file_size(1);
  sysMCAccessParam other = {};
  other.access_type = SYSMC_LIST_ROOT;
  SysMcDirResult res;
  other.result_p = &res;
  sysMCJob* busy = sysMCStartAccess(&other);
  ASSERT_NE(busy, nullptr);
  std::memset(bank_.data(), 0xEE, bank_.size());
  for (int f = 0; f < 5; f++) {
    EXPECT_EQ(edit_play_load_folder(bank_.data(), nullptr), 0) << "frame " << f;
    frame();
  }
  sysMCEndAccess(busy);
  EXPECT_EQ(run([&] { return edit_play_load_folder(bank_.data(), nullptr); }, nullptr, circle), 1);
  EXPECT_EQ(g_game_w.lib_loaded, 1);
  EXPECT_EQ(edit_play_count(7, 0), 1);
}

TEST_F(EditCardTest, FolderReadForPlay) {
  save_library(3);
  edit_get_work()->lib_file_size = edit_lib_file_size(3);
  EXPECT_EQ(run([&] { return edit_play_load_folder(bank_.data(), nullptr); }, nullptr, circle), 1);
  EXPECT_EQ(g_game_w.lib_loaded, 1);
  u8 names[30][12] = {};
  ASSERT_EQ(edit_play_list_names(7, 1, names, 30), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(names[0]), "CHART0  ");
  edit_card_job_reset();
  // The music select's read of folder 2: self-answered, lib_loaded untouched.
  g_game_w.lib_loaded = 0;
  EXPECT_EQ(run([] { return edit_play_load_bank(2); }), 1);
  EXPECT_EQ(g_game_w.lib_loaded, 0);
  ASSERT_EQ(edit_play_list_names(7, 0, names, 30), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(names[0]), "CHART2  ");
  EXPECT_EQ(edit_play_select_name(reinterpret_cast<const u8*>("CHART2  xyz")), 1);
  edit_card_job_reset();
  // A folder beyond the file, or a file size that is no library's, fails
  // and leaves the table empty.
  EXPECT_EQ(run([] { return edit_play_load_bank(3); }), -1);
  EXPECT_EQ(edit_play_count(7, 0), 0);
  edit_get_work()->lib_file_size = 300000;
  EXPECT_EQ(run([] { return edit_play_load_bank(0); }), -1);
  // The card's data file shorter than the listing said: the read fails.
  edit_get_work()->lib_file_size = edit_lib_file_size(4);
  EXPECT_EQ(run([] { return edit_play_load_bank(3); }), -1);
}

TEST_F(EditCardTest, SiblingSaves) {
  insert_formatted();
  EditLibWork& l = *edit_lib_get_work();
  for (int i = 0; i < 8192; i++) l.export_image[i] = static_cast<u8>(i * 7);
  std::vector<u8> image(l.export_image, l.export_image + 8192);
  std::strcpy(l.export_name, "MY EDIT");
  edit_get_work()->card_kind = EDIT_CARD_SAVE;
  EXPECT_EQ(run([] { return edit_card_export_save(nullptr); }, nullptr, circle), 1);
  edit_card_job_reset();
  std::vector<u8> file;
  ASSERT_TRUE(on_card({"BISLPM-70739MY EDIT", "BISLPM-70739MY EDIT"}, &file));
  EXPECT_EQ(file, image);

  // A name outside the name-entry set never reaches the card.
  std::strcpy(l.export_name, "../x");
  EXPECT_EQ(run([] { return edit_card_export_save(nullptr); }), -1);

  // Read back into the cleared buffer.
  std::memset(l.export_image, 0, 8192);
  std::memcpy(l.save_name, "MY EDIT", 8);
  edit_get_work()->card_kind = EDIT_CARD_LOAD_ASK;
  EXPECT_EQ(run([] { return edit_card_import_load(nullptr); }, nullptr, circle), 1);
  EXPECT_EQ(std::vector<u8>(l.export_image, l.export_image + 8192), image);
  edit_card_job_reset();

  // Look-ups: taken, free; a card without sibling saves starts free.
  std::strcpy(l.export_name, "MY EDIT");
  l.list_kind = EDIT_CARD_LIST_ROOT;
  EXPECT_EQ(run([] { return edit_card_find_save(nullptr); }), 1);
  EXPECT_EQ(l.name_check, -1);
  std::strcpy(l.export_name, "OTHER");
  EXPECT_EQ(run([] { return edit_card_find_save(nullptr); }), 1);
  EXPECT_EQ(l.name_check, 1);

  // Delete.
  std::memcpy(l.old_save_name, "MY EDIT", 8);
  EXPECT_EQ(run([] { return edit_card_delete_save(nullptr); }, nullptr, circle), 1);
  EXPECT_FALSE(on_card({"BISLPM-70739MY EDIT"}));
  l.name_check = -1;
  std::strcpy(l.export_name, "MY EDIT");
  EXPECT_EQ(run([] { return edit_card_find_save(nullptr); }), 1);
  EXPECT_EQ(l.name_check, 1) << "no stale taken on a card without sibling saves";
}

TEST_F(EditCardTest, SiblingListPages) {
  insert_formatted();
  for (int i = 0; i < 25; i++) put_sibling("S" + std::to_string(100 + i));
  put_sibling("lower");    // 13th character lower-case: not a sibling save
  put_sibling("TOOLONG12"); // nine characters: not listed
  EditLibWork& l = *edit_lib_get_work();
  l.list_kind = EDIT_CARD_LIST_ROOT;
  EXPECT_EQ(run([] { return edit_card_list_saves(nullptr); }), 1);
  EXPECT_EQ(l.total_saves, 25u);
  EXPECT_EQ(l.page_saves, 20);
  EXPECT_STREQ(l.save_names[0], "S100");
  l.page = 1;
  EXPECT_EQ(run([] { return edit_card_list_saves(nullptr); }), 1);
  EXPECT_EQ(l.page_saves, 5);
  EXPECT_STREQ(l.save_names[4], "S124");
  EXPECT_EQ(l.save_names[5][0], 0);
}

TEST(EditCardTables, SizeClassesAndNames) {
  struct Size {
    u32 size;
    int cls;
  };
  static const Size k_sizes[] = {{0, 1},      {246979, 1},  {246980, 0},  {246995, 0},  {246996, 2},
                                 {300000, 0}, {493988, 3},  {740980, 4},  {987972, 5},  {1234964, 6},
                                 {2000000, 6}};
  for (const Size& c : k_sizes) EXPECT_EQ(edit_lib_size_class(c.size), c.cls) << c.size;

  struct Name {
    const char* name;
    int skip;
  };
  static const Name k_names[] = {{"BISLPM-70739ABC", 0}, {"BISLPM-70739abc", 1}, {"BISLPM-70739", 0},
                                 {"BISLPM-70418library", 1}, {"BISLPM-7073", 1}, {"BISLPM-70739\xE1", 1}};
  for (const Name& c : k_names) EXPECT_EQ(edit_sibling_name_skip(c.name), c.skip) << c.name;

  struct Chars {
    const char* name;
    bool ok;
  };
  static const Chars k_chars[] = {{"A", true},        {"AB CD  .", true}, {"", false},        {"abc", false},
                                  {"ABCDEFGHI", false}, {"A/B", false},    {"A\\B", true},    {"..", true}};
  for (const Chars& c : k_chars) EXPECT_EQ(edit_name_chars_ok(c.name, 9), c.ok) << c.name;
}

TEST(EditMessages, LinesAndTheBuiltInCardTexts) {
  struct Case {
    const char* text;
    int lines;
  };
  static const Case k_cases[] = {{"ONE#TWO#", 2}, {"ONE#TWO", 1}, {"", 0}, {"1#2#3#4#5#6#7#8#9#10#11#12#13#14#", 14},
                                 {"1#2#3#4#5#6#7#8#9#10#11#12#13#14#15#", 0}};
  for (const Case& c : k_cases) {
    u8 rec[EDIT_MSG_RECORD] = {};
    std::memcpy(rec, c.text, std::strlen(c.text));
    int starts[15], lengths[15];
    EXPECT_EQ(edit_msg_lines(rec, starts, lengths), c.lines) << c.text;
  }
  // Every card message, the pulled-card messages and the yes/no words are
  // there, each of 1 to 5 lines.
  const u8* block = edit_msg_builtin();
  for (int group : {EDIT_MSG_PULLED, EDIT_MSG_CARD, EDIT_MSG_YESNO})
    for (int i = 0; i < edit_msg_group_count[group]; i++) {
      int starts[15], lengths[15];
      int n = edit_msg_lines(edit_msg_addr(edit_msg_index(i, group), block), starts, lengths);
      EXPECT_TRUE(n >= 1 && n <= 5) << group << "/" << i;
    }
  EXPECT_EQ(edit_msg_index(0, 13), 107);
  EXPECT_EQ(edit_msg_index(0, 16), 178);
  EXPECT_EQ(edit_msg_index(54, 13), -1);
}

// The first line's y and the priority of a message by its context: the
// lines are centred on the base (12 up per further line), the library
// screens' slide moves it by half, truncated toward zero.
TEST(EditMessages, PlacementFollowsTheContext) {
  struct Case {
    int group, lines, slide, seq_state, scene;
    int y;
    s32 z;
  };
  static const Case k_cases[] = {
      {12, 1, 40, 0, 49, 153, 4105},  {14, 1, 40, 0, 49, 48, 4176},   {15, 3, 40, 0, 49, 24, 4176},
      {13, 1, 40, 12, 49, 48, 4176},  {13, 1, 40, 0, 48, 129, 4113},  {13, 1, 40, 0, 49, 131, 4113},
      {13, 3, 40, 0, 49, 107, 4113},  {13, 1, 0, 0, 49, 111, 4113},   {13, 1, 41, 0, 49, 131, 4113},
      {13, 1, 43, 0, 49, 132, 4113},  {13, 2, 39, 0, 49, 119, 4113},
  };
  s16 scene = g_game_w.state;
  for (const Case& c : k_cases) {
    SCOPED_TRACE(testing::Message() << "group " << c.group << " lines " << c.lines << " slide " << c.slide);
    edit_work_clear();
    edit_lib_reset();
    edit_lib_get_work()->panel_slide = static_cast<u8>(c.slide);
    edit_get_work()->seq_state = static_cast<u8>(c.seq_state);
    g_game_w.state = static_cast<s16>(c.scene);
    s32 z = 0;
    EXPECT_EQ(edit_msg_place(c.group, c.lines, &z), c.y);
    EXPECT_EQ(z, c.z);
  }
  g_game_w.state = scene;
  edit_work_clear();
}

} // namespace
