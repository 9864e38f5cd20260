// chartstat: statistics of song charts, per chart, per song and for the
// whole catalogue.
//   chartstat [--audio DIR] [--summary] <song source>...
// Per chart: steps a second, the shares of quarters, eighths, sixteenths
// and other notes, jumps, freezes and their lengths, the longest stretch
// without a step, the number of distinct bar rhythms, and how the steps a
// bar follow the music's loudness a bar (correlation, -1 to 1). Per song:
// whether step counts and ratings rise strictly from beginner to
// challenge. With the built song audio (DIR/<name>.snd) the loudness is
// measured on the audio, and the summary names the closest pair of songs
// by rhythm and by timbre; without it the loudness comes from the score.
#include "host/cli.h"                  // the command line
#include "platform/hostio/host_file.h" // host_file_read
#include "tools/songs/chart_rate.h"
#include "tools/songs/chart_stat.h"
#include "tools/songs/song_audio.h"

#include <algorithm> // min, max
#include <cstdio>    // printf

namespace {

// One song's data, kept for the whole run because the summary at the end compares the songs with
// each other. The audio print is filled just when --audio is given, and the flag records that.
struct SongRow {
  SongSource src;
  AudioPrint print;
  bool audio = false;
};

// Running minimum, maximum and mean of a series. The bounds start the wrong way round, so the
// first value added sets both of them. With nothing added lo and hi still hold those start values,
// so they mean something only when n is above 0; avg gives 0 then.
struct Range {
  double lo = 1e9, hi = -1e9, sum = 0.0;
  int n = 0;
  void add(double x) { lo = std::min(lo, x), hi = std::max(hi, x), sum += x, n++; }
  double avg() const { return n ? sum / n : 0.0; }
};

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Prints statistics of song charts: per chart density, rhythm shares, jumps, freezes, gaps and how "
               "the density follows the music; per song the difficulty ladder; and a catalogue summary with the "
               "closest songs by rhythm and by timbre (with --audio).",
               "chartstat"};
  cli_setup(app);
  std::string audio_dir;
  bool summary_only = false;
  std::vector<std::string> paths;
  app.add_option("--audio", audio_dir, "folder of the built song audio files (NAME.snd)")->type_name("DIR");
  app.add_flag("--summary", summary_only, "print the catalogue summary only");
  app.add_option("SOURCE", paths, "song sources")->required();
  // A status of 0 or more ends the program here with that status; a negative one means the
  // arguments were taken and the run goes on.
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;

  // Every source is read before the first line is printed, so one that cannot be read ends the
  // tool without half a report on stdout.
  std::vector<SongRow> songs(paths.size());
  for (size_t i = 0; i < paths.size(); i++) {
    std::string err;
    if (!song_source_read(paths[i].c_str(), &songs[i].src, &err)) {
      fprintf(stderr, "chartstat: %s: %s\n", paths[i].c_str(), err.c_str());
      return 1;
    }
  }
  // These gather over all songs while the loop runs and are printed after it; follow has one range
  // per level.
  Range hardest_feet, fast_chal_nps, chal_nps, chal_16th, exp_16th, freeze_len, gap, follow[CL_LEVELS], pad2;
  int ladders_ok = 0, ladders = 0, max_gap_song = -1, freeze_kinds = 0;
  // Eleven slots for ratings 0 to 10; the rating is clamped to that span before it is used as an
  // index.
  int feet_hist[11] = {0};
  for (size_t si = 0; si < songs.size(); si++) {
    SongRow& row = songs[si];
    const SongHead& h = row.src.head;
    std::vector<double> loud;
    // Both branches leave one loudness value per bar in loud, so chart_stats works the same way
    // whether the music was measured or composed from the score.
    if (!audio_dir.empty()) {
      std::vector<u8> file;
      std::vector<s16> l, r;
      u32 rate = 0;
      std::string err;
      std::string path = audio_dir + "/" + h.name + ".snd";
      // The decoder runs only if the file was read, so err stays empty when the reading failed and
      // the message then ends with the path.
      if (!host_file_read(path, &file) || !song_audio_decode(file.data(), file.size(), &l, &r, &rate, &err)) {
        fprintf(stderr, "chartstat: cannot read the audio %s %s\n", path.c_str(), err.c_str());
        return 1;
      }
      audio_print(h, l, r, &row.print);
      row.audio = true;
      loud = row.print.bar_db;
    } else {
      Score sc;
      compose_song(h, &sc);
      loud = score_bar_loudness(h, sc);
    }
    TempoMap map;
    tempo_map_build(h, &map);
    // The tempo at the go tick stands for the whole song, in the heading and in the 150 BPM test,
    // even if the song changes tempo elsewhere.
    double bpm = tempo_bpm_at(map, static_cast<double>(song_go_tick(h)));
    if (!summary_only)
      printf("%s  dance %d  %s  %.0f BPM  \"%s\"\n", h.name.c_str(), h.dance, h.genre.c_str(), bpm, h.title.c_str());
    // Indexed by style and level and zeroed for each song. A level above the first with no chart
    // keeps 0 steps, which cannot exceed the level below, so its ladder counts as not rising.
    int feet[CS_STYLES][CL_LEVELS] = {}, steps[CS_STYLES][CL_LEVELS] = {};
    for (const Chart& c : row.src.charts) {
      ChartStats st;
      chart_stats(h, c, loud, &st);
      ChartRating rt;
      chart_rate(h, c, &rt);
      feet[c.style][c.level] = rt.feet;
      steps[c.style][c.level] = st.steps;
      // Pair charts stay out of the averages by level; their gaps and freezes still count.
      if (c.style != CS_PAIR) follow[c.level].add(st.follow);
      gap.add(st.gap_bars);
      // The gap was added just above, so gap.hi already includes this chart and the test holds
      // when the chart sets or equals the record. With gaps of 2, 3 and 3 bars the song of the
      // third chart is named.
      if (st.gap_bars >= gap.hi) max_gap_song = static_cast<int>(si);
      // Adding both ends makes the range span the shortest to the longest freeze. Charts without
      // freezes are skipped so that they add no lengths of their own.
      if (st.freezes) freeze_len.add(st.freeze_max), freeze_len.add(st.freeze_min);
      freeze_kinds = std::max(freeze_kinds, st.freeze_lengths);
      if (c.style == CS_DOUBLE) pad2.add(st.second_pad);
      if (c.style == CS_SINGLE && c.level == CL_CHALLENGE) {
        chal_nps.add(st.nps);
        if (bpm >= 150.0) fast_chal_nps.add(st.nps);
        chal_16th.add(st.share[NOTE_SIXTEENTH]);
      }
      if (c.style == CS_SINGLE && c.level == CL_EXPERT) exp_16th.add(st.share[NOTE_SIXTEENTH]);
      // Everything below this line just prints. A figure the summary needs has to be gathered
      // above it, or --summary would lose it.
      if (summary_only) continue;
      char name[32];
      snprintf(name, sizeof name, "%s %s", chart_style_name(c.style), chart_level_name(c.level));
      printf("  %-16s feet %2d  %4d steps %4.2f/s  q%3.0f e%3.0f s%3.0f o%2.0f %%  jumps %3d  freezes %2d",
             name, rt.feet, st.steps, st.nps, 100 * st.share[NOTE_QUARTER], 100 * st.share[NOTE_EIGHTH],
             100 * st.share[NOTE_SIXTEENTH], 100 * st.share[NOTE_OTHER], st.jumps, st.freezes);
      if (st.freezes) printf(" (%.1f-%.1f beats)", st.freeze_min, st.freeze_max);
      printf("  gap %.1f bars  rhythms %d  follow %+.2f", st.gap_bars, st.bar_rhythms, st.follow);
      if (c.style == CS_DOUBLE) printf("  pad 2 %.0f %%", 100 * st.second_pad);
      printf("\n");
    }
    bool ok = true;
    // Each style has a ladder of its own, and every level must beat the one below in both feet and
    // steps; 50, 90, 90 steps fails because equal is not rising. If single rises and double does
    // not, ladders_ok gains one while the song's line says NOT RISING.
    for (int style = CS_SINGLE; style <= CS_DOUBLE; style++) {
      ladders++;
      bool rising = true;
      for (int lv = 1; lv < CL_LEVELS; lv++)
        rising &= feet[style][lv] > feet[style][lv - 1] && steps[style][lv] > steps[style][lv - 1];
      ladders_ok += rising;
      ok &= rising;
      hardest_feet.add(feet[style][CL_CHALLENGE]);
      if (style == CS_SINGLE) feet_hist[std::min(10, std::max(0, feet[style][CL_CHALLENGE]))]++;
    }
    if (!summary_only) {
      printf("  ladder %s: single", ok ? "rising" : "NOT RISING");
      for (int lv = 0; lv < CL_LEVELS; lv++) printf(" %d", feet[CS_SINGLE][lv]);
      printf(", double");
      for (int lv = 0; lv < CL_LEVELS; lv++) printf(" %d", feet[CS_DOUBLE][lv]);
      printf("\n");
    }
  }
  printf("catalogue: %zu songs\n", songs.size());
  printf("  ladders strictly rising (steps and feet): %d of %d\n", ladders_ok, ladders);
  printf("  hardest charts' feet %.0f-%.0f; single challenge by feet:", hardest_feet.lo, hardest_feet.hi);
  for (int f = 1; f <= 10; f++)
    if (feet_hist[f]) printf(" %d:%d", f, feet_hist[f]);
  // The fast songs' range may be empty when no song reaches 150 BPM, so it prints zeros instead of
  // its start values.
  printf("\n  single challenge %.2f-%.2f steps/s (songs at 150 BPM or more: %.2f-%.2f)\n", chal_nps.lo, chal_nps.hi,
         fast_chal_nps.n ? fast_chal_nps.lo : 0.0, fast_chal_nps.n ? fast_chal_nps.hi : 0.0);
  printf("  sixteenths: single expert %.0f %%, single challenge %.0f %% on average (challenge %.0f-%.0f %%)\n",
         100 * exp_16th.avg(), 100 * chal_16th.avg(), 100 * chal_16th.lo, 100 * chal_16th.hi);
  printf("  freezes %.2f-%.1f beats, up to %d lengths in one chart\n", freeze_len.n ? freeze_len.lo : 0.0,
         freeze_len.n ? freeze_len.hi : 0.0, freeze_kinds);
  printf("  longest gap %.2f bars (%s)\n", gap.hi, max_gap_song >= 0 ? songs[static_cast<size_t>(max_gap_song)].src.head.name.c_str() : "-");
  printf("  density follows loudness (correlation a bar, average):");
  for (int lv = 0; lv < CL_LEVELS; lv++) printf(" %s %+.2f", chart_level_name(lv), follow[lv].avg());
  printf("\n  double charts: %.0f-%.0f %% of arrows on the second pad\n", 100 * pad2.lo, 100 * pad2.hi);
  // The first song answers for all: the folder is one setting for the run, and a song whose audio
  // fails has already ended the tool.
  if (!songs.empty() && songs[0].audio) {
    // Each pair is compared once, with j above i. A higher likeness is closer but a lower distance
    // is closer, hence the opposite start values; on a tie the earlier pair stays.
    double best_r = -1.0, best_t = 1e9;
    size_t ra = 0, rb = 0, ta = 0, tb = 0;
    for (size_t i = 0; i < songs.size(); i++)
      for (size_t j = i + 1; j < songs.size(); j++) {
        double r = rhythm_likeness(songs[i].print, songs[j].print);
        double t = timbre_distance(songs[i].print, songs[j].print);
        if (r > best_r) best_r = r, ra = i, rb = j;
        if (t < best_t) best_t = t, ta = i, tb = j;
      }
    Range rms, peak, swing;
    for (const SongRow& s : songs) {
      rms.add(s.print.loud_db);
      peak.add(s.print.peak_db);
      const SongHead& h = s.src.head;
      double lo = 1e9, hi = -1e9;
      // Covers the bars from the go bar up to the end bar, and no further than the loudness was
      // measured. The values are in dB, so the difference below is the ratio of the loudest bar to
      // the quietest.
      for (int b = h.go_bar; b < song_end_bar(h) && b < static_cast<int>(s.print.bar_db.size()); b++)
        lo = std::min(lo, s.print.bar_db[static_cast<size_t>(b)]), hi = std::max(hi, s.print.bar_db[static_cast<size_t>(b)]);
      swing.add(hi - lo);
    }
    printf("  levels: loud stretches %.1f to %.1f dBFS RMS, peaks %.1f to %.1f dBFS; loudest bar over quietest %.1f-%.1f dB (%.1f on average)\n",
           rms.lo, rms.hi, peak.lo, peak.hi, swing.lo, swing.hi, swing.avg());
    auto name = [&](size_t i) { return songs[i].src.head.name + " (" + songs[i].src.head.genre + ")"; };
    printf("  closest by rhythm: %s and %s, likeness %.3f\n", name(ra).c_str(), name(rb).c_str(), best_r);
    printf("  closest by timbre: %s and %s, %.2f dB apart\n", name(ta).c_str(), name(tb).c_str(), best_t);
  }
  return 0;
}
