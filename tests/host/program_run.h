// Running a program as a user would: its exit status and both output
// streams, each run in a temporary folder of its own.
#pragma once

#include <gtest/gtest.h> // testing::TempDir

#include <sys/wait.h> // WEXITSTATUS
#include <unistd.h>   // mkdtemp

#include <cstdlib>    // system
#include <filesystem> // the run's folder
#include <fstream>
#include <sstream>
#include <string>

// A folder of its own under the test's temporary folder, removed with it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = testing::TempDir() + "vl_run_XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct ProgramRun {
  int status; // the exit status; -1 when the program did not exit by itself
  std::string out, err;
};

inline std::string program_run_slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `command` (a shell command line) with no input.
inline ProgramRun program_run(const std::string& command) {
  TempFolder dir;
  std::string out = dir / "stdout", err = dir / "stderr";
  int st = std::system((command + " </dev/null >" + out + " 2>" + err).c_str());
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, program_run_slurp(out), program_run_slurp(err)};
}

inline int program_run_lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n + (!text.empty() && text.back() != '\n');
}
