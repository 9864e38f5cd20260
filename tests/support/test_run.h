// Programs run by the tests through the shell: their exit status and what
// they printed.
#pragma once

#include <string>

struct TestRun {
  int status;      // the exit status; -1 when the program did not exit normally
  std::string out; // what it wrote on its standard output
  std::string err; // its standard error (test_run_apart only)
};

// Runs `command` (a shell command line; add "2>&1" or "2>/dev/null" to it
// to choose where the standard error goes).
TestRun test_run(const std::string& command);
// Runs `command` with no input, its standard error kept apart in `err`
// (through a file in the test's own folder).
TestRun test_run_apart(const std::string& command);
// The number of lines of `text` (a last line without its newline counts).
int test_lines(const std::string& text);
