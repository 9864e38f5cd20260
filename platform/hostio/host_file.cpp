// Whole-file reads and writes through stdio.
#include "platform/hostio/host_file.h"

#include <cstdint> // INT64_MAX
#include <cstdio>  // FILE, fseeko

namespace {

// Appends every byte of the file to `out`; false on a read error (which is
// what reading a folder gives).
template <typename Buffer> bool read_all(const std::string& path, Buffer* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out->clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

} // namespace

bool host_file_read(const std::string& path, std::vector<u8>* out) { return read_all(path, out); }

bool host_file_read(const std::string& path, std::string* out) { return read_all(path, out); }

s64 host_file_read_at(const std::string& path, u64 offset, void* out, size_t count) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  s64 n = -1;
  if (offset <= static_cast<u64>(INT64_MAX) && fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0) {
    size_t got = std::fread(out, 1, count, f);
    if (!std::ferror(f)) n = static_cast<s64>(got);
  }
  std::fclose(f);
  return n;
}

bool host_file_read_part(const std::string& path, u64 offset, size_t count, std::vector<u8>* out) {
  out->resize(count);
  s64 n = host_file_read_at(path, offset, out->data(), count);
  out->resize(n < 0 ? 0 : static_cast<size_t>(n));
  return n >= 0;
}

bool host_file_write(const std::string& path, const void* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // An empty buffer may have no address, which fwrite must not be given.
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}
