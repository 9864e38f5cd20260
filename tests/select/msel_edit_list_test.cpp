// The edit-play list and the card prompt from a fake edit library holding
// edits of two songs: entry 195 opens the list with those songs and the
// bank rows (or is refused), the names follow the cursor and UP and DOWN
// choose one, CROSS goes back, a bank decision runs the prompt through
// every answer of the card check (a card claiming more than five banks
// included), the question and the load, each with its message, the commit
// marks the players' edit, and a card swap closes the card list.
#include "select/msel_edit.h"

#include "core/pad.h"                 // PadWork, pad_init, the button bits
#include "core/sys_w.h"               // g_sys_w
#include "tests/select/msel_fixture.h" // MselList, the song table

#include <gtest/gtest.h>

#include <cstring> // memcpy, strlen
#include <string>
#include <vector>

namespace {

constexpr int SONG_A = 9, SONG_B = 30; // dance numbers
PadWork g_pads;
u16 g_verm_a, g_verm_b;
std::vector<int> g_check;  // the card check's answers, one a frame, then its last
std::vector<int> g_load;   // the same for the bank load
int g_loaded_bank = -1, g_job_resets = 0, g_card_changed = 0;

int answer(std::vector<int>* v) {
  int r = v->front();
  if (v->size() > 1) v->erase(v->begin());
  return r;
}

// Song A: two single edits and one double; song B: one single edit.
int fake_list(u16 verm, int style, u8 (*out)[MSEL_EDIT_NAME_BYTES], int capacity) {
  std::vector<const char*> names;
  if (verm == g_verm_a) names = style == 2 ? std::vector<const char*>{"BOTH PADS"} : std::vector<const char*>{"MY STEPS", "HARD ONE"};
  if (verm == g_verm_b && style != 2) names = {"SLOW DANCE"};
  int n = 0;
  for (const char* s : names)
    if (n < capacity) std::memcpy(out[n++], s, std::strlen(s) + 1);
  return n;
}
int fake_count(u16 verm, int style) {
  u8 out[MSEL_EDIT_NAMES][MSEL_EDIT_NAME_BYTES];
  return fake_list(verm, style, out, MSEL_EDIT_NAMES);
}
int fake_select(const u8*) { return 1; }
int fake_check() { return answer(&g_check); }
int fake_load(int bank) {
  g_loaded_bank = bank;
  return answer(&g_load);
}
void fake_reset() { g_job_resets++; }
int fake_tick() { return g_card_changed; }

class MselEditList : public MselList {
 protected:
  void SetUp() override {
    MselList::SetUp();
    std::memset(&g_pads, 0, sizeof g_pads);
    pad_init(&g_pads);
    g_verm_a = minfo_get_by_dance(SONG_A)->verm_num;
    g_verm_b = minfo_get_by_dance(SONG_B)->verm_num;
    g_check = {0};
    g_load = {0};
    g_loaded_bank = -1, g_job_resets = 0, g_card_changed = 0;
    msel_edit_lib_set({fake_list, fake_select, fake_count, fake_load, fake_check, fake_reset, fake_tick});
    use_songs({{3, 0, 150}, {SONG_A, 0, 150}, {SONG_B, 0, 150}});
    g_game_w.music_select_mode = 1;
    g_game_w.player[0].select = 2;
    g_game_w.player[0].mode.style = 1;
    g_game_w.lib_loaded = 1;
    g_game_w.lib_sel_num = 1;
    w().sort_anim = 16;
    msel_build_list(&w());
  }
  void TearDown() override {
    pad_close();
    msel_edit_lib_reset();
    MselList::TearDown();
  }
  msel_work& w() { return *work_; }
  // One frame of the prompt with the buttons newly pressed on port 1.
  void frame(u32 trig = 0) {
    g_pads.trig[0] = static_cast<s32>(trig);
    g_pads.rep[0] = static_cast<s32>(trig);
    msel_card_update(&w());
    g_pads.trig[0] = g_pads.rep[0] = 0;
  }
  // Runs the prompt until it settles in a message or the question.
  void run_check() {
    for (int i = 0; i < 10 && w().card_state == 1; i++) frame();
  }
};

TEST_F(MselEditList, EntryOpensTheListOfSongsWithEditsThenTheBanks) {
  EXPECT_EQ(list().back(), MSEL_EDIT_DATA) << "the song list ends with the edit data";
  const std::vector<int> banks = {194, 193, 192, 191, 190};
  struct Case {
    const char* label;
    int style;
    bool loaded;
    std::vector<int> songs;
    int names;
  };
  static const Case k_cases[] = {
      {"single: both songs", 1, true, {SONG_A, SONG_B}, 2},
      {"double: the song with a double edit", 2, true, {SONG_A}, 1},
      {"no library: the banks alone", 1, false, {}, 0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.label);
    g_game_w.player[0].mode.style = static_cast<u8>(c.style);
    g_game_w.lib_loaded = c.loaded;
    g_game_w.lib_sel_num = 2;
    w().edit_play = 0;
    msel_build_list(&w());
    msel_edit_enter(&w());
    ASSERT_EQ(w().edit_play, 1);
    std::vector<int> want = c.songs;
    want.insert(want.end(), banks.begin(), banks.end());
    EXPECT_EQ(list(), want);
    EXPECT_EQ(w().cursor, 0u);
    EXPECT_EQ(w().wheel_pos, 0);
    EXPECT_EQ(w().move_t, 16);
    EXPECT_EQ(w().edit_names, c.names);
    if (!c.songs.empty()) { EXPECT_EQ(g_game_w.music, c.songs[0]); }
    EXPECT_EQ(g_game_w.lib_sel_num, c.songs.empty() ? 0 : 2);
  }
}

TEST_F(MselEditList, EntryIsRefusedOutsideArcadePlayAndWhileTheWheelIsBusy) {
  struct Case {
    const char* label;
    void (*set)(msel_work*);
  };
  static const Case k_cases[] = {
      {"the extra stage", [](msel_work*) { g_game_w.extra_stage = 1; }},
      {"the workout", [](msel_work*) { g_game_w.diet_flg = 1; }},
      {"the wheel still turning", [](msel_work* m) { m->wheel_target = MSEL_ROW; }},
      {"the sort change", [](msel_work* m) { m->sort_anim = 20; }},
      {"the roulette spinning", [](msel_work* m) { m->roulette_state = MSEL_RL_SPIN; }},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.label);
    g_game_w.extra_stage = 0, g_game_w.diet_flg = 0;
    w().wheel_target = w().wheel_pos = 0, w().sort_anim = 16, w().roulette_state = 0;
    c.set(&w());
    msel_edit_enter(&w());
    EXPECT_EQ(w().edit_play, 0);
  }
  // The extra stage and the workout do not offer the entry at all.
  g_game_w.extra_stage = 1;
  msel_build_list(&w());
  EXPECT_NE(list().back(), MSEL_EDIT_DATA);
}

