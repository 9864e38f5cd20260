// The host side that the smoke scenes share: the host's options, the
// window or the headless run with its shots, and the kernel running the
// scene's entry as the main thread. The launcher's second word after --
// is the aspect.
#pragma once

// Runs `entry` as the game's main thread until the frame limit; the
// result is the process's exit status.
int smoke_host_main(int argc, char** argv, const char* name, void (*entry)(void*));
