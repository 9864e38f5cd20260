// mkdisc: builds the disc folder from the disc manifest.
//
//   mkdisc --manifest FILE [--table OUT.cpp] [--disc DIR --pack PATH]
//          [--depfile FILE] [--input NAME=PATH]...
//
// With --disc and --pack, writes the data pack (every numbered file in its
// fixed area, areas end to end in file-number order) and the files that
// stand on the disc by themselves; with --table, the pack's entry table as
// C++ source for the game. The table needs the manifest alone (no source
// is read), so the game builds while the content is still being made. A
// source larger than its area, or an area larger than the memory area the
// game reads that file into, is refused, and nothing is written then. An
// output whose bytes did not change is left alone, so the build does not
// recompile or relink for nothing. The depfile names every source read.
//
// The data pack goes to PATH under DIR. The manifest's lines (`#` starts a
// comment):
//   pack NUMBER SECTORS SOURCE a file of the pack in an area of SECTORS sectors
//   pack FIRST-LAST SECTORS placeholder
//                              placeholders for every number FIRST to LAST
//   disc PATH SOURCE           a file of its own at PATH on the disc
// Numbers run from 1 to DISC_LAST_NUMBER. SOURCE is `placeholder` (a filler
// of the area's size, pack lines only), `@NAME` (a file another build step
// makes, handed over with --input), or a path relative to the manifest's
// folder.
#include "core/disc_entry.h"     // DiscFileEntry layout, sector size, limits
#include "core/resident_areas.h" // the memory areas of the resident files and banks
#include "host/cli.h"            // the command line
#include "platform/hostio/host_file.h" // host_file_read, host_file_write

#include <cstdio>     // fprintf, snprintf
#include <cstdlib>    // strtoul
#include <filesystem> // output folders, relative paths
#include <fstream>    // manifest and sources
#include <cctype>     // toupper: disc paths match without case
#include <map>        // named inputs
#include <set>        // disc paths taken
#include <sstream>    // line parsing
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct PackFile {
  u32 number;
  u32 sectors;
  std::string source; // as the manifest wrote it
  std::string path;   // host path; empty for a placeholder
  int line;
};

struct LooseFile {
  std::string disc_path;
  std::string source;
  std::string path;
  int line;
};

struct Manifest {
  std::vector<PackFile> pack;
  std::vector<LooseFile> loose;
};

struct Options {
  std::string manifest, disc, pack, table, depfile;
  std::map<std::string, std::string> inputs;
  bool write_disc() const { return !disc.empty(); }
};

std::string g_manifest_name;

[[noreturn]] void fail(int line, const std::string& message) {
  if (line > 0)
    std::fprintf(stderr, "mkdisc: %s:%d: %s\n", g_manifest_name.c_str(), line, message.c_str());
  else
    std::fprintf(stderr, "mkdisc: %s\n", message.c_str());
  std::exit(1);
}

// Writes `bytes` to `path` unless the file already holds exactly them.
void write_if_changed(const std::string& path, const std::vector<u8>& bytes) {
  std::vector<u8> old;
  std::error_code ec;
  if (fs::exists(path, ec) && host_file_read(path, &old) && old == bytes) return;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::string tmp = path + ".tmp";
  if (!host_file_write(tmp, bytes)) fail(0, "cannot write " + tmp);
  fs::rename(tmp, path, ec);
  if (ec) fail(0, "cannot write " + path + ": " + ec.message());
}

bool parse_u32(const std::string& text, u32 max, u32* out) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  unsigned long v = std::strtoul(text.c_str(), nullptr, 10);
  if (v > max) return false;
  *out = static_cast<u32>(v);
  return true;
}

// A disc path: relative, with no empty, "." or ".." component.
bool disc_path_ok(const std::string& p) {
  if (p.empty() || p.front() == '/' || p.front() == '\\') return false;
  std::string part;
  for (size_t i = 0; i <= p.size(); i++) {
    if (i == p.size() || p[i] == '/' || p[i] == '\\') {
      if (part.empty() || part == "." || part == "..") return false;
      part.clear();
    } else {
      part += p[i];
    }
  }
  return true;
}

// The host path of a source, or "" for a placeholder (and for every source
// when only the table is written: it reads none).
std::string resolve(const Options& opt, const std::string& source, int line, bool placeholder_ok) {
  if (source == "placeholder") {
    if (!placeholder_ok) fail(line, "a file of its own on the disc cannot be a placeholder");
    return "";
  }
  if (!opt.write_disc()) return "";
  if (source[0] == '@') {
    auto it = opt.inputs.find(source.substr(1));
    if (it == opt.inputs.end()) fail(line, "no build step hands over the input " + source);
    return it->second;
  }
  return (fs::path(opt.manifest).parent_path() / source).string();
}

