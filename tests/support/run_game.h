// Runs a test body as the game's main thread, in virtual time, and returns
// when it is done. Every call is a fresh kernel run: threads, semaphores,
// handlers and the timeline start empty.
#pragma once

#include <functional> // the body

// The main thread's priority once the system has started (the disc's
// threads take theirs from it).
constexpr int TEST_MAIN_PRIORITY = 16;

// The run's exit status: 0 once the body has returned, or what a call of
// host_kernel_request_exit inside it gave.
int run_game(const std::function<void()>& body, int main_priority = TEST_MAIN_PRIORITY);
