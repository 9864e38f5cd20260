// Running a program and keeping its output (test_run.h).
#include "tests/support/test_run.h"

#include "tests/support/test_dir.h" // the file of the standard error

#include <sys/wait.h> // WIFEXITED, WEXITSTATUS

#include <cstdio>  // popen, fread, pclose
#include <fstream> // the standard error's file
#include <sstream>

TestRun test_run(const std::string& command) {
  TestRun r{-1, "", ""};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = pclose(p);
  r.status = st != -1 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TestRun test_run_apart(const std::string& command) {
  static int runs;
  std::string path = test_dir() + "stderr_" + std::to_string(runs++);
  TestRun r = test_run(command + " </dev/null 2>" + path);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  r.err = text.str();
  return r;
}

int test_lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n + (!text.empty() && text.back() != '\n');
}
