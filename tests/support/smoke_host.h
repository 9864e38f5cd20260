// The host side that the smoke scenes share: the host's options, the
// window or the headless run with its shots, and the kernel running the
// scene's entry as the main thread. The launcher's second word after --
// is the aspect.
#pragma once

#include "host/cli.h" // CLI::App

// Reads the command line into `app`'s own options (added before the call)
// and the host's, then runs `entry` as the game's main thread until the
// frame limit; the result is the process's exit status. Without
// `launcher` the program takes no launcher arguments (its own positionals
// may follow --).
int smoke_host_main(CLI::App& app, int argc, char** argv, void (*entry)(void*), bool launcher = true);

// Adds --script FILE (port 0) or --script2 FILE (port 1): a pad script that
// feeds the port, loaded once the command line is read (a bad script is
// refused with its line's message).
void smoke_host_script_option(CLI::App& app, int port = 0);
// The source that plays the port's script once the command line is read,
// nullptr when none was given.
const struct HostPadSource* smoke_host_script_source(int port);
