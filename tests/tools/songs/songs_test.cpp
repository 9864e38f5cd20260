// The built song files: every chart-pack item parses with its five marks
// and all its charts; every song audio file has the song's length; for a
// few bars of a sample of songs the ADPCM round trip keeps the music
// (signal-to-noise above 30 dB) and the audio's onsets fall on the tempo
// map's grid.
#include "core/lz/lz.h"   // lzb_decode
#include "core/lz/pack.h" // ofs_pack_item
#include "core/sd_song_format.h"
#include "platform/hostio/host_file.h" // host_file_read
#include "tools/audio/adpcm_encode.h" // adpcm_snr_db
#include "tools/songs/chart_bin.h"
#include "tools/songs/song_audio.h"
#include "tools/songs/voices.h"

#include "tests/tools/songs/song_sources.h"

#include <gtest/gtest.h>

#include <algorithm>  // sort
#include <cmath>      // fabs
#include <cstdio>     // fopen
#include <filesystem> // the sources

namespace {

std::vector<u8> read_file(const std::string& path) {
  std::vector<u8> out;
  host_file_read(path, &out);
  return out;
}


std::string base_of(const SongSource& s) { return s.head.name; }

TEST(SongFiles, EveryChartParsesWithItsMarksAndKeys) {
  std::vector<SongSource> songs = song_sources();
  ASSERT_EQ(songs.size(), 66u);
  std::vector<u8> pack = read_file(std::string(VL_SONG_DIR) + "/charts.pak");
  ASSERT_FALSE(pack.empty());
  EXPECT_LE(pack.size(), 274u * 2048u);
  u32 count = 0;
  ASSERT_TRUE(ofs_pack_count(pack.data(), static_cast<u32>(pack.size()), &count));
  ASSERT_EQ(count, 67u);
  std::vector<u8> data(1 << 20);
  for (u32 i = 0; i < count; i++) {
    SCOPED_TRACE("item " + std::to_string(i));
    PackItem item;
    ASSERT_TRUE(ofs_pack_item(pack.data(), static_cast<u32>(pack.size()), i, &item));
    LzDecoded d = lzb_decode(pack.data() + item.offset, item.avail, data.data(), static_cast<u32>(data.size()), nullptr);
    ASSERT_EQ(d.status, LZ_OK);
    ParsedItem p;
    std::string err;
    ASSERT_TRUE(chart_parse(data.data(), d.written, &p, &err)) << err;
    // Each of the five marks once.
    u32 mark[6] = {0};
    int seen[6] = {0};
    for (const ParsedEvent& e : p.events)
      if (e.group == CHART_EV_GROUP && e.code >= 1 && e.code <= 5) mark[e.code] = e.beat, seen[e.code]++;
    for (int c = 1; c <= 5; c++) EXPECT_EQ(seen[c], 1) << "mark " << c;
    EXPECT_LE(mark[CHART_EV_GO], mark[CHART_EV_FINISH]);
    EXPECT_LE(mark[CHART_EV_FINISH], mark[CHART_EV_END]);
    ASSERT_GE(p.tempo_beat.size(), 2u);
    EXPECT_EQ(p.tempo_beat.front(), 0u);
    EXPECT_EQ(p.tempo_beat.back(), mark[CHART_EV_END]) << "the tempo map has a point on the END beat";
    EXPECT_EQ(p.time_base, CHART_TIME_BASE);
    for (const ParsedChart& c : p.charts)
      for (const ParsedStep& s : c.steps) {
        EXPECT_GE(s.beat, mark[CHART_EV_GO]) << "a step before go in chart 0x" << std::hex << c.param;
        EXPECT_LT(s.beat, mark[CHART_EV_FINISH]);
        if (s.arrows == 0) {
          EXPECT_EQ(s.freeze >> 8, 1);
        }
      }
    if (i < 66) {
      for (int k = 0; k < k_chart_key_count; k++) {
        u16 key = chart_key_param(k_chart_keys[k].style, k_chart_keys[k].level);
        bool found = false;
        for (const ParsedChart& c : p.charts) found |= c.param == key && !c.steps.empty();
        EXPECT_TRUE(found) << "chart key 0x" << std::hex << key;
      }
      // The item is the song of that dance number.
      const SongHead& h = songs[i].head;
      EXPECT_EQ(h.dance, static_cast<int>(i) + 1);
      EXPECT_EQ(mark[CHART_EV_END], static_cast<u32>(song_end_tick(h) * SONG_BEAT_UNITS / SONG_TPB));
    }
  }
}

TEST(SongFiles, EveryAudioFileHasItsSongsLength) {
  for (const SongSource& s : song_sources()) {
    SCOPED_TRACE(base_of(s));
    std::vector<u8> file = read_file(std::string(VL_SONG_DIR) + "/" + base_of(s) + ".snd");
    ASSERT_GE(file.size(), SD_SONG_HEADER_SIZE);
    u32 size = sd_song_word(file.data(), SD_SONG_WORD_SIZE);
    EXPECT_EQ(size % SD_SONG_BLOCK, 0u);
    EXPECT_EQ(file.size(), SD_SONG_HEADER_SIZE + size);
    EXPECT_EQ(sd_song_word(file.data(), SD_SONG_WORD_RATE), SD_SONG_RATE_44K);
    TempoMap map;
    tempo_map_build(s.head, &map);
    double end_s = tempo_seconds(map, static_cast<double>(song_end_tick(s.head)));
    double audio_s = static_cast<double>(size / SD_SONG_BLOCK) * SD_SONG_BLOCK_SAMPLES / SD_SONG_SAMPLE_RATE;
    EXPECT_GE(audio_s, end_s);
    EXPECT_LT(audio_s, end_s + 0.25 + 0.33);
    EXPECT_GE(end_s, 80.0);
    EXPECT_LE(end_s, 120.0);
  }
}

// Sharp rises of the signal's high-passed energy: their sample positions.
std::vector<long> onsets(const std::vector<s16>& l, const std::vector<s16>& r) {
  size_t n = l.size();
  std::vector<double> e(n, 0.0);
  for (size_t i = 1; i < n; i++) {
    double x = (l[i] + r[i]) * 0.5 - (l[i - 1] + r[i - 1]) * 0.5;
    e[i] = x * x;
  }
  std::vector<double> pre(n + 1, 0.0);
  for (size_t i = 0; i < n; i++) pre[i + 1] = pre[i] + e[i];
  auto mean = [&](long a, long b) { return (pre[static_cast<size_t>(b)] - pre[static_cast<size_t>(a)]) / (b - a); };
  const long win = 22, back = 441, gap = SD_SONG_SAMPLE_RATE / 20;
  double loud = 0.0;
  for (long i = back + win; i < static_cast<long>(n); i += win) loud = std::max(loud, mean(i - win, i));
  std::vector<long> out;
  long last = -gap;
  for (long i = back + win; i < static_cast<long>(n); i++) {
    if (i - last < gap) continue;
    double now = mean(i - win, i), before = mean(i - win - back, i - win);
    if (now > loud * 0.02 && now > 12.0 * before) {
      // The first sample of the rise.
      long j = i - win;
      while (j < i && e[static_cast<size_t>(j)] < 6.0 * before) j++;
      out.push_back(j);
      last = i;
    }
  }
  return out;
}

// Onsets of samples [a, b) of a decoded song: their positions in the song.
std::vector<long> onsets_in(const std::vector<s16>& l, const std::vector<s16>& r, size_t a, size_t b) {
  b = std::min(b, std::min(l.size(), r.size()));
  std::vector<long> on = onsets(std::vector<s16>(l.begin() + static_cast<long>(a), l.begin() + static_cast<long>(b)),
                                std::vector<s16>(r.begin() + static_cast<long>(a), r.begin() + static_cast<long>(b)));
  for (long& p : on) p += static_cast<long>(a);
  return on;
}

TEST(SongFiles, SampledSongsRoundTripAndKeepTheGrid) {
  // Four bars each: the first drop of a 4/4 song and of the 3/4 song, and
  // the bars around a tempo change (from bar 25).
  struct Case {
    const char* name;
    int first_bar; // 0-based; -1: the first drop
  };
  static const Case k_cases[] = {{"nnpr", -1}, {"mnlt", -1}, {"chrr", 22}};
  const int bars = 4;
  std::vector<SongSource> songs = song_sources();
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.name);
    const SongSource* s = nullptr;
    for (const SongSource& x : songs)
      if (x.head.name == c.name) s = &x;
    ASSERT_NE(s, nullptr);
    const SongHead& h = s->head;
    Score score;
    compose_song(h, &score);
    TempoMap map;
    tempo_map_build(h, &map);
    s64 bar_ticks = static_cast<s64>(h.meter) * SONG_TPB, from = c.first_bar * bar_ticks;
    for (size_t i = h.form.size(); c.first_bar < 0 && i-- > 0;)
      if (h.form[i].kind == SEC_DROP) from = score.section_tick[i];
    s64 to = from + bars * bar_ticks;
    size_t a = static_cast<size_t>(tempo_seconds(map, static_cast<double>(from)) * SD_SONG_SAMPLE_RATE);
    size_t b = static_cast<size_t>(tempo_seconds(map, static_cast<double>(to)) * SD_SONG_SAMPLE_RATE);

