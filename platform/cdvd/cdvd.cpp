// The disc folder: its sector layout, the file search, the sector reader and
// the host's whole-file lookup.
//
// The layout is deterministic: every regular file under the folder, sorted
// by its upper-cased disc path, laid end to end from CDVD_FIRST_FILE_SECTOR,
// each starting on a fresh sector. It is built once per folder (and again
// after a library start), so files changed during a run keep their place.
#include "platform/cdvd/cdvd.h"

#include "platform/cdvd/cdvd_internal.h"
#include "platform/hostio/host_file.h" // host_file_read_at, host_file_read_part

#include <algorithm>  // sort, upper_bound
#include <cctype>     // toupper
#include <cstring>    // memset, memcpy
#include <filesystem> // folder walk

namespace {

std::string g_root;
std::vector<CdvdFile> g_layout;
bool g_layout_built;
u64 g_part_bytes; // read by host_cdvd_read_part

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The disc path's components, without the version suffix.
std::vector<std::string> split(const char* disc_path) {
  std::string p = disc_path ? disc_path : "";
  if (size_t semi = p.rfind(';'); semi != std::string::npos) p.resize(semi);
  std::vector<std::string> parts;
  std::string cur;
  for (char c : p) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

void build_layout() {
  namespace fs = std::filesystem;
  g_layout.clear();
  g_layout_built = true;
  std::error_code ec;
  if (g_root.empty() || !fs::is_directory(g_root, ec)) return;
  for (auto it = fs::recursive_directory_iterator(g_root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // Lexically: a file reached through a symbolic link keeps its name.
    std::string rel = it->path().lexically_relative(g_root).generic_string();
    uintmax_t size = it->file_size(ec);
    if (ec || size > 0xFFFFFFFFu) continue;
    g_layout.push_back({cdvd_key(rel.c_str()), it->path().string(), it->path().filename().string(), 0,
                        static_cast<u32>(size)});
  }
  std::sort(g_layout.begin(), g_layout.end(), [](const CdvdFile& a, const CdvdFile& b) { return a.key < b.key; });
  u32 lsn = CDVD_FIRST_FILE_SECTOR;
  for (CdvdFile& f : g_layout) {
    f.lsn = lsn;
    lsn += (f.size + CDVD_SECTOR_SIZE - 1) / CDVD_SECTOR_SIZE;
  }
}

const CdvdFile* find_key(const std::string& key) {
  for (const CdvdFile& f : cdvd_layout())
    if (f.key == key) return &f;
  return nullptr;
}

} // namespace

std::string cdvd_key(const char* disc_path) {
  std::string key;
  for (const std::string& part : split(disc_path)) {
    if (!key.empty()) key += '\\';
    key += upper(part);
  }
  return key;
}

const std::vector<CdvdFile>& cdvd_layout() {
  if (!g_layout_built) build_layout();
  return g_layout;
}

void cdvd_layout_forget() { g_layout_built = false; }

bool cdvd_disc_present() {
  std::error_code ec;
  return !g_root.empty() && std::filesystem::is_directory(g_root, ec);
}

int cdvd_read_sectors(u32 lsn, u32 count, u8* out) {
  const std::vector<CdvdFile>& files = cdvd_layout();
  u64 end = static_cast<u64>(lsn) + count;
  if (end > host_cdvd_sectors()) return SCECdErEOM;
  std::memset(out, 0, static_cast<size_t>(count) * CDVD_SECTOR_SIZE);
  // The first file that ends after lsn, then every file that starts before the end.
  auto it = std::upper_bound(files.begin(), files.end(), lsn, [](u32 s, const CdvdFile& f) {
    return s < f.lsn + (f.size + CDVD_SECTOR_SIZE - 1) / CDVD_SECTOR_SIZE;
  });
  for (; it != files.end() && it->lsn < end; ++it) {
    u64 from = std::max<u64>(lsn, it->lsn);
    u64 skip = (from - it->lsn) * CDVD_SECTOR_SIZE;
    if (skip >= it->size) continue;
    u64 want = std::min<u64>(it->size - skip, (end - from) * CDVD_SECTOR_SIZE);
    if (host_file_read_at(it->host, skip, out + (from - lsn) * CDVD_SECTOR_SIZE, want) != static_cast<s64>(want))
      return SCECdErREAD;
  }
  return SCECdErNO;
}

int sceCdSearchFile(sceCdlFILE* fp, const char* name) {
  const CdvdFile* f = find_key(cdvd_key(name));
  if (!f) return 0;
  std::memset(fp, 0, sizeof *fp);
  fp->lsn = f->lsn;
  fp->size = f->size;
  std::string shown = f->name + ";1";
  std::memcpy(fp->name, shown.c_str(), std::min(shown.size(), sizeof fp->name - 1));
  return 1;
}

void host_cdvd_set_root(const std::string& folder) {
  g_root = folder;
  cdvd_layout_forget();
}

const std::string& host_cdvd_root() { return g_root; }

u32 host_cdvd_sectors() {
  const std::vector<CdvdFile>& files = cdvd_layout();
  if (files.empty()) return CDVD_FIRST_FILE_SECTOR;
  const CdvdFile& last = files.back();
  return last.lsn + (last.size + CDVD_SECTOR_SIZE - 1) / CDVD_SECTOR_SIZE;
}

std::string host_cdvd_find(const char* disc_path) {
  const CdvdFile* f = find_key(cdvd_key(disc_path));
  return f ? f->host : "";
}

bool host_cdvd_file_size(const char* disc_path, u64* size) {
  std::string path = host_cdvd_find(disc_path);
  std::error_code ec;
  if (path.empty()) return false;
  uintmax_t n = std::filesystem::file_size(path, ec);
  if (ec) return false;
  *size = n;
  return true;
}

bool host_cdvd_read_part(const char* disc_path, u64 offset, size_t count, std::vector<u8>* out) {
  out->clear();
  std::string path = host_cdvd_find(disc_path);
  if (path.empty()) return false;
  bool ok = host_file_read_part(path, offset, count, out);
  g_part_bytes += out->size();
  return ok;
}

u64 host_cdvd_part_bytes() { return g_part_bytes; }
void cdvd_part_bytes_clear() { g_part_bytes = 0; }
