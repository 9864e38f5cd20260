// Running a program and keeping its output (test_run.h).
#include "tests/support/test_run.h"

#include <sys/wait.h> // WIFEXITED, WEXITSTATUS

#include <cstdio> // popen, fread, pclose

TestRun test_run(const std::string& command) {
  TestRun r{-1, ""};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = pclose(p);
  r.status = st != -1 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}
