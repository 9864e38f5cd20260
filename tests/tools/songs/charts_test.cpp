// The charts and the song style lines: the statistics on small hand-made
// charts, the style lines of a source (read, refused, written back), and
// the catalogue's charts as a player meets them (strict ladders, a spread
// of ratings, dense charts for fast songs, no long empty stretches,
// freezes of many lengths, density that follows the music).
#include "tools/songs/chart_rate.h"
#include "tools/songs/chart_stat.h"

#include "tests/tools/songs/song_sources.h"

#include <gtest/gtest.h>

#include <cmath> // lround
#include <set>   // distinct lengths

namespace {

// A 120 BPM song of ten bars: go at bar 1, the final hit at bar 9.
SongHead small_head() {
  SongHead h;
  h.name = "tiny";
  h.tempo = {{0, 120.0}};
  h.form = {{SEC_VERSE, 9}, {SEC_END, 1}};
  h.go_bar = 1;
  return h;
}

// Arrows, heads and tails are bit masks: 9 is two arrows at once, a jump. A head bit starts a
// freeze on its arrow, and a later row with the same tail bit ends it.
ChartRow row(s64 tick, u8 arrows, u8 heads = 0, u8 tails = 0) { return ChartRow{tick, arrows, heads, tails}; }

TEST(ChartStats, CountsRhythmsFreezesAndGaps) {
  const s64 B = 4 * SONG_TPB; // a bar
  SongHead h = small_head();
  struct Case {
    const char* what;
    std::vector<ChartRow> rows;
    int steps, jumps, freezes;
    double quarter, eighth, sixteenth;
    double freeze_max; // beats
    double gap_bars;
  };
  // With 48 ticks a beat, the first case's offsets 0, 24, 36 and 48 are a quarter, an eighth, a
  // sixteenth and a quarter, hence the shares 0.5, 0.25 and 0.25. Its last row lies at bar 1.25,
  // which leaves 7.75 empty bars up to bar 9. In the second case the row with only a tail is no
  // step, and the freeze covers bars 1 to 2.5, so the gap to bar 8 is 5.5.
  const Case k_cases[] = {
      {"a quarter, an eighth, a sixteenth, a jump",
       {row(B, 1), row(B + 24, 2), row(B + 36, 4), row(B + 48, 9)},
       4, 1, 0, 0.5, 0.25, 0.25, 0.0, 8.0 - 0.25},
      {"a freeze of six beats holds through its stretch",
       {row(B, 1, 1), row(B + 6 * SONG_TPB, 0, 0, 1), row(8 * B, 2)},
       2, 0, 1, 1.0, 0.0, 0.0, 6.0, 8.0 - 1.0 - 1.5},
      {"the stretches before the first step and after the last count",
       {row(4 * B, 8), row(5 * B, 8)},
       2, 0, 0, 1.0, 0.0, 0.0, 0.0, 4.0},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.what);
    Chart ch;
    ch.rows = c.rows;
    std::string err;
    // The hand-made rows must be a legal chart before their statistics mean anything.
    ASSERT_TRUE(chart_check(h, ch, &err)) << err;
    ChartStats st;
    chart_stats(h, ch, {}, &st);
    EXPECT_EQ(st.steps, c.steps);
    EXPECT_EQ(st.jumps, c.jumps);
    EXPECT_EQ(st.freezes, c.freezes);
    EXPECT_DOUBLE_EQ(st.share[NOTE_QUARTER], c.quarter);
    EXPECT_DOUBLE_EQ(st.share[NOTE_EIGHTH], c.eighth);
    EXPECT_DOUBLE_EQ(st.share[NOTE_SIXTEENTH], c.sixteenth);
    EXPECT_DOUBLE_EQ(st.freeze_max, c.freeze_max);
    EXPECT_NEAR(st.gap_bars, c.gap_bars, 1e-9);
    // Nine playable bars (go to finish) at 120 BPM: 18 seconds.
    EXPECT_NEAR(st.nps, c.steps / 18.0, 1e-9);
  }
}

