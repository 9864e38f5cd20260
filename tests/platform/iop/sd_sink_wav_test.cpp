// The WAV back end of the mix: what it is fed is what the file holds, and a
// file whose writes fail is reported once and ends the run.
#include "platform/iop/sd_sink.h"

#include "platform/hostio/host_wav.h"    // host_wav_read
#include "platform/kernel/host_kernel.h" // host_kernel_exit_requested
#include "tests/support/test_dir.h"      // test_dir

#include <gtest/gtest.h>

namespace {

// Feeds the sink 1.5 s of frames in pieces the size the mixer sends.
std::vector<s16> feed(HostAudioSink* sink) {
  std::vector<s16> all;
  for (int piece = 0; piece < 90; piece++) {
    std::vector<s16> f(2 * 735);
    for (size_t i = 0; i < f.size(); i++) f[i] = static_cast<s16>(piece * 100 - static_cast<int>(i));
    sink->write(sink->ctx, f.data(), 735);
    all.insert(all.end(), f.begin(), f.end());
  }
  return all;
}

TEST(WavSink, TheFileHoldsWhatTheMixSent) {
  std::string path = test_dir() + "sink.wav";
  std::string err;
  HostAudioSink* sink = host_audio_wav_open(path.c_str(), &err);
  ASSERT_NE(sink, nullptr) << err;
  testing::internal::CaptureStderr();
  std::vector<s16> sent = feed(sink);
  EXPECT_TRUE(host_audio_close(sink));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  HostWav w;
  ASSERT_TRUE(host_wav_read(path, &w, &err)) << err;
  EXPECT_EQ(w.channels, 2u);
  EXPECT_EQ(w.rate, 44100u);
  EXPECT_EQ(w.samples, sent);
}

TEST(WavSink, AFullDiscEndsTheRunWithOneLine) {
  std::string err;
  HostAudioSink* sink = host_audio_wav_open("/dev/full", &err);
  ASSERT_NE(sink, nullptr) << err;
  testing::internal::CaptureStderr();
  feed(sink);
  EXPECT_TRUE(host_kernel_exit_requested());
  EXPECT_FALSE(host_audio_close(sink));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "host: cannot write the sound to \"/dev/full\"; the run ends\n");
}

} // namespace
