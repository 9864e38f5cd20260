// What the movie tests on the built disc share: the disc, main memory and
// the stream module as a fresh start leaves them.
#pragma once

#include "tests/support/disc_start.h" // TestDiscStart, test_disc_start

#include <gtest/gtest.h>

#include <functional>

// A test of this fixture runs its body with run_disc on the main thread of
// a fresh kernel run, after the disc reader, the GS and the packet layer
// have started.
class MovieDiscTest : public testing::Test {
protected:
  void SetUp() override;
  void run_disc(const std::function<void()>& body);
  TestDiscStart start_;
};

// Around each display frame's drawing: the packets reset, then sent.
void movie_test_frame_begin();
void movie_test_frame_end();
