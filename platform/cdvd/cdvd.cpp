// The drive library's start and shutdown, and the disc folder's file lookup.
#include "platform/cdvd/cdvd.h"

#include <cctype>     // tolower
#include <cstdio>     // FILE
#include <filesystem> // folder walk

namespace {

std::string g_root;

std::string fold(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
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

} // namespace

int sceCdInit(int) { return 1; }

void host_cdvd_set_root(const std::string& folder) { g_root = folder; }
const std::string& host_cdvd_root() { return g_root; }

std::string host_cdvd_find(const char* disc_path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path at = g_root;
  for (const std::string& part : split(disc_path)) {
    if (part == "." || part == "..") return "";
    bool found = false;
    for (const auto& e : fs::directory_iterator(at, ec)) {
      if (fold(e.path().filename().string()) == fold(part)) {
        at = e.path();
        found = true;
        break;
      }
    }
    if (!found) return "";
  }
  if (!fs::is_regular_file(at, ec)) return "";
  return at.string();
}

bool host_cdvd_read_whole(const char* disc_path, std::vector<u8>* out) {
  std::string path = host_cdvd_find(disc_path);
  if (path.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out->clear();
  u8 buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}