Manifest read_manifest(const Options& opt) {
  std::ifstream in(opt.manifest);
  if (!in) fail(0, "cannot read the manifest " + opt.manifest);
  Manifest m;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    line++;
    if (size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    if (w[0] == "pack" && w.size() == 4) {
      const std::string bad_number = "the file number \"" + w[1] + "\" is not 1 to " + std::to_string(DISC_LAST_NUMBER);
      size_t dash = w[1].find('-');
      u32 first = 0, last = 0, sectors = 0;
      if (!parse_u32(w[1].substr(0, dash), DISC_LAST_NUMBER, &first) || first == 0) fail(line, bad_number);
      last = first;
      if (dash != std::string::npos) {
        if (!parse_u32(w[1].substr(dash + 1), DISC_LAST_NUMBER, &last) || last < first) fail(line, bad_number);
        if (w[3] != "placeholder") fail(line, "a range of numbers takes placeholders only");
      }
      if (!parse_u32(w[2], DISC_MAX_SECTORS, &sectors) || sectors == 0)
        fail(line, "the area \"" + w[2] + "\" is not 1 to 16777215 sectors");
      if (!m.pack.empty() && first <= m.pack.back().number)
        fail(line, "file " + std::to_string(first) + " comes after file " + std::to_string(m.pack.back().number) +
                       ": numbers must ascend");
      std::string path = resolve(opt, w[3], line, true);
      for (u32 n = first; n <= last; n++) m.pack.push_back({n, sectors, w[3], path, line});
    } else if (w[0] == "disc" && w.size() == 3) {
      if (!disc_path_ok(w[1])) fail(line, "\"" + w[1] + "\" is not a path on the disc");
      m.loose.push_back({w[1], w[2], resolve(opt, w[2], line, false), line});
    } else {
      fail(line, "expected \"pack NUMBER SECTORS SOURCE\" or \"disc PATH SOURCE\"");
    }
  }
  return m;
}

// A placeholder's filler: each sector opens with a line naming it, the rest
// is a pattern of the file and sector number, so no two sectors are alike.
void fill_placeholder(const PackFile& f, u8* area) {
  for (u32 s = 0; s < f.sectors; s++) {
    u8* sector = area + static_cast<size_t>(s) * DISC_SECTOR_SIZE;
    for (u32 i = 0; i < DISC_SECTOR_SIZE; i++) sector[i] = static_cast<u8>(f.number * 37u + s * 11u + i * 3u);
    char head[64];
    int n = std::snprintf(head, sizeof head, "placeholder file %u, sector %u of %u\n", f.number, s, f.sectors);
    std::copy(head, head + std::min<int>(n, sizeof head - 1), sector);
  }
}

// The memory area the game reads pack file `number` into, when it has a
// fixed one; 0 when not.
u32 memory_area_bytes(u32 number) {
  for (const ResidentArea& a : k_resident_areas)
    if (a.file == number) return a.bytes;
  for (u32 bank : k_tex_bank_files)
    if (bank == number) return TEX_BANK_BYTES;
  return 0;
}

void check_memory_areas(const Manifest& m) {
  for (const PackFile& f : m.pack) {
    u32 area = memory_area_bytes(f.number);
    if (area && static_cast<u64>(f.sectors) * DISC_SECTOR_SIZE > area)
      fail(f.line, "file " + std::to_string(f.number) + " has an area of " + std::to_string(f.sectors) +
                       " sectors; the game reads it into " + std::to_string(area / DISC_SECTOR_SIZE) +
                       " sectors of memory");
  }
}

std::string table_source(const Manifest& m, u32 total) {
  std::string out =
      "// The data pack's entry table, written by mkdisc from the disc manifest\n"
      "// together with the pack itself. Edit the manifest, not this file.\n"
      "#include \"core/file.h\" // DiscFileEntry, disc_entry_make\n\n";
  if (m.pack.empty()) {
    out += "const DiscFileEntry disc_file_table[1] = {};\nconst u32 disc_file_count = 0;\n";
  } else {
    out += "const DiscFileEntry disc_file_table[] = {\n";
    u32 sector = 0;
    for (const PackFile& f : m.pack) {
      out += "    disc_entry_make(" + std::to_string(f.number) + ", " + std::to_string(sector) + ", " +
             std::to_string(f.sectors) + "), // " + f.source + "\n";
      sector += f.sectors;
    }
    out += "};\nconst u32 disc_file_count = " + std::to_string(m.pack.size()) + ";\n";
  }
  out += "const u32 disc_pack_sectors = " + std::to_string(total) + ";\n";
  return out;
}

// A disc path as the drive matches it: without case, either slash.
std::string disc_key(std::string p) {
  for (char& c : p) c = c == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return p;
}

