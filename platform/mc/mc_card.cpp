// The card's image in a host folder: names and paths, the format mark with
// its attribute lines, listings in card order, the space in use, and whole
// reads and all-at-once writes of card files.
#include "platform/mc/mc_card.h"

#include "platform/hostio/host_file.h" // host_file_read, host_file_write

#include <algorithm>  // sort
#include <cstdio>     // snprintf, rename
#include <cstdlib>    // strtoul
#include <ctime>      // gmtime_r
#include <filesystem> // the folder
#include <map>

#include <sys/stat.h> // stat: the entries' times

namespace fs = std::filesystem;

namespace {

// Gives the library calls a card made of plain host files. The folder on disk is the only state:
// nothing is cached, so each call looks at the host again. Paths become name lists in
// mc_split_path, and the other functions take those lists as already checked and turn them into
// host paths with mc_host_path. Listings, folder sizes, space and removal look through children(),
// which decides what counts as a card entry. Attributes have no host counterpart, so they live in
// the mark, which is read and rewritten whole.
constexpr const char* MARK_LINE = "vorlante memory card";
// The mark is small; a larger one is not ours.
constexpr size_t MARK_MAX = 1 << 20;
constexpr u16 ATTR_DIR_DEFAULT = MC_ATTR_EXISTS | MC_ATTR_SUBDIR | MC_ATTR_READ | MC_ATTR_WRITE | MC_ATTR_EXEC;
constexpr u16 ATTR_FILE_DEFAULT = MC_ATTR_EXISTS | MC_ATTR_FILE | MC_ATTR_READ | MC_ATTR_WRITE | MC_ATTR_EXEC;

bool has_pattern(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

std::string mark_path(const std::string& folder) { return folder + "/" + MC_MARK_FILE; }

// The attribute lines of the mark, by path. Lines that do not parse are
// dropped.
std::map<std::string, u16> read_attrs(const std::string& folder) {
  std::map<std::string, u16> attrs;
  std::vector<u8> bytes;
  // A missing or oversized mark gives an empty map, so entries fall back to their default
  // attributes.
  if (!host_file_read(mark_path(folder), &bytes) || bytes.size() > MARK_MAX) return attrs;
  std::string text(bytes.begin(), bytes.end());
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.compare(0, 5, "attr ") != 0) continue;
    // Card names may hold spaces, so the last space is the separator: "attr A B/C 0007" gives the
    // path "A B/C" and the value 0007.
    size_t sp = line.rfind(' ');
    if (sp <= 5) continue;
    std::string path = line.substr(5, sp - 5);
    std::string hex = line.substr(sp + 1);
    if (hex.empty() || hex.size() > 4 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      continue;
    std::vector<std::string> names;
    // Splitting and joining again brings a path such as "/A//B" to "A/B", the form the lookups use
    // as their key. A later line for the same path wins.
    if (!mc_split_path(path.c_str(), false, &names) || names.empty()) continue;
    attrs[mc_join(names)] = static_cast<u16>(std::strtoul(hex.c_str(), nullptr, 16));
  }
  return attrs;
}

bool write_mark(const std::string& folder, const std::map<std::string, u16>& attrs) {
  std::string text = std::string(MARK_LINE) + "\n";
  for (const auto& [path, attr] : attrs) {
    char hex[8];
    // A u16 takes at most four hex digits, which is also the longest value read_attrs accepts.
    std::snprintf(hex, sizeof hex, "%04X", attr);
    text += "attr " + path + " " + hex + "\n";
  }
  return host_file_write(mark_path(folder), std::vector<u8>(text.begin(), text.end()));
}

sceMcStDateTime date_of(const fs::path& p) {
  sceMcStDateTime d = {};
  struct stat st;
  // An entry that cannot be examined gets an all-zero date instead of failing the call.
  if (::stat(p.c_str(), &st) != 0) return d;
  std::time_t secs = st.st_mtime;
  std::tm tm = {};
  if (!gmtime_r(&secs, &tm)) return d;
  d.sec = static_cast<u8>(tm.tm_sec);
  d.min = static_cast<u8>(tm.tm_min);
  d.hour = static_cast<u8>(tm.tm_hour);
  d.day = static_cast<u8>(tm.tm_mday);
  // The C library counts months from 0 and years from 1900: March 2024 arrives as 2 and 124 and is
  // stored as 3 and 2024.
  d.month = static_cast<u8>(tm.tm_mon + 1);
  d.year = static_cast<u16>(tm.tm_year + 1900);
  return d;
}

// The card entries of a host folder by name (no "." or "..").
std::vector<fs::directory_entry> children(const fs::path& dir) {
  std::vector<fs::directory_entry> out;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return out;
  for (const fs::directory_entry& e : it) {
    if (!mc_name_ok(e.path().filename().string())) continue;
    std::error_code sec;
    // The status is that of the entry itself, not of a link's target, so a link is dropped here
    // and a walk cannot follow it out of the folder or round a loop.
    fs::file_status st = e.symlink_status(sec);
    if (sec || (st.type() != fs::file_type::regular && st.type() != fs::file_type::directory)) continue;
    out.push_back(e);
  }
  // The host gives entries in no fixed order; sorting makes listings repeatable.
  std::sort(out.begin(), out.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
    return a.path().filename().string() < b.path().filename().string();
  });
  return out;
}

