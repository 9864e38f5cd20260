// The course catalogue's reader and its checks against the song sources.
#include "tools/mkcourses/courses.h"

#include "tools/songs/chart.h" // song_source_read

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Ids run from 1 to this number, and a catalogue must give every one of them, if only as empty.
constexpr int COURSES = 36;
constexpr int STAGE_SLOTS = 20;

// Ties a chart's name to its stored number and to its column in a CourseSong's chart table.
struct KindName {
  const char* name;
  int kind, column;
};
// Entries must stay in column order, because courses_parse finds the name for a message by using
// the column as an index here.
constexpr KindName k_kinds[] = {
    {"light", 1, 0}, {"standard", 2, 1}, {"heavy", 3, 2}, {"challenge", 6, 3}, {"beginner", 7, 4},
};

// Gives -1 for a number not in the table. courses_parse passes only numbers that kind_of accepted,
// so its array index is valid.
int column_of(int kind) {
  for (const KindName& k : k_kinds)
    if (k.kind == kind) return k.column;
  return -1;
}

bool kind_of(const std::string& name, int* kind) {
  for (const KindName& k : k_kinds)
    if (name == k.name) return *kind = k.kind, true;
  return false;
}

// Accepts plain decimal digits with an optional minus and nothing else, and writes *out only on
// success. Stopping above 1000000 keeps a long run of digits from overflowing. "-1" passes where
// lo is -1; "+1", "-" and "7x" fail.
bool number(const std::string& s, int lo, int hi, int* out) {
  if (s.empty()) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  long v = 0;
  for (; i < s.size(); i++) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > 1000000) return false;
  }
  if (s[0] == '-') v = -v;
  if (v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

// rfind with position 0 tests the prefix without searching the rest of the string.
bool order_kind(const std::string& k) { return k.rfind("order-", 0) == 0; }

// Handles one word of a stage line. The bare switches must have no value, so "dark" is taken and
// "dark=1" refused; the others need a value in range.
bool stage_option(const std::string& opt, StageDef* s) {
  size_t eq = opt.find('=');
  std::string key = opt.substr(0, eq), value = eq == std::string::npos ? "" : opt.substr(eq + 1);
  if (key == "reverse" && value.empty()) return s->reverse = 1, true;
  if (key == "dark" && value.empty()) return s->dark = 1, true;
  if (key == "little" && value.empty()) return s->little = 1, true;
  if (key == "unseen" && value.empty()) return s->unseen = 1, true;
  if (key == "add") return number(value, 0, 3, &s->add_life);
  if (key == "hidden") return number(value, 0, 3, &s->hidden);
  if (key == "boost") return number(value, 0, 3, &s->boost);
  if (key == "speed") {
    // The range alone is not enough: 5 lies within 0..16 but is not in this list, so it is
    // refused.
    static constexpr int speeds[] = {0, 1, 2, 3, 4, 6, 10, 16};
    return number(value, 0, 16, &s->speed) && std::find(std::begin(speeds), std::end(speeds), s->speed) != std::end(speeds);
  }
  if (key == "turn") {
    static const std::map<std::string, int> turns = {{"off", 1}, {"mirror", 3}, {"left", 2}, {"right", 4}, {"shuffle", 6}};
    auto it = turns.find(value);
    if (it == turns.end()) return false;
    s->turn = it->second;
    return true;
  }
  return false;
}

} // namespace

