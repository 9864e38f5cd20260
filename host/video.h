// The host's picture: the GS's display output read back each field, shown
// in a window (SDL2) or, headless, written as PNG frames on request.
//
// The window lives on the process's main thread; the kernel run goes on a
// host thread of its own while the window's loop runs (host_video_run).
// Every vertical blank, host_video_vblank scans out the field that has just
// been shown into the kept picture, when the window or a shot needs it.
#pragma once

#include "host/options.h" // HostOptions, HostShot

#include <string>

// video.cpp: the picture, the shots and the run.
// Opens the window unless the options say headless; when no display can be
// opened, returns false with the reason in `note` and the run is headless.
bool host_video_open(const HostOptions& options, std::string* note);
bool host_video_windowed();
// From a vertical-blank listener (no game thread runs meanwhile): `count`
// is the blank's number, `aspect` the launcher's aspect argument (-1 while
// not known yet).
void host_video_vblank(unsigned long long count, int aspect);
// Runs `run(ctx)` (the kernel run) and returns its result: with a window on
// a host thread while this thread runs the window's loop, else right here.
int host_video_run(int (*run)(void* ctx), void* ctx);
void host_video_close();

// The window reports every key going down or up (SDL scancodes) to this
// function; F11 and Alt+Enter switch full screen and are not reported.
typedef void (*HostKeyHandler)(int sdl_scancode, bool down);
void host_window_set_key_handler(HostKeyHandler fn);

// video_sdl.cpp: the window back end.
bool host_window_open(bool fullscreen, std::string* error);
// Shows the picture (640 by 448 RGBA) at the aspect, scaled to the window.
void host_window_present(const unsigned char* rgba, int aspect);
// Handles the window's events; false once a close was asked for.
bool host_window_events(HostKeyHandler keys);
void host_window_close();
