// The play core's test charts and fixture (play_fixture.h).
#include "tests/src/AM/q840/play/play_fixture.h"

#include "core/mem_map.h"                // the chart pack's area, the load area
#include "core/pad.h"                    // pad_map_words
#include "core/sys_w.h"                  // frame counters
#include "core/util.h"                   // rand_reset
#include "data/diet.h"                   // diet_set_default
#include "data/minfo.h"                  // music_info
#include "platform/ee/ee.h"              // ee_ptr
#include "tests/support/game_reset.h"    // test_game_reset
#include "tools/lz/pack_write.h"         // ofs_pack_write

#include <cstring> // memset, memcpy

namespace {
// Static storage keeps g_game_w.mip pointing at a live row after a fixture is destroyed; SetUp
// clears it so no test sees another's values.
music_info g_song_row;
}

void PlayTest::SetUp() {
  test_game_reset(100);
  play_step_reset();
  rand_reset();
  release_all();
  for (int p = 0; p < 2; p++) diet_set_default(p);
  for (int p = 0; p < 2; p++) g_game_w.player[p].mode.freeze = 1;
  p1().play_disp_flag = 1;
  g_game_w.meter_kind = 1;
  p1().cur_point = 500;
  g_song_row = music_info{};
  g_song_row.dance_num = 1;
  g_game_w.mip = &g_song_row;
}

int PlayTest::set_up(const ChartMaker& m) {
  // The chart is set up from a pointer into these bytes, so they are held in the member instead of
  // a temporary.
  chart_ = m.bytes();
  return seq_set_steps(chart_.data(), static_cast<u32>(chart_.size()));
}

void PlayTest::stage(const ChartMaker& m) {
  std::vector<u8> pack = ofs_pack_write({m.bytes()});
  // A failed assertion leaves only this helper, before the copy could overrun the pack's area; the
  // calling test goes on.
  ASSERT_LE(pack.size(), RES_CHART_PACK_BYTES);
  std::memcpy(ee_ptr(RES_CHART_PACK_ADDR, static_cast<u32>(pack.size())), pack.data(), pack.size());
  g_game_w.last_data_addr = ee_ptr(LOAD_AREA_ADDR, 1);
  stage_start_init();
}

// The counters advance before the play step, so the frame already sees their new values.
int PlayTest::step(s32 clock) {
  g_sys_w.v_counter++;
  g_sys_w.s_counter++;
  g_sys_w.u_counter++;
  return play_step_at(clock);
}

// Writes both sets alike and replaces the port's earlier words; step() itself does not clear trig.
void PlayTest::pads(int port, u32 held, u32 trig) {
  for (int set = 0; set < 2; set++) {
    pad_map_words[PAD_MAP_WORD(set, 0, port)] = held;
    pad_map_words[PAD_MAP_WORD(set, 1, port)] = trig;
  }
}

void PlayTest::release_all() { std::memset(pad_map_words, 0, sizeof pad_map_words); }

// Skips records of negative kind and stops at the end record or SEQUENCE_MAX; -1 means no match
// and must not index rec().
int PlayTest::record_at(u32 beat, int p) {
  const sequence* seq = g_game_w.player[p].sequence_buff;
  for (int i = 0; i < SEQUENCE_MAX && seq[i].kind != SEQ_KIND_END; i++)
    if (seq[i].kind >= 0 && seq[i].beat_count == static_cast<s32>(beat)) return i;
  return -1;
}
