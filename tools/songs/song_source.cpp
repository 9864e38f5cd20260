// The song source text: a head of "key value" lines, then the charts.
//
//   name nprd                 base name
//   title / artist ...        invented names
//   genre eurobeat            seed 40211
//   key A minor               meter 4
//   tempo 156                 tempo 172 from bar 49
//   form intro 8, verse 16, build 8, drop 16, ..., end 1
//   drums kick X...x...X..x....  the song's groove, a line a drum (one or
//                             two bars of sixteenths, as loud sections play it)
//   voice lead square cutoff=3000 vib=18   a part's instrument and its
//                             settings; "voice arp none" leaves a part out
//   go bar 2                  the bar that starts with the go mark
//   dance 1  album 27  order 1  verm 33024  hide 13  adjust 0
//   special 0x02000000        preview 0x056e0020
//   set 1                     one of the three songs of the special set
//
//   chart single basic        a chart, then its measures:
//   bar 3                     the measure (1-based), then its rows:
//   1000                      4, 8, 12 or 16 rows (3, 6 or 12 in 3/4);
//   0000                      '1' arrow, '2' freeze head, '3' freeze end,
//   ...                       '0' nothing; double and pair rows are two
//   end                       groups of four ("1000 0001")
//
// Bars without steps are left out. '#' starts a comment.
#include "tools/songs/chart.h"

#include "platform/hostio/host_file.h" // host_file_read, host_file_write

#include <cstdio>  // snprintf
#include <cstdlib> // strtol
#include <cstring> // strcmp
#include <sstream> // line reading

// Parsing goes line by line: head lines fill the SongHead, a chart line switches to collecting
// rows, and flush_bar turns each finished measure into rows with ticks. Checks that need the whole
// head wait until the text has ended, and chart_check then walks every chart. The first fault
// stops the parse with a message. Formatting goes the other way and picks, measure by measure, the
// first row grid that holds the steps. Bars are 1-based in the text and 0-based in memory.
const ChartKey k_chart_keys[] = {
    {CS_SINGLE, CL_BEGINNER}, {CS_SINGLE, CL_BASIC},  {CS_SINGLE, CL_DIFFICULT}, {CS_SINGLE, CL_EXPERT},
    {CS_SINGLE, CL_CHALLENGE}, {CS_DOUBLE, CL_BEGINNER}, {CS_DOUBLE, CL_BASIC},  {CS_DOUBLE, CL_DIFFICULT},
    {CS_DOUBLE, CL_EXPERT},  {CS_DOUBLE, CL_CHALLENGE}, {CS_PAIR, CL_BASIC},
};
const int k_chart_key_count = static_cast<int>(sizeof(k_chart_keys) / sizeof(k_chart_keys[0]));