// Steps per bar grow in line with the rising loudness, so follow must reach 1, and the negated
// loudness must give -1. Each filled bar has a different number of steps, which makes eight
// distinct bar rhythms. The steps are 24 ticks apart, so the eight of bar 8 just fill its 192
// ticks.
TEST(ChartStats, FollowMeasuresDensityAgainstLoudness) {
  SongHead h = small_head();
  Chart ch;
  // One step in bar 1, two in bar 2, ... eight in bar 8.
  for (int b = 1; b <= 8; b++)
    for (int k = 0; k < b; k++) ch.rows.push_back(row(b * 4 * SONG_TPB + k * 24, 1));
  std::vector<double> rising, falling;
  for (int b = 0; b < 10; b++) rising.push_back(b), falling.push_back(-b);
  ChartStats up, down;
  chart_stats(h, ch, rising, &up);
  chart_stats(h, ch, falling, &down);
  EXPECT_NEAR(up.follow, 1.0, 1e-9);
  EXPECT_NEAR(down.follow, -1.0, 1e-9);
  EXPECT_EQ(up.bar_rhythms, 8);
}

// A head that parses by itself and ends in a newline, so a test can append its own lines straight
// after it.
const char* const k_head =
    "name tiny\ngenre house\nseed 5\nmeter 4\ntempo 120\nform verse 4, end 1\ngo bar 2\n"
    "dance 1\n";

TEST(SongStyle, LinesReadAndWriteBack) {
  std::string text = std::string(k_head) +
                     "drums kick X...x...X...x...\ndrums hat x.x.x.x.x.x.x.x.x.x.x.x.x.x.xgxg\n"
                     "voice lead bell cutoff=900 d=0.2\nvoice arp none\n";
  SongSource s;
  std::string err;
  ASSERT_TRUE(song_source_parse(text, &s, &err)) << err;
  ASSERT_EQ(s.head.drums.size(), 2u);
  // A pattern has one character per sixteenth: 16 for one bar, 32 for two.
  EXPECT_EQ(s.head.drums[1].steps.size(), 32u);
  ASSERT_EQ(s.head.voices.size(), 2u);
  EXPECT_EQ(s.head.voices[0].patch.voice, VO_BELL);
  EXPECT_FLOAT_EQ(s.head.voices[0].patch.cutoff, 900.0f);
  EXPECT_EQ(s.head.voices[1].patch.voice, VO_NONE);
  SongSource back;
  ASSERT_TRUE(song_source_parse(song_source_format(s), &back, &err)) << err;
  // The two formatted texts are compared, not the input, since formatting may spell a line
  // differently from its author. What matters is that a second round changes nothing.
  EXPECT_EQ(song_source_format(back), song_source_format(s));
  // The style keeps the given lines and draws the rest.
  std::vector<SongDrumLine> drums;
  std::vector<SongVoice> voices;
  song_style(s.head, &drums, &voices);
  ASSERT_EQ(drums.size(), 2u);
  EXPECT_EQ(drums[0].steps, "X...x...X...x...");
  // The result has one voice per part and is indexed by part, whereas head.voices keeps just the
  // given lines in their written order.
  ASSERT_EQ(voices.size(), static_cast<size_t>(PARTS));
  EXPECT_EQ(voices[PART_LEAD].patch.voice, VO_BELL);
  EXPECT_EQ(voices[PART_ARP].patch.voice, VO_NONE);
}

