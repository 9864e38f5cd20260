// The subjects checked against the songs and charts they name, and told in
// words: song, chart, stretch, lives, options and conditions beside the
// task text. A subject is refused when its stretch lies outside its song,
// its chart is missing, or a count it asks for is more than the stretch
// can give.
#include "tools/mkchal/mkchal.h"

#include "src/CS/challenge/chal.h"      // the subject tables
#include "src/CS/challenge/chal_file.h" // CHAL_MSG_TASK_BASE

#include <cstdio>
#include <string>

namespace {

// Subject tables count 4096 units to a bar and 1024 to a beat, and bar 1 begins at 4096, not at 0.
// measure() therefore takes one bar off a table position to get units from the song's first bar.
constexpr s64 BAR_UNITS = 4096;
constexpr s64 FULL_SCORE = 7000000; // the challenge's score of a perfect stretch
constexpr s32 GAUGE_FULL = 1000;

// The arguments are long long to match %lld, the conversion the formats here use; values a format
// has no place for are ignored. Text past 255 characters is cut, which is why titles and task
// texts are joined as strings instead.
std::string fmt(const char* f, long long a = 0, long long b = 0, long long c = 0) {
  char buf[256];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

// A table position as "bar N" or "beat k of bar N".
std::string bar_words(u32 units) {
  // 9216 gives bar 2 with 1024 left over, so beat 2 of bar 2; 8192 leaves nothing and reads as
  // plain bar 2. A remainder short of a whole beat is dropped.
  long long bar = units / BAR_UNITS, beat = (units % BAR_UNITS) / 1024 + 1;
  if (beat == 1) return fmt("bar %lld", bar);
  return fmt("beat %lld of bar %lld", beat, bar);
}

// The -1 for an unlisted kind leaves the caller's chart pointer null, so the subject is refused
// before the level can be used as an index.
int level_of(u32 seq_kind) {
  switch (seq_kind) {
    case 1: return CL_BASIC;
    case 2: return CL_DIFFICULT;
    case 3: return CL_EXPERT;
    case 6: return CL_CHALLENGE;
    case 7: return CL_BEGINNER;
    default: return -1;
  }
}

// Judgements are numbered from best to worst, so a smaller number is better, and 0 and 1 share one
// name.
const char* level_name(s32 j) {
  static const char* const k[6] = {"PERFECT", "PERFECT", "GREAT", "GOOD", "ALMOST", "MISS"};
  return j >= 0 && j < 6 ? k[j] : "?";
}

// p is the worse limit and q the better one, and 7 leaves that side open: (3, 1) reads PERFECT to
// GOOD, (2, 7) GREAT or better, (7, 4) ALMOST or worse. The tests for 7 come first because
// level_name() has no name for it.
std::string range_words(s32 p, s32 q) {
  if (p == 7 && q == 7) return "any judgement";
  if (q == 7) return std::string(level_name(p)) + " or better";
  if (p == 7) return std::string(level_name(q)) + " or worse";
  if (p == q) return std::string("exactly ") + level_name(p);
  return std::string(level_name(q)) + " to " + level_name(p);
}

const char* dir_name(s32 d) {
  static const char* const k[10] = {"LEFT", "DOWN", "UP", "RIGHT", "LEFT+UP", "UP+RIGHT", "LEFT+DOWN",
                                    "DOWN+RIGHT", "DOWN+UP", "LEFT+RIGHT"};
  return d >= 0 && d < 10 ? k[d] : "no direction";
}

// What the three parameters mean depends on the kind. In kinds 0 and 13 a negative bound is open
// and left out of the words. A new kind needs a case here for its wording and, if the stretch can
// make it impossible, one in refusal().
std::string condition_words(const ChalJudgeItem& it) {
  s32 a = it.parm1, b = it.parm2, c = it.parm3;
  switch (it.kind) {
    case 0: return fmt("longest combo") + (a >= 0 ? fmt(" at least %lld", a) : "") + (b >= 0 ? fmt(" at most %lld", b) : "");
    case 1: return fmt("combo never above %lld", a);
    case 2: return "full combo (nothing below GREAT)";
    // Here a is the judgement, b the least count and c a cap that applies only above 0: (2, 10, 0)
    // reads "at least 10 GREAT".
    case 3: return fmt("at least %lld ", b) + level_name(a) + (c > 0 ? fmt(", at most %lld", c) : "");
    case 5: return fmt("at least %lld steps of ", c) + range_words(a, b);
    case 9: return fmt("at most %lld steps of ", c) + range_words(a, b);
    case 10: return "every step " + range_words(a, b);
    case 11: return fmt("gauge between %lld and %lld per mille", a, b) + (c ? " at the end" : " throughout");
    // The bounds come in reverse order, b the lower and a the upper, and a negative one falls back
    // to the end of the scale: a = 3, b = -1 reads between 1 and 3.
    case 12: return fmt("grade level between %lld and %lld (1 AAA .. 6 D)", b < 0 ? 1 : b, a < 0 ? 6 : a);
    case 13: return fmt("score") + (a >= 0 ? fmt(" at least %lld", a) : "") + (b >= 0 ? fmt(" at most %lld", b) : "");
    case 14: return "every jump " + range_words(a, b);
    case 16: return "no jump stepped";
    case 17: return "no single arrow stepped";
    case 19: return fmt("beat class %lld left alone, the rest GREAT or better", a);
    case 21: return std::string("no ") + dir_name(a) + ", no " + dir_name(b) +
                    (c != 7 ? std::string(", the rest ") + level_name(c) + " or better" : "");
    case 28: return fmt("at least %lld frames of stomping", a);
    case 30: return "no freeze arrow released early";
    case 32: return "every freeze arrow held to its end";
    case 33: return "no freeze arrow held to its end nor missed";
    case 36: return "setting: the gauge is locked";
    case 37: return fmt("setting: start gauge %lld per mille", a);
    case 38: return fmt("setting: lane order %lld", a);
    case 40: return fmt("setting: tempo program %lld", a);
    case 41: return fmt("setting: strictness %lld", a);
    case 42: return fmt("setting: lead-in of %lld beat units", a);
    default: return fmt("kind %lld (%lld, %lld)", it.kind, a, b);
  }
}

// Unpacks the play mode word field by field from the low bits up. 0x845, for example, has speed 5,
// hidden field 2 and bit 11 set, and reads "x2, sudden, reverse".
std::string option_words(u32 w) {
  static const char* const k_speed[9] = {"x1", "x0", "x0.5", "x1", "x1.5", "x2", "x3", "x5", "x8"};
  static const char* const k_hidden[8] = {"", "hidden", "sudden", "stealth", "flash", "", "", ""};
  static const char* const k_turn[5] = {"", "left", "mirror", "right", "shuffle"};
  std::string s;
  auto add = [&](const std::string& t) {
    if (!t.empty()) s += (s.empty() ? "" : ", ") + t;
  };
  u32 sp = w & 0x1F;
  // Speeds 0 and 3 both stand for x1, the normal speed, so neither is listed.
  if (sp != 0 && sp != 3) add(sp < 9 ? k_speed[sp] : "speed ?");
  add(k_hidden[(w >> 5) & 7]);
  if (w >> 8 & 1) add("thinned");
  if ((w >> 9) & 3) add(fmt("boost %lld", (w >> 9) & 3));
  if (w >> 11 & 1) add("reverse");
  if (w >> 12 & 1) add("no freeze arrows");
  if (w >> 13 & 1) add("plain arrows");
  if (w >> 15 & 1) add("dark");
  u32 turn = (w >> 16) & 7;
  if (turn) add(turn < 5 ? k_turn[turn] : "turn ?");
  // Bit 19 wins when both step mark bits are set.
  if (w >> 19 & 1) add("step marks 1");
  else if (w >> 20 & 1) add("step marks 2");
  if (w >> 21 & 1) add("one column");
  if (w >> 22 & 1) add("muted");
  if (w >> 23 & 1) add("blind plate");
  return s.empty() ? "none" : s;
}

struct Stretch {
  s64 start, end; // beat units from the first bar
  int steps;      // steps the judge counts (one or two arrows)
  int jumps, freezes;
  double seconds;
};

// Places the stretch in beat units from the first bar and counts the chart rows inside it. The end
// is exclusive, so a row exactly on it belongs to what follows; a bar_end of 0 means the song's
// finish.
Stretch measure(const SongHead& h, const Chart& c, const ChalSubjectData& s) {
  Stretch st{};
  s64 finish = song_finish_tick(h) * SONG_BEAT_UNITS / SONG_TPB;
  st.start = static_cast<s64>(s.bar_start) - BAR_UNITS;
  st.end = s.bar_end == 0 ? finish : static_cast<s64>(s.bar_end) - BAR_UNITS;
  for (const ChartRow& r : c.rows) {
    s64 at = r.tick * SONG_BEAT_UNITS / SONG_TPB;
    // Rows that hold nothing but freeze ends have no arrows and are no steps.
    if (at < st.start || at >= st.end || r.arrows == 0) continue;
    int n = __builtin_popcount(r.arrows);
    if (n <= 2) st.steps++;
    if (n == 2) st.jumps++;
    // Counts rows with a freeze head, so two heads on one row count once, and a freeze begun
    // before the stretch does not count.
    if (r.heads) st.freezes++;
  }
  TempoMap map;
  tempo_map_build(h, &map);
  // The times are clamped to the song, but st.start and st.end are not: refusal() needs the real
  // values to see a stretch that runs outside.
  double t0 = std::max<double>(0, static_cast<double>(st.start) * SONG_TPB / SONG_BEAT_UNITS);
  double t1 = static_cast<double>(std::min(st.end, finish)) * SONG_TPB / SONG_BEAT_UNITS;
  st.seconds = tempo_seconds(map, t1) - tempo_seconds(map, t0);
  return st;
}

// The refusals of one subject; empty when it can be played as written.
std::string refusal(const ChalSongs& songs, const SongHead& h, const ChalSubjectData& s, const Stretch& st) {
  s64 finish = song_finish_tick(h) * SONG_BEAT_UNITS / SONG_TPB;
  s64 go = song_go_tick(h) * SONG_BEAT_UNITS / SONG_TPB;
  (void)songs;
  // The stretch must start before the finish, end no later than it, and still have something left
  // after both its own start and the go tick.
  if (st.start >= finish || st.end > finish || st.end <= std::max(st.start, go))
    return fmt("the stretch lies outside its song (%lld bars)", finish / BAR_UNITS);
  if (st.steps == 0) return "the stretch has no steps";
  s32 level_min = 0;
  // The item list has no length; it must be closed by an item of kind CHAL_KIND_END.
  for (const ChalJudgeItem* it = s.data; it->kind != CHAL_KIND_END; it++) {
    s32 a = it->parm1, b = it->parm2, c = it->parm3;
    long long need = 0;
    const char* what = nullptr;
    switch (it->kind) {
      case 0: need = a, what = "a combo"; break;
      // Minimums of this kind add up over the items, since a step earns a single judgement: 10
      // GREAT and 20 PERFECT need 30 steps. Kind 5 is tested item by item, as its ranges can
      // overlap.
      case 3: level_min += b, need = level_min, what = "judgements"; break;
      case 5: need = c, what = "judgements"; break;
      case 13:
        if (a > FULL_SCORE) return fmt("a score of %lld is past the full %lld", a, FULL_SCORE);
        break;
      case 28:
        // Stomping is counted at 60 frames a second, so a stretch of 10 seconds allows up to 600.
        if (a > st.seconds * 60) return fmt("%lld frames of stomping in a stretch of %lld frames", a, (long long)(st.seconds * 60));
        break;
      case 11:
        if (a < 0 || b > GAUGE_FULL || a > b) return "a gauge range outside 0 to 1,000";
        break;
      case 30: case 31: case 32: case 33:
        // Applies to special charts only; a subject on one of the song's own charts passes here
        // even without freezes.
        if (s.seq_number != 0 && st.freezes == 0) return "a freeze condition on a stretch without freeze arrows";
        break;
      case 17:
        if (st.jumps == 0) return "only jumps may be stepped, and the stretch has none";
        break;
      default: break;
    }
    // An open minimum of -1 passes, being below any step count.
    if (what && need > st.steps) return fmt("%lld steps needed, the stretch has %lld", need, st.steps);
  }
  return "";
}

} // namespace

bool chal_subjects_check(const ChalSongs& songs, const ChalSpecial* specials, const ChalTexts& texts,
                         std::string* words, std::string* err) {
  static const char* const k_levels[CL_LEVELS] = {"BEGINNER", "BASIC", "DIFFICULT", "EXPERT", "CHALLENGE"};
  bool ok = true;
  for (int i = 0; i < CHAL_SUBJECTS; i++) {
    const ChalSubjectData& s = *chal_data_get_phed(i);
    int dance = s.music_num + 1;
    std::string head = fmt("subject %2lld: ", i + 1);
    auto refuse = [&](const std::string& why) {
      // err keeps the first refusal while words collects them all, so one run reports every bad
      // subject.
      if (ok) *err = head + why;
      ok = false;
      *words += head + "REFUSED: " + why + "\n";
    };
    auto song = songs.find(dance);
    if (song == songs.end()) {
      refuse(fmt("no song has dance number %lld", dance));
      continue;
    }
    const SongHead& h = song->second.head;
    const Chart* chart = nullptr;
    std::string chart_name;
    if (s.seq_number > 0) {
      // Special charts are numbered from 1, with 0 meaning the song's own chart, so specials must
      // have an entry for the highest number the subjects use.
      const ChalSpecial& sp = specials[s.seq_number - 1];
      if (sp.dance != dance) {
        refuse(fmt("special chart %lld is on song %lld, not on %lld", s.seq_number, sp.dance, dance));
        continue;
      }
      chart = &sp.chart;
      chart_name = fmt("special chart %lld", s.seq_number);
    } else {
      int level = level_of(s.seq_kind);
      if (level >= 0) chart = chart_find(song->second, CS_SINGLE, level);
      if (!chart) {
        refuse(fmt("song %lld has no single chart of difficulty %lld", dance, s.seq_kind));
        continue;
      }
      chart_name = k_levels[level];
    }
    Stretch st = measure(h, *chart, s);
    std::string from = s.bar_start < BAR_UNITS ? "the start" : bar_words(s.bar_start);
    std::string to = s.bar_end == 0 ? "the end" : bar_words(s.bar_end);
    *words += head + "\"" + h.title + "\" (song " + std::to_string(dance) + "), " + chart_name + ", from " + from +
              " until " + to + fmt(" (%lld steps, %lld s), ", st.steps, (long long)(st.seconds + 0.5)) +
              (s.start_life < 0 ? std::string("no lives") : fmt("%lld lives", s.start_life)) +
              fmt(", rating %lld, perfect rule %lld\n", s.difficulty, s.perfect_type);
    *words += "    options: " + option_words(s.play_mode) + "\n";
    for (const ChalJudgeItem* it = s.data; it->kind != CHAL_KIND_END; it++)
      *words += "    - " + condition_words(*it) + "\n";
    *words += "    task: " + texts.text[CHAL_MSG_TASK_BASE + s.mess] + "\n";
    // Checked after the description is written, so a refusal at this point follows the full
    // account of its subject.
    std::string why = refusal(songs, h, s, st);
    if (!why.empty()) refuse(why);
  }
  return ok;
}