bool is_dir(const fs::directory_entry& e) {
  std::error_code ec;
  return e.symlink_status(ec).type() == fs::file_type::directory;
}

u64 host_size(const fs::path& p) {
  std::error_code ec;
  u64 n = fs::file_size(p, ec);
  return ec ? 0 : n;
}

// Clusters of the entries inside a folder (its own clusters not counted).
u64 used_below(const fs::path& dir, int depth) {
  u64 used = 0;
  for (const fs::directory_entry& e : children(dir)) {
    if (is_dir(e)) {
      if (depth >= MC_DEPTH_MAX) continue;
      // A folder costs its own clusters plus its contents: with 3 entries it counts 5 with "." and
      // "..", so 3 clusters before anything inside is added.
      used += mc_dir_clusters(children(e.path()).size() + 2) + used_below(e.path(), depth + 1);
    } else {
      used += mc_file_clusters(host_size(e.path()));
    }
  }
  return used;
}

// Works through children(), so the mark and other host files directly in the folder survive, while
// a card folder goes with everything in it.
void remove_entries(const fs::path& dir) {
  for (const fs::directory_entry& e : children(dir)) {
    std::error_code ec;
    fs::remove_all(e.path(), ec);
  }
}

} // namespace

bool mc_name_ok(const std::string& name) {
  // Refusing a leading '.' also keeps the mark and the temporary files of mc_card_write out of the
  // card.
  if (name.empty() || name.size() > MC_NAME_MAX || name[0] == '.') return false;
  for (unsigned char c : name)
    if (c < 0x20 || c >= 0x7F || c == '/' || c == '\\') return false;
  return true;
}

bool mc_split_path(const char* path, bool pattern, std::vector<std::string>* names) {
  names->clear();
  if (!path) return false;
  // Counting stops one past the limit, so an overlong string is refused without being walked to
  // its end.
  size_t len = 0;
  while (path[len] && len <= MC_PATH_MAX) len++;
  if (len > MC_PATH_MAX) return false;
  std::string s(path, len);
  std::vector<std::string> parts;
  size_t at = 0;
  // The bound includes the end of the string so that a trailing slash yields an empty last part:
  // "A/" splits into "A" and "".
  while (at <= s.size()) {
    size_t end = s.find('/', at);
    if (end == std::string::npos) end = s.size();
    parts.push_back(s.substr(at, end - at));
    at = end + 1;
  }
  for (size_t i = 0; i < parts.size(); i++) {
    const std::string& n = parts[i];
    bool last = i + 1 == parts.size();
    if (n.empty()) {
      if (last && pattern && !names->empty()) names->push_back("");
      continue;
    }
    // A last name with wildcards skips mc_name_ok and has only its length checked.
    if (pattern && last && has_pattern(n)) {
      if (n.size() > MC_NAME_MAX) return false;
      names->push_back(n);
      continue;
    }
    if (!mc_name_ok(n)) return false;
    names->push_back(n);
  }
  // With a pattern the list is never empty, even for "/" or "", so its last element can be taken
  // as the pattern and the rest as the folder.
  if (pattern && names->empty()) names->push_back("");
  // One more than the folder depth, for the entry's own name inside the deepest folder.
  return static_cast<int>(names->size()) <= MC_DEPTH_MAX + 1;
}

