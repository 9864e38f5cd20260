// The stage's background set-up: the load plan (runs planned again and
// trimmed, the end command, unknown names, passes that last nothing, the
// extra clips' range, the list's room), the collapse of equal neighbours,
// the clip slots, the stages that prepare nothing, the names' unpacking,
// and the movie index's packing and lookups.
#include "src/AM/q840/disp/bk.h"

#include "src/AM/q840/disp/clip_player.h"
#include "src/AM/q840/disp/movie_catalogue.h"
#include "src/AM/q840/disp/movie_play.h"

#include "core/chart/chart.h"
#include "data/minfo.h"
#include "data/savedata.h"
#include "platform/ee/ee.h"
#include "platform/le.h"
#include "src/AM/q840/play/game_w.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr u32 k_bump = 0x01000000;

u32 pack_name(const std::string& s) {
  u32 v = 0;
  for (size_t i = 0; i < 6; i++) v |= (i < s.size() ? static_cast<u32>(s[i] - 'a') : 31u) << (5 * i);
  return v;
}

std::vector<u8> bk_data(const std::vector<u32>& beats, std::vector<u8> entries, const std::vector<std::string>& names,
                        u16 param = 0) {
  std::vector<u8> o;
  le_append32(&entries, static_cast<u32>(names.size()));
  for (const std::string& n : names) le_append32(&entries, pack_name(n));
  chart_chunk_append(&o, CHART_CHUNK_TEMPO, 150, {0}, {0, 0, 0, 0});
  chart_chunk_append(&o, CHART_CHUNK_BK, param, beats, entries);
  chart_end_append(&o);
  return o;
}

std::vector<int> plan_of(std::vector<u32> beats, std::vector<u8> entries, std::vector<std::string> names,
                         bool special = false) {
  std::vector<u8> b;
  for (u32 v : beats) le_append32(&b, v);
  char nm[BK_SONG_SLOTS][BK_NAME_LEN + 1] = {};
  for (size_t i = 0; i < names.size(); i++) std::strncpy(nm[i], names[i].c_str(), BK_NAME_LEN);
  s16 out[MOVIE_LIST];
  bk_plan(entries.data(), b.data(), static_cast<u32>(beats.size()), nm, static_cast<int>(names.size()), false, 0,
          special, out);
  std::vector<int> r;
  for (int i = 0; i < MOVIE_LIST && out[i] != -1; i++) r.push_back(out[i]);
  return r;
}

TEST(BkPlan, LoadOrderFollowsTheEventsRunsAndEnds) {
  struct Case {
    const char* name;
    std::vector<u32> beats;
    std::vector<u8> entries;
    std::vector<std::string> names;
    bool special;
    std::vector<int> labels;
  };
  // A beat-locked run of two clips (four beats a pass) from beat 0 to the
  // event at beat 24: the plan runs one pass ahead, and the passes planned
  // past the event are taken back unless the song keeps them.
  const std::vector<u32> run_beats = {0, 0, 24576};
  const std::vector<u8> run = {0x45, 20, 4, 0, 0x50, 21, 0, 0, 0x45, 22, 4, 0};
  static const Case k_cases[] = {
      {"song and common clips", {0, 4096}, {0x15, 0, 0, 0, 0x45, 23, 4, 0}, {"nnprma"}, false, {0, 691}},
      {"the end command", {0, 4096, 8192}, {0x45, 20, 4, 0, 0x90, 0, 0, 0, 0x45, 21, 4, 0}, {}, false, {688}},
      {"a name without a code", {0, 4096}, {0x45, 20, 4, 0, 0x15, 0, 0, 0}, {"zzzzzz"}, false, {688}},
      {"a clip past the names", {0, 4096}, {0x45, 20, 4, 0, 0x15, 3, 0, 0}, {"nnprma"}, false, {688}},
      {"a run trimmed to its event", run_beats, run, {}, false, {688, 689, 688, 689, 688, 689, 688, 690}},
      {"a run the song keeps", run_beats, run, {}, true, {688, 689, 688, 689, 688, 689, 688, 689, 690}},
      // A head that gives no pass length: the run is planned twice, not
      // for ever.
      {"a pass of no length", {0, 4096, 8192}, {0x00, 20, 0, 0, 0x50, 21, 0, 0, 0x00, 22, 0, 0}, {}, false,
       {688, 689, 688, 689, 690}},
      {"extra clips in range", {0, 1, 2}, {0x15, 105, 0, 0, 0x15, 238, 0, 0, 0x15, 239, 0, 0}, {}, false, {703, 836}},
      {"an extra clip by its high byte", {0, 1}, {0x15, 100, 0, 1, 0x15, 120, 0, 0}, {}, false, {718}},
      {"clip numbers without a slot", {0, 1, 2}, {0x15, 18, 0, 0, 0x15, 40, 0, 0, 0x15, 24, 0, 0}, {}, false,
       {692}},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plan_of(c.beats, c.entries, c.names, c.special), c.labels);
  }
}

