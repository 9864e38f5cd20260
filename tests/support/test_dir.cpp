// The tests' own folders (test_dir.h).
#include "tests/support/test_dir.h"

#include <gtest/gtest.h> // TempDir, the current test's name

#include <stdlib.h> // mkdtemp

#include <cstdio>     // fprintf
#include <cstdlib>    // abort, atexit
#include <cctype>     // isalnum
#include <filesystem> // remove_all
#include <map>
#include <vector>

namespace {

std::map<std::string, std::string>& dirs() {
  static std::map<std::string, std::string> m; // test name -> folder
  return m;
}

// At the end of a run that passed; a failed run keeps its files to look at.
void remove_dirs() {
  if (!testing::UnitTest::GetInstance()->Passed()) return;
  std::error_code ec;
  for (const auto& d : dirs()) std::filesystem::remove_all(d.second, ec);
}

std::string current_name() {
  const testing::UnitTest* u = testing::UnitTest::GetInstance();
  if (const testing::TestInfo* t = u->current_test_info()) return std::string(t->test_suite_name()) + "." + t->name();
  if (const testing::TestSuite* s = u->current_test_suite()) return s->name();
  return "test";
}

} // namespace

std::string test_dir() {
  std::string name = current_name();
  auto it = dirs().find(name);
  if (it != dirs().end()) return it->second;
  std::string safe;
  for (char c : name) safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '.') ? c : '_';
  std::string pattern = testing::TempDir() + "vl_" + safe + "_XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {
    std::fprintf(stderr, "test_dir: cannot make a folder %s\n", pattern.c_str());
    std::abort();
  }
  if (dirs().empty()) std::atexit(remove_dirs);
  std::string dir = std::string(buf.data()) + "/";
  dirs()[name] = dir;
  return dir;
}
