// songinfo: a song's table row, and each chart's steps, foot rating and
// groove radar, from its source.
//   songinfo <song source>...
#include "host/cli.h" // the command line
#include "tools/songs/chart_rate.h"

#include <cstdio> // printf

// Takes the sources in the order given and stops at the first that cannot be read, so the rows of
// those before it are already printed. For each one the tempo map gives the length, and chart_rate
// fills a rating for each chart from the song's head and the chart.
int main(int argc, char** argv) {
  CLI::App app{"Prints each song's table row, and each chart's steps, foot rating and groove radar, from its source.",
               "songinfo"};
  cli_setup(app);
  std::vector<std::string> sources;
  app.add_option("SOURCE", sources, "song sources")->required();
  // A negative status means carry on; zero or more is the exit status to end with.
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  for (const std::string& path : sources) {
    SongSource s;
    std::string err;
    if (!song_source_read(path.c_str(), &s, &err)) {
      fprintf(stderr, "songinfo: %s: %s\n", path.c_str(), err.c_str());
      return 1;
    }
    const SongHead& h = s.head;
    TempoMap map;
    tempo_map_build(h, &map);
    double secs = static_cast<double>(map.mc.back()) / SONG_MC_RATE;
    printf("%s  dance %d  \"%s\" / %s  (%s, %s %s)\n", h.name.c_str(), h.dance, h.title.c_str(), h.artist.c_str(),
           h.genre.c_str(), h.minor ? "minor" : "major", "key");
    printf("  album %d  order %d  verm %d  hide %d  adjust %d  special 0x%x  preview 0x%x%s\n", h.album, h.order,
           h.verm, h.hide, h.adjust, h.special, h.preview, h.special_set ? "  (special set)" : "");
    // The go bar and the tempo changes' bars print one higher than they are stored: a stored 4
    // shows as 5. The finish prints two higher than song_end_bar gives.
    printf("  bars %d  length %.1f s  go bar %d  finish bar %d  tempo", song_bars(h), secs, h.go_bar + 1,
           song_end_bar(h) + 2);
    for (const SongTempo& t : h.tempo) printf(" %g@%d", t.bpm, t.bar + 1);
    // The column widths here match those of the row format below, so change both together.
    printf("\n  %-17s %5s %5s %4s %4s   %7s %6s %4s %5s %6s\n", "chart", "steps", "jumps", "frz", "feet", "voltage",
           "stream", "air", "chaos", "freeze");
    for (const Chart& c : s.charts) {
      ChartRating r;
      chart_rate(h, c, &r);
      char name[32];
      snprintf(name, sizeof name, "%s %s", chart_style_name(c.style), chart_level_name(c.level));
      printf("  %-17s %5d %5d %4d %4d   %7d %6d %4d %5d %6d\n", name, r.steps, r.jumps, r.freezes, r.feet,
             r.radar[RADAR_VOLTAGE], r.radar[RADAR_STREAM], r.radar[RADAR_AIR], r.radar[RADAR_CHAOS],
             r.radar[RADAR_FREEZE]);
    }
  }
  return 0;
}