// Indexed by style, and used for both reading and writing, so the order must follow the CS_
// values; the level names below depend on the CL_ values in the same way.
static const char* const k_style_names[CS_STYLES] = {"single", "double", "pair"};
static const char* const k_level_names[CL_LEVELS] = {"beginner", "basic", "difficult", "expert", "challenge"};
// Semitones counted from C, spelled with flats only. A sharp cannot be written, since '#' starts a
// comment: "key C# minor" is cut to "key C" and refused for its missing mode.
static const char* const k_key_names[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

const char* chart_style_name(int style) { return style >= 0 && style < CS_STYLES ? k_style_names[style] : "?"; }
const char* chart_level_name(int level) { return level >= 0 && level < CL_LEVELS ? k_level_names[level] : "?"; }
int chart_panels(int style) { return style == CS_SINGLE ? 4 : 8; }

// The result points into s.charts, so it is good only until that vector grows or is replaced. Null
// means no such chart, which the parser uses to refuse a second one.
const Chart* chart_find(const SongSource& s, int style, int level) {
  for (const Chart& c : s.charts)
    if (c.style == style && c.level == level) return &c;
  return nullptr;
}

static std::string fmt(const char* f, long a, long b = 0) {
  char buf[160];
  snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

// Walks the rows once with one bit per panel and stops at the first fault. The go tick itself is
// playable, the finish tick is not. The message names only the bar; song_source_parse puts the
// chart's name in front.
bool chart_check(const SongHead& h, const Chart& c, std::string* err) {
  s64 go = song_go_tick(h), fin = song_finish_tick(h);
  int panels = chart_panels(c.style);
  u8 mask = static_cast<u8>(panels == 4 ? 0x0F : 0xFF);
  // Panels whose freeze is still running. After "2000" it is 0x01: "0100" may follow, "1000" is
  // refused, and "3000" brings it back to 0.
  u8 open = 0;
  s64 prev = -1;
  s64 bar = static_cast<s64>(h.meter) * SONG_TPB;
  for (const ChartRow& r : c.rows) {
    long at = static_cast<long>(r.tick / bar + 1);
    if (r.tick <= prev) {
      *err = fmt("bar %ld: rows out of order", at);
      return false;
    }
    prev = r.tick;
    if (r.tick < go || r.tick >= fin) {
      *err = fmt("bar %ld: step outside the playable bars", at);
      return false;
    }
    if ((r.arrows | r.tails) & ~mask) {
      *err = fmt("bar %ld: panel beyond the chart's %ld", at, panels);
      return false;
    }
    // A freeze head must have its arrow bit set too, and a panel cannot step and end a freeze in
    // the same row.
    if ((r.heads & ~r.arrows) || (r.arrows & r.tails)) {
      *err = fmt("bar %ld: a freeze mark without its arrow", at);
      return false;
    }
    if (r.tails & ~open) {
      *err = fmt("bar %ld: a freeze ends that never started", at);
      return false;
    }
    open &= static_cast<u8>(~r.tails);
    if (r.arrows & open) {
      *err = fmt("bar %ld: a step on a panel held by a freeze", at);
      return false;
    }
    // Added only after the test above: a head is also an arrow, so it would otherwise clash with
    // the freeze it starts.
    open |= r.heads;
    if (r.arrows == 0 && r.tails == 0) {
      *err = fmt("bar %ld: an empty row", at);
      return false;
    }
  }
  if (open) {
    *err = "a freeze never ends";
    return false;
  }
  return true;
}

namespace {

// The rows stay as text until their measure closes, because their count decides how far apart they
// lie. The chart pointer aims into out->charts; it stays valid because no chart is added until an
// end line has set it back to null.
struct Parser {
  SongSource* out;
  std::string* err;
  int line;
  Chart* chart;  // chart being read, or null
  long bar;      // measure being read (0-based), -1 none
  std::vector<std::string> rows;
};

// Returns false so that callers can report and leave in one statement. The number is that of the
// line being read, so a fault in a measure's rows is reported at the bar or end line that closes
// it.
bool fail(Parser* p, const std::string& msg) {
  *p->err = "line " + std::to_string(p->line) + ": " + msg;
  return false;
}

std::string trim(const std::string& s) {
  // '\r' counts as a blank, so text with CRLF line ends parses the same.
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The whole string must be a number. Base 0 accepts 0x for hexadecimal, but also reads a leading
// zero as octal: "010" gives 8. *v may be written even when the result is false.
bool parse_int(const std::string& s, long* v) {
  if (s.empty()) return false;
  char* end;
  *v = strtol(s.c_str(), &end, 0);
  return *end == 0;
}

// In 4/4 the counts stand for quarters, eighths, eighth triplets and sixteenths; in 3/4 for
// quarters, eighths and sixteenths. They must match the tables in format_bar, or written text
// could not be read back.
bool allowed_rows(int meter, size_t n) {
  if (meter == 3) return n == 3 || n == 6 || n == 12;
  return n == 4 || n == 8 || n == 12 || n == 16;
}

// Turns the rows of the measure being read into chart rows.
bool flush_bar(Parser* p) {
  // Runs at every bar and end line, so having no open measure is normal at a chart's first one. A
  // bar line followed by no rows does fail, as 0 is not an allowed count.
  if (!p->chart || p->bar < 0) return true;
  const SongHead& h = p->out->head;
  size_t n = p->rows.size();
  if (!allowed_rows(h.meter, n))
    return fail(p, "bar " + std::to_string(p->bar + 1) + " has " + std::to_string(n) + " rows");
  int panels = chart_panels(p->chart->style);
  s64 bar_ticks = static_cast<s64>(h.meter) * SONG_TPB;
  for (size_t j = 0; j < n; j++) {
    std::string r;
    for (char ch : p->rows[j])
      if (ch != ' ') r += ch;
    if (static_cast<int>(r.size()) != panels) return fail(p, "a row of the wrong width: " + p->rows[j]);
    // Multiplying before dividing keeps the position exact where the grid divides the measure. Row
    // 3 of 8 in 4/4 lies 3 * 4 * SONG_TPB / 8 ticks into the measure, one and a half beats.
    ChartRow row = {p->bar * bar_ticks + static_cast<s64>(j) * bar_ticks / static_cast<s64>(n), 0, 0, 0};
    for (int k = 0; k < panels; k++) {
      u8 bit = static_cast<u8>(1u << k);
      switch (r[static_cast<size_t>(k)]) {
      case '0': break;
      case '1': row.arrows |= bit; break;
      case '2': row.arrows |= bit, row.heads |= bit; break;
      case '3': row.tails |= bit; break;
      default: return fail(p, "unknown step mark in " + p->rows[j]);
      }
    }
    // Rows of zeros only space the others and are not stored; chart_check refuses a row without a
    // mark.
    if (row.arrows || row.tails) {
      // Ticks rise within a measure, so this catches a bar number that repeats or goes back.
      if (!p->chart->rows.empty() && p->chart->rows.back().tick >= row.tick) return fail(p, "bars out of order");
      p->chart->rows.push_back(row);
    }
  }
  p->rows.clear();
  p->bar = -1;
  return true;
}

// Stores one head line. Giving a plain value or the form again replaces the earlier one, while
// tempo, drums and voice lines add up and are checked against those already stored.
bool head_line(Parser* p, const std::string& key, const std::string& val) {
  SongHead& h = p->out->head;
  long v = 0;
  if (key == "name") h.name = val;
  else if (key == "title") h.title = val;
  else if (key == "artist") h.artist = val;
  else if (key == "genre") h.genre = val;
  else if (key == "seed") {
    if (!parse_int(val, &v)) return fail(p, "bad seed");
    h.seed = static_cast<u32>(v);
  } else if (key == "key") {
    std::istringstream is(val);
    std::string note, mode;
    is >> note >> mode;
    int pc = -1;
    for (int i = 0; i < 12; i++)
      if (note == k_key_names[i]) pc = i;
    if (pc < 0 || (mode != "major" && mode != "minor")) return fail(p, "bad key: " + val);
    h.key = pc;
    h.minor = mode == "minor";
  } else if (key == "meter") {
    if (!parse_int(val, &v) || (v != 3 && v != 4)) return fail(p, "meter must be 3 or 4");
    h.meter = static_cast<int>(v);
  } else if (key == "tempo") {
    std::istringstream is(val);
    double bpm = 0;
    std::string from, barw;
    // A plain "tempo 156" leaves this at 1, because reading stops once the text runs out.
    long bar = 1;
    is >> bpm >> from >> barw >> bar;
    if (bpm < 40 || bpm > 400) return fail(p, "bad tempo");
    if (!from.empty() && (from != "from" || barw != "bar" || bar < 1 || bar > SONG_MAX_BARS))
      return fail(p, "tempo N from bar B");
    // Refuses both wrong cases: a first tempo that starts later than bar 1, and a later one that
    // starts at bar 1. "tempo 172 from bar 49" is stored with bar 48.
    if (h.tempo.empty() != (bar == 1)) return fail(p, "the first tempo starts at bar 1, later ones after it");
    if (!h.tempo.empty() && bar - 1 <= h.tempo.back().bar) return fail(p, "tempo changes out of order");
    h.tempo.push_back({static_cast<int>(bar - 1), bpm});
  } else if (key == "form") {
    h.form.clear();
    std::string part;
    std::istringstream is(val);
    long total = 0;
    while (std::getline(is, part, ',')) {
      std::istringstream ps(trim(part));
      std::string name;
      long bars = 0;
      ps >> name >> bars;
      int kind = song_section_kind(name.c_str());
      if (kind < 0 || bars < 1) return fail(p, "bad form part: " + part);
      // Compared with the room left rather than by adding first, so a huge count cannot overflow
      // the total.
      if (bars > SONG_MAX_BARS - total)
        return fail(p, "the form is longer than " + std::to_string(SONG_MAX_BARS) + " bars");
      total += bars;
      h.form.push_back({kind, static_cast<int>(bars)});
    }
    if (h.form.empty() || h.form.back().kind != SEC_END) return fail(p, "the form ends with its end bar");
  } else if (key == "drums") {
    std::istringstream is(val);
    std::string name, steps, rest;
    is >> name >> steps >> rest;
    int drum = song_drum_kind(name.c_str());
    if (drum < 0) return fail(p, "unknown drum: " + name);
    if (!rest.empty()) return fail(p, "drums KIND PATTERN");
    // Four sixteenths a beat: a pattern has 16 or 32 steps in 4/4, 12 or 24 in 3/4. It uses the
    // meter known so far, so a meter line further down comes too late.
    size_t bar = static_cast<size_t>(h.meter) * 4;
    if (steps.size() != bar && steps.size() != 2 * bar)
      return fail(p, "a drum pattern is one or two bars of sixteenths (the meter comes first)");
    if (steps.find_first_not_of("Xxg.") != std::string::npos) return fail(p, "drum steps are X, x, g or .");
    for (const SongDrumLine& d : h.drums)
      if (d.drum == drum) return fail(p, "drum given twice: " + name);
    h.drums.push_back({drum, steps});
  } else if (key == "voice") {
    std::istringstream is(val);
    std::string part_name, voice_name, set;
    is >> part_name >> voice_name;
    int part = song_part_kind(part_name.c_str());
    if (part < 0) return fail(p, "unknown part: " + part_name);
    int voice = song_voice_kind(voice_name.c_str());
    // VO_NONE itself is let through: it is how a source leaves a part out.
    if (voice < VO_NONE) return fail(p, "unknown voice: " + voice_name);
    for (const SongVoice& v : h.voices)
      if (v.part == part) return fail(p, "part given twice: " + part_name);
    SongVoice sv;
    sv.part = part;
    sv.patch.voice = voice;
    while (is >> set) {
      size_t eq = set.find('=');
      double x = 0.0;
      char* end = nullptr;
      // Also refuses "vib=" with nothing after the sign, so strtod below always has text to read.
      if (eq == std::string::npos || eq + 1 >= set.size()) return fail(p, "voice settings are KEY=VALUE");
      x = strtod(set.c_str() + eq + 1, &end);
      if (*end) return fail(p, "bad value in " + set);
      std::string e;
      if (!patch_set(&sv.patch, set.substr(0, eq), x, &e)) return fail(p, e);
    }
    h.voices.push_back(sv);
  } else if (key == "go") {
    std::istringstream is(val);
    std::string barw, num, rest;
    long bar = 0;
    is >> barw >> num >> rest;
    if (barw != "bar" || !rest.empty() || !parse_int(num, &bar) || bar < 2 || bar > SONG_MAX_BARS)
      return fail(p, "go bar B (from 2)");
    h.go_bar = static_cast<int>(bar - 1);
  } else {
    // The plain integer keys only choose a target here and share the parse at the end; set,
    // special and preview have other types and return early. A key that matches nothing leaves
    // this null.
    int* field = nullptr;
    if (key == "dance") field = &h.dance;
    else if (key == "album") field = &h.album;
    else if (key == "order") field = &h.order;
    else if (key == "verm") field = &h.verm;
    else if (key == "hide") field = &h.hide;
    else if (key == "adjust") field = &h.adjust;
    if (key == "set") {
      if (!parse_int(val, &v) || v < 0 || v > 1) return fail(p, "set is 0 or 1");
      h.special_set = v != 0;
      return true;
    }
    if (key == "special" || key == "preview") {
      if (!parse_int(val, &v)) return fail(p, "bad number for " + key);
      (key == "special" ? h.special : h.preview) = static_cast<u32>(v);
      return true;
    }
    if (!field) return fail(p, "unknown line: " + key);
    if (!parse_int(val, &v)) return fail(p, "bad number for " + key);
    *field = static_cast<int>(v);
  }
  return true;
}

} // namespace

// A null p.chart means head and chart lines are expected; otherwise lines are rows until bar or
// end. On failure *out keeps whatever had been read, so callers must not use it.
bool song_source_parse(const std::string& text, SongSource* out, std::string* err) {
  *out = SongSource();
  Parser p = {out, err, 0, nullptr, -1, {}};
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    p.line++;
    size_t hash = raw.find('#');
    // The comment is cut before anything else is looked at, so no value, not even a title, can
    // contain '#'.
    std::string l = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (l.empty()) continue;
    size_t sp = l.find_first_of(" \t");
    std::string key = sp == std::string::npos ? l : l.substr(0, sp);
    std::string val = sp == std::string::npos ? std::string() : trim(l.substr(sp));
    if (p.chart) {
      if (key == "bar" || key == "end") {
        // Both words close the measure before them, so it is stored before p.bar takes the new
        // number.
        if (!flush_bar(&p)) return false;
        if (key == "end") {
          p.chart = nullptr;
          continue;
        }
        long b;
        if (!parse_int(val, &b) || b < 1 || b > SONG_MAX_BARS) return fail(&p, "bad bar number");
        p.bar = b - 1;
        continue;
      }
      if (p.bar < 0) return fail(&p, "rows before a bar line");
      // The whole line is kept, not the key: "1000 0001" was split at its space above, and
      // flush_bar removes the spaces itself.
      p.rows.push_back(l);
      continue;
    }
    if (key == "chart") {
      std::istringstream is(val);
      std::string st, lv;
      is >> st >> lv;
      Chart c;
      c.style = c.level = -1;
      for (int i = 0; i < CS_STYLES; i++)
        if (st == k_style_names[i]) c.style = i;
      for (int i = 0; i < CL_LEVELS; i++)
        if (lv == k_level_names[i]) c.level = i;
      if (c.style < 0 || c.level < 0) return fail(&p, "unknown chart " + val);
      if (chart_find(*out, c.style, c.level)) return fail(&p, "chart given twice: " + val);
      out->charts.push_back(c);
      p.chart = &out->charts.back();
      p.bar = -1;
      continue;
    }
    if (!head_line(&p, key, val)) return false;
  }
  if (p.chart) return fail(&p, "chart without its end line");
  // Head lines may come in any order, so checks that compare tempo, go bar and form have to wait
  // until here. The charts come last, as their limits are computed from the finished head.
  SongHead& h = out->head;
  if (h.name.empty() || h.tempo.empty() || h.form.empty()) return fail(&p, "name, tempo and form are needed");
  for (const SongTempo& t : h.tempo)
    if (t.bar >= song_bars(h)) return fail(&p, "a tempo change after the end");
  if (h.go_bar > song_end_bar(h)) return fail(&p, "the go bar lies after the end bar");
  for (const Chart& c : out->charts)
    if (!chart_check(h, c, err)) {
      *err = std::string(chart_style_name(c.style)) + " " + chart_level_name(c.level) + ": " + *err;
      return false;
    }
  return true;
}

bool song_source_read(const char* path, SongSource* out, std::string* err) {
  std::string text;
  if (!host_file_read(path, &text)) {
    *err = std::string("cannot open ") + path;
    return false;
  }
  return song_source_parse(text, out, err);
}

// Writes the rows [from, to), which must all lie in the given 0-based bar. Grids are tried from
// coarse to fine and the first that fits wins, so a measure of plain quarters takes four lines.
static void format_bar(std::string* o, const Chart& c, const SongHead& h, size_t from, size_t to, long bar) {
  s64 bar_ticks = static_cast<s64>(h.meter) * SONG_TPB;
  static const int k_rows4[4] = {4, 8, 12, 16};
  static const int k_rows3[3] = {3, 6, 12};
  const int* cand = h.meter == 3 ? k_rows3 : k_rows4;
  int ncand = h.meter == 3 ? 3 : 4;
  int rows = cand[ncand - 1];
  for (int i = 0; i < ncand; i++) {
    bool fits = true;
    for (size_t k = from; k < to; k++)
      if (((c.rows[k].tick - bar * bar_ticks) * cand[i]) % bar_ticks != 0) fits = false;
    if (fits) {
      rows = cand[i];
      break;
    }
  }
  *o += "bar " + std::to_string(bar + 1) + "\n";
  int panels = chart_panels(c.style);
  size_t k = from;
  for (int j = 0; j < rows; j++) {
    s64 t = bar * bar_ticks + j * bar_ticks / rows;
    // The rows are in tick order, so one index is enough; it moves on when a line's tick meets the
    // row's, and other lines print as zeros.
    const ChartRow* r = k < to && c.rows[k].tick == t ? &c.rows[k++] : nullptr;
    for (int p = 0; p < panels; p++) {
      if (p == 4) *o += ' ';
      u8 bit = static_cast<u8>(1u << p);
      char ch = '0';
      if (r) {
        // Heads are tested first because they carry the arrow bit too; the other way round a
        // freeze would start as a plain '1'.
        if (r->heads & bit) ch = '2';
        else if (r->arrows & bit) ch = '1';
        else if (r->tails & bit) ch = '3';
      }
      *o += ch;
    }
    *o += '\n';
  }
}

// The order of the lines matters to the parser: meter stands before the drums, whose pattern
// length is checked against it, and the charts follow the head.
std::string song_source_format(const SongSource& s) {
  const SongHead& h = s.head;
  std::string o;
  char buf[256];
  o += "# " + h.title + " / " + h.artist + "\n";
  o += "name " + h.name + "\ntitle " + h.title + "\nartist " + h.artist + "\ngenre " + h.genre + "\n";
  snprintf(buf, sizeof buf, "seed %u\nkey %s %s\nmeter %d\n", h.seed, k_key_names[h.key % 12],
           h.minor ? "minor" : "major", h.meter);
  o += buf;
  for (size_t i = 0; i < h.tempo.size(); i++) {
    if (i == 0) snprintf(buf, sizeof buf, "tempo %g\n", h.tempo[i].bpm);
    else snprintf(buf, sizeof buf, "tempo %g from bar %d\n", h.tempo[i].bpm, h.tempo[i].bar + 1);
    o += buf;
  }
  o += "form ";
  for (size_t i = 0; i < h.form.size(); i++) {
    if (i) o += ", ";
    o += std::string(song_section_name(h.form[i].kind)) + " " + std::to_string(h.form[i].bars);
  }
  o += "\n";
  for (const SongDrumLine& d : h.drums) o += std::string("drums ") + song_drum_name(d.drum) + " " + d.steps + "\n";
  for (const SongVoice& v : h.voices)
    o += std::string("voice ") + song_part_name(v.part) + " " + song_voice_name(v.patch.voice) +
         (v.patch.voice == VO_NONE ? std::string() : patch_format(v.patch)) + "\n";
  snprintf(buf, sizeof buf, "go bar %d\n\ndance %d\nalbum %d\norder %d\nverm %d\nhide %d\nadjust %d\n",
           h.go_bar + 1, h.dance, h.album, h.order, h.verm, h.hide, h.adjust);
  o += buf;
  snprintf(buf, sizeof buf, "special 0x%08x\npreview 0x%08x\nset %d\n", h.special, h.preview, h.special_set ? 1 : 0);
  o += buf;
  s64 bar_ticks = static_cast<s64>(h.meter) * SONG_TPB;
  for (const Chart& c : s.charts) {
    o += "\nchart " + std::string(chart_style_name(c.style)) + " " + chart_level_name(c.level) + "\n";
    size_t i = 0;
    while (i < c.rows.size()) {
      long bar = static_cast<long>(c.rows[i].tick / bar_ticks);
      // Sorted rows keep a measure's steps together, so [i, j) is one measure, and i = j jumps to
      // the next that has any.
      size_t j = i;
      while (j < c.rows.size() && c.rows[j].tick / bar_ticks == bar) j++;
      format_bar(&o, c, h, i, j, bar);
      i = j;
    }
    o += "end\n";
  }
  return o;
}

bool song_source_write(const char* path, const SongSource& s) {
  return host_file_write(path, song_source_format(s));
}
