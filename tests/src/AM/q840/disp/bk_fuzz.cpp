// Fuzz entry of the stage's background set-up: the bytes are a song's
// background data lying in the bump area. The set-up walks its chunks,
// unpacks its names and plans the clips' load order; the manager's event
// tracking then runs over the events at a spread of song positions.
// Nothing may be read outside the item, the plan must end within its 128
// labels, and every clip number the tracking keeps must have been checked.
#include "tests/support/fuzz.h"

#include "src/AM/q840/disp/bk.h"
#include "src/AM/q840/disp/movie_play.h"

#include "core/chart/chart.h"
#include "data/minfo.h"
#include "platform/ee/ee.h"
#include "src/AM/q840/play/game_w.h"

#include <cstring>

namespace {

constexpr u32 k_bump = 0x01100000;
constexpr u32 k_max = 1u << 14;

music_info g_song;

bool run(const u8* data, size_t size) {
  static bool once = [] {
    host_ee_reset();
    movie_index_build();
    return true;
  }();
  (void)once;
  u32 room = static_cast<u32>(size < k_max ? size : k_max);
  // The item alone in its own heap block, so that a read past it is seen.
  std::vector<u8> item(data, data + room);
  g_song = music_info{};
  g_song.verm_num = 0x7001;
  g_song.special = room > 0 ? data[0] & 1 : 0;
  g_game_w.mip = &g_song;
  g_game_w.state = 2;
  g_game_w.eyetoy_flag = 0;
  g_game_w.beginner_mode = 0;
  g_game_w.last_data_addr = ee_ptr(k_bump, 16);
  stage_bk_setup(room ? item.data() : nullptr, room);
  bool ended = false;
  for (int i = 0; i < MOVIE_LIST; i++)
    if (movie_label_list[i] == -1) ended = true;
  if (!ended) fuzz_broken("bk_setup", "the plan has no end");
  const bk_events* l = bk_list();
  if (!l) return false;
  if (l->entries + 4 * static_cast<size_t>(l->n) > item.data() + item.size())
    fuzz_broken("bk_setup", "the events reach past the item");
  if (l->param != 0) return true;
  for (s32 now = 0; now < 64 * 1024; now += 700) bk_track_events(now);
  return true;
}

FuzzBytes seed(const std::vector<u32>& beats, const std::vector<u8>& entries, u16 param = 0) {
  std::vector<u8> o;
  chart_chunk_append(&o, CHART_CHUNK_TEMPO, 150, {0}, {0, 0, 0, 0});
  chart_chunk_append(&o, CHART_CHUNK_BK, param, beats, entries);
  chart_end_append(&o);
  return o;
}

std::vector<FuzzCase> corpus() {
  // A run of three passes (a timed head, two continuations), a beat-locked
  // common clip, a reverse, an extra clip, the picture, then the end.
  std::vector<u8> ev = {0x15, 0, 0, 0, 0x50, 1, 0, 0, 0x50, 0, 0, 0, 0x45, 22, 4, 0,
                        0x79, 22, 0, 0, 0x15, 101, 0, 0, 0x90, 0, 0, 0};
  // Two names: the song's first two clip codes' letters packed.
  ev.insert(ev.end(), {2, 0, 0, 0});
  auto pack = [](const char* s) {
    u32 v = 0;
    for (int i = 0; i < 6; i++) v |= static_cast<u32>(s[i] - 'a') << (5 * i);
    return v;
  };
  for (u32 v : {pack("nnprma"), pack("nnprmb")})
    for (int k = 0; k < 4; k++) ev.push_back(static_cast<u8>(v >> (8 * k)));
  FuzzBytes full = seed({4096, 8192, 12288, 16384, 24576, 32768, 40960}, ev);
  FuzzBytes cut(full.begin(), full.begin() + static_cast<long>(full.size() - 9));
  return {
      {"events and names", full, FUZZ_READ},
      {"param set", seed({0}, {0x10, 0, 0, 0, 0, 0, 0, 0}, 1), FUZZ_READ},
      {"cut short", cut, FUZZ_REFUSED},
      {"empty", {}, FUZZ_REFUSED},
  };
}

} // namespace

std::vector<FuzzEntry> fuzz_entries() { return {{"bk_setup", run, corpus, k_max, 1500}}; }