TEST(BkPlan, ListKeepsToItsRoomAndCollapsesNeighbours) {
  std::vector<u32> beats;
  std::vector<u8> entries;
  for (int i = 0; i < 300; i++) {
    beats.push_back(static_cast<u32>(i) * 4096);
    entries.insert(entries.end(), {0x45, static_cast<u8>(20 + i % 3), 4, 0});
  }
  EXPECT_EQ(plan_of(beats, entries, {}).size(), 127u);

  struct Case {
    std::vector<s16> in, out;
  };
  static const Case k_cases[] = {
      {{688, 688, 689, 689, 689, 688, -1}, {688, 689, 688}},
      {{5, -1}, {5}},
      {{-1}, {}},
  };
  for (const Case& c : k_cases) {
    s16 in[MOVIE_LIST], out[MOVIE_LIST];
    for (int i = 0; i < MOVIE_LIST; i++) in[i] = -1;
    std::copy(c.in.begin(), c.in.end(), in);
    bk_plan_collapse(in, out);
    std::vector<s16> got;
    for (int i = 0; i < MOVIE_LIST && out[i] != -1; i++) got.push_back(out[i]);
    EXPECT_EQ(got, c.out);
    EXPECT_EQ(out[MOVIE_LIST - 1], -1);
  }
}

TEST(BkNames, UnpackSixLettersEachWithItsOwnEnd) {
  struct Case {
    u32 packed;
    const char* name;
  };
  static const Case k_cases[] = {
      {pack_name("nnprma"), "nnprma"},
      {pack_name("abc"), "abc"},  // 31 ends the name
      {27u << 10 | pack_name("ab"), "ab"},
      {0, "aaaaaa"},
  };
  for (const Case& c : k_cases) {
    char out[BK_NAME_LEN + 1];
    std::memset(out, 'x', sizeof out);
    bk_name_unpack(c.packed, out);
    EXPECT_STREQ(out, c.name);
  }
}

TEST(MovieIndex, PacksLooksUpAndComparesWholeNames) {
  movie_index_build();
  struct Pack {
    const char* a;
    const char* b;
  };
  static const Pack k_same[] = {{"nnprma", "NNPRMA"}, {"aBcDeF", "AbCdEf"}, {"a1c-ef", "a@c!ef"}, {"abc", "abc***"}};
  for (const Pack& p : k_same) EXPECT_EQ(movie_code_pack(p.a), movie_code_pack(p.b)) << p.a;
  EXPECT_EQ(movie_code_pack("a?????"), 0u << 25 | 0x1FFFFFFu);
  EXPECT_EQ(movie_code_pack("bacaaa"), 1u << 25 | 0u << 20 | 2u << 15);

  u32 sector = 9, size = 9;
  for (int i : {0, 5, movie_song_clip_count - 1}) {
    SCOPED_TRACE(movie_code_table[i]);
    EXPECT_EQ(movie_index_find(movie_code_pack(movie_code_table[i]), &sector, &size), i);
    EXPECT_EQ(movie_code_index(movie_code_table[i]), i);
  }
  EXPECT_EQ(movie_index_find(movie_code_pack("zzzzzz"), &sector, &size), -1);
  EXPECT_EQ(sector, movie_index[0].sector);
  // The first letters of a code are not the code.
  std::string part(movie_code_table[0], 5);
  EXPECT_EQ(movie_code_index(part.c_str()), -1);
  EXPECT_EQ(movie_index[movie_song_clip_count].code, 0u);
}

