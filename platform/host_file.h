// Whole-file reads and writes of host files, for the platform's host side
// and the tools.
#pragma once

#include "platform/types.h"

#include <cstdio> // FILE
#include <string>
#include <vector>

// Reads the whole file; false when it cannot be opened or read.
inline bool host_file_read(const std::string& path, std::vector<u8>* out) {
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

// Writes the whole file; false when it cannot be created or written.
inline bool host_file_write(const std::string& path, const std::vector<u8>& data) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  return std::fclose(f) == 0 && ok;
}