bool course_songs_read(const std::string& dir, std::vector<CourseSong>* out, std::string* err) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".song") files.push_back(e.path());
  if (ec) return *err = "cannot read " + dir, false;
  // A directory is listed in no particular order; sorting makes the result, and which faulty file
  // is reported first, the same on every machine.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    SongSource s;
    std::string e;
    if (!song_source_read(f.string().c_str(), &s, &e)) return *err = f.string() + ": " + e, false;
    CourseSong c;
    c.name = s.head.name, c.title = s.head.title, c.genre = s.head.genre;
    c.verm = s.head.verm, c.hide = s.head.hide;
    // Keeps the song's highest tempo, rounded to a whole number: 149.6 counts as 150.
    for (const SongTempo& t : s.head.tempo) c.bpm = std::max(c.bpm, static_cast<int>(t.bpm + 0.5));
    // A song file's lowest level goes in the last column and the others move up by one, to match
    // the columns in k_kinds. A chart without rows does not count as present.
    static constexpr int column_of_level[CL_LEVELS] = {4, 0, 1, 2, 3};
    for (const Chart& ch : s.charts)
      if ((ch.style == CS_SINGLE || ch.style == CS_DOUBLE) && ch.level >= 0 && ch.level < CL_LEVELS && !ch.rows.empty())
        c.chart[ch.style == CS_DOUBLE][column_of_level[ch.level]] = true;
    out->push_back(c);
  }
  if (out->empty()) return *err = dir + " holds no song sources", false;
  return true;
}