TEST(SongStyle, BadLinesAreRefused) {
  struct Case {
    const char* line;
    const char* error; // part of the message
  };
  // Each line breaks a single rule. The pattern with Q is 16 characters long, so it passes the
  // length check and fails on the letter, while those of 8 and 17 characters fail on length. The
  // setting cutoff=9x is no number, but cutoff=5 is one that lies out of range.
  const Case k_cases[] = {
      {"drums cannon x...x...x...x...", "unknown drum"},
      {"drums kick x...x...", "one or two bars"},
      {"drums kick x...x...x...x..Q", "X, x, g or ."},
      {"drums kick x...x...x...x...x", "one or two bars"},
      {"drums kick x...x...x...x...\ndrums kick x...x...x...x...", "given twice"},
      {"voice drone saw", "unknown part"},
      {"voice lead kazoo", "unknown voice"},
      {"voice lead riser", "unknown voice"},
      {"voice lead saw cutoff", "KEY=VALUE"},
      {"voice lead saw cutoff=9x", "bad value"},
      {"voice lead saw cutoff=5", "outside"},
      {"voice lead saw wobble=1", "unknown voice setting"},
      {"voice lead saw\nvoice lead bell", "given twice"},
  };
  for (const Case& c : k_cases) {
    SCOPED_TRACE(c.line);
    SongSource s;
    std::string err;
    EXPECT_FALSE(song_source_parse(std::string(k_head) + c.line + "\n", &s, &err));
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
}

TEST(CatalogueCharts, LaddersRiseAndTheSpreadIsWide) {
  std::vector<SongSource> songs = song_sources();
  ASSERT_EQ(songs.size(), 66u);
  // Start values beyond the ratings expected below, so the first chart replaces both.
  int lo = 99, hi = 0;
  std::set<int> freeze_lengths;
  double follow[CL_LEVELS] = {0};
  for (const SongSource& s : songs) {
    const SongHead& h = s.head;
    SCOPED_TRACE(h.name);
    Score sc;
    compose_song(h, &sc);
    std::vector<double> loud = score_bar_loudness(h, sc);
    TempoMap map;
    tempo_map_build(h, &map);
    // Taken at the go mark, because a song may change tempo and the steps begin there.
    double bpm = tempo_bpm_at(map, static_cast<double>(song_go_tick(h)));
    for (int style = CS_SINGLE; style <= CS_DOUBLE; style++) {
      // Starts afresh for each style, since a level is compared only with the one below it in the
      // same style.
      ChartRating prev{};
      for (int lv = 0; lv < CL_LEVELS; lv++) {
        SCOPED_TRACE(std::string(chart_style_name(style)) + " " + chart_level_name(lv));
        const Chart* c = chart_find(s, style, lv);
        ASSERT_NE(c, nullptr);
        ChartRating r;
        chart_rate(h, *c, &r);
        ChartStats st;
        chart_stats(h, *c, loud, &st);
        if (lv > 0) {
          EXPECT_GT(r.steps, prev.steps);
          EXPECT_GT(r.feet, prev.feet);
        }
        // The small margin absorbs rounding in a gap of exactly two bars.
        EXPECT_LE(st.gap_bars, 2.0 + 1e-9);
        if (st.freezes) {
          // Beats times four gives sixteenths, so 1.5 beats is stored as 6. Rounding to whole
          // numbers keeps tiny floating-point differences from counting as new lengths.
          freeze_lengths.insert(static_cast<int>(std::lround(st.freeze_min * 4)));
          freeze_lengths.insert(static_cast<int>(std::lround(st.freeze_max * 4)));
        }
        // Adding each song's share of the total builds the mean over the catalogue, so a single
        // song may follow its music less closely than the limit below.
        if (style == CS_SINGLE) follow[lv] += st.follow / static_cast<double>(songs.size());
        if (style == CS_SINGLE && lv == CL_CHALLENGE) {
          lo = std::min(lo, r.feet), hi = std::max(hi, r.feet);
          // At 150 BPM steady eighths give 5 steps a second, so an average of 6 needs finer notes
          // as well.
          if (bpm >= 150.0) {
            EXPECT_GE(st.nps, 6.0);
            EXPECT_GT(st.share[NOTE_SIXTEENTH], 0.05);
          }
        }
        prev = r;
      }
    }
  }
  EXPECT_LE(lo, 5);
  EXPECT_EQ(hi, 10);
  EXPECT_GE(freeze_lengths.size(), 8u) << "freeze lengths in sixteenths";
  for (int lv = 0; lv < CL_LEVELS; lv++) EXPECT_GT(follow[lv], 0.5) << chart_level_name(lv);
}

} // namespace