std::string mc_join(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : "/") + n;
  return s;
}

bool mc_match(const char* p, const char* n) {
  if (*p == '\0') return *n == '\0';
  // Tries the rest of the pattern against each remaining tail, the empty one included. For "*C" on
  // "BC", "C" fails on "BC", then matches "C".
  if (*p == '*') {
    for (;;) {
      if (mc_match(p + 1, n)) return true;
      if (*n == '\0') return false;
      n++;
    }
  }
  if (*n == '\0') return false;
  return (*p == '?' || *p == *n) && mc_match(p + 1, n + 1);
}

bool mc_card_formatted(const std::string& folder) {
  if (folder.empty()) return false;
  std::vector<u8> bytes;
  if (!host_file_read(mark_path(folder), &bytes) || bytes.size() > MARK_MAX) return false;
  std::string line(MARK_LINE);
  // Only the start of the mark is compared; the attribute lines after it do not matter here.
  return bytes.size() >= line.size() && std::string(bytes.begin(), bytes.begin() + line.size()) == line;
}

bool mc_card_format(const std::string& folder, std::string* error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Tests the outcome, not the return value of create_directories, which is also false when the
  // folder was there already.
  if (!fs::is_directory(folder, ec)) {
    *error = "cannot make the card folder " + folder;
    return false;
  }
  if (!mc_card_formatted(folder)) {
    // Looks at the raw folder, not children(), so that even a hidden file or a name no card could
    // hold stops the format.
    fs::directory_iterator it(folder, ec);
    if (!ec && it != fs::directory_iterator()) {
      *error = folder + " holds files but is no card: not formatted";
      return false;
    }
  }
  // The old mark stays in place during the removal, so a format cut short here leaves a folder
  // that still counts as a card and can be formatted again.
  remove_entries(folder);
  if (!write_mark(folder, {})) {
    *error = "cannot write " + mark_path(folder);
    return false;
  }
  return true;
}

void mc_card_erase(const std::string& folder) {
  // Without the mark nothing is touched, so a folder that is not a card is never emptied.
  if (folder.empty() || !mc_card_formatted(folder)) return;
  remove_entries(folder);
  std::error_code ec;
  // The mark goes last: until then the folder is still a card and an interrupted erase can be
  // repeated.
  fs::remove(mark_path(folder), ec);
}

std::string mc_host_path(const std::string& folder, const std::vector<std::string>& names) {
  std::string p = folder;
  for (const std::string& n : names) p += "/" + n;
  return p;
}

bool mc_card_stat(const std::string& folder, const std::vector<std::string>& names, McEntry* out) {
  fs::path p = mc_host_path(folder, names);
  std::error_code ec;
  fs::file_status st = fs::symlink_status(p, ec);
  if (ec) return false;
  bool dir = st.type() == fs::file_type::directory;
  if (!dir && st.type() != fs::file_type::regular) return false;
  if (names.empty() && !dir) return false;
  *out = McEntry{};
  out->name = names.empty() ? "." : names.back();
  out->dir = dir;
  out->size = dir ? children(p).size() + 2 : host_size(p);
  // The root has no path to store a line under, so it always reports the folder defaults.
  out->attr = names.empty() ? ATTR_DIR_DEFAULT : mc_card_attr(folder, names, dir);
  out->create = out->modify = date_of(p);
  return true;
}

