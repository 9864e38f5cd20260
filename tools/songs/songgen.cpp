// songgen: composes each given song source's music and writes its charts
// into the source, replacing any it had. Run once over the catalogue; the
// build compiles the committed text and never regenerates it.
//   songgen <song source>...
//
// The chart pack holds every song's charts in 137 sectors, so each song
// gets a share of it by its playable length, and its charts take the
// densest steps whose compiled item fits that share.
#include "host/cli.h" // the command line
#include "tools/lz/lz_encode.h"
#include "tools/songs/chart_bin.h"
#include "tools/songs/chartgen.h"

#include <atomic>  // the work queue
#include <cstdio>  // fprintf
#include <thread>  // one song a thread

namespace {

// LZ-B bytes the songs' items may take together: 137 sectors less the
// offset table and the placeholder's item.
constexpr double CHART_BUDGET_TOTAL = 137.0 * 2048.0 - 67.0 * 4.0 - 200.0;

struct Job {
  const char* path;
  SongSource src;
  double play_s;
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

void run(Job* j) {
  Score score;
  compose_song(j->src.head, &score);
  float density = 1.0f;
  size_t packed = 0;
  for (;;) {
    chart_generate_all(j->src.head, score, density, &j->src.charts);
    packed = lzb_encode(chart_compile(j->src)).size();
    if (packed <= j->budget || density < 0.2f) break;
    density *= 0.96f;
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
  // Shares as for a full catalogue of 66 songs when fewer are given.
  double scale = jobs.size() < 66 ? 66.0 / static_cast<double>(jobs.size()) : 1.0;
  for (Job& j : jobs) j.budget = static_cast<size_t>(CHART_BUDGET_TOTAL * j.play_s / (total * scale));
  std::atomic<size_t> next(0);
  unsigned n = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; t++)
    pool.emplace_back([&] {
      for (size_t k; (k = next++) < jobs.size();) run(&jobs[k]);
    });
  for (std::thread& t : pool) t.join();
  int bad = 0;
  for (const Job& j : jobs) {
    printf("%s: %s\n", j.path, j.msg.c_str());
    if (!j.ok) bad = 1;
  }
  return bad;
}
