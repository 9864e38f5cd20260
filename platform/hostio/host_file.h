// Whole-file reads and writes of host files, for the platform's host-side
// back ends (the disc folder), the host program and the tools. A folder or
// a file that cannot be read in full is a failure, never an empty file.
#pragma once

#include "platform/types.h"

#include <string> // paths, text
#include <vector> // bytes

// Reads the whole file; false when it cannot be opened or read.
bool host_file_read(const std::string& path, std::vector<u8>* out);
bool host_file_read(const std::string& path, std::string* out);

// Writes the whole file; false when it cannot be created or written (the
// close included, so a full disc is a failure).
bool host_file_write(const std::string& path, const void* data, size_t size);
inline bool host_file_write(const std::string& path, const std::vector<u8>& data) {
  return host_file_write(path, data.data(), data.size());
}
inline bool host_file_write(const std::string& path, const std::string& text) {
  return host_file_write(path, text.data(), text.size());
}