// Reads line by line into a local list, with cur pointing at the course being filled, then checks
// the catalogue as a whole. *out is replaced only when everything holds; on a failure *err says
// why.
bool courses_parse(const std::string& text, const std::vector<CourseSong>& songs, std::vector<CourseDef>* out,
                   std::string* err) {
  // Points into the caller's songs, which therefore must not change during the call.
  std::map<std::string, const CourseSong*> by_name;
  for (const CourseSong& s : songs) by_name[s.name] = &s;
  std::vector<CourseDef> courses(COURSES);
  std::vector<bool> seen(COURSES, false);
  CourseDef* cur = nullptr;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  // Returns false so that a check can report and leave in one statement.
  auto fault = [&](const std::string& m) {
    *err = "line " + std::to_string(n) + ": " + m;
    return false;
  };
  while (std::getline(in, line)) {
    n++;
    size_t hash = line.find('#');
    // Everything after a # is a comment, so a course name cannot contain one.
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    std::string rest;
    std::getline(words, rest);
    // When nothing but spaces is left the search gives npos, and the erase then clears the whole
    // string.
    rest.erase(0, rest.find_first_not_of(' '));
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    if (key == "course") {
      std::istringstream w(rest);
      std::string id_text, kind, name;
      w >> id_text >> kind;
      std::getline(w, name);
      name.erase(0, name.find_first_not_of(' '));
      int id = 0;
      if (!number(id_text, 1, COURSES, &id)) return fault("a course id runs from 1 to 36");
      if (seen[static_cast<size_t>(id - 1)]) return fault("course " + id_text + " comes twice");
      static const std::set<std::string> kinds = {"lives", "nonstop", "workout", "order-lives", "order-nonstop",
                                                  "order-workout", "empty"};
      if (!kinds.count(kind)) return fault("unknown course kind '" + kind + "'");
      if (kind != "empty" && name.empty()) return fault("course " + id_text + " has no name");
      if (name.size() > 16) return fault("the name '" + name + "' is too long for its plate");
      seen[static_cast<size_t>(id - 1)] = true;
      cur = &courses[static_cast<size_t>(id - 1)];
      cur->id = id, cur->kind = kind, cur->name = name;
      // The order kinds start with 18, which a flag line cannot give, since it takes 2 to 12; a
      // later flag line still replaces it.
      if (order_kind(kind)) cur->flag = 18;
      continue;
    }
    if (!cur) return fault("'" + key + "' before the first course");
    if (key == "theme") {
      cur->theme = rest;
    } else if (key == "unlock" || key == "order" || key == "life" || key == "flag" || key == "slots" || key == "play" ||
               key == "steps") {
      int v = 0;
      bool ok = key == "unlock"  ? number(rest, 0, 96, &v)
                : key == "order" ? number(rest, -1, 100, &v)
                : key == "life"  ? number(rest, 1, 3, &v)
                : key == "flag"  ? number(rest, 2, 12, &v)
                : key == "steps" ? number(rest, 0, 9999, &v)
                                 : number(rest, 0, STAGE_SLOTS, &v);
      if (!ok) return fault("bad value for " + key);
      if (key == "unlock") cur->unlock = v;
      if (key == "order") cur->order = v;
      if (key == "life") cur->life = v;
      if (key == "flag") cur->flag = v;
      if (key == "slots") cur->slots = v;
      if (key == "play") cur->play = v;
      if (key == "steps") cur->steps = v;
    } else if (key == "stage") {
      if (cur->stages.size() >= STAGE_SLOTS) return fault("a course has at most 20 stages");
      std::istringstream w(rest);
      std::string song, kinds, opt;
      w >> song >> kinds;
      StageDef s;
      size_t slash = kinds.find('/');
      // "standard/heavy" gives the two kinds separately, and "heavy" alone stands for both. A
      // missing word is refused as an unknown kind.
      std::string k0 = kinds.substr(0, slash), k1 = slash == std::string::npos ? k0 : kinds.substr(slash + 1);
      if (!kind_of(k0, &s.kind0) || !kind_of(k1, &s.kind1)) return fault("unknown chart kind '" + kinds + "'");
      while (w >> opt)
        if (!stage_option(opt, &s)) return fault("bad stage option '" + opt + "'");
      // A dash is a stage without a song: it still needs a chart kind and fills a slot, but the
      // checks on the song are skipped.
      if (song != "-") {
        auto it = by_name.find(song);
        if (it == by_name.end()) return fault("no song is named '" + song + "'");
        const CourseSong& cs = *it->second;
        // Both kinds must exist for single and for double play, so one missing chart in either
        // style refuses the stage.
        for (int style = 0; style < 2; style++)
          for (int kind : {s.kind0, s.kind1})
            if (!cs.chart[style][column_of(kind)])
              return fault("song '" + song + "' has no " + k_kinds[column_of(kind)].name +
                           " chart");
        // Looks at the unlock value read so far, so the unlock line must come before the stages of
        // a course that uses a locked song.
        if (cs.hide != 0 && cur->unlock == 0) return fault("the locked song '" + song + "' in a course always available");
        for (const StageDef& o : cur->stages)
          if (o.song == song) return fault("song '" + song + "' plays twice in course " + std::to_string(cur->id));
        s.song = song, s.verm = cs.verm;
      }
      cur->stages.push_back(s);
    } else {
      return fault("unknown key '" + key + "'");
    }
  }
  for (int i = 0; i < COURSES; i++)
    if (!seen[static_cast<size_t>(i)]) return *err = "course " + std::to_string(i + 1) + " is missing", false;
  for (CourseDef& c : courses) {
    int stages = static_cast<int>(c.stages.size());
    // Zero slots means as many as there are stages; a number given in the text must agree with the
    // stages listed.
    if (c.slots == 0) c.slots = stages;
    if (c.slots != stages) return *err = "course " + std::to_string(c.id) + " has other than its slots' stages", false;
    // Ordinary courses play all their stages whatever a play line says; only the order kinds may
    // play fewer than they list.
    if (!order_kind(c.kind)) c.play = stages;
    if (c.play > c.slots) return *err = "course " + std::to_string(c.id) + " plays more stages than it has", false;
  }
  *out = courses;
  return true;
}

// One line of summary, such as: 3 lives "Name" stages 2 unlock 10: songa -. An empty course stops
// after its kind, and a stage without a song shows the same dash as in the source.
std::string course_line(const CourseDef& c) {
  std::ostringstream o;
  o << c.id << " " << c.kind;
  if (c.kind == "empty") return o.str();
  o << " \"" << c.name << "\" stages " << c.stages.size();
  if (c.unlock) o << " unlock " << c.unlock;
  o << ":";
  for (const StageDef& s : c.stages) o << " " << (s.song.empty() ? "-" : s.song);
  return o.str();
}