std::string depfile_escape(const std::string& p) {
  std::string out;
  for (char c : p) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

} // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds the disc folder from the disc manifest: with --disc and --pack the data pack and the "
               "files that stand on the disc by themselves, with --table the pack's entry table as C++ source "
               "(from the manifest alone).",
               "mkdisc"};
  cli_setup(app);
  Options opt;
  app.add_option("--manifest", opt.manifest, "the disc manifest")->type_name("FILE")->required();
  app.add_option("--table", opt.table, "the entry table's source to write")->type_name("OUT.cpp");
  app.add_option("--disc", opt.disc, "the disc folder to fill (with --pack)")->type_name("DIR");
  app.add_option("--pack", opt.pack, "the data pack's path on the disc (with --disc)")->type_name("PATH");
  app.add_option("--depfile", opt.depfile, "a depfile naming every source read")->type_name("FILE");
  app.add_option_function<std::vector<std::string>>(
         "--input",
         [&opt](const std::vector<std::string>& words) {
           for (const std::string& w : words) {
             size_t eq = w.find('=');
             if (eq == std::string::npos || eq == 0)
               throw CLI::ValidationError("--input takes NAME=PATH, not \"" + w + "\"");
             opt.inputs[w.substr(0, eq)] = w.substr(eq + 1);
           }
         },
         "a file another build step made, named @NAME in the manifest (repeatable)")
      ->type_name("NAME=PATH")
      ->allow_extra_args(false);
  if (int status = cli_parse(app, argc, argv); status >= 0) return status;
  if (opt.disc.empty() != opt.pack.empty()) return cli_refuse(app, "--disc and --pack go together");
  if (opt.disc.empty() && opt.table.empty()) return cli_refuse(app, "give --table, or --disc and --pack");
  if (opt.write_disc() && !disc_path_ok(opt.pack))
    return cli_refuse(app, "--pack: \"" + opt.pack + "\" is not a path on the disc");
  g_manifest_name = fs::path(opt.manifest).filename().string();
  Manifest m = read_manifest(opt);
  check_memory_areas(m);
  std::set<std::string> taken = {disc_key(opt.pack)};
  for (const LooseFile& f : m.loose)
    if (!taken.insert(disc_key(f.disc_path)).second) fail(f.line, "\"" + f.disc_path + "\" is on the disc twice");

  u64 total = 0;
  for (const PackFile& f : m.pack) total += f.sectors;
  if (total > DISC_MAX_SECTORS)
    fail(0, "the pack's " + std::to_string(total) + " sectors exceed what an entry addresses");

  std::string table = table_source(m, static_cast<u32>(total));
  if (!opt.write_disc()) {
    write_if_changed(opt.table, std::vector<u8>(table.begin(), table.end()));
    std::printf("mkdisc: the entry table of %zu pack files, %llu sectors\n", m.pack.size(),
                static_cast<unsigned long long>(total));
    return 0;
  }

  std::vector<u8> pack(static_cast<size_t>(total) * DISC_SECTOR_SIZE, 0);
  std::vector<std::string> read_sources;
  size_t at = 0;
  for (const PackFile& f : m.pack) {
    size_t area = static_cast<size_t>(f.sectors) * DISC_SECTOR_SIZE;
    if (f.path.empty()) {
      fill_placeholder(f, pack.data() + at);
    } else {
      std::vector<u8> bytes;
      if (!host_file_read(f.path, &bytes)) fail(f.line, "cannot read " + f.path);
      if (bytes.size() > area)
        fail(f.line, "file " + std::to_string(f.number) + " (" + f.source + ") is " + std::to_string(bytes.size()) +
                         " bytes; its area holds " + std::to_string(area) + " (" + std::to_string(f.sectors) +
                         " sectors)");
      std::copy(bytes.begin(), bytes.end(), pack.begin() + static_cast<std::ptrdiff_t>(at));
      read_sources.push_back(f.path);
    }
    at += area;
  }
  std::vector<std::vector<u8>> loose(m.loose.size());
  for (size_t i = 0; i < m.loose.size(); i++) {
    if (!host_file_read(m.loose[i].path, &loose[i])) fail(m.loose[i].line, "cannot read " + m.loose[i].path);
    read_sources.push_back(m.loose[i].path);
  }

  // Everything is known to fit: write.
  const std::string pack_path = (fs::path(opt.disc) / opt.pack).string();
  write_if_changed(pack_path, pack);
  for (size_t i = 0; i < m.loose.size(); i++)
    write_if_changed((fs::path(opt.disc) / m.loose[i].disc_path).string(), loose[i]);
  if (!opt.table.empty()) write_if_changed(opt.table, std::vector<u8>(table.begin(), table.end()));
  if (!opt.depfile.empty()) {
    std::string dep = depfile_escape(fs::absolute(pack_path).string()) + ":";
    dep += " " + depfile_escape(fs::absolute(opt.manifest).string());
    for (const std::string& s : read_sources) dep += " " + depfile_escape(fs::absolute(s).string());
    dep += "\n";
    write_if_changed(opt.depfile, std::vector<u8>(dep.begin(), dep.end()));
  }
  std::printf("mkdisc: %zu pack files, %llu sectors; %zu files of their own\n", m.pack.size(),
              static_cast<unsigned long long>(total), m.loose.size());
  return 0;
}
