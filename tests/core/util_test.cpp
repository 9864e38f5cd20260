// The shared utilities: numbers, counters, strings, record lookups and the
// loading ring's packet.
#include "core/util.h"

#include "data/savedata.h"           // SaveData
#include "render/render.h"           // gs_pkt_ptr, g_draw_w
#include "src/AM/q840/play/game_w.h" // g_game_w
#include "src/CS/game_flow.h"        // usr_work

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The generator keeps its state between calls, so the reset must come first. The five numbers then
// have to arrive in exactly this order.
TEST(Util, RandomSequenceFromPowerOn) {
  rand_reset();
  const int want[] = {19488, 31711, 23421, 3957, 1302};
  for (int w : want) EXPECT_EQ(rand_next(), w);
}

// A full turn is 4096 units here, so 1024 is a quarter and 3072 three quarters. The isin and icos
// results are scaled to 4096 and the table cosine to 16384: an eighth of a turn gives 16384 *
// 0.7071, cut to 11585.
TEST(Util, IntegerAngles) {
  struct Case {
    const char* name;
    int got, want;
  };
  const Case cases[] = {
      {"isin 0", isin(0), 0},
      {"isin quarter", isin(1024), 4096},
      {"isin three quarters", isin(3072), -4096},
      {"icos 0", icos(0), 4096},
      {"icos half", icos(2048), -4096},
      {"table cos 0", isin_table_cos(0), 16384},
      {"table cos quarter", isin_table_cos(1024), 0},
      {"table cos half", isin_table_cos(2048), -16384},
      {"table cos eighth", isin_table_cos(512), 11585},
      {"table cos of a negative angle", isin_table_cos(-2048), -16384},
      {"cyc_prev wraps", static_cast<int>(cyc_prev(0, 5)), 4},
      {"cyc_next wraps", static_cast<int>(cyc_next(4, 5)), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  // The wrap uses 6.283186 as a full turn and takes off or adds as many turns as are needed: 4.0
  // loses one, -10.0 gains two and ends near 2.566, and 3.0 is already within half a turn of zero.
  EXPECT_FLOAT_EQ(angle_wrap(4.0f), 4.0f - 6.283186f);
  EXPECT_FLOAT_EQ(angle_wrap(-10.0f), -10.0f + 2 * 6.283186f);
  EXPECT_FLOAT_EQ(angle_wrap(3.0f), 3.0f);
}

// fixed_random takes no arguments, so each case hands it its number through this global.
int g_next_random;
int fixed_random() { return g_next_random; }

// Each pick is the random number modulo the count of values still left, used as an index into them
// in ascending order. With 7 and a range of 4, 7 % 4 takes 3, then 7 % 3 takes index 1 of {0, 1,
// 2}, which is 1.
TEST(Util, PickUniqueTakesTheRemainingValuesInOrder) {
  struct Case {
    int random, range, n;
    std::vector<int> want;
  };
  const Case cases[] = {
      {0, 5, 5, {0, 1, 2, 3, 4}},
      {1, 5, 5, {1, 2, 3, 4, 0}},
      {7, 4, 2, {3, 1}},
      {0, 2, 4, {0, 1, -9, -9}}, // no more than the range holds
  };
  for (const Case& c : cases) {
    g_next_random = c.random;
    // The -9 fill marks slots that were not written. A request for four values from a range of two
    // must leave the last two at -9.
    std::vector<int> out(c.want.size(), -9);
    rand_pick_unique(c.range, c.n, out.data(), fixed_random);
    EXPECT_EQ(out, c.want) << c.random << " " << c.range;
  }
}

int yes() { return 1; }
int no() { return 0; }

// Rows 1 and 4 of the first table are enabled. The search wraps at both ends: back from row 1 it
// passes row 0 and lands on 4. Where the current row is the sole enabled one, the result is 0 and
// the cursor stays.
TEST(Util, CursorStepsToTheNextEnabledRow) {
  const CursorRow rows[5] = {{no, {}}, {yes, {}}, {no, {}}, {no, {}}, {yes, {}}};
  const CursorRow only_one[3] = {{no, {}}, {yes, {}}, {no, {}}};
  struct Case {
    const CursorRow* rows;
    int count, from, step, result, to;
  };
  const Case cases[] = {
      {rows, 5, 0, 1, 1, 1}, {rows, 5, 1, 1, 1, 4}, {rows, 5, 4, 3, 1, 1},
      {rows, 5, 1, -1, 1, 4}, {only_one, 3, 1, 1, 0, 1}, {only_one, 3, 1, -1, 0, 1},
  };
  for (const Case& c : cases) {
    int cursor = c.from;
    EXPECT_EQ(cursor_step_enabled(&cursor, c.count, c.rows, c.step), c.result) << c.from << " " << c.step;
    EXPECT_EQ(cursor, c.to) << c.from << " " << c.step;
  }
}

// Starting with 0 gives a rise of 8 a frame. The first step still reports 0, so 128 arrives on the
// 17th step. The limits on both loops end the test if a fade never finishes.
TEST(Util, FaderRisesAndFalls) {
  fader_reset();
  fader_in_start(0);
  std::vector<int> levels;
  for (int i = 0; i < 20 && fader_work()->state != 3; i++) {
    fader_step();
    levels.push_back(fader_level());
  }
  std::vector<int> want;
  for (int v = 0; v <= 128; v += 8) want.push_back(v);
  EXPECT_EQ(levels, want); // state 3 on the frame the level reaches 128
  // The fall starts on the first step, 128 - 48 = 80, then 32. The next step would go to -16 and
  // is held at 0.
  fader_out_start(48);
  levels.clear();
  for (int i = 0; i < 5 && !fader_out_done(); i++) {
    fader_step();
    levels.push_back(fader_level());
  }
  EXPECT_EQ(levels, (std::vector<int>{80, 32, 0}));
  // The first step again stays at 0 and the second adds 200. The level is not held to 128 on the
  // way up, yet state 3 is still reached.
  fader_in_start(200); // a step past 128 in one frame
  fader_step();
  fader_step();
  EXPECT_EQ(fader_level(), 200);
  EXPECT_EQ(fader_work()->state, 3);
}

// The value moves by 4 a step from 128, so it takes 16 steps down to 64 and 16 back. Index 32 is
// the first step of the second swing.
TEST(Util, BlinkerSwingsBetween64And128) {
  blink_reset();
  std::vector<int> seen;
  for (int i = 0; i < 34; i++) {
    blink_step();
    seen.push_back(blink_get());
  }
  EXPECT_EQ(seen[0], 124);
  EXPECT_EQ(seen[15], 64);
  EXPECT_EQ(seen[16], 68);
  EXPECT_EQ(seen[31], 128);
  EXPECT_EQ(seen[32], 124);
}

// slide_panel_step moves the state on, while slide_panel_disp moves the offset by 20 a call.
// Fifteen calls reach 300, and the sixteenth would give 320 but stops at 315.
TEST(Util, SlidePanelOpensAndClosesWithinItsTravel) {
  slide_panel_clear();
  slide_panel_open();
  slide_panel_step();
  EXPECT_EQ(slide_panel_work()->state, 2);
  std::vector<int> offsets;
  for (int i = 0; i < 17; i++) {
    slide_panel_disp(100, 0x1000, 3);
    offsets.push_back(slide_panel_work()->offset);
  }
  EXPECT_EQ(offsets.front(), 20);
  EXPECT_EQ(offsets[14], 300);
  EXPECT_EQ(offsets[15], 315);
  EXPECT_EQ(offsets[16], 315);
  slide_panel_close();
  slide_panel_step();
  EXPECT_EQ(slide_panel_work()->state, 4);
  for (int i = 0; i < 20; i++) slide_panel_disp(100, 0x1000, 3);
  EXPECT_EQ(slide_panel_work()->offset, 0);
}

// Starts and lengths on both sides of 16 cover aligned and unaligned heads and tails. The furthest
// range ends at 16 + 64 = 80, which leaves 16 bytes of the buffer to show a write past the end.
TEST(Util, MemoryZeroFillsExactlyItsRange) {
  alignas(16) u8 buf[96];
  for (u32 start : {0u, 1u, 7u, 15u, 16u})
    for (u32 n : {0u, 1u, 15u, 16u, 17u, 33u, 64u}) {
      std::memset(buf, 0xAA, sizeof buf);
      mem_zero_fast(buf + start, n);
      for (u32 i = 0; i < sizeof buf; i++)
        ASSERT_EQ(buf[i], i >= start && i < start + n ? 0 : 0xAA) << start << " " << n << " " << i;
    }
  std::memset(buf, 0xAA, sizeof buf);
  // A length of 13 clears one whole group of eight bytes; the remaining five keep their old value.
  mem_zero8(buf, 13);
  EXPECT_EQ(buf[7], 0);
  EXPECT_EQ(buf[8], 0xAA);
}

// The capacity counts the terminator, so eight bytes hold seven characters. An array with no
// terminator gets one in its last byte, which costs it the d.
TEST(Util, Strings) {
  char s[8] = "step";
  EXPECT_EQ(str_append(s, sizeof s, "s"), s);
  EXPECT_STREQ(s, "steps");
  str_append(s, sizeof s, "-arrow");
  EXPECT_STREQ(s, "steps-a"); // cut at the capacity
  char full[4] = {'a', 'b', 'c', 'd'}; // no terminator
  str_append(full, sizeof full, "x");
  EXPECT_STREQ(full, "abc");

  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // Letters compare without regard to case first, so Zeta follows alpha although Z has the lower
  // character code. If that ties, upper case sorts first.
  const Case cases[] = {{"abc", "ABD", -1}, {"Zeta", "alpha", 1}, {"abc", "ABC", 1}, {"ABC", "abc", -1},
                        {"abc", "abc", 0},  {"ab", "ABC", -1}};
  for (const Case& c : cases) {
    int r = str_sort_compare(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
  }
}

TEST(Util, EditNameIsPaddedAndCutToEight) {
  struct Case {
    const char* name;
    const char* want;
  };
  const Case cases[] = {{"AB", "[AB      ]"}, {"", "[        ]"}, {"ABCDEFGHIJK", "[ABCDEFGH]"}};
  for (const Case& c : cases) {
    // The copy below leaves out the terminator, so the zeros set here end the name and remove what
    // the previous case left.
    std::memset(g_game_w.edit_name, 0, sizeof g_game_w.edit_name);
    std::memcpy(g_game_w.edit_name, c.name, std::strlen(c.name));
    EXPECT_STREQ(edit_name_bracketed(), c.want);
  }
}

// Song 5 reads row 4, and the slot number is added to each stored value, so a result names its
// slot: 1003 and 13 both mean slot 3. Failed lookups give -1.
TEST(Util, SaveChartLookups) {
  std::memset(&SaveData, 0, sizeof SaveData);
  for (u32 i = 0; i < 10; i++) {
    SaveData.MRecord[4].Score[i] = 1000 + i;
    SaveData.MRecord[4].Level[i] = static_cast<u8>(10 + i);
    SaveData.mg_solo_MRecord[4].Score[i] = 2000 + i;
  }
  struct Case {
    const char* name;
    int song, style, code;
    s32 score, byte;
  };
  const Case cases[] = {
      {"single basic", 5, 1, 1, 1000, 10},
      {"single code 6", 5, 1, 6, 1003, 13},
      {"double code 7", 5, 2, 7, 1009, 19},
      {"double code 5", 5, 2, 5, 1009, 19},
      {"slot past 9", 5, 2, 8, -1, -1},
      {"style 0", 5, 0, 1, -1, -1},
      {"song without a row", 0, 1, 1, -1, -1},
      {"dance number past the table", 90, 1, 1, -1, -1},
  };
  g_game_w.eyetoy_flag = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(save_chart_score_get(c.song, c.style, c.code), c.score);
    EXPECT_EQ(save_chart_byte_get(c.song, c.style, c.code), c.byte);
  }
  // With this flag the same lookup reads the solo records, where code 2 is slot 1. The flag is
  // global and is put back to 0 for later tests.
  g_game_w.eyetoy_flag = 0x08;
  EXPECT_EQ(save_chart_score_get(5, 1, 2), 2001);
  g_game_w.eyetoy_flag = 0;
}

TEST(Util, SmallGameHelpers) {
  // 0x5 has bits 0 and 2 set and bit 1 clear, hence the signs 1, -1, 1.
  usr_work[2] = 0x5;
  EXPECT_EQ(usr_flag_sign(0), 1);
  EXPECT_EQ(usr_flag_sign(1), -1);
  EXPECT_EQ(usr_flag_sign(2), 1);
  u32 record[8] = {};
  bind_work_buf(0, record);
  EXPECT_EQ(record[4], 0xC72400u);
  EXPECT_EQ(record[7], 0xC72400u);
  EXPECT_EQ(record[5], 0u);
  EXPECT_STREQ(dancer_model_name(0), "doll00");
  EXPECT_STREQ(dancer_model_name(13), "doll13");
  EXPECT_STREQ(dancer_model_name(14), "doll_std");
  EXPECT_STREQ(dancer_model_name(-1), "doll_std");
  gs_pkt_reset();
  u64* start = gs_pkt_ptr(0);
  // The packet is moved on first so that the cancel has something to rewind.
  gs_pkt_advance(0, 3);
  g_draw_w.cancel_flag = 0;
  draw_cancel();
  EXPECT_EQ(g_draw_w.cancel_flag, 1);
  EXPECT_EQ(gs_pkt_ptr(0), start);
}

// A packed vertex pair: colour, then position.
struct Vertex {
  int r, g, b, a, x, y;
};

// The tag fills two 64-bit words and each vertex four, so vertex 32 starts at word 130. Red,
// green, blue and alpha take 32 bits each; x and y are cut to 16.
Vertex vertex_at(const u64* q, int n) {
  const u64* c = q + 2 + 4 * n;
  return {static_cast<int>(c[0] & 0xFFFFFFFF), static_cast<int>(c[0] >> 32), static_cast<int>(c[1] & 0xFFFFFFFF),
          static_cast<int>(c[1] >> 32),        static_cast<int>(c[2] & 0xFFFF), static_cast<int>((c[2] >> 32) & 0xFFFF)};
}

TEST(Util, LoadingRingPacket) {
  loading_ring_reset();
  gs_pkt_reset();
  u64* q = gs_pkt_ptr(0);
  loading_ring_draw();
  EXPECT_EQ(gs_pkt_ptr(0), q + 2 * 261); // the tag and 130 vertices of two quadwords
  // The low bits hold the vertex count, 130, and the 2 at bit 60 matches the two quadwords of each
  // vertex.
  EXPECT_EQ(q[0], 130u | 1ull << 15 | 1ull << 46 | 0x8Cull << 47 | 2ull << 60);
  EXPECT_EQ(q[1], 0x51u);
  struct Case {
    const char* name;
    int phase, vertex;
    Vertex want;
  };
  // Spoke n is vertex 2n, so spoke 16 is read at vertex 32.
  const Case cases[] = {
      {"phase 0, spoke 0", 0, 0, {106, 120, 160, 127, 37184, 35648}},
      {"phase 0, centre", 0, 1, {0, 0, 0, 127, 37184, 35648}},
      {"phase 0, spoke 16 lit", 0, 32, {149, 168, 224, 127, 37184, 35648}},
      {"phase 2, spoke 16", 2, 32, {145, 163, 218, 127, 37184, 35664}},
      {"phase 100, spoke 0", 100, 0, {0, 0, 0, 127, 37984, 35648}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loading_ring_reset();
    // Each draw advances the phase by one. The packet is reset after these draws so that q points
    // at the one drawn with the wanted phase.
    for (int i = 0; i < c.phase; i++) loading_ring_draw();
    gs_pkt_reset();
    q = gs_pkt_ptr(0);
    loading_ring_draw();
    Vertex v = vertex_at(q, c.vertex);
    EXPECT_EQ(v.r, c.want.r);
    EXPECT_EQ(v.g, c.want.g);
    EXPECT_EQ(v.b, c.want.b);
    EXPECT_EQ(v.a, c.want.a);
    EXPECT_EQ(v.x, c.want.x);
    EXPECT_EQ(v.y, c.want.y);
  }
  loading_ring_reset();
  for (int i = 0; i < 256; i++) loading_ring_draw();
  EXPECT_EQ(loading_ring_phase(), 0);
}

} // namespace
