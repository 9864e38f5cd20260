// Reads and writes of host files, whole or in part, for the platform's
// host-side back ends (the disc folder), the host program and the tools. A
// folder or a file that cannot be read is a failure, never an empty file.
#pragma once

#include "platform/types.h"

#include <string> // paths, text
#include <vector> // bytes

// Reads the whole file; false when it cannot be opened or read.
bool host_file_read(const std::string& path, std::vector<u8>* out);
bool host_file_read(const std::string& path, std::string* out);

// Reads up to `count` bytes from byte `offset` on (fewer where the file
// ends): the bytes read, or -1 when the file cannot be opened, sought or
// read.
s64 host_file_read_at(const std::string& path, u64 offset, void* out, size_t count);
// The same into `out`, sized to what was read; false on a failure.
bool host_file_read_part(const std::string& path, u64 offset, size_t count, std::vector<u8>* out);

// Writes the whole file; false when it cannot be created or written (the
// close included, so a full disc is a failure).
bool host_file_write(const std::string& path, const void* data, size_t size);
inline bool host_file_write(const std::string& path, const std::vector<u8>& data) {
  return host_file_write(path, data.data(), data.size());
}
inline bool host_file_write(const std::string& path, const std::string& text) {
  return host_file_write(path, text.data(), text.size());
}
