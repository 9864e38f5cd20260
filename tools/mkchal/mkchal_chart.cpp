// The special charts: a text source in the songs' row form on one song,
// checked against that song, and turned into the edit chart the play core
// takes: a 16-byte header (its first word the freeze block's offset), one
// step byte per sixteenth from the song's first bar in play bit order,
// then one freeze byte per step, set on every row a freeze arrow holds.
//
//   song 12          the song's dance number
//   bar 5            a bar (1-based), then 4, 8 or 16 rows of four marks:
//   1000             '1' arrow, '2' freeze head, '3' freeze end, '0' none
#include "tools/mkchal/mkchal.h"

#include "platform/le.h"                // le_put32, le_put16
#include "src/CS/challenge/chal_file.h" // CHAL_CHART_HEADER, CHAL_CHART_STEPS_MAX

#include <fstream>
#include <sstream>

namespace {

constexpr s64 TICKS_PER_STEP = SONG_TPB / 4; // a sixteenth

bool fail(std::string* err, const std::string& path, int line, const std::string& what) {
  *err = path + ":" + std::to_string(line) + ": " + what;
  return false;
}

} // namespace

bool chal_special_read(const std::string& path, const ChalSongs& songs, ChalSpecial* out, std::string* err) {
  std::ifstream in(path);
  if (!in) {
    *err = path + ": cannot read";
    return false;
  }
  *out = ChalSpecial();
  out->chart.style = CS_SINGLE;
  out->chart.level = CL_CHALLENGE;
  const SongHead* head = nullptr;
  long bar = -1;
  std::vector<std::string> rows;
  int bar_line = 0;
  auto flush = [&]() -> bool {
    if (bar < 0) return true;
    size_t n = rows.size();
    if (n != 4 && n != 8 && n != 16) return fail(err, path, bar_line, "a bar of 4, 8 or 16 rows");
    s64 bar_ticks = static_cast<s64>(head->meter) * SONG_TPB;
    for (size_t j = 0; j < n; j++) {
      ChartRow r = {(bar - 1) * bar_ticks + static_cast<s64>(j) * bar_ticks / static_cast<s64>(n), 0, 0, 0};
      for (int k = 0; k < 4; k++) {
        u8 bit = static_cast<u8>(1u << k);
        switch (rows[j][k]) {
          case '0': break;
          case '1': r.arrows |= bit; break;
          case '2': r.arrows |= bit, r.heads |= bit; break;
          case '3': r.tails |= bit; break;
          default: return fail(err, path, bar_line, "unknown step mark in " + rows[j]);
        }
      }
      if (r.arrows == 0 && r.tails == 0) continue;
      if (!out->chart.rows.empty() && out->chart.rows.back().tick >= r.tick)
        return fail(err, path, bar_line, "bars out of order");
      out->chart.rows.push_back(r);
    }
    rows.clear();
    bar = -1;
    return true;
  };
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    n++;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream is(line);
    std::string word;
    if (!(is >> word)) continue;
    if (word == "song") {
      if (head) return fail(err, path, n, "one song line");
      if (!(is >> out->dance) || !songs.count(out->dance)) return fail(err, path, n, "no song has that dance number");
      head = &songs.at(out->dance).head;
    } else if (word == "bar") {
      if (!head) return fail(err, path, n, "the song line comes first");
      if (!flush()) return false;
      if (!(is >> bar) || bar < 1) return fail(err, path, n, "bar N, from 1");
      bar_line = n;
    } else if (bar >= 0 && word.size() == 4) {
      rows.push_back(word);
    } else {
      return fail(err, path, n, "a row of four marks, a bar line or the song line");
    }
  }
  if (!head) return fail(err, path, n, "no song line");
  if (!flush()) return false;
  if (out->chart.rows.empty()) return fail(err, path, n, "no steps");
  std::string why;
  if (!chart_check(*head, out->chart, &why)) {
    *err = path + ": " + why;
    return false;
  }
  for (const ChartRow& r : out->chart.rows)
    if (r.tick % TICKS_PER_STEP != 0) return fail(err, path, n, "a row off the sixteenths");
  if (out->chart.rows.back().tick / TICKS_PER_STEP >= static_cast<s64>(CHAL_CHART_STEPS_MAX))
    return fail(err, path, n, "steps past the last one an edit chart holds");
  return true;
}

std::vector<u8> chal_special_edit(const ChalSpecial& s, const SongHead& h) {
  s64 last = s.chart.rows.back().tick / TICKS_PER_STEP;
  u32 steps = static_cast<u32>((last / 16 + 1) * 16);
  std::vector<u8> step(steps, 0), frz(steps, 0);
  s64 open[4] = {-1, -1, -1, -1};
  for (const ChartRow& r : s.chart.rows) {
    s64 at = r.tick / TICKS_PER_STEP;
    step[at] |= r.arrows;
    for (int k = 0; k < 4; k++) {
      if (r.heads >> k & 1) open[k] = at;
      if ((r.tails >> k & 1) && open[k] >= 0) {
        for (s64 i = open[k]; i <= at; i++) frz[i] = static_cast<u8>(frz[i] | 1u << k);
        open[k] = -1;
      }
    }
  }
  std::vector<u8> out(CHAL_CHART_HEADER, 0);
  le_put32(out.data(), CHAL_CHART_HEADER + steps); // where the freeze block starts
  out[5] = 3;
  out[6] = 1;
  le_put16(out.data() + 8, static_cast<u16>(h.verm));
  out[11] = 1; // a freeze block follows
  out.insert(out.end(), step.begin(), step.end());
  out.insert(out.end(), frz.begin(), frz.end());
  return out;
}
