// The demo-disc launcher around the program: it starts the program with its
// argument list and is started again, with the same list, when the program
// ends. On the host, starting the launcher ends the process: the exit status
// is the reason the program wrote into argument 9.
#pragma once

#include "platform/types.h"

#include <string> // host argument building
#include <vector>

// The launcher's full argument count: program path, eight values, the slot
// for the exit reason.
constexpr int LAUNCHER_ARGC = 10;
constexpr int LAUNCHER_REASON_ARG = 9;

// Starts the program at `path` with the arguments. Does not return.
[[noreturn]] void LoadExecPS2(const char* path, int argc, char** argv);

// Host: the launcher's argument list for the values given on the command
// line (arguments 1 and up); missing values take the launcher's defaults
// (language 0, aspect 0, play mode 0, inactivity 60, gameplay 240, media
// type, volume scale and directory sector 0) and slot 9 reads "0".
std::vector<std::string> host_launcher_args(const std::vector<std::string>& values);
// Host: the exit status of a LoadExecPS2 call with these arguments.
int host_launcher_exit_status(int argc, char** argv);