bool mc_card_list(const std::string& folder, const std::vector<std::string>& names, std::vector<McEntry>* out) {
  out->clear();
  McEntry self;
  if (!mc_card_stat(folder, names, &self) || !self.dir || static_cast<int>(names.size()) > MC_DEPTH_MAX) return false;
  self.name = ".";
  // ".." repeats the folder's own size, attributes and dates, not those of its parent.
  McEntry parent = self;
  parent.name = "..";
  out->push_back(self);
  out->push_back(parent);
  std::vector<std::string> child = names;
  for (const fs::directory_entry& e : children(mc_host_path(folder, names))) {
    child.push_back(e.path().filename().string());
    McEntry m;
    // An entry that vanished since the folder was read is left out.
    if (mc_card_stat(folder, child, &m)) out->push_back(m);
    child.pop_back();
  }
  return true;
}

// Rounds up: 0 bytes take no cluster, 1 to 1024 take one, 1025 take two.
u64 mc_file_clusters(u64 bytes) { return (bytes + 1023) / 1024; }
u64 mc_dir_clusters(u64 entries) { return (entries + 1) / 2; }
// A folder with only "." and ".." fills its cluster and has 0 free; with 3 entries it has 2
// clusters and 1 free.
int mc_card_free_entries(u64 entries) { return static_cast<int>(mc_dir_clusters(entries) * 2 - entries); }

u64 mc_card_used_kb(const std::string& folder) {
  fs::path root = folder;
  u64 root_clusters = mc_dir_clusters(children(root).size() + 2);
  // The two fixed entries make root_clusters at least 1, so the subtraction cannot wrap; an empty
  // card gives 0.
  return root_clusters - 1 + used_below(root, 1);
}

bool mc_card_read(const std::string& folder, const std::vector<std::string>& names, std::vector<u8>* out) {
  McEntry e;
  if (!mc_card_stat(folder, names, &e) || e.dir) return false;
  return host_file_read(mc_host_path(folder, names), out);
}

bool mc_card_write(const std::string& folder, const std::vector<std::string>& names, const std::vector<u8>& data) {
  if (names.empty()) return false;
  std::string path = mc_host_path(folder, names);
  std::vector<std::string> dir(names.begin(), names.end() - 1);
  // The temporary file sits beside its target so that the rename stays on one file system, and its
  // leading '.' hides a leftover from listings.
  std::string tmp = mc_host_path(folder, dir) + "/.write-" + names.back();
  bool written = host_file_write(tmp, data);
  if (!written) {
    std::remove(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

bool mc_card_mkdir(const std::string& folder, const std::vector<std::string>& names) {
  std::error_code ec;
  // Makes one level only: a missing parent or an entry that already exists gives false.
  return !names.empty() && fs::create_directory(mc_host_path(folder, names), ec);
}

bool mc_card_remove(const std::string& folder, const std::vector<std::string>& names) {
  if (names.empty()) return false;
  std::error_code ec;
  // fs::remove refuses a folder that still holds anything, hidden host files included.
  if (!fs::remove(mc_host_path(folder, names), ec)) return false;
  std::map<std::string, u16> attrs = read_attrs(folder);
  // Dropping the line lets a later entry of the same name start with the defaults.
  if (attrs.erase(mc_join(names)) > 0) write_mark(folder, attrs);
  return true;
}

u16 mc_card_attr(const std::string& folder, const std::vector<std::string>& names, bool dir) {
  u16 type = dir ? (MC_ATTR_EXISTS | MC_ATTR_SUBDIR) : (MC_ATTR_EXISTS | MC_ATTR_FILE);
  std::map<std::string, u16> attrs = read_attrs(folder);
  auto it = attrs.find(mc_join(names));
  if (it == attrs.end()) return dir ? ATTR_DIR_DEFAULT : ATTR_FILE_DEFAULT;
  // The type bits come from the host entry, so a line cannot turn a file into a folder: 8027
  // stored for a file is reported as 8017.
  return static_cast<u16>((it->second & ~MC_ATTR_TYPE) | type);
}

bool mc_card_set_attr(const std::string& folder, const std::vector<std::string>& names, u16 attr) {
  if (names.empty()) return false;
  std::map<std::string, u16> attrs = read_attrs(folder);
  // Type bits are not stored; 8017 is kept as 0007.
  attrs[mc_join(names)] = static_cast<u16>(attr & ~MC_ATTR_TYPE);
  return write_mark(folder, attrs);
}