class BkSetup : public testing::Test {
protected:
  void SetUp() override {
    song_ = music_info{};
    song_.verm_num = 0x1234;
    g_game_w.mip = &song_;
    g_game_w.state = 2;
    g_game_w.eyetoy_flag = 0;
    g_game_w.beginner_mode = 0;
    SaveData.Option.BgEffect = 0;
    g_game_w.last_data_addr = ee_ptr(k_bump, 16);
    bk_clip_table = bk_clip_table_t{};
    movie_index_build();
  }
  void setup(std::vector<u8> data) {
    data_ = std::move(data);
    stage_bk_setup(data_.data(), static_cast<u32>(data_.size()));
  }
  u32 bump_used() const { return ee_addr(g_game_w.last_data_addr) - k_bump; }
  music_info song_;
  std::vector<u8> data_;
};

TEST_F(BkSetup, StagesWithoutClipsPrepareNothing) {
  struct Case {
    const char* name;
    u16 param;
    int effect;
    int camera;
    bool chunk;
  };
  static const Case k_cases[] = {
      {"no event chunk", 0, 0, 0, false},
      {"param set", 1, 0, 0, true},
      {"effect 3", 0, 3, 0, true},
      {"camera on", 0, 0, 1, true},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    SaveData.Option.BgEffect = static_cast<u8>(c.effect);
    g_game_w.eyetoy_flag = static_cast<u8>(c.camera);
    std::vector<u8> d;
    if (c.chunk) {
      d = bk_data({0}, {0x15, 0, 0, 0}, {"nnprma"}, c.param);
    } else {
      chart_chunk_append(&d, CHART_CHUNK_TEMPO, 150, {0}, {0, 0, 0, 0});
      chart_end_append(&d);
    }
    setup(d);
    EXPECT_EQ(bk_clip_table.song_count, 0);
    EXPECT_EQ(bump_used(), 0u);
  }
  // Damaged data: a chunk larger than the item, a count past the chunk.
  std::vector<u8> d = bk_data({0, 1}, {0x15, 0, 0, 0, 0x15, 0, 0, 0}, {});
  le_put32(d.data() + 20, 0x40000);
  SetUp();
  setup(d);
  EXPECT_EQ(bk_list(), nullptr);
  d = bk_data({0, 1}, {0x15, 0, 0, 0, 0x15, 0, 0, 0}, {"nnprma"});
  le_put32(d.data() + 20 + 8, 4);
  SetUp();
  setup(d);
  EXPECT_EQ(bk_list(), nullptr);
}

TEST_F(BkSetup, SlotsTakeNineteenNamesAndLeaveUnknownOnesEmpty) {
  std::vector<std::string> names;
  for (int i = 0; i < 22; i++) names.push_back(movie_code_table[i]);
  names[2] = "zzzzzz";
  setup(bk_data({0}, {0x45, 20, 4, 0}, names));
  const bk_clip_table_t& t = bk_clip_table;
  EXPECT_EQ(t.song_count, 19);
  EXPECT_EQ(t.song[0].label, 0);
  EXPECT_EQ(t.song[1].label, 1);
  EXPECT_EQ(t.song[2].label, BK_NO_CLIP);
  EXPECT_EQ(t.song[18].label, 18);
  EXPECT_STREQ(t.song[18].name, movie_code_table[18]);
  EXPECT_EQ(t.song[19].label, BK_NO_CLIP);
  EXPECT_EQ(t.special.label, BK_SPECIAL_LABEL);
  EXPECT_EQ(t.common_count, 10);
  EXPECT_EQ(t.common[9].label, 697);
  EXPECT_EQ(t.extra_count, 139);
  EXPECT_EQ(t.extra[138].label, 836);
  EXPECT_EQ(movie_label_list[0], 688);
  EXPECT_EQ(movie_label_list[1], -1);
  // The movie area and the decoder's work were taken from the bump area.
  EXPECT_GE(bump_used(), MOVIE_SLOTS * MOVIE_SLOT_SIZE);
  EXPECT_EQ(bump_used() % 16, 0u);
  EXPECT_EQ(clip_get(2), 80);
}

// Event tracking on hand-made lists: the set-up has reset the tracker
// and the clip player; each call is one frame at song position `now`.
struct Frame {
  s32 now;
  int clip, frame, index, repeat;
};

void track(const std::vector<Frame>& frames) {
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.now);
    bk_track_events(f.now);
    EXPECT_EQ(bk_event_state.clip, f.clip);
    EXPECT_EQ(clip_get(1), f.frame);
    EXPECT_EQ(bk_event_state.index, f.index);
    EXPECT_EQ(bk_event_state.repeat, f.repeat);
  }
}

