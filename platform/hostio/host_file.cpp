// Whole-file reads and writes through stdio.
#include "platform/hostio/host_file.h"

#include <cstdio> // FILE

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

bool host_file_write(const std::string& path, const void* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}