TEST_F(MselEditList, NamesFollowTheCursorAndCrossGoesBack) {
  msel_edit_enter(&w());
  ASSERT_EQ(g_game_w.music, SONG_A);
  // DOWN to the second name, DOWN again stops at the end, UP back.
  const u32 k_keys[] = {PAD_DOWN, PAD_DOWN, PAD_UP, PAD_UP};
  const int k_cursor[] = {1, 1, 0, 0};
  for (int i = 0; i < 4; i++) {
    g_pads.rep[0] = static_cast<s32>(k_keys[i]);
    EXPECT_EQ(msel_edit_input(&w()), 0);
    EXPECT_EQ(w().edit_cursor, k_cursor[i]) << i;
  }
  g_pads.rep[0] = 0;
  // The next song's names, the cursor back on the first.
  w().edit_cursor = 1;
  msel_wheel_step(&w(), -1);
  EXPECT_EQ(g_game_w.music, SONG_B);
  EXPECT_EQ(w().edit_names, 1);
  EXPECT_EQ(w().edit_cursor, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(msel_edit_names[0])), "SLOW DANCE");
  // CROSS: the song list again, its cursor on the song.
  w().wheel_pos = w().wheel_target;
  g_pads.trig[0] = PAD_CROSS;
  EXPECT_EQ(msel_edit_input(&w()), 1);
  g_pads.trig[0] = 0;
  EXPECT_EQ(w().edit_play, 0);
  EXPECT_EQ(list().back(), MSEL_EDIT_DATA);
  EXPECT_EQ(list()[w().cursor], SONG_B);
}

TEST_F(MselEditList, BankDecisionRunsThePromptThroughEveryCheckAnswer) {
  struct Case {
    const char* label;
    int answer;   // of the card check, after two frames of "running"
    int bank;     // entry 194 - bank + 1
    int state;    // 3 message, 4 question
    int message;
    int banks;
  };
  static const Case k_cases[] = {
      {"no card", -3, 1, 3, 6, 0},
      {"unformatted", -2, 1, 3, 7, 0},
      {"check failed", -1, 1, 3, 3, 0},
      {"a library too small: no banks", 1, 1, 3, 5, 0},
      {"two banks, bank 3 asked", 3, 3, 3, 5, 2},
      {"three banks, bank 3 asked", 4, 3, 4, 1, 3},
      {"a card claiming eight banks holds five", 9, 5, 4, 1, 5},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.label);
    g_check = {0, 0, c.answer};
    g_job_resets = 0;
    w().bank_count = 0;
    msel_edit_bank_decide(&w(), MSEL_BANK_1 + 1 - c.bank);
    EXPECT_EQ(w().lib_bank, c.bank);
    EXPECT_EQ(w().card_state, 1);
    EXPECT_EQ(w().card_message, 0);
    EXPECT_EQ(g_job_resets, 1);
    frame(), frame();
    EXPECT_EQ(w().card_state, 1) << "still checking";
    frame();
    EXPECT_EQ(w().card_state, c.state);
    EXPECT_EQ(w().card_message, c.message);
    EXPECT_EQ(w().bank_count, c.banks);
    EXPECT_EQ(w().prompt_w, 40.0f) << "the window grows afresh";
    if (c.state == 4) { EXPECT_EQ(w().card_yes, 1); }
    w().card_state = 0;
  }
}