    // The bars alone as a song of their own (their notes from tick 0, the
    // tempo in force from their first bar on), rendered and taken through
    // the song audio's ADPCM.
    int first = static_cast<int>(from / bar_ticks);
    SongHead part_head = h;
    for (const SongTempo& t : h.tempo)
      if (t.bar <= first) part_head.tempo = {{0, t.bpm}};
      else if (t.bar < first + bars) part_head.tempo.push_back({t.bar - first, t.bpm});
    part_head.form = {{SEC_DROP, bars}, {SEC_END, 1}};
    TempoMap part_map;
    tempo_map_build(part_head, &part_map);
    Score part = score;
    part.notes.clear();
    for (const Note& n : score.notes)
      if (n.tick >= from && n.tick < to) part.notes.push_back({n.tick - from, n.len, n.track, n.pitch, n.vel});
    part.length_ticks = to - from;
    std::vector<s16> rl, rr, l, r;
    synth_render(part, part_map, SONG_PEAK, &rl, &rr);
    std::vector<u8> file = song_audio_encode(rl, rr);
    u32 rate;
    std::string err;
    ASSERT_TRUE(song_audio_decode(file.data(), file.size(), &l, &r, &rate, &err)) << err;
    ASSERT_LE(rl.size(), l.size());
    double snr_l = adpcm_snr_db(rl.data(), l.data(), rl.size()), snr_r = adpcm_snr_db(rr.data(), r.data(), rr.size());
    EXPECT_GT(snr_l, 30.0);
    EXPECT_GT(snr_r, 30.0);

    // The built song's onsets in those bars, on the sixteenth grid of the
    // chart's tempo map.
    file = read_file(std::string(VL_SONG_DIR) + "/" + c.name + ".snd");
    ASSERT_TRUE(song_audio_decode(file.data(), file.size(), &l, &r, &rate, &err)) << err;
    std::vector<long> on = onsets_in(l, r, a, b);
    EXPECT_GT(static_cast<double>(on.size()), bars * h.meter * 0.25);
    int near = 0;
    for (long p : on) {
      double t = static_cast<double>(p) / SD_SONG_SAMPLE_RATE;
      double tick = tempo_tick_at(map, t);
      double grid = std::round(tick / (SONG_TPB / 4)) * (SONG_TPB / 4);
      if (std::fabs(tempo_seconds(map, grid) - t) < 0.001) near++;
    }
    EXPECT_GE(near, static_cast<int>(on.size() * 0.95)) << near << " of " << on.size() << " onsets on the grid";
    printf("  %s: SNR %.1f / %.1f dB, %d of %zu onsets within 1 ms of the grid\n", c.name, snr_l, snr_r, near,
           on.size());
  }
}

} // namespace