TEST_F(BkSetup, BeatLockedRunsPassOverTheirClipsForwardAndBack) {
  // Three clips a beat each, all at beat 0, then the same run backwards
  // at beat 16.
  setup(bk_data({0, 0, 0, 16384, 16384, 16384},
                {0x45, 20, 1, 0, 0x50, 21, 0, 0, 0x50, 22, 0, 0, 0x49, 23, 1, 0, 0x50, 24, 0, 0, 0x50, 25, 0, 0},
                {}));
  track({{0, 20, 0, 0, 0}, {512, 20, 40, 0, 0}, {1024, 21, 0, 1, 0}, {2048, 22, 0, 2, 0},
         {3072 + 256, 20, 20, 0, 1}, {16384, 25, 79, 0, 0}, {16384 + 1024 + 512, 24, 39, 1, 0}});
}

TEST_F(BkSetup, NewEventsSetStepIntervalAndStart) {
  struct Case {
    const char* name;
    u8 b0, b2;
    int step, interval, frame;
  };
  static const Case k_cases[] = {
      {"plays from its frame", 0x15, 10, 1, 2, 10},
      {"slower", 0x25, 10, 1, 3, 10},
      {"slowest", 0x35, 0, 1, 4, 0},
      {"backward from the end", 0x19, 0, -1, 2, 79},
      {"fastest", 0xA5, 7, 1, 1, 7},
      {"from its frame at the default speed", 0x65, 30, 1, 2, 30},
      {"held", 0x01, 9, 0, 2, 0},
      {"a start past the clip", 0x65, 200, 1, 2, 79},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    setup(bk_data({0}, {c.b0, 20, c.b2, 0}, {}));
    bk_track_events(0);
    EXPECT_EQ(bk_event_state.step, c.step);
    EXPECT_EQ(clip_get_work()->interval, c.interval);
    EXPECT_EQ(clip_get(1), c.frame);
  }
  // Reverse: the running clip turns round from the frame it stands on.
  SetUp();
  setup(bk_data({0, 4096}, {0x15, 20, 12, 0, 0x70, 20, 0, 0}, {}));
  bk_track_events(0);
  bk_track_events(4096);
  EXPECT_EQ(bk_event_state.step, -1);
  EXPECT_EQ(clip_get(1), 11);
  // A beat-locked head of 0 beats plays four beats a pass, for good.
  SetUp();
  setup(bk_data({0}, {0x45, 20, 0, 0}, {}));
  bk_track_events(2048);
  EXPECT_EQ(clip_get(1), 40);
  EXPECT_EQ(bk_list()->entries[2], 4);
}

TEST_F(BkSetup, HeadSearchStopsTwentyOneEntriesBack) {
  std::vector<u32> beats(23, 0);
  std::vector<u8> e = {0x15, 20, 0, 0};
  for (int i = 0; i < 22; i++) e.insert(e.end(), {0x50, 21, 0, 0});
  setup(bk_data(beats, e, {}));
  // 22 entries after the head share its beat: the last one, 22 entries
  // on, finds a continuation entry 21 back and takes it as its head.
  bk_track_events(0);
  EXPECT_EQ(bk_event_state.run_length, 0);
  EXPECT_EQ(bk_event_state.cursor, bk_list()->entries + 4);
  beats.pop_back();
  e.resize(e.size() - 4);
  SetUp();
  setup(bk_data(beats, e, {}));
  bk_track_events(0);
  EXPECT_EQ(bk_event_state.run_length, 21);
  EXPECT_EQ(bk_event_state.cursor, bk_list()->entries);
}

TEST_F(BkSetup, ClipNumbersWithoutASlotKeepTheRunningClip) {
  struct Case {
    int clip;
    bool asks;
  };
  static const Case k_cases[] = {{18, false}, {19, false}, {30, false}, {39, false}, {41, false},
                                 {99, false}, {21, true},  {100, true}, {238, true}, {239, false},
                                 // No song clips: slot 0 is empty and keeps the clip.
                                 {5, false}};
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.clip);
    SetUp();
    u8 lo = static_cast<u8>(c.clip % 256);
    setup(bk_data({0}, {0x15, lo, 0, 0}, {}));
    movie_get_work()->error = 0;
    bk_track_events(0);
    EXPECT_EQ(movie_get_work()->error != 0, c.asks);
  }
  SetUp();
  setup(bk_data({0}, {0x15, 40, 0, 0}, {}));
  bk_track_events(0);
  EXPECT_EQ(movie_channel(), 1);
}

} // namespace