TEST_F(MselEditList, MessagesCloseByThemselvesOrWithAButton) {
  struct Case {
    const char* label;
    u32 key;
    int frames; // before it closes
  };
  static const Case k_cases[] = {{"by itself", 0, 120}, {"CIRCLE", PAD_CIRCLE, 1}, {"CROSS", PAD_CROSS, 1}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.label);
    g_check = {-1};
    msel_edit_bank_decide(&w(), MSEL_BANK_1);
    frame();
    ASSERT_EQ(w().card_state, 3);
    int n = 0;
    while (w().card_state == 3 && n < 200) frame(c.key), n++;
    EXPECT_EQ(n, c.frames);
    EXPECT_EQ(w().card_state, 0);
  }
}

TEST_F(MselEditList, QuestionTogglesAndLoadsTheBank) {
  g_game_w.lib_loaded = 0;
  g_game_w.lib_sel_num = 0;
  w().edit_play = 1;
  msel_build_list(&w());
  EXPECT_EQ(w().list_count, 5u) << "no library: the banks alone";
  // NO closes the question.
  g_check = {5}; // four banks
  msel_edit_bank_decide(&w(), 192);
  run_check();
  ASSERT_EQ(w().card_state, 4);
  frame(PAD_RIGHT);
  EXPECT_EQ(w().card_yes, 0);
  frame(PAD_CIRCLE);
  EXPECT_EQ(w().card_state, 0);
  // YES loads: bank 3 is file bank 2; a failure shows message 4.
  for (bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "the load fails" : "the load succeeds");
    g_load = {0, fails ? -1 : 1};
    msel_edit_bank_decide(&w(), 192);
    run_check();
    ASSERT_EQ(w().card_state, 4);
    g_job_resets = 0;
    frame(PAD_CIRCLE);
    EXPECT_EQ(w().card_state, 2);
    EXPECT_EQ(w().card_message, 2);
    EXPECT_EQ(g_job_resets, 1);
    frame();
    EXPECT_EQ(w().card_state, 2) << "loading";
    frame();
    EXPECT_EQ(g_loaded_bank, 2);
    if (fails) {
      EXPECT_EQ(w().card_state, 3);
      EXPECT_EQ(w().card_message, 4);
      EXPECT_EQ(g_game_w.lib_loaded, 0);
      w().card_state = 0;
      continue;
    }
    EXPECT_EQ(w().card_state, 0);
    EXPECT_EQ(g_game_w.lib_loaded, 1);
    EXPECT_EQ(g_game_w.lib_sel_num, 3);
    EXPECT_EQ(list(), (std::vector<int>{SONG_A, SONG_B, 194, 193, 192, 191, 190}));
    EXPECT_EQ(w().move_t, 16);
  }
}

TEST_F(MselEditList, CommitMarksTheEditForBothPlayers) {
  msel_edit_enter(&w());
  g_game_w.edit_total = 2;
  msel_edit_commit(&w());
  EXPECT_EQ(g_game_w.edit_total, 3);
  for (const g_each_w& p : g_game_w.player) {
    EXPECT_EQ(p.mode.mcard_seq, 1);
    EXPECT_EQ(p.mode.pccard_seq, 0);
    EXPECT_EQ(p.mode.edseq_id, SONG_A - 1);
  }
}

TEST_F(MselEditList, CardSwapClosesTheCardList) {
  w().edit_play = 1;
  w().card_list = 1;
  w().bank_count = 2;
  msel_build_list(&w());
  std::vector<int> want = {0, 1};
  want.insert(want.end(), 10, MSEL_NO_ENTRY);
  EXPECT_EQ(list(), want);
  // Its empty places take no cursor; a bank answers with the question.
  w().cursor = 1, w().wheel_pos = w().wheel_target = w().wheel_from = MSEL_ROW;
  msel_wheel_step(&w(), -1);
  EXPECT_EQ(w().cursor, 1u);
  msel_edit_bank_decide(&w(), 1);
  EXPECT_EQ(w().card_state, 4);
  EXPECT_EQ(w().lib_bank, 2);
  // No change: the list stays; during message 4 a change leaves it alone.
  w().card_state = 0;
  frame();
  EXPECT_EQ(w().card_list, 1);
  g_card_changed = 1;
  w().card_message = 4;
  frame();
  EXPECT_EQ(w().card_list, 1);
  w().card_message = 0;
  frame();
  EXPECT_EQ(w().card_list, 0);
  EXPECT_EQ(list(), (std::vector<int>{SONG_A, SONG_B, 194, 193, 192, 191, 190}));
}

} // namespace
