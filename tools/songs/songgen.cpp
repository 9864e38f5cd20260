// songgen: composes each given song source's music and writes its charts
// into the source, replacing any it had, with the song's groove and
// instruments (drawn from its genre and seed where the source names none). Run once over the catalogue; the
// build compiles the committed text and never regenerates it.
//   songgen <song source>...
//
// The chart pack holds every song's charts in its resident area of 274
// sectors, so each song gets a share of it by its playable length. Charts
// are made at their full density; only when a song's item outgrows its
// share is its challenge chart thinned (the ladder below it still rises).
#include "host/cli.h" // the command line
#include "tools/lz/lz_encode.h"
#include "tools/songs/chart_bin.h"
#include "tools/songs/chartgen.h"

#include <atomic>  // the work queue
#include <cstdio>  // fprintf
#include <thread>  // one song a thread

namespace {

// LZ-B bytes the songs' items may take together: 274 sectors less the
// offset table and the placeholder's item.
constexpr double CHART_BUDGET_TOTAL = 274.0 * 2048.0 - 67.0 * 4.0 - 200.0;

struct Job {
  const char* path;
  SongSource src;
  Score score;
  double play_s;
  size_t full;   // packed bytes of the charts at full density
  size_t budget;
  bool ok;
  std::string msg;
};

double play_seconds(const SongHead& h) {
  TempoMap map;
  tempo_map_build(h, &map);
  return tempo_seconds(map, static_cast<double>(song_finish_tick(h))) -
         tempo_seconds(map, static_cast<double>(song_go_tick(h)));
}

// The song's charts at full density.
void make(Job* j) {
  // The song's groove and instruments are written into its source, where
  // they can be edited.
  std::vector<SongDrumLine> drums;
  std::vector<SongVoice> voices;
  song_style(j->src.head, &drums, &voices);
  j->src.head.drums = drums;
  j->src.head.voices = voices;
  // The music as the written source makes it.
  SongSource text;
  std::string err;
  if (!song_source_parse(song_source_format(j->src), &text, &err)) return;
  compose_song(text.head, &j->score);
  chart_generate_all(j->src.head, j->score, 1.0f, &j->src.charts);
  j->full = lzb_encode(chart_compile(j->src)).size();
}

// Thins the challenge charts to the song's budget, checks and writes it.
void finish(Job* j) {
  float density = 1.0f;
  size_t packed = j->full;
  while (packed > j->budget && density >= 0.5f) {
    density *= 0.96f;
    chart_generate_all(j->src.head, j->score, density, &j->src.charts);
    packed = lzb_encode(chart_compile(j->src)).size();
  }
  std::string err;
  for (const Chart& c : j->src.charts)
    if (!chart_check(j->src.head, c, &err)) {
      j->msg = std::string(chart_style_name(c.style)) + " " + chart_level_name(c.level) + ": " + err;
      return;
    }
  SongSource back;
  if (!song_source_parse(song_source_format(j->src), &back, &err)) {
    j->msg = "the written text does not read back: " + err;
    return;
  }
  if (!song_source_write(j->path, j->src)) {
    j->msg = "cannot write it";
    return;
  }
  char buf[128];
  snprintf(buf, sizeof buf, "density %.2f, %zu of %zu bytes", density, packed, j->budget);
  j->msg = buf;
  j->ok = true;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Composes each song source's music and writes its charts into the source, replacing any it had.",
               "songgen"};
  cli_setup(app);
  std::vector<std::string> paths;
  app.add_option("SOURCE", paths, "song sources")->required();
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  std::vector<Job> jobs(paths.size());
  double total = 0.0;
  for (size_t i = 0; i < paths.size(); i++) {
    Job& j = jobs[i];
    j.path = paths[i].c_str();
    j.ok = false;
    std::string err;
    if (!song_source_read(j.path, &j.src, &err)) {
      fprintf(stderr, "songgen: %s: %s\n", j.path, err.c_str());
      return 1;
    }
    j.play_s = play_seconds(j.src.head);
    total += j.play_s;
  }
  auto each = [&](void (*fn)(Job*)) {
    std::atomic<size_t> next(0);
    unsigned n = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; t++)
      pool.emplace_back([&] {
        for (size_t k; (k = next++) < jobs.size();) fn(&jobs[k]);
      });
    for (std::thread& t : pool) t.join();
  };
  each(make);
  // Shares by playable length (as for a full catalogue of 66 songs when
  // fewer are given); what the songs under their share leave goes to the
  // songs over theirs, by how far over they are.
  double scale = jobs.size() < 66 ? 66.0 / static_cast<double>(jobs.size()) : 1.0;
  double spare = 0.0, over = 0.0;
  for (Job& j : jobs) {
    j.budget = static_cast<size_t>(CHART_BUDGET_TOTAL * j.play_s / (total * scale));
    if (j.full <= j.budget) spare += static_cast<double>(j.budget - j.full);
    else over += static_cast<double>(j.full - j.budget);
  }
  for (Job& j : jobs)
    if (j.full > j.budget)
      j.budget += static_cast<size_t>(spare * static_cast<double>(j.full - j.budget) / over);
  printf("songgen: full charts pack to %.0f bytes of %.0f\n", CHART_BUDGET_TOTAL - spare + over, CHART_BUDGET_TOTAL / scale);
  each(finish);
  int bad = 0;
  for (const Job& j : jobs) {
    printf("%s: %s\n", j.path, j.msg.c_str());
    if (!j.ok) bad = 1;
  }
  return bad;
}
