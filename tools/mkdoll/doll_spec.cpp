// The costumes of content/dancers/dancers.txt: one line each.
#include "tools/mkdoll/mkdoll.h"

#include <fstream> // the file
#include <sstream> // its words

namespace {

// Takes exactly six digits, with a to f in lower case only, and leaves *out alone on refusal. Each
// digit moves v up four bits: ff8000 becomes 0xFF8000 and is split into red 255, green 128 and
// blue 0.
bool colour_of(const std::string& w, u32* out) {
  if (w.size() != 6) return false;
  u32 v = 0;
  for (char ch : w) {
    int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v << 4 | static_cast<u32>(d);
  }
  *out = pic_rgba(v >> 16, v >> 8 & 0xFF, v & 0xFF);
  return true;
}

bool one_of(const std::string& w, std::initializer_list<const char*> words) {
  for (const char* x : words)
    if (w == x) return true;
  return false;
}

} // namespace

bool doll_read_costumes(const std::string& path, std::vector<DollCostume>* out, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot read";
    return false;
  }
  std::string line;
  int n = 0;
  // The ids are checked against this list's size, so it has to start empty. A later failure leaves
  // the costumes read so far in it.
  out->clear();
  while (std::getline(in, line)) {
    // Counted before the skip below, so comments and blank lines count too and a message gives the
    // line's real place in the file.
    n++;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ws(line);
    DollCostume c;
    std::string cols[6];
    if (!(ws >> c.id >> c.name >> c.head >> c.build >> c.hips >> cols[0] >> cols[1] >> cols[2] >> cols[3] >> cols[4] >>
          cols[5] >> c.hair_style >> c.top_style >> c.bottom_style >> c.face_style)) {
      *error = path + ":" + std::to_string(n) + ": expected 16 fields";
      return false;
    }
    u32* dst[6] = {&c.skin, &c.hair, &c.top, &c.bottom, &c.shoes, &c.accent};
    // Ids start at 0 and run without a gap, which makes an id the costume's index in *out. The
    // bounds are exclusive: a head of 1.4 is refused.
    bool ok = c.id == static_cast<int>(out->size()) && c.head > 0.7f && c.head < 1.4f && c.build > 0.6f &&
              c.build < 1.5f && c.hips > 0.7f && c.hips < 1.3f && c.name.size() <= 8;
    for (int i = 0; i < 6 && ok; i++) ok = colour_of(cols[i], dst[i]);
    ok = ok && one_of(c.hair_style, {"short", "spiky", "bob", "pony", "afro", "mohawk", "long", "buns", "cap"}) &&
         one_of(c.top_style, {"tee", "tank", "jacket", "hoodie", "vest"}) &&
         one_of(c.bottom_style, {"pants", "shorts", "skirt", "baggy"}) &&
         one_of(c.face_style, {"round", "sharp", "soft"});
    if (!ok) {
      *error = path + ":" + std::to_string(n) + ": a field is out of range or the ids do not run in order";
      return false;
    }
    out->push_back(c);
  }
  // main indexes the packs made from this list up to DOLL_CHARAS without asking its size, so a
  // short list must not pass.
  if (out->size() != DOLL_CHARAS) {
    *error = path + ": " + std::to_string(out->size()) + " costumes, not 26";
    return false;
  }
  return true;
}
