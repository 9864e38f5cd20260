// Runs a command line through the shell: what it printed on stdout and its
// exit status (-1 when it did not exit normally).
#pragma once

#include <sys/wait.h> // WIFEXITED, WEXITSTATUS

#include <cstdio> // popen
#include <string>

struct CommandRun {
  std::string out;
  int status;
};

inline CommandRun run_command(const std::string& cmd) {
  CommandRun r{"", -1};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}
